#include "DeclarativeUI/builder/ActionRegistry.h"

#include "DeclarativeUI/layouts/AnimatedLayout.h"
#include "DeclarativeUI/layouts/Animation.h"
#include "DeclarativeUI/layouts/ComponentAnimator.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/layouts/FunctionGenerator.h"
#include "widgets/sliders/KnobMover.h"
#include "DeclarativeUI/layouts/Layout.h"
#include "DeclarativeUI/layouts/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "actions/ABComparison.h"
#include "actions/dispatch/DataDispatcher.h"
#include "actions/envelopes/EnvelopePanelManager.h"
#include "actions/envelopes/EnvelopeTabbedGroup.h"
#include "actions/ExclusiveComboboxValue.h"
#include "actions/dispatch/GroupDispatcher.h"
#include "actions/GroupVoiceManager.h"
#include "widgets/selectors/ClickAndDragSelector.h"
#include "widgets/selectors/ComponentFlasher.h"
#include "widgets/tabs/TabbedGroupFactory.h"
#include "actions/dispatch/LinkedComponentParamDispatcher.h"
#include "actions/localpresets/LocalPresetManager.h"
#include "actions/modulation/ModMatrixManager.h"
#include "actions/modulation/ModulationManager.h"
#include "actions/views/MouseBoundsScroll.h"
#include "actions/dispatch/MouseDispatcher.h"
#include "actions/envelopes/MsegPanelManager.h"
#include "actions/dispatch/MultiComponentListener.h"
#include "actions/envelopes/MultiEnvAutoZoom.h"
#include "actions/views/Positionner.h"
#include "actions/views/RelativePositionner.h"
#include "actions/dispatch/SignalDispatcher.h"
#include "actions/UnisonPolyConstrainer.h"
#include "actions/views/ViewLinked.h"
#include "actions/views/ViewLinkedControlled.h"
#include "actions/views/ViewLinkedGroup.h"
#include "actions/localpresets/ParamBlockSelector.h"
#include "actions/localpresets/ParamBlockModifier.h"
#include "actions/localpresets/ParamCopier.h"
#include "actions/localpresets/CopySelector.h"
#include "actions/tutorial/TutorialAction.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ActionRegistry& ActionRegistry::GetInstance()
{
    static ActionRegistry sRegistry;
    return sRegistry;
}

ActionRegistry::ActionRegistry()
{
    Register("layout", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return new Layout(inCreation.mTitle,
                          Layout::GetLayoutAttribute(&inCreation.mElement, inCreation.mBuilder.GetContext()));
    });
    Register("animated-layout", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return AnimatedLayout::Create(&inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext())
            .release();
    });
    Register("animation", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        // The component is looked up on the element itself, never on its style.
        SmartComponent* component = inCreation.mBuilder.GetWidgetFromAttribute(
            inCreation.mElement.first_attribute("component"), "component", inCreation.mElement.name(), true);
        return Animation::Create(inCreation.mElement, inCreation.mTitle, component, inCreation.mBuilder.GetContext())
            .release();
    });
    Register("knob-mover", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        SmartComponent* component = inCreation.mBuilder.GetWidgetFromAttribute(
            inCreation.mElement.first_attribute("component"), "component", inCreation.mElement.name(), true);
        const KnobMoverSettings settings = KnobMover::Create(inCreation.mElement);
        auto mover = std::make_unique<KnobMover>(inCreation.mTitle, component, settings.mTimeMs,
                                                 settings.mStepCount, settings.mType);
        mover->GetComponents(inCreation.mElement, inCreation.mBuilder.GetContext());
        return mover.release();
    });
    Register("function-generator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        const ParametersAttributes parameters
            = GetParametersAttributes(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
        const FunctionSettings settings = FunctionGenerator::Create(inCreation.mElement);
        return new FunctionGenerator(inCreation.mTitle, settings, &inCreation.mBuilder, parameters.mIds);
    });
    Register("ms-component-animator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return MultipleStepComponentAnimator::Create(&inCreation.mElement, inCreation.mTitle,
                                                     inCreation.mBuilder.GetContext(), &inCreation.mBuilder)
            .release();
    });
    Register("component-animator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return ComponentAnimator::Create(&inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext())
            .release();
    });
    // The actions of the actions room answer to their element names themselves.
    SignalDispatcher::RegisterElement(*this);
    DataDispatcher::RegisterElement(*this);
    MouseDispatcher::RegisterElement(*this);
    MultiComponentListener::RegisterElement(*this);
    LocalPresetManager::RegisterElement(*this);
    MouseBoundsScroll::RegisterElement(*this);
    MultiEnvAutoZoom::RegisterElement(*this);
    EnvelopePanelManager::RegisterElement(*this);
    MsegPanelManager::RegisterElement(*this);
    EnvelopeTabbedGroup::RegisterElement(*this);
    ViewLinked::RegisterElement(*this);
    ViewLinkedControlled::RegisterElement(*this);
    ViewLinkedGroup::RegisterElement(*this);
    LinkedComponentParamDispatcher::RegisterElement(*this);
    ABComparison::RegisterElement(*this);
    TabbedGroupFactory::RegisterElements(*this);
    ClickAndDragSelector::RegisterElement(*this);
    ComponentFlasher::RegisterElement(*this);
    Positionner::RegisterElement(*this);
    RelativePositionner::RegisterElement(*this);
    GroupDispatcher::RegisterElement(*this);
    ExclusiveComboboxValue::RegisterElement(*this);
    UnisonPolyConstrainer::RegisterElement(*this);
    GroupVoiceManager::RegisterElement(*this);
    ModulationManager::RegisterElement(*this);
    ModMatrixManager::RegisterElement(*this);
    ParamBlockSelector::RegisterElement(*this);
    ParamBlockModifier::RegisterElement(*this);
    ParamCopier::RegisterElement(*this);
    CopySelector::RegisterElement(*this);
    TutorialAction::RegisterElement(*this);
}

void ActionRegistry::Register(std::string_view inElementName, ActionCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[HashElementName(inElementName)] = std::move(inCreator);
}

ActionCreator ActionRegistry::Find(std::uint64_t inHash) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(inHash);
    return found != mCreators.end() ? found->second : ActionCreator();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
