#include "processor/modules/StereoPhaserModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(StereoPhaserModule) <= sizeof(VoiceModuleWrapperA), "the stereo phaser must fit its pool slot");

namespace
{

constexpr float kRateTable[11] = {0.001f, 0.02f, 0.05f, 0.1f, 0.5f, 1.0f, 3.5f, 9.0f, 15.0f, 30.0f, 50.0f};
constexpr float kSweepSemitones = 50.0f;
constexpr double kChainScale = 1.35;
constexpr double kStageWeight = 2.0 / 3.0;

struct Decoded
{
    int mValue;
    enum Form
    {
        kFraction,
        kRaw,
        kCentre,
        kRate
    } mForm;
    int mKind;
};

// Parameters 7..29: where each lands, how it is decoded and how it is shown.
constexpr Decoded kParameters[] = {
    {StereoPhaserModule::kStored7, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kFeedbackLeft, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kCentreLeft, Decoded::kCentre, kDisplayHertz},
    {StereoPhaserModule::kDepthLeft, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kShapeLeft, Decoded::kRaw, kDisplayNumber},
    {StereoPhaserModule::kRateLeft, Decoded::kRate, kDisplayHertz},
    {StereoPhaserModule::kFeedbackRight, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kCentreRight, Decoded::kCentre, kDisplayPlainNumber},
    {StereoPhaserModule::kDepthRight, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kShapeRight, Decoded::kRaw, kDisplayPlainNumber},
    {StereoPhaserModule::kRateRight, Decoded::kRate, kDisplayHertz},
    {StereoPhaserModule::kStored18, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kStored19, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kSync, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kLink, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kLink, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kStored23, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kStored24, Decoded::kFraction, kDisplayPlainNumber},
    {StereoPhaserModule::kDryWet, Decoded::kFraction, kDisplayPercent},
    {StereoPhaserModule::kStored26, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kStored27, Decoded::kRaw, kDisplayOnOff},
    {StereoPhaserModule::kOutputGain, Decoded::kFraction, kDisplayDecibels},
    {StereoPhaserModule::kBypass, Decoded::kRaw, kDisplayOnOff},
};
static_assert(std::size(kParameters) ==
              StereoPhaserModule::kLastParameter - StereoPhaserModule::kFirstParameter + 1);

void DecodeRate(ModuleParameters& ioRecord, int inValue, float inFraction, float* outDisplayValue,
                int* outDisplayKind)
{
    const bool left = inValue == StereoPhaserModule::kRateLeft;
    const int division = left ? StereoPhaserModule::kDivisionLeft : StereoPhaserModule::kDivisionRight;
    ioRecord.Float(inValue) =
        EffectCurves::DecodeRate(kRateTable, 11, inFraction, ioRecord.Int(StereoPhaserModule::kSync) != 0,
                                 ioRecord.Int(division), *outDisplayValue, *outDisplayKind);
}

void Decode(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind, ModuleParameters& ioRecord)
{
    if (inIndex < StereoPhaserModule::kFirstParameter || inIndex > StereoPhaserModule::kLastParameter)
        return;
    const Decoded& decoded = kParameters[inIndex - StereoPhaserModule::kFirstParameter];
    const float x = PatchWordToFloat(inValue);
    *outDisplayKind = decoded.mKind;
    switch (decoded.mForm)
    {
        case Decoded::kRaw:
            ioRecord.Int(decoded.mValue) = inValue;
            *outDisplayValue = inValue;
            return;
        case Decoded::kCentre:
            ioRecord.Float(decoded.mValue) = x * 1000.0f + 20.0f;
            *outDisplayValue = ioRecord.Float(decoded.mValue);
            return;
        case Decoded::kRate:
            DecodeRate(ioRecord, decoded.mValue, x, outDisplayValue, outDisplayKind);
            return;
        case Decoded::kFraction:
            break;
    }
    if (decoded.mValue == StereoPhaserModule::kOutputGain)
    {
        ioRecord.Float(decoded.mValue) = EffectCurves::DecodeOutputLevel(x, *outDisplayValue, *outDisplayKind);
        return;
    }
    ioRecord.Float(decoded.mValue) = x;
    *outDisplayValue = decoded.mValue == StereoPhaserModule::kDryWet ? x * 100.0f : x;
}

// The LFO's advance over one block as a 32-bit phase step.
std::uint32_t PhaseStep(float inRate, float inSampleRate)
{
    const double cycles = static_cast<double>(inRate) * 32.0 / static_cast<double>(inSampleRate);
    if (!(cycles >= 0.0) || !std::isfinite(cycles))
        return 0;
    const double step = (cycles - std::floor(cycles)) * 4294967296.0;
    return static_cast<std::uint32_t>(std::min(step, 4294967295.0));
}

double RunChain(StereoPhaserModule::Chain& ioChain, double inInput, double inFeedback, double inWeight)
{
    double& first = ioChain.mStages[0];
    first = EffectCurves::FlushTiny(first - (inInput + ioChain.mPreviousInputs[0] + first) * inWeight);
    ioChain.mPreviousInputs[0] = inInput;
    double signal = first + inInput - inFeedback * ioChain.mOutput;
    for (int stage = 1; stage < StereoPhaserModule::kStageCount; ++stage)
    {
        double& state = ioChain.mStages[stage];
        state = EffectCurves::FlushTiny(state - (signal + ioChain.mPreviousInputs[stage] + state) * inWeight);
        ioChain.mPreviousInputs[stage] = signal;
        signal += state;
    }
    ioChain.mOutput = signal;
    return EffectCurves::FlushTiny(signal);
}
} // namespace

