#include "processor/modules/VoiceFilterModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(VoiceFilterModule) <= sizeof(VoiceModuleWrapperD), "the voice filter must fit its pool slot");
static_assert(VoiceFilterModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kBlockSize = 32;
constexpr std::int32_t kTableModel = 8;
constexpr float kRawGainScale = 1.0f / 268435456.0f; // 2^-28

enum Parameter
{
    kModelParameter = 3,
    kCutoffParameter = 7,
    kResonanceParameter = 8,
    kParameter9 = 9,
    kParameter10 = 10,
    kModeParameter = 11,
    kParameter12 = 12,
    kGainParameter = 13,
    kParameter14 = 14,
    kParameter15 = 15,
    kParameter16 = 16,
    kAlgorithmParameter = 17
};

constexpr float kCutoffTable1[] = {13.9f, 39.02f, 62.2f, 125.0f,    235.0f,   451.0f,  814.0f,
                                   1800.0f, 3259.56f, 6456.0f, 12186.8f, 16050.0f, 16050.0f};
constexpr float kCutoffTable2[] = {3.0f, 229.192f, 696.239f, 1263.0f, 1701.0f, 2529.0f, 2914.0f};
constexpr float kResonanceTable1[] = {0.0001f, 0.001f, 0.03f,  0.067f,  0.17f,     0.3f,     0.42f,
                                      0.546f,  0.633f, 0.735f, 0.849f, 0.883955f, 0.883955f};
constexpr float kResonanceTable2[] = {0.01f, 0.01f, 0.01f, 0.01f, 0.5f, 0.76f, 0.99f, 1.01f, 1.03f, 1.0f, 1.0f};

template <std::size_t N>
float Lookup(const float (&inTable)[N], float inFraction)
{
    return EffectCurves::LookupCurve(inTable, static_cast<int>(N), inFraction);
}

std::int32_t Raw(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return inParameter < inWordCount ? inWords[2 + inParameter] : 0;
}

float Fraction(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return PatchWordToFloat(static_cast<std::int16_t>(Raw(inWords, inWordCount, inParameter)));
}

double Cube(double inValue)
{
    return inValue * inValue * inValue;
}
} // namespace

struct VoiceFilterModule::Block
{
    float mSampleRate = 44100.0f;
    float mCutoff = 0.0f;
    float mQ = 0.0f;
    float mAudio[kBlockSize] = {};
};

float VoiceFilterModule::ConvertCutoff(ModuleParameters& ioRecord, float inFraction)
{
    const std::int32_t mode = ioRecord.Int(kModeValue);
    const bool tableModel = ioRecord.Int(kModelValue) == kTableModel;
    switch (mode)
    {
        case 0:
            return tableModel ? Lookup(kCutoffTable1, inFraction)
                              : 10.0f * static_cast<float>(std::pow(1.059, 120.0 * inFraction));
        case 1:
            if (tableModel)
                ioRecord.Float(kInputGainValue) = 1.0f;
            return Lookup(kCutoffTable1, inFraction);
        case 4: return 5.0f * static_cast<float>(std::pow(1.059, 82.0 * inFraction));
        case 6: return tableModel ? Lookup(kCutoffTable2, inFraction) : inFraction;
        default: return inFraction;
    }
}

float VoiceFilterModule::ConvertResonance(const ModuleParameters& inRecord, float inFraction)
{
    if (inRecord.Int(kModelValue) != kTableModel)
        return 4.0f * inFraction;
    switch (inRecord.Int(kModeValue))
    {
        case 0:
        case 1: return 4.0f * Lookup(kResonanceTable1, inFraction);
        case 4: return 4.0f * Lookup(kResonanceTable2, inFraction);
        default: return inFraction;
    }
}

