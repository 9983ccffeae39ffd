#include "processor/modules/RecordedNoiseTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarsine
{
namespace
{
// A small deterministic generator: the same loops on every machine and in
// every build, unlike the standard library's distributions.
class SeededNoise
{
public:
    explicit SeededNoise(std::uint64_t inSeed) : mState(inSeed) {}

    // Uniform in [-1, 1).
    double NextUniform()
    {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        const auto bits = static_cast<std::uint32_t>(mState >> 32);
        return static_cast<double>(bits) / 2147483648.0 - 1.0;
    }

    // Roughly normal: the sum of four uniforms.
    double NextNormal() { return (NextUniform() + NextUniform() + NextUniform() + NextUniform()) * 0.5; }

private:
    std::uint64_t mState;
};

using Loop = std::vector<float>;

Loop MakeWhite(std::uint64_t inSeed, int inLength)
{
    SeededNoise noise(inSeed);
    Loop loop(static_cast<std::size_t>(inLength));
    for (float& sample : loop)
        sample = static_cast<float>(noise.NextNormal());
    return loop;
}

// Loop B is the darker loop: white noise through a one-pole low-pass.
Loop MakeDark(std::uint64_t inSeed, int inLength)
{
    constexpr double kCoefficient = 0.08;
    SeededNoise noise(inSeed);
    Loop loop(static_cast<std::size_t>(inLength));
    double state = 0.0;
    // Settle the filter first, so the loop's start sounds like its middle.
    for (int warmUp = 0; warmUp < 1000; ++warmUp)
        state += kCoefficient * (noise.NextNormal() - state);
    for (float& sample : loop)
    {
        state += kCoefficient * (noise.NextNormal() - state);
        sample = static_cast<float>(state);
    }
    return loop;
}

// At twice the rate the same noise covers the same band: each sample is the
// mean of two neighbours, read round the loop so the seam stays smooth.
Loop HalveBand(const Loop& inLoop)
{
    Loop loop(inLoop.size());
    for (std::size_t index = 0; index < inLoop.size(); ++index)
    {
        const std::size_t previous = index == 0 ? inLoop.size() - 1 : index - 1;
        loop[index] = 0.5f * (inLoop[index] + inLoop[previous]);
    }
    return loop;
}

Loop Normalise(Loop inLoop)
{
    float peak = 0.0f;
    for (float sample : inLoop)
        peak = std::max(peak, std::fabs(sample));
    if (peak > 0.0f)
    {
        for (float& sample : inLoop)
            sample *= RecordedNoiseTables::kPeak / peak;
    }
    return inLoop;
}

struct Tables
{
    Tables()
    {
        const Loop a = MakeWhite(0x5EED0001u, RecordedNoiseTables::kLongLoopLength);
        const Loop b = MakeDark(0x5EED0002u, RecordedNoiseTables::kLongLoopLength);
        const Loop s = MakeWhite(0x5EED0003u, RecordedNoiseTables::kShortLoopLength);
        mStandard[0] = Normalise(a);
        mStandard[1] = Normalise(b);
        mStandard[2] = Normalise(s);
        mHigh[0] = Normalise(HalveBand(a));
        mHigh[1] = Normalise(HalveBand(b));
        mHigh[2] = Normalise(HalveBand(s));
    }

    Loop mStandard[3];
    Loop mHigh[3];
};

// Built while the library loads, never on the audio thread.
const Tables sTables;
} // namespace

RecordedNoiseTables::Loops RecordedNoiseTables::Get(std::int32_t inSet)
{
    switch (inSet)
    {
        case kStandardRateSet:
            return {sTables.mStandard[0].data(), sTables.mStandard[1].data(), sTables.mStandard[2].data()};
        case kHighRateSet: return {sTables.mHigh[0].data(), sTables.mHigh[1].data(), sTables.mHigh[2].data()};
        default: return {nullptr, nullptr, nullptr};
    }
}
} // namespace tarsine