float StereoPhaserModule::LfoRate(const ModuleParameters& inRecord, const EngineContext& inContext, int inChannel)
{
    if (inRecord.Int(kSync) != 0)
        return EffectCurves::SyncedRate(inRecord.Int(inChannel == 0 ? kDivisionLeft : kDivisionRight),
                                        inContext.mTempo);
    return inRecord.Float(inChannel == 0 ? kRateLeft : kRateRight);
}

void StereoPhaserModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                              EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    for (int parameter = kFirstParameter; parameter <= kLastParameter; ++parameter)
    {
        const int word = parameter + 2;
        Decode(word < inWordCount ? inWords[word] : 0, parameter, &display, &kind, *ioRecord);
    }
}

void StereoPhaserModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                      ModuleParameters* ioRecord, EngineContext*)
{
    Decode(inValue, inIndex, outDisplayValue, outDisplayKind, *ioRecord);
}

void StereoPhaserModule::Construct(KernelModule* ioModule)
{
    auto* phaser = static_cast<StereoPhaserModule*>(ioModule);
    // Everything starts from rest: pool storage still holds the last module's
    // bytes, and a stale fed-back output could be anything, NaN included.
    for (Chain& chain : phaser->mChains)
        chain = Chain{};
    phaser->mPhases[0] = 0;
    phaser->mPhases[1] = 0;
}

void StereoPhaserModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                 ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* phaser = static_cast<StereoPhaserModule*>(ioModule);
    if (phaser->mOutputs[0].GetReaderCount() == 0 && phaser->mOutputs[1].GetReaderCount() == 0)
        return;
    const ModuleParameters& record = *phaser->mParameters;
    const EngineContext& context = *phaser->mContext;

    const ModuleInputs::AudioInput inputs[2] = {
        ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0),
        ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1)};
    float* outputs[2] = {phaser->mOutputs[0].GetWritableSamples(), phaser->mOutputs[1].GetWritableSamples()};

    double weights[2];
    double feedbacks[2];
    for (int channel = 0; channel < 2; ++channel)
    {
        const bool left = channel == 0;
        const int shape = std::clamp(record.Int(left ? kShapeLeft : kShapeRight), 0, 3);
        const float lfo = EffectCurves::ReadLfo(shape, phaser->mPhases[channel]);
        phaser->mPhases[channel] += PhaseStep(LfoRate(record, context, channel), context.mSampleRate);
        // The right sweep runs against its LFO.
        const float sweep = left ? kSweepSemitones : -kSweepSemitones;
        const float depth = record.Float(left ? kDepthLeft : kDepthRight);
        float cutoff =
            EffectCurves::SemitoneRatio(depth * lfo * sweep) * record.Float(left ? kCentreLeft : kCentreRight);
        // From about 0.4 fs the stages' series coefficient makes them ring up.
        cutoff = std::clamp(cutoff, kLowestCutoff, EffectCurves::BandCeiling(kHighestCutoff, context.mSampleRate));
        const float coefficient =
            EffectCurves::ExponentialCoefficient(cutoff, static_cast<double>(context.mInverseSampleRate));
        weights[channel] = kStageWeight * kChainScale * coefficient;
        feedbacks[channel] = record.Float(left ? kFeedbackLeft : kFeedbackRight);
    }

    const bool bypassed = record.Int(kBypass) != 0;
    const double wet = bypassed ? 0.0 : record.Float(kDryWet);
    const double gain = bypassed ? 1.0 : record.Float(kOutputGain);
    const double link = record.Int(kLink) != 0 ? 1.0 : 0.0;

    if (inputs[0].IsSilent() && inputs[1].IsSilent() && phaser->IsAtRest())
    {
        for (float* output : outputs)
        {
            if (output != nullptr)
                std::fill_n(output, 32, 0.0f);
        }
        return;
    }

    for (int sample = 0; sample < 32; ++sample)
    {
        double dry[2];
        double chains[2];
        for (int channel = 0; channel < 2; ++channel)
        {
            const ModuleInputs::AudioInput& input = inputs[channel];
            dry[channel] =
                input.mSamples != nullptr ? static_cast<double>(input.mGain * input.mSamples[sample]) : 0.0;
            chains[channel] = RunChain(phaser->mChains[channel], dry[channel], feedbacks[channel], weights[channel]);
        }
        for (int channel = 0; channel < 2; ++channel)
        {
            if (outputs[channel] == nullptr)
                continue;
            const double mixed = (link * chains[1 - channel] + chains[channel]) * wet + dry[channel] * (1.0 - wet);
            outputs[channel][sample] = static_cast<float>(EffectCurves::FlushTiny(mixed * gain));
        }
    }
}

bool StereoPhaserModule::IsAtRest() const
{
    return std::all_of(std::begin(mChains), std::end(mChains), [](const Chain& inChain) {
        const auto silent = [](double inValue) { return inValue == 0.0; };
        return inChain.mOutput == 0.0 && std::all_of(std::begin(inChain.mStages), std::end(inChain.mStages), silent) &&
               std::all_of(std::begin(inChain.mPreviousInputs), std::end(inChain.mPreviousInputs), silent);
    });
}

ModuleOutput* StereoPhaserModule::Outputs(KernelModule* ioModule)
{
    return static_cast<StereoPhaserModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
