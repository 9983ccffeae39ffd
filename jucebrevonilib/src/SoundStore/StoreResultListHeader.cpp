#include "SoundStore/StoreResultListHeader.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "SoundStore/StoreResultListColumns.h"

#include <array>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, 4> kColumnNames{"Name", "Designer", "Instrument", "Type"};
}

StoreResultListHeader::StoreResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes)
    : ResultListHeader(inName, inAttributes, kColumnNames.size())
{
    ConfigureStoreColumns(GetColumns());
    for (std::size_t column = 0; column < kColumnNames.size(); ++column)
        GetColumn(column).SetOptions({kColumnNames[column]});
    SetTitle("");
}

void StoreResultListHeader::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("storeresultlistheader",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const ResultListAttributes look = ReadResultListAttributes(
                                ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
                            return new StoreResultListHeader(ioCreation.mTitle, look);
                        });
}
} // namespace Brevoni::JuceBrevoniLib
