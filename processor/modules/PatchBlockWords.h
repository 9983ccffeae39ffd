#pragma once

#include "processor/modules/ModuleParameters.h"

#include <cstdint>

namespace tarsine
{
// The words a module type's init receives, read by parameter index: a
// parameter the block does not reach reads as 0, so a short block never makes
// a type read past what was sent.
class PatchBlockWords
{
public:
    PatchBlockWords(const std::int16_t* inWords, int inParameterCount)
        : mWords(inWords), mParameterCount(inParameterCount)
    {
    }

    std::int16_t Raw(int inParameter) const
    {
        return inParameter >= 0 && inParameter < mParameterCount ? mWords[2 + inParameter] : std::int16_t{0};
    }
    float Fraction(int inParameter) const { return PatchWordToFloat(Raw(inParameter)); }

private:
    const std::int16_t* mWords;
    int mParameterCount;
};
} // namespace tarsine
