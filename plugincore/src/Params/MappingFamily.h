#pragma once

#include "Params/MappingDest.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// One "param" entry of the mapping file: the destinations its mapping parameters may
// take, on one page, per instrument or per slot.
struct MappingFamily
{
    enum Kind : int32_t
    {
        kFixed = 0,
        kByInstrument = 1,
        kBySlot = 2,
    };
    static constexpr int32_t kDestSlotCurrent = -1;
    static constexpr int32_t kDestSlotAny = -2;

    std::string mName;
    int32_t mKind = kFixed;
    std::vector<MappingPage> mPages;
    bool mDefaultMapping = true;
    std::array<std::string, 3> mSlotPrefixes;
    bool mAllowEmpty = true;
    int32_t mDestSlot = kDestSlotCurrent;
};
} // namespace Brevoni::WrapperLib
