#include "processor/modules/DistortionModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <cmath>

namespace tarsine
{
static_assert(sizeof(DistortionModule) <= sizeof(VoiceModuleWrapperA), "the distortion must fit its pool slot");

namespace
{
using Dist = DistortionModule;

constexpr int kTablePoints = 11;
constexpr float kFeedbackTable[] = {0.0f, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 1.0f};
constexpr float kSmoothingTable[] = {0.0f, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 5.0f};
constexpr float kBiasTable[] = {0.001f, 0.003f, 0.01f, 0.05f, 0.1f, 0.2f, 0.25f, 0.5f, 0.8f, 0.9f, 1.0f};
constexpr float kSaturationDrive[] = {1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.9f, 5.0f, 6.0f};
constexpr float kSoftClipDrive[] = {1.0f, 1.01f, 1.1f, 1.25f, 1.3f, 1.5f, 1.75f, 2.0f, 3.0f, 5.0f, 10.0f};
// The output share of each model's shaped signal; model 6 keeps the factor
// its parameter sets.
constexpr float kModelFactors[] = {0.3f, 0.000001f, 1.0f, 1.0f, 1.0f, 1.0f};

// Half-band interpolation filter of the oversampling stages; the second half
// mirrors the first around the centre tap.
constexpr double kHalfBand[Dist::kRingSize] = {
    -0.00062701990838, 1.03e-12,  0.00473231950196, -5.55e-12, -0.01964123360432, 1.59e-11,
    0.06010721422232,  -3.113e-11, -0.16302273418814, 4.545e-11, 0.61844801950169,  0.99999999994862,
    0.61844801950169,  4.545e-11, -0.16302273418814, -3.113e-11, 0.06010721422232,  1.59e-11,
    -0.01964123360432, -5.55e-12, 0.00473231950196,  1.03e-12,  -0.00062701990838};

constexpr float kWetGlide = 0.01f;
constexpr int kBlockSize = BlockBufferPool::kBlockSize;

int ClampModel(std::int32_t inModel)
{
    return inModel < 0 ? 0 : (inModel >= Dist::kModelCount ? Dist::kModelCount - 1 : inModel);
}

float DriveOf(int inModel, float inFraction)
{
    switch (inModel)
    {
    case Dist::kSaturation:
        return EffectCurves::LookupCurve(kSaturationDrive, kTablePoints, inFraction);
    case Dist::kSoftClipper:
        return EffectCurves::LookupCurve(kSoftClipDrive, kTablePoints, inFraction);
    case Dist::kSineFolder:
        return static_cast<float>(6.359997 * static_cast<double>(inFraction) + 1.44);
    case Dist::kCubicClipper:
    case Dist::kDryOnly:
        return 1.0f;
    default:
        return inFraction;
    }
}

bool Decode(std::int16_t inValue, int inIndex, ModuleParameters& ioRecord, float& outDisplay, int& outKind)
{
    const float x = PatchWordToFloat(inValue);
    const int model = ClampModel(ioRecord.Int(Dist::kModel));
    outKind = kDisplayPlainNumber;
    switch (inIndex)
    {
    case Dist::kFeedback:
        outDisplay = ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kFeedbackTable, kTablePoints, x);
        return true;
    case Dist::kDrive:
        ioRecord.Float(Dist::kDriveFraction) = x;
        outDisplay = ioRecord.Float(inIndex) = DriveOf(model, x);
        return true;
    case Dist::kModel:
    {
        // Re-derived from the fraction, so that a model change never bends an
        // already curved drive a second time.
        const int chosen = ClampModel(inValue);
        ioRecord.Int(inIndex) = chosen;
        if (chosen < Dist::kHalfWaveLimiter)
            ioRecord.Float(Dist::kModelFactor) = kModelFactors[chosen];
        ioRecord.Float(Dist::kDrive) = DriveOf(chosen, ioRecord.Float(Dist::kDriveFraction));
        outDisplay = static_cast<float>(chosen);
        outKind = kDisplayNumber;
        return true;
    }
    case Dist::kStoredValue:
        outDisplay = ioRecord.Float(inIndex) = static_cast<float>(inValue);
        return true;
    case Dist::kSmoothing:
        outDisplay = ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kSmoothingTable, kTablePoints, x);
        return true;
    case Dist::kQuality:
    case Dist::kStoredSwitch:
    case Dist::kBypass:
        ioRecord.Int(inIndex) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = kDisplayOnOff;
        return true;
    case Dist::kMix:
        ioRecord.Float(inIndex) = x;
        outDisplay = 100.0f * x;
        outKind = kDisplayPercent;
        return true;
    case Dist::kBias:
        outDisplay = ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kBiasTable, kTablePoints, x);
        return true;
    case Dist::kModelFactor:
        outDisplay = ioRecord.Float(inIndex) = model < Dist::kHalfWaveLimiter ? kModelFactors[model] : x;
        return true;
    case Dist::kOutputGain:
        ioRecord.Float(inIndex) = EffectCurves::DecodeOutputLevel(x, outDisplay, outKind);
        return true;
    default:
        return false;
    }
}
} // namespace

