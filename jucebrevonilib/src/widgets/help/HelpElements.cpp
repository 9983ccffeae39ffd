#include "widgets/help/HelpElements.h"

#include "DeclarativeUI/builder/BoundWidgetHelp.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/help/TutoFocusComp.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterHelpElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    TutoFocusComp::RegisterElements(ioRegistry);
    DeclarativeUI::BoundWidgetHelp::Install(&ParamTooltipManager::RegisterBoundWidget);
}
} // namespace Brevoni::JuceBrevoniLib
