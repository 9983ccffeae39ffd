#include "PresetBrowser/PresetBrowserResultListHeader.h"

namespace Brevoni::JuceBrevoniLib
{
PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& inName,
                                                             const ResultListAttributes& inAttributes)
    : ResultListHeader(inName, inAttributes, 2)
{
    GetColumn(0).SetOptions({"Featured", "Name"});
    GetColumn(1).SetOptions({"Type", "Designer"});
}

void PresetBrowserResultListHeader::OnFavouritesButtonClicked(bool inToggleState)
{
    for (ResultListHeader::IListener* listener : GetListeners())
        if (auto* extended = dynamic_cast<IListener*>(listener))
            extended->OnFavouritesFilterToggled(inToggleState);
}
} // namespace Brevoni::JuceBrevoniLib
