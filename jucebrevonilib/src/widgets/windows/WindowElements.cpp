#include "widgets/windows/WindowElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/windows/ATopLevelComponent.h"
#include "widgets/windows/AWindow.h"
#include "widgets/windows/AboutPanel.h"
#include "widgets/windows/ColorSelectorElement.h"
#include "widgets/windows/DebugToolbar.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/windows/ResizableCornerComponent.h"
#include "widgets/windows/WebBrowser.h"
#include "widgets/windows/ZoomableComponent.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
void RegisterWindowElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("aboutpanel", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        return new AboutPanel(inCreation.mTitle);
    });
    ATopLevelComponent::RegisterElements(ioRegistry);
    AWindow::RegisterElements(ioRegistry);
    ZoomableComponent::RegisterElements(ioRegistry);
    ResizableCornerComponent::RegisterElements(ioRegistry);
    LoggerOutputView::RegisterElements(ioRegistry);
    WebBrowser::RegisterElements(ioRegistry);
    ioRegistry.RegisterSharedElements(
        [](DeclarativeUI::UIBuilder& ioBuilder) -> std::unique_ptr<DeclarativeUI::ISharedElements> {
            return std::make_unique<ColorSelectorElement>(ioBuilder);
        });
    ioRegistry.RegisterDebugToolbar(
        []() -> std::unique_ptr<DeclarativeUI::ADebugToolbar> { return std::make_unique<DebugToolbar>(); });
}
} // namespace Brevoni::JuceBrevoniLib