struct DistortionModule::BlockSettings
{
    float mInputGain;
    float mDrive;
    float mModulatedDrive;
    float mModulatedFeedback;
    float mSmoothing;
    float mBias;
    float mWetTarget;
    float mWet;
    float mLevel;
    float mFactor;
    int mModel;
    bool mQuality;
};

float DistortionModule::SoftClip(float inValue)
{
    constexpr float kThird = 0.33333334f;
    constexpr float kTwoThirds = 0.6666667f;
    const float magnitude = std::fabs(inValue);
    const float sign = inValue < 0.0f ? -1.0f : 1.0f;
    if (magnitude < kThird)
        return 2.0f * inValue;
    if (magnitude < kTwoThirds)
    {
        const float rest = 2.0f - 3.0f * magnitude;
        return sign * (3.0f - rest * rest) / 3.0f;
    }
    return sign;
}

void DistortionModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                            EngineContext*)
{
    auto word = [inWords, inWordCount](int inParameter) {
        return inParameter < inWordCount ? inWords[2 + inParameter] : std::int16_t{0};
    };
    float display = 0.0f;
    int kind = 0;
    // The model first: the drive and the model factor follow it.
    Decode(word(kModel), kModel, *ioRecord, display, kind);
    for (int parameter = kFeedback; parameter <= kBypass; ++parameter)
    {
        if (parameter != kModel)
            Decode(word(parameter), parameter, *ioRecord, display, kind);
    }
    // The block holds a fraction here, where a message carries a plain number.
    ioRecord->Float(kStoredValue) = PatchWordToFloat(word(kStoredValue));
}

void DistortionModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                    ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    if (!Decode(inValue, inIndex, *ioRecord, display, kind))
        return;
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void DistortionModule::Construct(KernelModule* ioModule)
{
    auto* distortion = static_cast<DistortionModule*>(ioModule);
    for (int stage = 0; stage < 2; ++stage)
    {
        for (double& entry : distortion->mRings[stage])
            entry = 0.0;
        distortion->mRingPositions[stage] = 0;
    }
    distortion->mInputDc = 0.0;
    distortion->mOutputDc = 0.0;
    distortion->mDcRate = 0.0f;
    distortion->FollowSampleRate();
    distortion->mFeedbackState = 0.0f;
    distortion->mWet = 0.0f;
    distortion->mModulatedDrive = 0.0f;
    distortion->mModulatedFeedback = 0.0f;
}

void DistortionModule::FollowSampleRate()
{
    if (mDcRate == mContext->mSampleRate)
        return;
    mDcRate = mContext->mSampleRate;
    mDcPole = std::pow(10.0, -160.0 / static_cast<double>(mDcRate));
    mDcGain = 1.0 - mDcPole;
}

void DistortionModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                               ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* distortion = static_cast<DistortionModule*>(ioModule);
    distortion->FollowSampleRate();
    if (distortion->mOutputs[0].GetReaderCount() == 0 && distortion->mOutputs[1].GetReaderCount() == 0)
        return;
    float* out = distortion->mOutputs[0].GetSamples();
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || out == nullptr ||
        inInputCounts[0] == 0)
        return;
    const ModuleInputs::AudioInput input = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0);
    const float* in = input.mSamples;
    if (in == nullptr || (inInputCounts[1] != 0 && distortion->mOutputs[1].GetSamples() == nullptr))
        return;

    float controls[2];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 2, 2, controls);

    const ModuleParameters& record = *distortion->mParameters;
    const bool bypassed = record.Int(kBypass) != 0;
    distortion->mModulatedDrive = (1.0f + controls[0]) * record.Float(kDrive);
    distortion->mModulatedFeedback = (1.0f + controls[1]) * record.Float(kFeedback);
    const float wetTarget = bypassed ? 0.0f : record.Float(kMix);
    distortion->mWet -= (distortion->mWet - wetTarget) * kWetGlide;

    BlockSettings settings{};
    settings.mInputGain = input.mGain;
    settings.mDrive = record.Float(kDrive);
    settings.mModulatedDrive = distortion->mModulatedDrive;
    settings.mModulatedFeedback = distortion->mModulatedFeedback;
    settings.mSmoothing = record.Float(kSmoothing);
    settings.mBias = record.Float(kBias);
    settings.mWetTarget = wetTarget;
    settings.mWet = distortion->mWet;
    settings.mLevel = bypassed ? 1.0f : record.Float(kOutputGain);
    settings.mFactor = record.Float(kModelFactor);
    settings.mModel = ClampModel(record.Int(kModel));
    settings.mQuality = record.Int(kQuality) != 0;

    switch (settings.mModel)
    {
    case kSaturation:
        if (settings.mQuality)
            distortion->RenderOversampledSaturation(settings, in, out);
        else
            distortion->RenderSaturation(settings, in, out);
        break;
    case kClean:
        for (int n = 0; n < kBlockSize; ++n)
            out[n] = settings.mInputGain * in[n];
        break;
    case kDryOnly:
        distortion->mFeedbackState = 0.0f;
        for (int n = 0; n < kBlockSize; ++n)
            out[n] = settings.mInputGain * in[n] * (1.0f - wetTarget);
        break;
    default:
        distortion->RenderWithFeedback(settings, in, out);
        break;
    }
}

void DistortionModule::RenderSaturation(const BlockSettings& inSettings, const float* inSamples, float* outSamples)
{
    const float w0 = inSettings.mWetTarget;
    for (int n = 0; n < kBlockSize; ++n)
    {
        const float dry = inSettings.mInputGain * inSamples[n];
        const double c = dry * inSettings.mModulatedDrive - inSettings.mBias;
        mInputDc = mDcPole * mInputDc + mDcGain * c;
        const double y = EffectCurves::SoftSaturate5(static_cast<float>((c - mInputDc) * inSettings.mDrive));
        mOutputDc = mDcPole * mOutputDc + mDcGain * y;
        outSamples[n] = static_cast<float>((dry * (1.0f - w0) + (y - mOutputDc) * w0) * inSettings.mLevel);
    }
}

double DistortionModule::Oversample(int inStage, double inValue)
{
    double* ring = mRings[inStage];
    std::int32_t& position = mRingPositions[inStage];
    ring[position] = inValue;
    ring[position + kRingSize] = inValue;
    position = position + 1 < kRingSize ? position + 1 : 0;
    // The oldest entry is the next one to be overwritten.
    const double* oldest = ring + position;
    double sum = 0.0;
    for (int tap = 0; tap < kRingSize; ++tap)
        sum += kHalfBand[tap] * oldest[tap];
    return sum;
}

