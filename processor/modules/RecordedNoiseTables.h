#pragma once

#include <cstdint>

namespace tarsine
{
// The noise source's recorded loops: two sets of three, one for 44.1 and
// 48 kHz and one for 88.2 kHz and above. They are built from fixed seeds
// when the library loads, so every engine plays the same noise and the audio
// thread never builds them.
class RecordedNoiseTables
{
public:
    static constexpr int kLongLoopLength = 88100;
    static constexpr int kShortLoopLength = 15938;
    static constexpr float kPeak = 0.708f;

    enum TableSet : std::int32_t
    {
        kNoSet = 0,
        kStandardRateSet = 1,
        kHighRateSet = 2
    };

    struct Loops
    {
        const float* mA;
        const float* mB;
        const float* mShort;
    };

    // The loops of a set; all null for kNoSet or an unknown set.
    static Loops Get(std::int32_t inSet);
};
} // namespace tarsine
