#include "PresetBrowser/browser/FilterKinds.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
const std::array<std::string, kNbFilterKinds> FilterKindNames{
    "Category", "Custom", "Instrument", "Type", "Style", "User Bank", "Bank", "Store (Bank)", "Store (Preset)"};
const std::array<std::string, kNbFilterKinds> FilterKindTables{
    "",      "",     "Variations", "Types", "Characteristics", "Packs", "Purchasable_Packs", "Purchasable_Packs",
    "Purchasable_Packs_Presets"};

const SearchKeywordTable SearchKeywordFilters{};
const SearchKeywordTable SearchFamilyFilters{};

namespace
{
size_t KindIndex(int32_t inKind)
{
    if (inKind < 0 || inKind >= kNbFilterKinds)
        throw std::out_of_range("Filter kind out of range: " + std::to_string(inKind));
    return static_cast<size_t>(inKind);
}
} // namespace

const std::string& GetFilterKindName(int32_t inKind)
{
    return FilterKindNames[KindIndex(inKind)];
}

const std::string& GetFilterKindTable(int32_t inKind)
{
    return FilterKindTables[KindIndex(inKind)];
}
} // namespace Brevoni::JuceBrevoniLib
