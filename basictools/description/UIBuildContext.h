#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <string>

namespace Brevoni
{
using PredefinedStyles = std::map<std::string, XMLNode*>;
// Colours as 32-bit ARGB, so that the context needs no graphics headers.
using ColourConstants = std::map<std::string, std::uint32_t>;

// The build state of one UI builder, handed by reference to every reader of the
// description it builds.
struct UIBuildContext : DescriptionConstants
{
    PredefinedStyles mPredefinedStyles;
    ColourConstants mColourConstants;
};
} // namespace Brevoni
