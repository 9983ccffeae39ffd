#pragma once

#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The variations of one instrument: instrument menus list every variation as an
// item of its own.
struct InstrumentVariations
{
    // The parameter that selects the variation.
    std::string mParamName;
    std::vector<std::string> mNames;
    bool mHasVariations = false;
};

// Variations by instrument-table index.
using InstrumentVariationTable = std::map<int, InstrumentVariations>;
} // namespace Brevoni::JuceBrevoniLib
