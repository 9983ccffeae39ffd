#pragma once

#include "basictools/XMLTools.h"
#include "basictools/description/DescriptionConstants.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// What a "presetmultiloader" element says: how many parts it edits, the word for one
// part in its questions, and the factory preset a reset loads (none: defaults).
struct PresetMultiLoaderAttributes
{
    // No instrument has more parts.
    static constexpr std::int32_t kMaximumParts = 12;

    std::int32_t mPartCount = 0;
    std::string mSingleType = "single";
    std::string mResetPresetName;

    // Throws CException when "nb-child" is missing or too big.
    static PresetMultiLoaderAttributes Read(const XMLNode& inElement, const std::string& inName,
                                            const DescriptionConstants& inContext);
};
} // namespace Brevoni::JuceBrevoniLib
