#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <map>
#include <string>

namespace Brevoni
{
using PredefinedStyles = std::map<std::string, XMLNode*>;

// The build state of one UI builder, handed by reference to every reader of the
// description it builds.
struct UIBuildContext : DescriptionConstants
{
    PredefinedStyles mPredefinedStyles;
};
} // namespace Brevoni
