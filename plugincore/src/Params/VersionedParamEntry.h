#pragma once

#include "Params/ParamVersion.h"
#include "basictools/math/mapping/Mapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// Items and mapping a parameter had in an older description version, so presets
// saved with that version still load onto the right values.
struct VersionedParamEntry
{
    ParamVersion mVersion;
    std::vector<std::string> mItemNames;
    std::vector<int32_t> mItemProcessorValues;
    MappingTools::Mapping mMapping;
};
} // namespace Brevoni::WrapperLib
