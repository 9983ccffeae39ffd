#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevoni
{
// The constants a "with" element defines for the elements it encloses, in attribute
// order.
struct WithConstants
{
    std::vector<std::pair<std::string, std::string>> mStringConstants;
    std::vector<std::pair<std::string, double>> mNumericConstants;

    // Adds them to the context; a name that already exists, or that contains or is
    // contained in an existing name of the same table, is refused.
    void Apply(DescriptionConstants& ioContext) const;
    // Takes them out again once the enclosed elements have been read.
    void Remove(DescriptionConstants& ioContext) const;
};

// Reads "src"/"string"/"double", "src2"/"string2"/"double2"... while a "src<k>" exists;
// string values are expanded, double values evaluated.
WithConstants GetWithNodeConstants(const XMLNode& inElement, const DescriptionConstants& inContext);
} // namespace Brevoni
