#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The kinds of filter value the search field can apply, 0 to 8.
using FilterType = uint64_t;

enum : FilterType
{
    kFilterCategory = 0,
    kFilterCustom = 1,
    kFilterInstrument = 2,
    kFilterType = 3,
    kFilterStyle = 4,
    kFilterUserBank = 5,
    kFilterBank = 6,
    kFilterStoreBank = 7,
    kFilterStorePreset = 8
};

// The groups of the search-result dialog, in display order.
enum SearchResultGroupIndex : int32_t
{
    kInstrumentResults = 0,
    kTypeResults = 1,
    kStyleResults = 2,
    kBankResults = 3,
    kStoreResults = 4,
    kNbSearchResultGroups = 5
};

// "Category" ... "Store (Preset)"; std::runtime_error "Invalid filter type conversion."
// above 8.
std::string FilterTypeName(FilterType inType);
// The table searched for the type, empty for 0 and 1; std::runtime_error "Invalid
// filter table conversion." above 8.
std::string FilterTypeTable(FilterType inType);
// The dialog group showing the type; std::runtime_error above 8.
SearchResultGroupIndex FilterTypeGroup(FilterType inType);
} // namespace Brevoni::JuceBrevoniLib
