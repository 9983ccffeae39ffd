#pragma once

#include "IPotardMapping.h"

namespace Brevoni::MappingTools
{
// A keyboard-like frequency control: n semitone steps from the base frequency f,
// equally spaced over the travel. The value is the frequency itself.
class SemiToneToFreqMapping final : public IPotardMapping
{
public:
    // Throws CException unless the base frequency is above 0 and there are at
    // least two steps apart from each other (n different from 1).
    SemiToneToFreqMapping(float inBaseFrequency, float inSteps);

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
    bool IsAbsolute() const override { return true; }

private:
    float mBaseFrequency;
    float mSpan; // steps - 1: semitones between the two ends of the travel
    float mInvBaseFrequency;
};
} // namespace Brevoni::MappingTools
