#include "processor/modules/StereoEffectSupport.h"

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

constexpr int kCurvePoints = 7;
constexpr std::array<std::array<float, kCurvePoints>, 5> kAmountCurves{{
    {0.0f, 0.047f, 0.269f, 0.51f, 0.735f, 0.947f, 1.0f},
    {0.0f, 0.0833f, 0.125f, 0.25f, 0.33333f, 0.66666f, 1.0f},
    {0.0f, 0.0637f, 0.2808f, 0.4996f, 0.7243f, 0.9431f, 1.0f},
    {0.0f, 0.0833f, 0.27778f, 0.44444f, 0.66667f, 0.9166667f, 1.0f},
    {-1.0f, -0.666f, -0.333f, 0.0f, 0.333f, 0.666f, 1.0f},
}};
constexpr std::array<float, 14> kScales{1.0f, 7.0f, 9.0f, 48.0f, 72.4f, 100.0f, 108.0f,
                                        11.9f, 35.99f, 27.1f, 24.0f, 0.34481f, 56.1f, 0.0f};

struct Tables
{
    Tables()
    {
        for (int entry = 0; entry < kSemitoneEntries; ++entry)
            mSemitones[static_cast<std::size_t>(entry)] =
                static_cast<float>(std::pow(2.0, static_cast<double>(entry + kLowestSemitone) / 12.0));
        // A whole +192 blends with this copy at weight 0.
        mSemitones[kSemitoneEntries] = mSemitones[kSemitoneEntries - 1];

        for (std::size_t k = 0; k < 256; ++k)
        {
            const float x = static_cast<float>(k);
            mLfo[0][k] = -1.0f + 2.0f * x / 255.0f;
            mLfo[1][k] = k < 128 ? 1.0f : -1.0f;
            mLfo[2][k] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 256.0));
            mLfo[3][k] = k <= 64 ? x / 64.0f : (k <= 192 ? 2.0f - x / 64.0f : x / 64.0f - 4.0f);
        }
        mLfo[0][256] = -1.0f;
        mLfo[1][256] = 1.0f;
        mLfo[2][256] = 0.0f;
        mLfo[3][256] = 0.0f;
    }

    std::array<float, kSemitoneEntries + 1> mSemitones{};
    std::array<std::array<float, kLfoEntries>, 4> mLfo{};
};

// Built while the library loads, never on the audio thread.
const Tables sTables;

int FirstConnectionOf(const InputCount* inInputCounts, int inInput)
{
    int first = 0;
    for (int input = 0; input < inInput; ++input)
        first += inInputCounts[input];
    return first;
}

const std::array<float, kCurvePoints>* AmountCurve(int inCurve)
{
    if (inCurve >= 1 && inCurve <= 4)
        return &kAmountCurves[static_cast<std::size_t>(inCurve - 1)];
    if (inCurve == 15)
        return &kAmountCurves[4];
    if (inCurve >= 5 && inCurve <= 14)
        return &kAmountCurves[0];
    return nullptr;
}

float ConnectionGain(const ModuleConnection& inConnection)
{
    const float amount = static_cast<float>(inConnection.mAmount) * (1.0f / 16384.0f);
    const auto shape = static_cast<std::int16_t>(inConnection.mShape);
    const int scaleIndex = shape >> 4;
    // Shape words outside the scale table do not occur in this engine's
    // patches; they contribute nothing rather than read past the table.
    if (scaleIndex < 0 || scaleIndex >= static_cast<int>(kScales.size()))
        return 0.0f;
    const auto* curve = AmountCurve(shape & 0xF);
    const float shaped =
        curve == nullptr ? amount : StereoEffectSupport::LookupCurve(curve->data(), kCurvePoints, amount);
    return shaped * kScales[static_cast<std::size_t>(scaleIndex)];
}
} // namespace

StereoEffectSupport::AudioInput StereoEffectSupport::GetAudioInput(const ModuleConnection* inConnections,
                                                                   ModuleOutput* const* inInputs,
                                                                   const InputCount* inInputCounts, int inInput)
{
    AudioInput input;
    if (inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr || inInputCounts[inInput] == 0)
        return input;
    const int first = FirstConnectionOf(inInputCounts, inInput);
    const ModuleOutput* source = inInputs[first];
    input.mSamples = source != nullptr ? source->GetSamples() : nullptr;
    input.mGain = static_cast<float>(inConnections[first].mAmount) * (1.0f / 16384.0f);
    return input;
}

