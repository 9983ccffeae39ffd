#include "processor/modules/EffectCurves.h"

#include "processor/modules/DisplayKind.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tarsine
{
namespace
{
constexpr int kLowestSemitone = -120;
constexpr int kHighestSemitone = 192;
constexpr int kSemitoneEntries = kHighestSemitone - kLowestSemitone + 1;
// The stored ends of the ratio table, answered beyond it.
constexpr float kHighestRatio = 65534.88f;
constexpr float kLowestRatio = 0.000977f;

struct Tables
{
    Tables()
    {
        for (int entry = 0; entry < kSemitoneEntries; ++entry)
            mSemitones[static_cast<std::size_t>(entry)] =
                static_cast<float>(std::pow(2.0, static_cast<double>(entry + kLowestSemitone) / 12.0));
        // A whole +192 blends with this copy at weight 0.
        mSemitones[kSemitoneEntries] = mSemitones[kSemitoneEntries - 1];

        for (int k = 0; k < 256; ++k)
        {
            const auto index = static_cast<std::size_t>(k);
            const float x = static_cast<float>(k);
            mLfo[EffectCurves::kLfoRamp][index] = -1.0f + 2.0f * x / 255.0f;
            mLfo[EffectCurves::kLfoSquare][index] = k < 128 ? 1.0f : -1.0f;
            mLfo[EffectCurves::kLfoSine][index] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 256.0));
            float triangle = x / 64.0f - 4.0f;
            if (k <= 64)
                triangle = x / 64.0f;
            else if (k <= 192)
                triangle = 2.0f - x / 64.0f;
            mLfo[EffectCurves::kLfoTriangle][index] = triangle;
        }
        mLfo[EffectCurves::kLfoRamp][256] = -1.0f;
        mLfo[EffectCurves::kLfoSquare][256] = 1.0f;
        mLfo[EffectCurves::kLfoSine][256] = 0.0f;
        mLfo[EffectCurves::kLfoTriangle][256] = 0.0f;
    }

    std::array<float, kSemitoneEntries + 1> mSemitones{};
    std::array<std::array<float, EffectCurves::kLfoTableSize>, 4> mLfo{};
};

// Built while the library loads, never on the audio thread.
const Tables sTables;
} // namespace

float EffectCurves::LookupCurve(const float* inTable, int inCount, float inFraction)
{
    if (inFraction >= 1.0f)
        return inTable[inCount - 1];
    if (!(inFraction >= 0.0f))
        return inTable[0];
    const float position = inFraction * static_cast<float>(inCount - 1);
    const int index = static_cast<int>(position);
    const float weight = position - static_cast<float>(index);
    return (1.0f - weight) * inTable[index] + weight * inTable[index + 1];
}

float EffectCurves::LevelToDecibels(float inFraction)
{
    if (inFraction < 0.05f)
        return 400.0f * inFraction - 100.0f;
    if (inFraction < 0.5f)
        return 151.11111f * inFraction - 87.55556f;
    return 48.0f * inFraction - 36.0f;
}

float EffectCurves::LevelToGain(float inFraction)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(LevelToDecibels(inFraction)) / 20.0));
}

float EffectCurves::DecodeOutputLevel(float inFraction, float& outDisplayValue, int& outDisplayKind)
{
    outDisplayValue = LevelToDecibels(inFraction);
    outDisplayKind = kDisplayDecibels;
    return LevelToGain(inFraction);
}

float EffectCurves::DecodeRate(const float* inTable, int inCount, float inFraction, bool inSynced,
                               std::int32_t& outDivision, float& outDisplayValue, int& outDisplayKind)
{
    const float rate = LookupCurve(inTable, inCount, inFraction);
    outDivision = SyncDivision(inFraction);
    outDisplayValue = inSynced ? static_cast<float>(outDivision) : rate;
    outDisplayKind = inSynced ? kDisplayTempoDivision : kDisplayHertz;
    return rate;
}

int EffectCurves::SyncDivision(float inFraction)
{
    int step = 15;
    if (inFraction < 0.0f)
        step = 0;
    else if (inFraction < 1.0f)
        step = static_cast<int>(inFraction * 16.0f);
    return step < 7 ? step - 8 : step - 6;
}

float EffectCurves::SyncedRate(int inDivision, float inTempo)
{
    constexpr float kPerMinute = 0.016666668f;
    if (inDivision >= 0)
        return static_cast<float>(inDivision) * inTempo * kPerMinute;
    return (-kPerMinute / static_cast<float>(inDivision)) * inTempo;
}



float EffectCurves::SemitoneRatio(float inSemitones)
{
    if (inSemitones > static_cast<float>(kHighestSemitone))
        return kHighestRatio;
    if (inSemitones < static_cast<float>(kLowestSemitone))
        return kLowestRatio;
    if (inSemitones != inSemitones)
        return 1.0f;
    // Truncation toward zero: a negative fraction blends entries i and i + 1
    // with a negative weight, as the engine always has.
    const int whole = static_cast<int>(inSemitones);
    const float fraction = inSemitones - static_cast<float>(whole);
    const auto index = static_cast<std::size_t>(whole - kLowestSemitone);
    return (1.0f - fraction) * sTables.mSemitones[index] + fraction * sTables.mSemitones[index + 1];
}

float EffectCurves::ReadLfo(int inShape, std::uint32_t inPhase)
{
    const float* table = GetLfoTable(inShape);
    const std::uint32_t index = inPhase >> 24;
    const float fraction = static_cast<float>(inPhase & 0xFFFFFFu) * (1.0f / 16777216.0f);
    return (1.0f - fraction) * table[index] + fraction * table[index + 1];
}

const float* EffectCurves::GetLfoTable(int inShape)
{
    return sTables.mLfo[static_cast<std::size_t>(inShape & 3)].data();
}


double EffectCurves::ReadAllpassDelay(const double* inBuffer, int inSize, int inWriteIndex, double inDelay,
                                      double& ioState)
{
    const int whole = static_cast<int>(inDelay);
    const double fraction = inDelay - static_cast<double>(whole);
    int index = inWriteIndex - whole;
    if (index < 0)
        index += inSize;
    const int previous = index == 0 ? inSize - 1 : index - 1;
    ioState = (1.0 - fraction) * (inBuffer[index] - ioState) + inBuffer[previous];
    return ioState;
}

float EffectCurves::ExponentialCoefficient(double inCutoff, double inSamplePeriod)
{
    const double g = -2.0 * std::numbers::pi * inCutoff * inSamplePeriod;
    return static_cast<float>(1.0 - (1.0 + g + g * g / 2.0 + g * g * g / 6.0));
}

float EffectCurves::BandCeiling(float inCeiling, float inSampleRate)
{
    constexpr float kFullBandRate = 44100.0f;
    return inSampleRate < kFullBandRate ? inCeiling * (inSampleRate / kFullBandRate) : inCeiling;
}
} // namespace tarsine
