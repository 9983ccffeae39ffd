#pragma once

#include "Params/MappingDisplay.h"
#include "Params/MappingLink.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// What the mapping file says of one instrument (or slot) beside its destinations.
struct ParamMappingInstrumentData
{
    std::vector<MappingLink> mLinks;
    // (parameter name, data parameter whose text names it)
    std::vector<std::pair<std::string, std::string>> mNames;
    std::vector<MappingDisplay> mDisplays;
    std::vector<std::string> mBipolarParams;
};
} // namespace Brevoni::WrapperLib