void VoiceFilterModule::ApplyMode(ModuleParameters& ioRecord)
{
    float second = 0.0f;
    float fourth = 1.0f;
    switch (ioRecord.Int(kModeValue))
    {
        case 0:
            ioRecord.Float(kInputGainValue) = 1.1f;
            second = 1.0f;
            fourth = 0.0f;
            break;
        case 1: ioRecord.Float(kInputGainValue) = 1.0f; break;
        case 4:
        case 6:
            second = 1.0f;
            fourth = 0.0f;
            break;
        default: break;
    }
    ioRecord.Float(kSecondStageValue) = second;
    ioRecord.Float(kFourthStageValue) = fourth;
}

void VoiceFilterModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                             EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    record.Int(kModelValue) = Raw(inWords, inWordCount, kModelParameter);
    record.Int(kModeValue) = Raw(inWords, inWordCount, kModeParameter);
    record.Float(kInputGainValue) = static_cast<float>(Raw(inWords, inWordCount, kGainParameter)) * kRawGainScale;
    record.Float(kCutoffValue) = ConvertCutoff(record, Fraction(inWords, inWordCount, kCutoffParameter));
    record.Float(kResonanceValue) = ConvertResonance(record, Fraction(inWords, inWordCount, kResonanceParameter));
    record.Float(kParameter9Value) = Fraction(inWords, inWordCount, kParameter9);
    record.Float(kParameter10Value) = Fraction(inWords, inWordCount, kParameter10);
    record.Int(kParameter12Value) = Raw(inWords, inWordCount, kParameter12);
    record.Float(kParameter14Value) = static_cast<float>(Raw(inWords, inWordCount, kParameter14)) * kRawGainScale;
    record.Int(kParameter15Value) = Raw(inWords, inWordCount, kParameter15);
    record.Float(kParameter16Value) = Fraction(inWords, inWordCount, kParameter16);
    record.Int(kAlgorithmValue) = Raw(inWords, inWordCount, kAlgorithmParameter);
    ApplyMode(record);
}

void VoiceFilterModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                     ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    const float fraction = PatchWordToFloat(inValue);
    float display = 0.0f;
    int kind = kDisplayNumber;
    switch (inIndex)
    {
        case kModelParameter: display = static_cast<float>(record.Int(kModelValue)); break;
        case kCutoffParameter:
            display = record.Float(kCutoffValue) = ConvertCutoff(record, fraction);
            kind = kDisplayHertz;
            break;
        case kResonanceParameter:
            display = record.Float(kResonanceValue) = ConvertResonance(record, fraction);
            kind = kDisplayPlainNumber;
            break;
        case kParameter9:
            display = record.Float(kParameter9Value);
            kind = kDisplayPercent;
            break;
        case kParameter10:
            display = record.Float(kParameter10Value);
            kind = kDisplayHertz;
            break;
        case kModeParameter:
            record.Int(kModeValue) = inValue;
            ApplyMode(record);
            display = static_cast<float>(inValue);
            kind = kDisplayNoText;
            break;
        case kParameter12: display = static_cast<float>(record.Int(kParameter12Value)); break;
        case kGainParameter:
        {
            const float gain = record.Float(kInputGainValue);
            display = gain > 0.0f ? 20.0f * std::log10(gain) : 0.0f;
            kind = kDisplayDecibels;
            break;
        }
        case kParameter14: display = record.Float(kParameter14Value); break;
        case kParameter15:
            display = static_cast<float>(record.Int(kParameter15Value));
            kind = kDisplayOnOff;
            break;
        case kParameter16:
            display = record.Float(kParameter16Value);
            kind = kDisplayHertz;
            break;
        case kAlgorithmParameter:
            display = static_cast<float>(record.Int(kAlgorithmValue));
            kind = kDisplayPlainNumber;
            break;
        default: return;
    }
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void VoiceFilterModule::Construct(KernelModule* ioModule)
{
    auto* filter = static_cast<VoiceFilterModule*>(ioModule);
    std::fill(std::begin(filter->mStages), std::end(filter->mStages), 0.0);
    filter->mFeedback = 0.0;
    filter->mPreviousG = 0.0f;
    filter->mPreviousK = 0.0f;
    filter->mSmoothedInput = 0.0;
    filter->mPreviousInput = 0.0;
    filter->mLowPass = 0.0;
    filter->mPreviousH = 0.0f;
    filter->mSmoothedCutoff = filter->mParameters->Float(kCutoffValue);
    filter->mCutoffFollower = 0.0f;
    filter->mSmoothedResonance = 0.0f;
    filter->mQ = kLowestQ;
    filter->mHighPassCutoff = kLowestHighPass;
}

void VoiceFilterModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* filter = static_cast<VoiceFilterModule*>(ioModule);
    float* out = filter->mOutput.GetSamples();
    if (out == nullptr || inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr)
        return;
    ModuleParameters& record = *filter->mParameters;
    const EngineContext& context = *filter->mContext;
    Block block;
    block.mSampleRate = context.mSampleRate;

    float spread = 0.0f;
    if (context.mVoiceVariation != nullptr && context.mPositionVariation != nullptr)
        spread = context.mVoiceVariation[filter->GetVoiceNumber() % EngineContext::kVoiceCount] +
                 context.mPositionVariation[inConnections[0].GetDestinationPosition() % EngineContext::kPositionCount];
    const float variation = 1.0f + spread * (0.08f * context.mVariationAmount + 0.03f);

    const int audioConnections = inInputCounts[0];
    float m[2];
    ModuleInputs::SumModuleInputs(inConnections + audioConnections, inInputs + audioConnections, inInputCounts + 1,
                                  2, m);
    const int modulation = audioConnections + inInputCounts[1] + inInputCounts[2];
    if (inInputCounts[3] > 0 && inInputs[modulation] != nullptr && inInputs[modulation]->IsBufferOutput())
    {
        if (const float* samples = inInputs[modulation]->GetSamples(); samples != nullptr)
        {
            const float amount = static_cast<float>(inConnections[modulation].mAmount) * (1.0f / 16384.0f);
            for (int sample = 0; sample < kBlockSize; ++sample)
                block.mAudio[sample] = amount * samples[sample] * 6.0f;
        }
    }

    filter->mSmoothedCutoff = static_cast<float>(
        filter->mSmoothedCutoff + (static_cast<double>(record.Float(kCutoffValue)) - filter->mSmoothedCutoff) * 0.02);
    ApplyMode(record);
    filter->mCutoffFollower = static_cast<float>(
        filter->mCutoffFollower - (static_cast<double>(filter->mCutoffFollower) - filter->mSmoothedCutoff) * 0.86965);
    const float ratio = EffectCurves::SemitoneRatio(m[0] + block.mAudio[0]);
    block.mCutoff = filter->mCutoffFollower * ratio * variation + block.mAudio[0];
    filter->mSmoothedResonance = static_cast<float>(
        filter->mSmoothedResonance -
        (static_cast<double>(filter->mSmoothedResonance) - static_cast<double>((m[1] + 1.0f) * record.Float(kResonanceValue))) *
            0.44436965);
    float q = std::min(filter->mSmoothedResonance + block.mAudio[0], kHighestQ);
    if (!(q > kLowestQ))
        q = kLowestQ;
    block.mQ = q;
    filter->mQ = q;

    const ModuleOutput* source = audioConnections > 0 ? inInputs[0] : nullptr;
    const float* samples = source != nullptr && source->IsBufferOutput() ? source->GetSamples() : nullptr;
    if (samples == nullptr)
        return;
    if (record.Int(kAlgorithmValue) == kLadder)
        filter->RunLadder(samples, out, block);
    else if (record.Int(kAlgorithmValue) == kHighPass)
        filter->RunHighPass(samples, out, block);
}

