#include "widgets/help/HelpElements.h"

#include "DeclarativeUI/builder/BoundWidgetHelp.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/help/HelpDisplays.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/help/TutoFocusComp.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
void RegisterHelpElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    TutoFocusComp::RegisterElements(ioRegistry);
    ioRegistry.RegisterSharedElements(
        [](DeclarativeUI::UIBuilder& ioBuilder) -> std::unique_ptr<DeclarativeUI::ISharedElements> {
            return std::make_unique<HelpDisplays>(ioBuilder);
        });
    DeclarativeUI::BoundWidgetHelp::Install(&ParamTooltipManager::RegisterBoundWidget);
}
} // namespace Brevoni::JuceBrevoniLib
