#include "PresetBrowser/browser/FilterType.h"

#include <array>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
struct FilterTypeEntry
{
    const char* mName;
    const char* mTable;
    SearchResultGroupIndex mGroup;
};

constexpr std::array<FilterTypeEntry, 9> kFilterTypes{{
    {"Category", "", kInstrumentResults},
    {"Custom", "", kInstrumentResults},
    {"Instrument", "Variations", kInstrumentResults},
    {"Type", "Types", kTypeResults},
    {"Style", "Characteristics", kStyleResults},
    {"User Bank", "Packs", kBankResults},
    {"Bank", "Purchasable_Packs", kBankResults},
    {"Store (Bank)", "Purchasable_Packs", kStoreResults},
    {"Store (Preset)", "Purchasable_Packs_Presets", kStoreResults},
}};

const FilterTypeEntry& Entry(FilterType inType, const char* inError)
{
    if (inType >= kFilterTypes.size())
        throw std::runtime_error(inError);
    return kFilterTypes[inType];
}
} // namespace

std::string FilterTypeName(FilterType inType)
{
    return Entry(inType, "Invalid filter type conversion.").mName;
}

std::string FilterTypeTable(FilterType inType)
{
    return Entry(inType, "Invalid filter table conversion.").mTable;
}

SearchResultGroupIndex FilterTypeGroup(FilterType inType)
{
    return Entry(inType, "Invalid filter type conversion.").mGroup;
}
} // namespace Brevoni::JuceBrevoniLib
