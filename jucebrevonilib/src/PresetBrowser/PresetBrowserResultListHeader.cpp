#include "PresetBrowser/PresetBrowserResultListHeader.h"

namespace Brevoni::JuceBrevoniLib
{
PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& inName) : ResultListHeader(inName, 2)
{
    SetColumns(GetColumn(0), {"Featured", "Name"});
    SetColumns(GetColumn(1), {"Type", "Designer"});
}

void PresetBrowserResultListHeader::OnFavouritesButtonClicked(bool inToggleState)
{
    for (ResultListHeader::IListener* listener : GetListeners())
        if (auto* extended = dynamic_cast<IListener*>(listener))
            extended->OnFavouritesFilterToggled(inToggleState);
}
} // namespace Brevoni::JuceBrevoniLib
