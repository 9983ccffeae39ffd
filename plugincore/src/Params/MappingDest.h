#pragma once

#include "Params/MappingCondition.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// One destination a mapping family offers: the parameter's name, how it is shown,
// the conditions that may replace it and the names it takes on particular hardware
// controller models (layout name, parameter name).
struct MappingDest
{
    std::string mName;
    std::string mDisplayName;
    bool mSelectable = true;
    std::vector<MappingCondition> mConditions;
    std::vector<std::pair<std::string, std::string>> mLayouts;
};

// The destinations of one page of a family.
using MappingPage = std::vector<MappingDest>;
} // namespace Brevoni::WrapperLib
