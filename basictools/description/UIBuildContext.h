#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <set>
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
    // The skin whose text colours the drawables take while the description is built.
    std::string mCurrentSkin;
    // A view hosted inside another view hides and disables what its description marks
    // as not meant for hosting.
    bool mHosted = false;
    // Components must lie inside their parents unless a description opts out.
    bool mCheckBounds = true;
    // When recording is on, readers add the names of the elements and attributes the
    // description uses, so that unused parts of the vocabulary can be found. A record
    // of what was read, not build state: readers that take the context as const add to it.
    bool mRecordUsedNames = false;
    mutable std::set<std::string> mUsedNames;
};
} // namespace Brevoni
