#include "processor/modules/ParametricEqualiserModule.h"

#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <cmath>
#include <numbers>

namespace tarsine
{
static_assert(sizeof(ParametricEqualiserModule) <= sizeof(VoiceModuleWrapperC),
              "the equaliser must fit its pool slot");

namespace
{
using Eq = ParametricEqualiserModule;

constexpr float kFrequencyTable[] = {20.0f,   50.0f,   100.0f,   500.0f,   1000.0f, 3500.0f,
                                     7000.0f, 12000.0f, 15000.0f, 18000.0f, 20000.0f};
constexpr float kAmplitudeTable[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                     2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr float kQTable[] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};
// The frequency warping assumes 44.1 kHz at every sample rate.
constexpr double kWarp = 7.123792734561627e-05;
// Strong modulation may drive a Q to zero or a gain beyond any use; these
// bounds keep the coefficients finite.
constexpr float kLowestQ = 0.1f;
constexpr float kGainLimit = 120.0f;
constexpr int kBlockSize = BlockBufferPool::kBlockSize;

enum class Law
{
    kFrequency,
    kGain,
    kQ,
    kSwitch,
    kMix,
    kReported,
    kLevel,
    kNone
};

Law LawOf(int inIndex)
{
    switch (inIndex)
    {
    case Eq::kLowShelfFrequency:
    case Eq::kPeak1Frequency:
    case Eq::kPeak2Frequency:
    case Eq::kHighShelfFrequency:
        return Law::kFrequency;
    case Eq::kLowShelfGain:
    case Eq::kPeak1Gain:
    case Eq::kPeak2Gain:
    case Eq::kHighShelfGain:
        return Law::kGain;
    case Eq::kPeak1Q:
    case Eq::kPeak2Q:
        return Law::kQ;
    case Eq::kFirstBandSwitch:
    case Eq::kFirstBandSwitch + 1:
    case Eq::kFirstBandSwitch + 2:
    case Eq::kFirstBandSwitch + 3:
    case Eq::kBypass:
        return Law::kSwitch;
    case Eq::kMix:
        return Law::kMix;
    case Eq::kReportedWord:
        return Law::kReported;
    case Eq::kOutputGain:
        return Law::kLevel;
    default:
        return Law::kNone;
    }
}

bool Decode(std::int16_t inValue, int inIndex, ModuleParameters& ioRecord, float& outDisplay, int& outKind)
{
    const float v = PatchWordToFloat(inValue);
    switch (LawOf(inIndex))
    {
    case Law::kFrequency:
        ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kFrequencyTable, 11, v);
        outDisplay = ioRecord.Float(inIndex);
        outKind = kDisplayHertz;
        return true;
    case Law::kGain:
        ioRecord.Float(inIndex) = 20.0f * std::log10(EffectCurves::LookupCurve(kAmplitudeTable, 19, v));
        outDisplay = ioRecord.Float(inIndex);
        outKind = kDisplayDecibels;
        return true;
    case Law::kQ:
        ioRecord.Float(inIndex) = EffectCurves::LookupCurve(kQTable, 6, v);
        outDisplay = v;
        outKind = kDisplayPlainNumber;
        return true;
    case Law::kSwitch:
    case Law::kReported:
        ioRecord.Int(inIndex) = inValue;
        outDisplay = static_cast<float>(inValue);
        outKind = LawOf(inIndex) == Law::kSwitch ? kDisplayOnOff : kDisplayNumber;
        return true;
    case Law::kMix:
        ioRecord.Float(inIndex) = v;
        outDisplay = v;
        outKind = kDisplayPlainNumber;
        return true;
    case Law::kLevel:
        ioRecord.Float(inIndex) = EffectCurves::DecodeOutputLevel(v, outDisplay, outKind);
        return true;
    case Law::kNone:
        break;
    }
    return false;
}

struct Coefficients
{
    double mB0;
    double mB1;
    double mB2;
    double mA1;
    double mA2;
};

double Warp(float inFrequency)
{
    return std::tan(static_cast<double>(inFrequency) * kWarp);
}

double Amplitude(float inDecibels)
{
    return std::pow(10.0, std::fabs(static_cast<double>(inDecibels)) / 20.0);
}

Coefficients Normalised(double inB0, double inB1, double inB2, double inA1, double inA2, double inA0)
{
    return {inB0 / inA0, inB1 / inA0, inB2 / inA0, inA1 / inA0, inA2 / inA0};
}

Coefficients LowShelf(float inFrequency, float inGain)
{
    const double k = Warp(inFrequency);
    const double v = Amplitude(inGain);
    const double kk = k * k;
    const double root2 = std::numbers::sqrt2 * k;
    const double root2v = std::sqrt(2.0 * v) * k;
    if (inGain >= 0.0f)
        return Normalised(1.0 + root2v + v * kk, 2.0 * (v * kk - 1.0), 1.0 - root2v + v * kk, 2.0 * (kk - 1.0),
                          1.0 - root2 + kk, 1.0 + root2 + kk);
    return Normalised(1.0 + root2 + kk, 2.0 * (kk - 1.0), 1.0 - root2 + kk, 2.0 * (v * kk - 1.0),
                      1.0 - root2v + v * kk, 1.0 + root2v + v * kk);
}

Coefficients Peak(float inFrequency, float inGain, float inQ)
{
    const double k = Warp(inFrequency);
    const double v = Amplitude(inGain);
    const double kk = k * k;
    const double plain = k / inQ;
    const double shaped = v * k / inQ;
    if (inGain >= 0.0f)
        return Normalised(1.0 + shaped + kk, 2.0 * (kk - 1.0), 1.0 - shaped + kk, 2.0 * (kk - 1.0),
                          1.0 - plain + kk, 1.0 + plain + kk);
    return Normalised(1.0 + plain + kk, 2.0 * (kk - 1.0), 1.0 - plain + kk, 2.0 * (kk - 1.0), 1.0 - shaped + kk,
                      1.0 + shaped + kk);
}

Coefficients HighShelf(float inFrequency, float inGain)
{
    const double k = Warp(inFrequency);
    const double v = Amplitude(inGain);
    const double kk = k * k;
    const double root2 = std::numbers::sqrt2 * k;
    const double root2v = std::sqrt(2.0 * v) * k;
    if (inGain >= 0.0f)
        return Normalised(v + root2v + kk, 2.0 * (kk - v), v - root2v + kk, 2.0 * (kk - 1.0), 1.0 - root2 + kk,
                          1.0 + root2 + kk);
    // The cut's numerator and denominator have different normalisers.
    const double e = v + root2v + kk;
    const double root2overV = std::sqrt(2.0 / v) * k;
    const double h = 1.0 + root2overV + kk / v;
    return {(1.0 + root2 + kk) / e, 2.0 * (kk - 1.0) / e, (1.0 - root2 + kk) / e, 2.0 * (kk / v - 1.0) / h,
            (1.0 - root2overV + kk / v) / h};
}

float ClampFrequency(float inFrequency)
{
    if (!(inFrequency >= Eq::kLowestFrequency))
        return Eq::kLowestFrequency;
    return inFrequency > Eq::kHighestFrequency ? Eq::kHighestFrequency : inFrequency;
}

float ClampGain(float inGain)
{
    if (std::isnan(inGain))
        return 0.0f;
    return inGain < -kGainLimit ? -kGainLimit : (inGain > kGainLimit ? kGainLimit : inGain);
}

float ClampQ(float inQ)
{
    return inQ >= kLowestQ ? inQ : kLowestQ;
}

float Glide(float inCurrent, float inTarget)
{
    return ClampFrequency(inCurrent - (inCurrent - inTarget) * Eq::kFrequencyGlide);
}
} // namespace

void ParametricEqualiserModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                     EngineContext*)
{
    for (int parameter = kLowShelfFrequency; parameter <= kBypass; ++parameter)
    {
        float display = 0.0f;
        int kind = 0;
        const std::int16_t word = parameter < inWordCount ? inWords[2 + parameter] : std::int16_t{0};
        Decode(word, parameter, *ioRecord, display, kind);
    }
}

void ParametricEqualiserModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                             int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    if (!Decode(inValue, inIndex, *ioRecord, display, kind))
        return;
    *outDisplayValue = display;
    *outDisplayKind = kind;
}

void ParametricEqualiserModule::Construct(KernelModule* ioModule)
{
    auto* eq = static_cast<ParametricEqualiserModule*>(ioModule);
    const ModuleParameters& record = *eq->mParameters;
    for (int band = 0; band < kBandCount; ++band)
    {
        eq->mBands[band] = BandState{0.0, 0.0, 0.0, 0.0};
        eq->mGain[band] = 0.0f;
        eq->mQ[band] = 1.0f;
    }
    eq->mFrequency[0] = kLowestFrequency;
    // Peak 1 rises from the bottom of the range during the first blocks; the
    // others start at their targets.
    eq->mFrequency[1] = 0.0f;
    eq->mFrequency[2] = record.Float(kPeak2Frequency);
    eq->mFrequency[3] = record.Float(kHighShelfFrequency);
}

void ParametricEqualiserModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                        ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* eq = static_cast<ParametricEqualiserModule*>(ioModule);
    float* out = eq->mOutputs[0].GetSamples();
    if (inInputCounts == nullptr || inConnections == nullptr || inInputs == nullptr || out == nullptr ||
        inInputCounts[0] == 0)
        return;
    const ModuleInputs::AudioInput input = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0);
    if (input.mSamples == nullptr)
        return;
    if (inInputCounts[1] != 0 &&
        (ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1).mSamples == nullptr ||
         eq->mOutputs[1].GetSamples() == nullptr))
        return;

    float controls[kInputCount - 2];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 2, kInputCount - 2, controls);
    eq->UpdateWorkingValues(controls);
    eq->Render(input.mSamples, input.mGain, out);
}

void ParametricEqualiserModule::UpdateWorkingValues(const float* inControls)
{
    const ModuleParameters& record = *mParameters;
    auto ratio = [inControls](int inControl) { return EffectCurves::SemitoneRatio(100.0f * inControls[inControl]); };
    auto scaled = [inControls](int inControl, float inValue) { return (inControls[inControl] + 1.0f) * inValue; };

    mFrequency[0] = ClampFrequency(ratio(0) * record.Float(kLowShelfFrequency));
    mGain[0] = ClampGain(scaled(1, record.Float(kLowShelfGain)));
    mFrequency[1] = Glide(mFrequency[1], ratio(2) * record.Float(kPeak1Frequency));
    mGain[1] = ClampGain(scaled(3, record.Float(kPeak1Gain)));
    mQ[1] = ClampQ(scaled(4, record.Float(kPeak1Q)));
    mFrequency[2] = Glide(mFrequency[2], ratio(5) * record.Float(kPeak2Frequency));
    mGain[2] = ClampGain(scaled(6, record.Float(kPeak2Gain)));
    mQ[2] = ClampQ(scaled(7, record.Float(kPeak2Q)));
    mFrequency[3] = Glide(mFrequency[3], ratio(8) * record.Float(kHighShelfFrequency));
    mGain[3] = ClampGain(scaled(9, record.Float(kHighShelfGain)));
}

void ParametricEqualiserModule::Render(const float* inSamples, float inInputGain, float* outSamples)
{
    const ModuleParameters& record = *mParameters;
    const Coefficients coefficients[kBandCount] = {
        LowShelf(mFrequency[0], mGain[0]),
        Peak(mFrequency[1], mGain[1], mQ[1]),
        Peak(mFrequency[2], mGain[2], mQ[2]),
        HighShelf(mFrequency[3], mGain[3]),
    };
    bool enabled[kBandCount];
    for (int band = 0; band < kBandCount; ++band)
        enabled[band] = record.Int(kFirstBandSwitch + band) != 0;
    const bool bypassed = record.Int(kBypass) != 0;
    const float mix = bypassed ? 0.0f : record.Float(kMix);
    const float level = bypassed ? 1.0f : record.Float(kOutputGain);

    for (int n = 0; n < kBlockSize; ++n)
    {
        const float x = inInputGain * inSamples[n];
        double u = x;
        for (int band = 0; band < kBandCount; ++band)
        {
            const Coefficients& c = coefficients[band];
            BandState& s = mBands[band];
            const double y = c.mB0 * u + c.mB1 * s.mX1 + c.mB2 * s.mX2 - c.mA1 * s.mY1 - c.mA2 * s.mY2;
            s.mX2 = s.mX1;
            s.mX1 = u;
            s.mY2 = s.mY1;
            s.mY1 = y;
            if (enabled[band])
                u = y;
        }
        const float o = static_cast<float>(EffectCurves::FlushTiny(u));
        outSamples[n] = ((1.0f - mix) * x + mix * o) * level;
    }
}

ModuleOutput* ParametricEqualiserModule::Outputs(KernelModule* ioModule)
{
    return static_cast<ParametricEqualiserModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
