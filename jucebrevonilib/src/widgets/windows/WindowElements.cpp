#include "widgets/windows/WindowElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/windows/ATopLevelComponent.h"
#include "widgets/windows/AWindow.h"
#include "widgets/windows/AboutPanel.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/windows/ResizableCornerComponent.h"
#include "widgets/windows/WebBrowser.h"
#include "widgets/windows/ZoomableComponent.h"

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
}
} // namespace Brevoni::JuceBrevoniLib
