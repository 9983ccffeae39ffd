#pragma once

#include "SoundStore/StoreResultListRow.h"
#include "widgets/lists/ResultList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The presets of the store's selected packs in four columns (name, designer,
// instrument, type): one row at a time, nothing to delete. A row whose preset is not
// allowed is drawn dimmed and cannot be clicked. Until the store fills it, the list
// shows one blank row. Element "storeresultlist"; message thread only.
class StoreResultList : public ResultList, public ResultList::IRowSource
{
public:
    enum Column
    {
        kNameColumn = 0,
        kDesignerColumn = 1,
        kInstrumentColumn = 2,
        kTypeColumn = 3,
        // Not shown; asked by whoever wants the row's pack.
        kPackColumn = 4
    };

    StoreResultList(const std::string& inName, const ResultListAttributes& inAttributes);

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void SetRows(std::vector<StoreResultListRow> inRows);
    const std::vector<StoreResultListRow>& GetRows() const { return mRows; }

    // True only for a row that exists and whose preset is allowed.
    bool IsRowSelectable(int32_t inRow) override;
    int32_t GetRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    // Empty for a column or a row that does not exist.
    std::string GetRowText(int32_t inRow, int inColumn) const override;

private:
    std::vector<StoreResultListRow> mRows;
};
} // namespace Brevoni::JuceBrevoniLib
