#include "PresetBrowser/PresetBrowserResultList.h"

namespace Brevoni::JuceBrevoniLib
{
PresetBrowserResultList::PresetBrowserResultList(const std::string& inName, const ResultListAttributes& inAttributes)
    : ResultList(inName, inAttributes, this)
{
}

void PresetBrowserResultList::SetRows(std::vector<SBrowserRow> inRows)
{
    mRows = std::move(inRows);
    OnRowsChanged();
}

bool PresetBrowserResultList::IsRowSelectable(int32_t inRow)
{
    return inRow >= 0 && inRow < GetRowCount() && mRows[static_cast<std::size_t>(inRow)].mAllowed != 0;
}

void PresetBrowserResultList::ToggleFavourite(int32_t inRow)
{
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    SBrowserRow& row = mRows[static_cast<std::size_t>(inRow)];
    row.mFavourite = row.mFavourite != 0 ? 0 : 1;
    for (ResultList::IListener* listener : GetListeners())
        if (auto* extended = dynamic_cast<IListener*>(listener))
            extended->OnFavouriteToggled(inRow, row);
    repaint();
}

void PresetBrowserResultList::ClearDragInfo(SBrowserRow& ioRow)
{
    ioRow = SBrowserRow{};
}

std::string PresetBrowserResultList::GetRowText(int32_t inRow, int inColumn) const
{
    const SBrowserRow& row = mRows[static_cast<std::size_t>(inRow)];
    return inColumn == 0 ? row.mFirstColumnText : row.mSecondColumnText;
}
} // namespace Brevoni::JuceBrevoniLib
