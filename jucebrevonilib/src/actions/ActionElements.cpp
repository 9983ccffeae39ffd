#include "actions/ActionElements.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "actions/ABComparison.h"
#include "actions/ExclusiveComboboxValue.h"
#include "actions/GroupVoiceManager.h"
#include "actions/UnisonPolyConstrainer.h"
#include "actions/dispatch/DataDispatcher.h"
#include "actions/dispatch/DiscreteConverterFactory.h"
#include "actions/dispatch/GroupDispatcher.h"
#include "actions/dispatch/LinkedComponentParamDispatcher.h"
#include "actions/dispatch/MouseDispatcher.h"
#include "actions/dispatch/MultiComponentListener.h"
#include "actions/dispatch/SignalDispatcher.h"
#include "actions/envelopepanels/EnvelopePanelManager.h"
#include "actions/envelopepanels/EnvelopeTabbedGroup.h"
#include "actions/envelopepanels/MsegPanelManager.h"
#include "actions/envelopepanels/MultiEnvAutoZoom.h"
#include "actions/localpresets/CopySelector.h"
#include "actions/localpresets/LocalPresetComboboxBrowser.h"
#include "actions/localpresets/LocalPresetManager.h"
#include "actions/localpresets/ParamBlockModifier.h"
#include "actions/localpresets/ParamBlockSelector.h"
#include "actions/localpresets/ParamCopier.h"
#include "actions/modulation/ModMatrixManager.h"
#include "actions/modulation/ModulationManager.h"
#include "actions/tutorial/TutorialAction.h"
#include "actions/placement/MouseBoundsScroll.h"
#include "actions/placement/Positionner.h"
#include "actions/placement/RelativePositionner.h"
#include "actions/placement/ViewLinked.h"
#include "actions/placement/ViewLinkedControlled.h"
#include "actions/placement/ViewLinkedGroup.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterActionElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    LocalPresetComboboxBrowser::RegisterElements(ioRegistry);
}

void RegisterActions(DeclarativeUI::ActionRegistry& ioRegistry)
{
    SignalDispatcher::RegisterElement(ioRegistry);
    DataDispatcher::RegisterElement(ioRegistry);
    DiscreteConverterFactory::RegisterElements(ioRegistry);
    MouseDispatcher::RegisterElement(ioRegistry);
    MultiComponentListener::RegisterElement(ioRegistry);
    LocalPresetManager::RegisterElement(ioRegistry);
    MouseBoundsScroll::RegisterElement(ioRegistry);
    MultiEnvAutoZoom::RegisterElement(ioRegistry);
    EnvelopePanelManager::RegisterElement(ioRegistry);
    MsegPanelManager::RegisterElement(ioRegistry);
    EnvelopeTabbedGroup::RegisterElement(ioRegistry);
    ViewLinked::RegisterElement(ioRegistry);
    ViewLinkedControlled::RegisterElement(ioRegistry);
    ViewLinkedGroup::RegisterElement(ioRegistry);
    LinkedComponentParamDispatcher::RegisterElement(ioRegistry);
    ABComparison::RegisterElement(ioRegistry);
    Positionner::RegisterElement(ioRegistry);
    RelativePositionner::RegisterElement(ioRegistry);
    GroupDispatcher::RegisterElement(ioRegistry);
    ExclusiveComboboxValue::RegisterElement(ioRegistry);
    UnisonPolyConstrainer::RegisterElement(ioRegistry);
    GroupVoiceManager::RegisterElement(ioRegistry);
    ModulationManager::RegisterElement(ioRegistry);
    ModMatrixManager::RegisterElement(ioRegistry);
    ParamBlockSelector::RegisterElement(ioRegistry);
    ParamBlockModifier::RegisterElement(ioRegistry);
    ParamCopier::RegisterElement(ioRegistry);
    CopySelector::RegisterElement(ioRegistry);
    TutorialAction::RegisterElement(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
