#include "SoundStore/StoreResultList.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "SoundStore/StoreResultListColumns.h"

namespace Brevoni::JuceBrevoniLib
{
StoreResultList::StoreResultList(const std::string& inName, const ResultListAttributes& inAttributes)
    : ResultList(inName, inAttributes, this)
{
    SetMultipleSelection(false);
    SetDeleteKey(false);
    ConfigureStoreColumns(GetColumns());
    mRows.emplace_back();
}

void StoreResultList::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("storeresultlist",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const ResultListAttributes look = ReadResultListAttributes(
                                ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
                            return new StoreResultList(ioCreation.mTitle, look);
                        });
}

void StoreResultList::SetRows(std::vector<StoreResultListRow> inRows)
{
    mRows = std::move(inRows);
    OnRowsChanged();
}

bool StoreResultList::IsRowSelectable(int32_t inRow)
{
    return inRow >= 0 && inRow < GetRowCount() && mRows[static_cast<std::size_t>(inRow)].mAllowed;
}

std::string StoreResultList::GetRowText(int32_t inRow, int inColumn) const
{
    if (inRow < 0 || inRow >= GetRowCount())
        return {};
    const StoreResultListRow& row = mRows[static_cast<std::size_t>(inRow)];
    switch (inColumn)
    {
    case kNameColumn:
        return row.mName;
    case kDesignerColumn:
        return row.mDesigner;
    case kInstrumentColumn:
        return row.mInstrument;
    case kTypeColumn:
        return row.mType;
    case kPackColumn:
        return row.mPack;
    default:
        return {};
    }
}
} // namespace Brevoni::JuceBrevoniLib