void DistortionModule::RenderOversampledSaturation(const BlockSettings& inSettings, const float* inSamples,
                                                   float* outSamples)
{
    const float w0 = inSettings.mWetTarget;
    const float drive = inSettings.mDrive;
    for (int n = 0; n < kBlockSize; ++n)
    {
        const float dry = inSettings.mInputGain * inSamples[n];
        const double c = dry * inSettings.mModulatedDrive - inSettings.mBias;
        mInputDc = mDcPole * mInputDc + mDcGain * c;
        const double e = c - mInputDc;
        // Each stage doubles the rate: the input interleaved with zeros.
        const double u1 = Oversample(0, e);
        const double u2 = Oversample(0, 0.0);
        const double q1 = Oversample(1, u1);
        const double q2 = Oversample(1, 0.0);
        const double q3 = Oversample(1, u2);
        const double q4 = Oversample(1, 0.0);
        const auto shaped = static_cast<float>(EffectCurves::SoftSaturate5(static_cast<float>(drive * q1)) +
                                               EffectCurves::SoftSaturate5(static_cast<float>(drive * q2)) +
                                               EffectCurves::SoftSaturate5(static_cast<float>(drive * q3)) +
                                               EffectCurves::SoftSaturate5(static_cast<float>(drive * q4)));
        mOutputDc = mDcPole * mOutputDc + mDcGain * shaped;
        const double y = EffectCurves::FlushTiny(shaped - mOutputDc);
        outSamples[n] = static_cast<float>((y * w0 * inSettings.mFactor + dry * (1.0f - w0)) * inSettings.mLevel);
    }
}

void DistortionModule::RenderWithFeedback(const BlockSettings& inSettings, const float* inSamples,
                                          float* outSamples)
{
    const float w0 = inSettings.mWetTarget;
    const float wet = inSettings.mWet;
    const float k = inSettings.mSmoothing;
    const float feedback = inSettings.mModulatedFeedback;
    const float drive = inSettings.mModulatedDrive;
    const float level = inSettings.mLevel;
    const float factor = inSettings.mFactor;
    for (int n = 0; n < kBlockSize; ++n)
    {
        const float dry = inSettings.mInputGain * inSamples[n];
        const float c = dry * drive - inSettings.mBias;
        const float v = ((1.0f - k) * c + k * mFeedbackState) * feedback + c;
        float y = 0.0f;
        switch (inSettings.mModel)
        {
        case kSoftClipper:
            y = SoftClip(v);
            break;
        case kSineFolder:
            y = std::sin(inSettings.mQuality ? v * drive : 10.0f * v * drive);
            break;
        case kCubicClipper:
        {
            const double u = static_cast<double>(v) * drive * 10000.0;
            y = static_cast<float>(std::fabs(u) >= 1.0 ? (u < 0.0 ? -1.0 : 1.0) : (1.5 - 0.5 * u * u) * u);
            break;
        }
        default:
            y = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            break;
        }
        mFeedbackState = static_cast<float>(EffectCurves::SoftSaturate6(static_cast<double>(feedback) * y));
        y = EffectCurves::FlushTiny(y);
        switch (inSettings.mModel)
        {
        case kSoftClipper:
            outSamples[n] = y * w0 * w0 * level + dry * (1.0f - w0);
            break;
        case kSineFolder:
            outSamples[n] = inSettings.mQuality ? y * w0 * factor * level + dry * (1.0f - w0)
                                                : (y * w0 * factor + dry * (1.0f - w0)) * level;
            break;
        default:
            // The cubic clipper and the limiter fade with the glided share and
            // ignore the output level.
            outSamples[n] = dry * (1.0f - wet) + wet * y * factor;
            break;
        }
    }
}

ModuleOutput* DistortionModule::Outputs(KernelModule* ioModule)
{
    return static_cast<DistortionModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
