#include "processor/modules/RingModulatorModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>

namespace tarsine
{
static_assert(sizeof(RingModulatorModule) <= sizeof(VoiceModuleWrapperC),
              "the ring modulator must fit its pool slot");

namespace
{

constexpr float kFrequencyTable[] = {0.01f,  0.5f,   3.0f,    30.0f,   90.0f,  300.0f,
                                     600.0f, 1200.0f, 2000.0f, 2700.0f, 3000.0f};
constexpr float kAmountTable[] = {1.6f, 1.5f, 1.3f, 1.0f, 0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f, 0.01f};
constexpr int kTablePoints = 11;
constexpr int kBlockSize = BlockBufferPool::kBlockSize;
constexpr float kMixGlide = 0.01f;

float Fraction(std::int16_t inValue)
{
    return PatchWordToFloat(inValue);
}

// Decodes one parameter; false for indices the module does not know.
bool Decode(std::int16_t inValue, int inIndex, ModuleParameters& ioRecord, float& outDisplay, int& outKind)
{
    using Value = RingModulatorModule::RecordValue;
    const float x = Fraction(inValue);
    switch (inIndex)
    {
    case Value::kReportedWord:
        ioRecord.Int(Value::kReportedWord) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = kDisplayNumber;
        return true;
    case Value::kBaseFrequency:
        ioRecord.Float(Value::kBaseFrequency) = EffectCurves::LookupCurve(kFrequencyTable, kTablePoints, x);
        outDisplay = ioRecord.Float(Value::kBaseFrequency);
        outKind = kDisplayHertz;
        return true;
    case Value::kAmount:
        ioRecord.Float(Value::kAmount) = EffectCurves::LookupCurve(kAmountTable, kTablePoints, x);
        outDisplay = ioRecord.Float(Value::kAmount);
        outKind = kDisplayPlainNumber;
        return true;
    case Value::kReportedSwitch:
        ioRecord.Int(Value::kReportedSwitch) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = kDisplayOnOff;
        return true;
    case Value::kMix:
        ioRecord.Float(Value::kMix) = x;
        outDisplay = 100.0f * x;
        outKind = kDisplayPercent;
        return true;
    case Value::kOutputGain:
        ioRecord.Float(Value::kOutputGain) = EffectCurves::DecodeOutputLevel(x, outDisplay, outKind);
        return true;
    case Value::kBypass:
        ioRecord.Int(Value::kBypass) = inValue;
        if (inValue == 0)
            ioRecord.Int(Value::kJumpFlag) = 1;
        outDisplay = static_cast<float>(inValue);
        outKind = kDisplayOnOff;
        return true;
    default:
        return false;
    }
}
} // namespace

void RingModulatorModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                               EngineContext*)
{
    constexpr int kInitParameters[] = {kReportedWord, kBaseFrequency, kAmount, kReportedSwitch, kMix, kOutputGain};
    for (const int parameter : kInitParameters)
    {
        float display = 0.0f;
        int kind = 0;
        const std::int16_t word = parameter < inWordCount ? inWords[2 + parameter] : std::int16_t{0};
        Decode(word, parameter, *ioRecord, display, kind);
    }
    ioRecord->Int(kBypass) = 0;
}

void RingModulatorModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                       int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    if (!Decode(inValue, inIndex, *ioRecord, display, kind))
        return;
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void RingModulatorModule::Construct(KernelModule* ioModule)
{
    auto* ring = static_cast<RingModulatorModule*>(ioModule);
    const ModuleParameters& record = *ring->mParameters;
    ring->mCosine = 1.0;
    ring->mSine = 0.0;
    ring->mDcState = 0.0;
    ring->mDcRate = 0.0f;
    ring->FollowSampleRate();
    ring->mFrequency = 0.0f;
    ring->mModulatedAmount = 0.0f;
    // A new voice starts at the current mix rather than fading in from
    // whatever the storage held.
    ring->mWet = record.Int(kBypass) != 0 ? 0.0f : record.Float(kMix);
}

void RingModulatorModule::FollowSampleRate()
{
    if (mDcRate == mContext->mSampleRate)
        return;
    mDcRate = mContext->mSampleRate;
    mDcPole = std::pow(10.0, -208.0 / static_cast<double>(mDcRate));
    mDcGain = 1.0 - mDcPole;
}

void RingModulatorModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                  ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* ring = static_cast<RingModulatorModule*>(ioModule);
    ring->FollowSampleRate();
    float* out = ring->mOutput.GetSamples();
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || out == nullptr)
        return;
    // Input 0 only enables the module; the voice and the modulator follow it.
    const ModuleInputs::AudioInput voiceInput = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1);
    const ModuleInputs::AudioInput modulatorInput =
        ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 2);
    const float* voice = voiceInput.mSamples;
    const float* modulator = modulatorInput.mSamples;
    if (voice == nullptr || (inInputCounts[2] != 0 && modulator == nullptr))
        return;

    float controls[3];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 3, 3, controls);

    const ModuleParameters& record = *ring->mParameters;
    ring->mModulatedAmount = EffectCurves::SemitoneRatio(30.0f * controls[1]) * record.Float(kAmount);
    // Written so that NaN falls to the ceiling too.
    const float frequency = EffectCurves::SemitoneRatio(48.0f * controls[0]) * record.Float(kBaseFrequency);
    ring->mFrequency = frequency <= kHighestFrequency ? frequency : kHighestFrequency;

    const bool bypassed = record.Int(kBypass) != 0;
    const float target = bypassed ? 0.0f : record.Float(kMix);
    if (record.Int(kJumpFlag) != 0)
        ring->mWet = target;
    else
        ring->mWet -= (ring->mWet - target) * kMixGlide;

    const float voiceGain = voiceInput.mGain;
    if (modulator != nullptr)
    {
        // A plain product: neither bypass, the glide nor the output level
        // apply to it.
        const float modulatorGain = modulatorInput.mGain;
        const float mix = record.Float(kMix);
        for (int n = 0; n < kBlockSize; ++n)
        {
            const float dry = voiceGain * voice[n];
            out[n] = modulatorGain * modulator[n] * dry * mix + (1.0f - mix) * dry;
        }
        return;
    }
    ring->RenderCarrier(voice, voiceGain, out);
}

void RingModulatorModule::RenderCarrier(const float* inVoice, float inVoiceGain, float* outSamples)
{
    constexpr float kPi = 3.1415927f;
    const ModuleParameters& record = *mParameters;
    const double step = 2.0 * std::sin(static_cast<double>(kPi * mFrequency * mContext->mInverseSampleRate));
    const double level = record.Int(kBypass) != 0 ? 1.0 : static_cast<double>(record.Float(kOutputGain));
    const double wet = mWet;
    for (int n = 0; n < kBlockSize; ++n)
    {
        mCosine -= step * mSine;
        mSine += step * mCosine;
        const double dry = static_cast<double>(inVoiceGain * inVoice[n]);
        const float carrier = static_cast<float>(1.4 * mSine + 0.2) - mModulatedAmount;
        const double ringed = static_cast<double>(static_cast<float>(carrier * dry)) * 0.6;
        mDcState = mDcState * mDcPole + ringed * mDcGain;
        outSamples[n] = static_cast<float>(((ringed - mDcState) * wet + (1.0 - wet) * dry) * level);
    }
    // A silent voice lets the tracker decay toward denormals.
    mDcState = EffectCurves::FlushTiny(mDcState);
}

ModuleOutput* RingModulatorModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<RingModulatorModule*>(ioModule)->mOutput;
}
} // namespace tarsine
