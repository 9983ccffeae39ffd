#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The kinds of filter the search views offer, with their titles and the tables
// their values come from, and the words a search turns into filter values.
namespace Brevoni::JuceBrevoniLib
{
inline constexpr int32_t kNbFilterKinds = 9;
extern const std::array<std::string, kNbFilterKinds> FilterKindNames;
// Empty for the kinds that have no table of their own.
extern const std::array<std::string, kNbFilterKinds> FilterKindTables;

// Both throw std::out_of_range for a kind outside 0 to 8.
const std::string& GetFilterKindName(int32_t inKind);
const std::string& GetFilterKindTable(int32_t inKind);

// A word and the (filter kind, value) pairs it selects.
using SearchKeywordTable = std::map<std::string, std::vector<std::pair<int32_t, std::string>>>;
// Words that select instrument variations. This product has none to offer.
extern const SearchKeywordTable SearchKeywordFilters;
// Family names that select the variations of the family's instruments; this
// product's instruments have no variations, so none is listed.
extern const SearchKeywordTable SearchFamilyFilters;
} // namespace Brevoni::JuceBrevoniLib
