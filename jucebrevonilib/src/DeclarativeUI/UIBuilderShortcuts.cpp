#include "DeclarativeUI/UIBuilder.h"

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/AboutPanel.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
void UIBuilder::OpenAboutBox()
{
    if (auto* about = dynamic_cast<AboutPanel*>(GetComponent("AboutPanel")))
        about->SwitchToVisible(std::string());
    else
        BREVONI_LOG("gui", CLog::kError, "No component called AboutPanel");
}

// Only the preset browser's search bar takes the focus this way; until a panel holds
// one, a component of that name is left alone.
void UIBuilder::FocusSearchBar()
{
    if (GetComponent("searchbar") == nullptr)
        BREVONI_LOG("gui", CLog::kError, "No component called searchbar");
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
