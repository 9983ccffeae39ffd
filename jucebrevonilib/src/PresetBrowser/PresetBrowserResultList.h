#pragma once

#include "PresetBrowser/SBrowserRow.h"
#include "widgets/ResultList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The preset browser's result list: rows of presets with a favourite mark of their
// own. Clicks on the favourite mark are the list's, not a row click: only listeners
// of the extended interface hear of them.
class PresetBrowserResultList : public ResultList, private ResultList::IRowSource
{
public:
    class IListener : public ResultList::IListener
    {
    public:
        // After a click on the favourite column toggled the row's mark.
        virtual void OnFavouriteToggled(int32_t inRow, const SBrowserRow& inRowRecord) = 0;
    };

    PresetBrowserResultList(const std::string& inName, const ResultListAttributes& inAttributes);

    void SetRows(std::vector<SBrowserRow> inRows);
    const std::vector<SBrowserRow>& GetRows() const { return mRows; }

    bool IsRowSelectable(int32_t inRow) override;
    // Flips the row's favourite mark and tells the extended listeners, and no one else.
    void ToggleFavourite(int32_t inRow);

    // Resets the saved copy of a dragged row before a new drag starts.
    static void ClearDragInfo(SBrowserRow& ioRow);

private:
    int32_t GetRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    std::string GetRowText(int32_t inRow, int inColumn) const override;

    std::vector<SBrowserRow> mRows;
};
} // namespace Brevoni::JuceBrevoniLib
