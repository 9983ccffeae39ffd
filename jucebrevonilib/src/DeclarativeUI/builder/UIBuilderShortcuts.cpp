#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/smart/IShortcutTargets.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
void UIBuilder::OpenAboutBox()
{
    if (auto* about = dynamic_cast<IAboutBox*>(GetComponent("AboutPanel")))
        about->ShowAboutBox();
    else
        BREVONI_LOG("gui", CLog::kError, "No component called AboutPanel");
}

// A "searchbar" that is no search field of the browser is left alone.
void UIBuilder::FocusSearchBar()
{
    SmartComponent* component = GetComponent("searchbar");
    if (component == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError, "No component called searchbar");
        return;
    }
    if (auto* field = dynamic_cast<ISearchFocusTarget*>(component))
        field->TakeSearchFocus();
}

SmartComponent* UIBuilder::CloseSoundStoreOverlays()
{
    auto* store = dynamic_cast<IOverlayOwner*>(GetComponent("Sound Store"));
    return store != nullptr ? store->CloseOverlays() : nullptr;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