float* StereoEffectSupport::GetWritableSamples(ModuleOutput& inOutput)
{
    return inOutput.GetReaderCount() > 0 ? inOutput.GetSamples() : nullptr;
}

float StereoEffectSupport::LookupCurve(const float* inTable, int inCount, float inFraction)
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

float StereoEffectSupport::LevelToDecibels(float inFraction)
{
    if (inFraction < 0.05f)
        return 400.0f * inFraction - 100.0f;
    if (inFraction < 0.5f)
        return 151.11111f * inFraction - 87.55556f;
    return 48.0f * inFraction - 36.0f;
}

float StereoEffectSupport::LevelToGain(float inFraction)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(LevelToDecibels(inFraction)) / 20.0));
}

int StereoEffectSupport::SyncDivision(float inFraction)
{
    int step = 15;
    if (!(inFraction >= 0.0f))
        step = 0;
    else if (inFraction < 1.0f)
        step = static_cast<int>(inFraction * 16.0f);
    return step < 7 ? step - 8 : step - 6;
}

float StereoEffectSupport::SyncedRate(int inDivision, float inTempo)
{
    constexpr float kPerMinute = 0.016666668f;
    if (inDivision >= 0)
        return static_cast<float>(inDivision) * inTempo * kPerMinute;
    return (-kPerMinute / static_cast<float>(inDivision)) * inTempo;
}

double StereoEffectSupport::SoftSaturate6(double inValue)
{
    const double a = 2.0 * std::fabs(inValue);
    const double e = 1.0 + a * (1.0 + a * (1.0 / 2.0 + a * (1.0 / 6.0 + a * (1.0 / 24.0 + a * (1.0 / 120.0 + a / 720.0)))));
    const double magnitude = 1.0 - 2.0 / (e + 1.0);
    return inValue < 0.0 ? -magnitude : magnitude;
}

float StereoEffectSupport::SemitoneRatio(float inSemitones)
{
    if (inSemitones > 192.0f)
        return kHighestRatio;
    if (!(inSemitones >= -120.0f))
        return kLowestRatio;
    // Truncation toward zero: a negative fraction blends entries i and i + 1
    // with a negative weight, as the engine always has.
    const int whole = static_cast<int>(inSemitones);
    const float fraction = inSemitones - static_cast<float>(whole);
    const auto index = static_cast<std::size_t>(whole - kLowestSemitone);
    return (1.0f - fraction) * sTables.mSemitones[index] + fraction * sTables.mSemitones[index + 1];
}

float StereoEffectSupport::ReadLfo(int inShape, std::uint32_t inPhase)
{
    const auto& table = sTables.mLfo[static_cast<std::size_t>(inShape & 3)];
    const std::uint32_t index = inPhase >> 24;
    const float fraction = static_cast<float>(inPhase & 0xFFFFFFu) * (1.0f / 16777216.0f);
    return (1.0f - fraction) * table[index] + fraction * table[index + 1];
}

float StereoEffectSupport::ExponentialCoefficient(double inCutoff, double inSamplePeriod)
{
    const double g = -2.0 * std::numbers::pi * inCutoff * inSamplePeriod;
    return static_cast<float>(1.0 - (1.0 + g + g * g / 2.0 + g * g * g / 6.0));
}

int StereoEffectSupport::SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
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
        bool allValues = true;
        for (int connection = consumed; connection < consumed + count; ++connection)
            allValues = allValues && (inInputs[connection] == nullptr || !inInputs[connection]->IsBufferOutput());
        float sum = 0.0f;
        for (int connection = consumed; connection < consumed + count; ++connection)
        {
            const ModuleOutput* source = inInputs[connection];
            if (source != nullptr && source->IsBufferOutput())
                continue;
            float value = source != nullptr ? source->GetValue() : 0.0f;
            if (allValues)
                value = static_cast<float>(FlushTiny(value));
            sum += ConnectionGain(inConnections[connection]) * value;
        }
        outResults[input] = sum;
        consumed += count;
    }
    return consumed;
}
} // namespace tarsine
