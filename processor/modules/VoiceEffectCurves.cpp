#include "processor/modules/VoiceEffectCurves.h"

#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tarsine
{
namespace
{
constexpr int kLowestSemitone = -120;
constexpr int kSemitoneEntries = 313;
constexpr float kHighestRatio = 65534.88f;
constexpr float kLowestRatio = 0.000977f;
constexpr int kLfoEntries = 257;

struct Tables
{
    Tables()
    {
        for (int entry = 0; entry < kSemitoneEntries; ++entry)
            mSemitones[entry] = static_cast<float>(std::pow(2.0, (entry + kLowestSemitone) / 12.0));
        // A whole +192 blends with this copy at weight 0.
        mSemitones[kSemitoneEntries] = mSemitones[kSemitoneEntries - 1];
        for (int k = 0; k < 256; ++k)
        {
            const float x = static_cast<float>(k);
            mLfo[0][k] = -1.0f + 2.0f * x / 255.0f;
            mLfo[1][k] = k < 128 ? 1.0f : -1.0f;
            mLfo[2][k] = static_cast<float>(std::sin(2.0 * std::numbers::pi * k / 256.0));
            mLfo[3][k] = k <= 64 ? x / 64.0f : (k <= 192 ? 2.0f - x / 64.0f : x / 64.0f - 4.0f);
        }
        mLfo[0][256] = -1.0f;
        mLfo[1][256] = 1.0f;
        mLfo[2][256] = 0.0f;
        mLfo[3][256] = 0.0f;
    }

    float mSemitones[kSemitoneEntries + 1];
    float mLfo[4][kLfoEntries];
};

// Built while the library loads, never on the audio thread.
const Tables sTables;

constexpr int kCurvePoints = 7;
using AmountCurve = std::array<float, kCurvePoints>;
constexpr AmountCurve kSoftCurve{0.0f, 0.047f, 0.269f, 0.51f, 0.735f, 0.947f, 1.0f};
constexpr std::array<AmountCurve, 16> kAmountCurves{{
    kSoftCurve, // curve 0 is never read: it passes the amount unchanged
    kSoftCurve,
    {0.0f, 0.0833f, 0.125f, 0.25f, 0.33333f, 0.66666f, 1.0f},
    {0.0f, 0.0637f, 0.2808f, 0.4996f, 0.7243f, 0.9431f, 1.0f},
    {0.0f, 0.0833f, 0.27778f, 0.44444f, 0.66667f, 0.9166667f, 1.0f},
    kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve,
    kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve,
    {-1.0f, -0.666f, -0.333f, 0.0f, 0.333f, 0.666f, 1.0f},
}};
constexpr std::array<float, 14> kAmountScales{1.0f,  7.0f,  9.0f,  48.0f, 72.4f,    100.0f, 108.0f,
                                              11.9f, 35.99f, 27.1f, 24.0f, 0.34481f, 56.1f, 0.0f};

float ConnectionGain(const ModuleConnection& inConnection)
{
    const float amount = static_cast<float>(inConnection.mAmount) * (1.0f / 16384.0f);
    const int curve = inConnection.mShape & 0xF;
    // Shape words beyond the scale table do not occur in patches; they mute.
    const int scale = static_cast<std::int16_t>(inConnection.mShape) >> 4;
    if (scale < 0 || scale >= static_cast<int>(kAmountScales.size()))
        return 0.0f;
    const float shaped =
        curve == 0 ? amount : VoiceEffectCurves::LookupCurve(kAmountCurves[curve].data(), kCurvePoints, amount);
    return shaped * kAmountScales[scale];
}
} // namespace

float VoiceEffectCurves::LookupCurve(const float* inTable, int inCount, float inFraction)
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

float VoiceEffectCurves::LevelToDecibels(float inFraction)
{
    if (inFraction < 0.05f)
        return 400.0f * inFraction - 100.0f;
    if (inFraction < 0.5f)
        return 151.11111f * inFraction - 87.55556f;
    return 48.0f * inFraction - 36.0f;
}

float VoiceEffectCurves::LevelToGain(float inFraction)
{
    return static_cast<float>(std::pow(10.0, LevelToDecibels(inFraction) / 20.0));
}

int VoiceEffectCurves::SyncDivision(float inFraction)
{
    const float position = inFraction * 16.0f;
    const int step = !(position >= 0.0f) ? 0 : (position >= 15.0f ? 15 : static_cast<int>(position));
    return step < 7 ? step - 8 : step - 6;
}

float VoiceEffectCurves::SyncedRate(int inDivision, float inTempo)
{
    constexpr float kPerMinute = 0.016666668f;
    if (inDivision >= 0)
        return static_cast<float>(inDivision) * inTempo * kPerMinute;
    return (-kPerMinute / static_cast<float>(inDivision)) * inTempo;
}

float VoiceEffectCurves::SemitoneRatio(float inSemitones)
{
    if (inSemitones > 192.0f)
        return kHighestRatio;
    if (!(inSemitones >= -120.0f))
        return kLowestRatio;
    const int whole = static_cast<int>(inSemitones);
    const float fraction = inSemitones - static_cast<float>(whole);
    const int entry = whole - kLowestSemitone;
    return (1.0f - fraction) * sTables.mSemitones[entry] + fraction * sTables.mSemitones[entry + 1];
}

float VoiceEffectCurves::ReadLfo(int inShape, std::uint32_t inPhase)
{
    const float* table = sTables.mLfo[inShape & 3];
    const std::uint32_t index = inPhase >> 24;
    const float fraction = static_cast<float>(inPhase & 0xFFFFFFu) * (1.0f / 16777216.0f);
    return (1.0f - fraction) * table[index] + fraction * table[index + 1];
}

float VoiceEffectCurves::ExponentialCoefficient(double inCutoff, double inSamplePeriod)
{
    const double g = -2.0 * std::numbers::pi * inCutoff * inSamplePeriod;
    return static_cast<float>(1.0 - (1.0 + g + g * g / 2.0 + g * g * g / 6.0));
}

int VoiceEffectCurves::SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                       const InputCount* inInputCounts, int inInputCount, float* outResults)
{
    for (int input = 0; input < inInputCount; ++input)
        outResults[input] = 0.0f;
    if (inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr)
        return 0;
    int consumed = 0;
    for (int input = 0; input < inInputCount; ++input)
    {
        const int count = inInputCounts[input];
        bool onlyValues = true;
        for (int index = consumed; index < consumed + count; ++index)
            onlyValues = onlyValues && (inInputs[index] == nullptr || !inInputs[index]->IsBufferOutput());
        float sum = 0.0f;
        for (int index = consumed; index < consumed + count; ++index)
        {
            const ModuleOutput* source = inInputs[index];
            if (source != nullptr && source->IsBufferOutput())
                continue;
            float value = source != nullptr ? source->GetValue() : 0.0f;
            if (onlyValues)
                value = FlushTiny(value);
            sum += ConnectionGain(inConnections[index]) * value;
        }
        outResults[input] = sum;
        consumed += count;
    }
    return consumed;
}
} // namespace tarsine
