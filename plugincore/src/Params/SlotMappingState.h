#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// One family present in a slot: its mapping parameters in internal-parameter order,
// with, at the same positions, the mappable parameter owning each (-1: none) and its
// amount parameter (-1: none).
struct SlotMappingFamily
{
    std::vector<int32_t> mMappingParams;
    std::vector<int32_t> mOwners;
    std::vector<int32_t> mAmountParams;
    // Destinations found on mapping parameters that the page does not list.
    std::set<std::string> mExtraDestNames;
};

// The mapping tables of one of the three slots.
struct SlotMappingState
{
    uint32_t mSlot = 0;
    // The page that families of the by-instrument kind use.
    int32_t mInstrumentIndex = 0;
    bool mButtonHeld = false;
    std::map<std::string, SlotMappingFamily> mFamilies;
    std::set<int32_t> mListened;
};
} // namespace Brevoni::WrapperLib
