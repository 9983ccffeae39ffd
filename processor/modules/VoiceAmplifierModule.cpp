#include "processor/modules/VoiceAmplifierModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockSamples.h"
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
static_assert(sizeof(VoiceAmplifierModule) <= sizeof(VoiceModuleWrapperB), "the amplifier must fit its pool slot");
static_assert(VoiceAmplifierModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kBlockSize = 32;

enum Parameter
{
    kReportedParameter = 3,
    kLevelParameter = 7,
    kParameter8 = 8,
    kParameter9 = 9,
    kParameter10 = 10
};

enum Input
{
    kAudioA = 0,
    kAudioB = 1,
    kFirstControl = 2,
    kControlCount = 3,
    kEnvelopeInput = 5
};

std::int32_t Raw(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return inParameter < inWordCount ? inWords[2 + inParameter] : 0;
}

float Amount(const ModuleConnection& inConnection)
{
    return static_cast<float>(inConnection.mAmount) * (1.0f / 16384.0f);
}

const float* AudioOf(const ModuleOutput* inSource)
{
    return inSource != nullptr && inSource->IsBufferOutput() ? inSource->GetSamples() : nullptr;
}
} // namespace

// The block's audio inputs: A and B with their amounts (null when inactive)
// and the audio-rate envelope.
struct VoiceAmplifierModule::Inputs
{
    const float* mA = nullptr;
    float mAmountA = 0.0f;
    const float* mB = nullptr;
    float mAmountB = 0.0f;
    float mEnvelope[kBlockSize];

    // Cleared with vector stores, which take less than the compiler's own
    // clearing of the whole record takes to start.
    Inputs() { BlockSamples::Clear(mEnvelope); }
};

void VoiceAmplifierModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                EngineContext* inContext)
{
    ModuleParameters& record = *ioRecord;
    record.Int(kReportedValue) = Raw(inWords, inWordCount, kReportedParameter);
    record.Float(kGainValue) =
        EffectCurves::LevelToGain(PatchWordToFloat(static_cast<std::int16_t>(Raw(inWords, inWordCount, kLevelParameter))));
    record.Float(kParameter8Value) =
        std::trunc(PatchWordToFloat(static_cast<std::int16_t>(Raw(inWords, inWordCount, kParameter8))));
    record.Float(kParameter9Value) = PatchWordToFloat(static_cast<std::int16_t>(Raw(inWords, inWordCount, kParameter9)));
    record.Float(kParameter10Value) = static_cast<float>(Raw(inWords, inWordCount, kParameter10));
    SetRateCoefficients(record, inContext != nullptr ? inContext->mSampleRate : 44100.0f);
}

void VoiceAmplifierModule::SetRateCoefficients(ModuleParameters& ioRecord, float inSampleRate)
{
    const double sampleRate = inSampleRate;
    const auto pole = static_cast<float>(std::pow(10.0, -29.7 / sampleRate));
    ioRecord.Float(kDcPoleValue) = pole;
    ioRecord.Float(kDcComplementValue) = 1.0f - pole;
    const auto b = static_cast<float>(1.0 - sampleRate / 400.0);
    ioRecord.Float(kLowPassBValue) = b;
    ioRecord.Float(kLowPassKValue) = 1.0f / (2.0f - b);
    ioRecord.Float(kCoefficientRateValue) = inSampleRate;
}

void VoiceAmplifierModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                        ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    const float fraction = PatchWordToFloat(inValue);
    switch (inIndex)
    {
        case kReportedParameter:
            *outDisplayValue = static_cast<float>(record.Int(kReportedValue));
            *outDisplayKind = kDisplayNumber;
            return;
        case kLevelParameter:
            record.Float(kGainValue) = EffectCurves::LevelToGain(fraction);
            *outDisplayValue = EffectCurves::LevelToDecibels(fraction);
            *outDisplayKind = kDisplayDecibels;
            return;
        case kParameter8:
            record.Float(kParameter8Value) = std::trunc(fraction);
            *outDisplayValue = record.Float(kParameter8Value);
            *outDisplayKind = kDisplayOnOff;
            return;
        case kParameter9:
            record.Float(kParameter9Value) = fraction;
            *outDisplayValue = fraction;
            *outDisplayKind = kDisplayPercent;
            return;
        case kParameter10:
            record.Float(kParameter9Value) = static_cast<float>(inValue);
            *outDisplayKind = kDisplayOnOff;
            return;
        default: return;
    }
}

void VoiceAmplifierModule::Construct(KernelModule* ioModule)
{
    auto* amplifier = static_cast<VoiceAmplifierModule*>(ioModule);
    amplifier->mLeft = nullptr;
    amplifier->mRight = nullptr;
    amplifier->mDcState = 0.0;
    amplifier->mLowPassInput = 0.0f;
    amplifier->mLowPassOutput = 0.0f;
    amplifier->mPreviousLevel = 0.0f;
    amplifier->mStarted = 0;
}

void VoiceAmplifierModule::SetMixBuffers(KernelModule* ioModule, float* inLeft, float* inRight)
{
    auto* amplifier = static_cast<VoiceAmplifierModule*>(ioModule);
    amplifier->mLeft = inLeft;
    amplifier->mRight = inRight;
}

void VoiceAmplifierModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                   ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* amplifier = static_cast<VoiceAmplifierModule*>(ioModule);
    // The record was converted at the rate known then; the host may have
    // changed it since.
    if (amplifier->mParameters->Float(kCoefficientRateValue) != amplifier->mContext->mSampleRate)
        SetRateCoefficients(*amplifier->mParameters, amplifier->mContext->mSampleRate);
    Inputs inputs;
    float level = 0.0f;
    if (inConnections != nullptr && inInputs != nullptr && inInputCounts != nullptr)
    {
        const int countA = inInputCounts[kAudioA];
        const int countB = inInputCounts[kAudioB];
        // A source that is no audio leaves the block alone.
        if ((countA > 0 && (inInputs[0] == nullptr || !inInputs[0]->IsBufferOutput())) ||
            (countB > 0 && (inInputs[countA] == nullptr || !inInputs[countA]->IsBufferOutput())))
            return;
        const int firstControl = countA + countB;
        float control[kControlCount];
        const int controls = ModuleInputs::SumModuleInputs(inConnections + firstControl, inInputs + firstControl,
                                                           inInputCounts + kFirstControl, kControlCount, control);
        const int envelope = firstControl + controls;
        if (inInputCounts[kEnvelopeInput] > 0)
        {
            if (const float* samples = AudioOf(inInputs[envelope]); samples != nullptr)
            {
                const float amount = Amount(inConnections[envelope]);
                for (int sample = 0; sample < kBlockSize; ++sample)
                    inputs.mEnvelope[sample] = amount * samples[sample];
            }
        }

        // The tremolo's depth follows the amount of the wire just before the
        // envelope's (the LFO's, as the patches wire them).
        const int firstOfInput4 = firstControl + inInputCounts[2] + inInputCounts[3];
        const float depth = inInputCounts[4] > 0 && firstOfInput4 > 0 ? Amount(inConnections[firstOfInput4 - 1]) : 0.0f;
        const float scale = inInputCounts[2] > 0 ? control[2] : 1.0f;
        level = std::max(0.0f, (1.0f - (depth - control[0]) * 0.5f) * scale);

        if (countA > 0 && inConnections[0].mAmount != 0)
        {
            inputs.mAmountA = Amount(inConnections[0]);
            inputs.mA = inInputs[0]->GetSamples();
            if (inputs.mA == nullptr)
                return;
        }
        if (countB > 0 && inConnections[countA].mAmount != 0)
        {
            inputs.mAmountB = Amount(inConnections[countA]);
            inputs.mB = inInputs[countA]->GetSamples();
            if (inputs.mB == nullptr)
                return;
        }
    }
    amplifier->Mix(inputs, level);
    if (amplifier->mLeft != nullptr && amplifier->mRight != nullptr)
        BlockSamples::Copy(amplifier->mLeft, amplifier->mRight);
    amplifier->mStarted = 1;
}

void VoiceAmplifierModule::Mix(const Inputs& inInputs, float inLevel)
{
    const ModuleParameters& record = *mParameters;
    float* left = mLeft;
    float* own = mOutputs[0].GetSamples();
    const float pole = record.Float(kDcPoleValue);
    const float complement = record.Float(kDcComplementValue);
    const float b = record.Float(kLowPassBValue);
    const float k = record.Float(kLowPassKValue);
    auto lowPass = [&](float inValue) {
        mLowPassOutput = (mLowPassInput + inValue - b * mLowPassOutput) * k;
        mLowPassInput = inValue;
        return mLowPassOutput;
    };
    if (left == nullptr)
        return;

    if (inInputs.mA != nullptr && inInputs.mB == nullptr && own == nullptr)
    {
        // The voice's normal path: the level ramps from the previous block's.
        if (mStarted != 0)
        {
            const float gain = record.Float(kGainValue) * kVoiceScale;
            for (int sample = 0; sample < kBlockSize; ++sample)
            {
                const float t = static_cast<float>(sample) / static_cast<float>(kBlockSize);
                const float g = (1.0f - t) * mPreviousLevel + t * inLevel + inInputs.mEnvelope[sample];
                left[sample] += g * gain * inInputs.mAmountA * inInputs.mA[sample];
            }
        }
        mPreviousLevel = inLevel;
    }
    else if (inInputs.mA != nullptr && inInputs.mB == nullptr)
    {
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            const float x = inInputs.mAmountA * inInputs.mA[sample];
            left[sample] = x;
            mDcState = pole * mDcState + complement * x;
            own[sample] = lowPass(static_cast<float>((x - mDcState) * inInputs.mEnvelope[sample]));
        }
    }
    else if (inInputs.mA != nullptr)
    {
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            const float s = inInputs.mAmountB * inInputs.mB[sample] + inInputs.mAmountA * inInputs.mA[sample];
            mDcState = pole * mDcState + complement * s;
            const auto y = static_cast<float>((s - mDcState) * inInputs.mEnvelope[sample]);
            left[sample] = y;
            if (own != nullptr)
                own[sample] = lowPass(y);
        }
    }
    else if (inInputs.mB != nullptr)
    {
        for (int sample = 0; sample < kBlockSize; ++sample)
            left[sample] = inInputs.mAmountB * inInputs.mB[sample] * inInputs.mEnvelope[sample];
    }
}

ModuleOutput* VoiceAmplifierModule::Outputs(KernelModule* ioModule)
{
    return static_cast<VoiceAmplifierModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