void VoiceFilterModule::RunLadder(const float* inSamples, float* outSamples, const Block& inBlock)
{
    const ModuleParameters& record = *mParameters;
    const double fs = inBlock.mSampleRate;
    double fc = inBlock.mCutoff;
    double k = 0.0;
    if (fs < 96000.0)
    {
        fc = std::clamp(fc, 10.0, 18500.0);
        k = 2.0765e-14 * Cube(fc) - 1.2589e-18 * fc * Cube(fc) - 1.9622e-9 * fc * fc + 4.1825e-5 * fc + 1.0003;
    }
    else
    {
        fc = std::clamp(fc, 10.0, 30000.0);
        k = 9.5031e-15 * Cube(fc) - 2.7246e-19 * fc * Cube(fc) - 4.3173e-10 * fc * fc + 1.8039e-5 * fc + 0.9995;
    }
    const double x = fc / fs;
    const float z = static_cast<float>((-6.2756457 - (11.768407 * Cube(x) + 3.1133184 * x * x - 4.0777874 * x)) *
                                       fc / (2.0 * fs));
    const float g = -(((((z / 120.0f + 1.0f / 24.0f) * z + 1.0f / 6.0f) * z + 0.5f) * z + 1.0f) * z);
    const auto kFloat = static_cast<float>(k);

    if (mContext->mNoiseTableSwitch == 1)
    {
        const double inputGain = record.Float(kInputGainValue);
        const double second = record.Float(kSecondStageValue);
        const double fourth = record.Float(kFourthStageValue);
        const double q = inBlock.mQ;
        double& y1 = mStages[0];
        double& y2 = mStages[1];
        double& y3 = mStages[2];
        double& y4 = mStages[3];
        double& y5 = mStages[4];
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            const float t = static_cast<float>(sample) / static_cast<float>(kBlockSize);
            const double kj = static_cast<float>((1.0f - t) * mPreviousK + t * kFloat);
            const double gj = static_cast<float>((1.0f - t) * mPreviousG + t * g + inBlock.mAudio[sample]);
            const double s = inputGain * inSamples[sample];
            // Each stage is (in - y) g + y, written as g in + (1 - g) y so that the
            // chain from one sample's feedback to the next is a multiply and an add
            // per stage: the ladder is the longest serial path of a voice.
            const double keep = 1.0 - gj;
            const double feedbackGain = q * kj * gj;
            const double a1 = keep * y1 + gj * s - feedbackGain * mFeedback;
            const double a2 = keep * y2 + gj * a1;
            const double a3 = keep * y3 + gj * a2;
            const double a4 = keep * y4 + gj * a3;
            y1 = keep * a1 + gj * s - 0.5 * feedbackGain * (a4 + y5);
            y2 = keep * a2 + gj * y1;
            y3 = keep * a3 + gj * y2;
            y4 = keep * a4 + gj * y3;
            y5 = y4;
            mFeedback = 0.5 * (a4 + y4);
            outSamples[sample] = static_cast<float>(0.5 * (second * (a2 + y2) + fourth * (a4 + y4)));
        }
    }
    mPreviousG = g;
    mPreviousK = kFloat;
}

void VoiceFilterModule::RunHighPass(const float* inSamples, float* outSamples, const Block& inBlock)
{
    const float cutoff = std::clamp(inBlock.mCutoff + inBlock.mAudio[0], kLowestHighPass, 17000.0f);
    mHighPassCutoff = cutoff;
    const double d = static_cast<double>(cutoff * 6.2831855f / inBlock.mSampleRate);
    const auto h = static_cast<float>(0.9892 * d - 0.4342 * d * d + 0.1381 * Cube(d) - 0.0202 * d * Cube(d));
    constexpr double kCurrent = 0.76923078;
    constexpr double kPrevious = 0.23076923;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const double hj = mPreviousH + static_cast<double>(sample) * (h - mPreviousH) / kBlockSize;
        const double x = 0.25 * inSamples[sample];
        mSmoothedInput = kCurrent * x + kPrevious * mPreviousInput;
        mPreviousInput = x;
        mLowPass = (mSmoothedInput - mLowPass) * hj + mLowPass;
        outSamples[sample] = static_cast<float>(x - mLowPass);
    }
    mPreviousH = h;
}

ModuleOutput* VoiceFilterModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<VoiceFilterModule*>(ioModule)->mOutput;
}
} // namespace tarsine
