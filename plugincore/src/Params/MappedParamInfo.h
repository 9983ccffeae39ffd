#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// A mappable parameter (a macro or a knob standing for a hardware control) as the
// mapping manager keeps it; mFamily indexes the manager's families.
struct MappedParamInfo
{
    size_t mFamily = 0;
    std::string mMappingParamName;
    std::string mAmountParamName;
    int32_t mNbMapping = 1;
    // -1: the slot the manager currently works on.
    int32_t mMappedSlot = -1;
};
} // namespace Brevoni::WrapperLib
