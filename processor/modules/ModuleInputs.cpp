#include "processor/modules/ModuleInputs.h"

#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"

#include <algorithm>
#include <array>

namespace tarsine
{
namespace
{
constexpr int kCurvePoints = 7;
using Curve = std::array<float, kCurvePoints>;

constexpr Curve kSoftCurve{0.0f, 0.047f, 0.269f, 0.51f, 0.735f, 0.947f, 1.0f};
constexpr std::array<Curve, 16> kCurves{{
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, // never read: curve 0 passes the amount
    kSoftCurve,
    {0.0f, 0.0833f, 0.125f, 0.25f, 0.33333f, 0.66666f, 1.0f},
    {0.0f, 0.0637f, 0.2808f, 0.4996f, 0.7243f, 0.9431f, 1.0f},
    {0.0f, 0.0833f, 0.27778f, 0.44444f, 0.66667f, 0.9166667f, 1.0f},
    kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve,
    kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve, kSoftCurve,
    {-1.0f, -0.666f, -0.333f, 0.0f, 0.333f, 0.666f, 1.0f},
}};

constexpr std::array<float, 14> kScales{1.0f,  7.0f, 9.0f,  48.0f,   72.4f, 100.0f, 108.0f,
                                        11.9f, 35.99f, 27.1f, 24.0f, 0.34481f, 56.1f, 0.0f};

float ReadValue(const ModuleOutput* inSource)
{
    return inSource != nullptr ? inSource->GetValue() : 0.0f;
}

bool IsBufferSource(const ModuleOutput* inSource)
{
    return inSource != nullptr && inSource->IsBufferOutput();
}
} // namespace

float ModuleInputs::ShapeAmount(std::int16_t inAmount, std::uint16_t inShape)
{
    const float amount = static_cast<float>(inAmount) * (1.0f / 16384.0f);
    const Curve& curve = kCurves[inShape & 0xFu];
    if ((inShape & 0xFu) == 0)
        return amount;
    if (amount >= 1.0f)
        return curve[kCurvePoints - 1];
    if (amount < 0.0f)
        return curve[0];
    const float position = amount * static_cast<float>(kCurvePoints - 1);
    const int index = static_cast<int>(position);
    const float weight = position - static_cast<float>(index);
    return curve[static_cast<std::size_t>(index)] +
           weight * (curve[static_cast<std::size_t>(index) + 1] - curve[static_cast<std::size_t>(index)]);
}

float ModuleInputs::GetScale(std::uint16_t inShape)
{
    const int index = static_cast<std::int16_t>(inShape) >> 4;
    if (index < 0 || index >= static_cast<int>(kScales.size()))
        return 0.0f;
    return kScales[static_cast<std::size_t>(index)];
}

float ModuleInputs::GetGain(const ModuleConnection& inConnection)
{
    return ShapeAmount(inConnection.mAmount, inConnection.mShape) * GetScale(inConnection.mShape);
}

ModuleInputs::AudioInput ModuleInputs::GetAudioInput(const ModuleConnection* inConnections,
                                                     ModuleOutput* const* inInputs, const InputCount* inInputCounts,
                                                     int inInput)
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

int ModuleInputs::SumModuleInputs(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                  const InputCount* inInputCounts, int inInputCount, float* outResults)
{
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr)
    {
        std::fill_n(outResults, inInputCount, 0.0f);
        return 0;
    }
    // Most inputs of a module are unwired: those are answered without
    // walking their (empty) lists.
    int consumed = 0;
    for (int input = 0; input < inInputCount; ++input)
    {
        const int count = inInputCounts[input];
        outResults[input] = count > 0 ? SumInput(inConnections + consumed, inInputs + consumed, count) : 0.0f;
        consumed += count;
    }
    return consumed;
}

float ModuleInputs::SumInput(const ModuleConnection* inConnections, ModuleOutput* const* inSources, int inCount)
{
    // Tiny values count as zero only where no source is a buffer, which is
    // known at the end: both sums are kept on the way, in one walk.
    bool allValues = true;
    float sum = 0.0f;
    float flushedSum = 0.0f;
    for (int index = 0; index < inCount; ++index)
    {
        if (IsBufferSource(inSources[index]))
        {
            allValues = false;
            continue;
        }
        const float value = ReadValue(inSources[index]);
        const float gain = GetGain(inConnections[index]);
        sum += gain * value;
        flushedSum += gain * EffectCurves::FlushTiny(value);
    }
    return allValues ? flushedSum : sum;
}

int ModuleInputs::SumModuleInputsFrom(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                      const InputCount* inInputCounts, int inFirstInput, int inInputCount,
                                      float* outResults)
{
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr)
        return SumModuleInputs(nullptr, nullptr, nullptr, inInputCount, outResults);
    const int first = FirstConnectionOf(inInputCounts, inFirstInput);
    return SumModuleInputs(inConnections + first, inInputs + first, inInputCounts + inFirstInput, inInputCount,
                           outResults);
}

float ModuleInputs::SumOneInput(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                                const InputCount* inInputCounts, int inInput)
{
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || inInputCounts[inInput] == 0)
        return 0.0f;
    const int first = FirstConnectionOf(inInputCounts, inInput);
    return SumInput(inConnections + first, inInputs + first, inInputCounts[inInput]);
}

int ModuleInputs::ReduceGateState(ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    int counts[4] = {0, 0, 0, 0};
    int last = 0;
    const int sources = inInputCounts != nullptr && inInputs != nullptr ? inInputCounts[0] : 0;
    for (int index = 0; index < sources; ++index)
    {
        last = inInputs[index] != nullptr ? inInputs[index]->GetState() : 0;
        if (last >= 0 && last <= 3)
            ++counts[last];
    }
    if (counts[3] > 0)
        return 3;
    if (counts[1] > 0)
        return 1;
    if (counts[2] > 0)
        return 2;
    if (counts[0] > 0)
        return 0;
    return last;
}
} // namespace tarsine
