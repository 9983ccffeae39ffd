#include "processor/modules/VoiceMixerModule.h"

#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(VoiceMixerModule) <= sizeof(VoiceModuleWrapperA), "the voice mixer must fit its pool slot");

namespace
{
constexpr int kBlockSize = 32;
constexpr int kFirstLevelParameter = 7;
constexpr int kModelParameter = 3;
constexpr float kLevelGains[] = {0.0001f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f,
                                 1.0f,    2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
} // namespace

float VoiceMixerModule::LevelGain(float inFraction)
{
    return EffectCurves::LookupCurve(kLevelGains, static_cast<int>(std::size(kLevelGains)), inFraction);
}

void VoiceMixerModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                            EngineContext*)
{
    for (int input = 0; input < kInputCount; ++input)
    {
        const int parameter = kFirstLevelParameter + input;
        ioRecord->Float(kFirstLevelValue + input) =
            parameter < inWordCount ? PatchWordToFloat(inWords[2 + parameter]) : 0.0f;
    }
}

void VoiceMixerModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                    ModuleParameters* ioRecord, EngineContext*)
{
    if (inIndex == kModelParameter)
    {
        ioRecord->Int(kModelValue) = inValue;
        *outDisplayValue = static_cast<float>(inValue);
        *outDisplayKind = kDisplayNumber;
        return;
    }
    const int input = inIndex - kFirstLevelParameter;
    if (input < 0 || input >= kInputCount)
        return;
    const float level = PatchWordToFloat(inValue);
    ioRecord->Float(kFirstLevelValue + input) = level;
    *outDisplayValue = EffectCurves::LevelToDecibels(level);
    // The crossfade pair's text comes from its mapper.
    *outDisplayKind = input < 2 ? kDisplayNoText : kDisplayDecibels;
}

void VoiceMixerModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                               ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* mixer = static_cast<VoiceMixerModule*>(ioModule);
    float* out = mixer->mOutput.GetSamples();
    if (out == nullptr)
        return;
    std::fill_n(out, kBlockSize, 0.0f);
    if (inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr)
        return;
    // Each input carries at most one connection, so entry i of the lists
    // belongs to input i; an input without a connection ends the entries.
    int entry = 0;
    for (int input = 0; input < kInputCount; ++input)
    {
        if (inInputCounts[input] == 0)
            continue;
        const int index = entry;
        entry += inInputCounts[input];
        const float gain = static_cast<float>(inConnections[index].mAmount) * (1.0f / 16384.0f) *
                           LevelGain(mixer->mParameters->Float(kFirstLevelValue + input));
        const ModuleOutput* source = inInputs[index];
        const float* samples = source != nullptr && source->IsBufferOutput() ? source->GetSamples() : nullptr;
        if (gain == 0.0f || samples == nullptr)
            continue;
        for (int sample = 0; sample < kBlockSize; ++sample)
            out[sample] += gain * samples[sample];
    }
}

ModuleOutput* VoiceMixerModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<VoiceMixerModule*>(ioModule)->mOutput;
}
} // namespace tarsine
