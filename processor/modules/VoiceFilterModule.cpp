#include "processor/modules/VoiceFilterModule.h"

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
#include <iterator>
#include <type_traits>

namespace tarsine
{
static_assert(sizeof(VoiceFilterModule) <= sizeof(VoiceModuleWrapperD), "the voice filter must fit its pool slot");
static_assert(VoiceFilterModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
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

// Below 44.1 kHz the ladder's ceiling of 18500 Hz reaches where its coefficient
// polynomial and resonance feedback outgrow the rate: from about 0.42 fs at full
// resonance the ladder's poles leave the unit circle and it rings up to Inf.
// There the ceiling is held at 0.4 fs, where it stays stable at every resonance.
double HighestLadderCutoff(double inSampleRate)
{
    constexpr double kFullRangeRate = 44100.0;
    constexpr double kNyquistShare = 0.4;
    return inSampleRate < kFullRangeRate ? std::min(18500.0, kNyquistShare * inSampleRate) : 18500.0;
}

constexpr int kBlockSize = VoiceFilterModule::kBlockSize;

// Four voices' values, one per lane; the filters of kLanes voices run as
// independent groups of four, whose serial chains overlap. A filter alone
// runs the same steps on plain numbers: a group would spend as long on its
// one busy lane, and longer on filling and emptying the others.
typedef double Quad __attribute__((vector_size(4 * sizeof(double))));
typedef float QuadFloats __attribute__((vector_size(4 * sizeof(float))));
constexpr int kQuads = VoiceFilterModule::kLanes / 4;

// Float lanes into double lanes and back, for one value or four; through
// references, as four doubles are no value to pass where the build may lack
// AVX.
template <typename D, typename F>
__attribute__((always_inline)) inline void Widen(const F& inValues, D& outValues)
{
    if constexpr (std::is_same_v<D, double>)
        outValues = static_cast<double>(inValues);
    else
        outValues = __builtin_convertvector(inValues, D);
}

template <typename F, typename D>
__attribute__((always_inline)) inline void Narrow(const D& inValues, F& outValues)
{
    if constexpr (std::is_same_v<F, float>)
        outValues = static_cast<float>(inValues);
    else
        outValues = __builtin_convertvector(inValues, F);
}

// A ladder's settings through a block, of one filter (double, float) or of
// four side by side (Quad, QuadFloats).
template <typename D, typename F>
struct LadderControls
{
    D mInputGain;
    D mSecond;
    D mFourth;
    D mQ;
    F mPreviousK;
    F mPreviousG;
    F mTargetK;
    F mTargetG;
};

// A ladder's state, held in registers while its block runs.
template <typename D>
struct LadderChain
{
    D mY1;
    D mY2;
    D mY3;
    D mY4;
    D mY5;
    D mFeedback;
};

// Four ladders' block. Lanes without a filter are given silence: the whole
// record is not cleared, which would take longer than the lanes' filling.
struct LadderQuad
{
    QuadFloats mInput[kBlockSize];
    QuadFloats mAudio[kBlockSize];
    QuadFloats mOutput[kBlockSize];
    LadderControls<Quad, QuadFloats> mControls;
    Quad mStages[5];
    Quad mFeedback;
};

LadderChain<Quad> LoadChain(const LadderQuad& inQuad)
{
    return {inQuad.mStages[0], inQuad.mStages[1], inQuad.mStages[2],
            inQuad.mStages[3], inQuad.mStages[4], inQuad.mFeedback};
}

void StoreChain(const LadderChain<Quad>& inChain, LadderQuad& outQuad)
{
    outQuad.mStages[0] = inChain.mY1;
    outQuad.mStages[1] = inChain.mY2;
    outQuad.mStages[2] = inChain.mY3;
    outQuad.mStages[3] = inChain.mY4;
    outQuad.mStages[4] = inChain.mY5;
    outQuad.mFeedback = inChain.mFeedback;
}

// One sample of a ladder, or of four. Every lane computes exactly what a
// ladder of its own would, in the same order of operations (the build
// contracts nothing into fused multiply-adds).
template <typename D, typename F>
__attribute__((always_inline)) inline F LadderStep(LadderChain<D>& ioChain, const LadderControls<D, F>& inControls,
                                                   F inInput, F inAudio, int inSample)
{
    const float t = static_cast<float>(inSample) / static_cast<float>(kBlockSize);
    const F k = (1.0f - t) * inControls.mPreviousK + t * inControls.mTargetK;
    const F g = (1.0f - t) * inControls.mPreviousG + t * inControls.mTargetG + inAudio;
    D kj;
    D gj;
    D input;
    Widen(k, kj);
    Widen(g, gj);
    Widen(inInput, input);
    const D s = inControls.mInputGain * input;
    // Each stage is (in - y) g + y, written as g in + (1 - g) y so that the
    // chain from one sample's feedback to the next is a multiply and an add
    // per stage.
    const D keep = 1.0 - gj;
    const D feedbackGain = inControls.mQ * kj * gj;
    const D a1 = keep * ioChain.mY1 + gj * s - feedbackGain * ioChain.mFeedback;
    const D a2 = keep * ioChain.mY2 + gj * a1;
    const D a3 = keep * ioChain.mY3 + gj * a2;
    const D a4 = keep * ioChain.mY4 + gj * a3;
    ioChain.mY1 = keep * a1 + gj * s - 0.5 * feedbackGain * (a4 + ioChain.mY5);
    ioChain.mY2 = keep * a2 + gj * ioChain.mY1;
    ioChain.mY3 = keep * a3 + gj * ioChain.mY2;
    ioChain.mY4 = keep * a4 + gj * ioChain.mY3;
    ioChain.mY5 = ioChain.mY4;
    ioChain.mFeedback = 0.5 * (a4 + ioChain.mY4);
    F out;
    Narrow(0.5 * (inControls.mSecond * (a2 + ioChain.mY2) + inControls.mFourth * (a4 + ioChain.mY4)), out);
    return out;
}

__attribute__((always_inline)) inline void LadderStep(LadderChain<Quad>& ioChain, LadderQuad& ioQuad, int inSample)
{
    ioQuad.mOutput[inSample] =
        LadderStep(ioChain, ioQuad.mControls, ioQuad.mInput[inSample], ioQuad.mAudio[inSample], inSample);
}

static_assert(kQuads == 2, "the filter kernels interleave at most two groups of four");

// inQuadCount groups of four ladders: one, or two whose chains overlap.
__attribute__((target_clones("avx2", "default"))) void RunLadderQuads(LadderQuad* ioQuads, int inQuadCount)
{
    LadderChain<Quad> first = LoadChain(ioQuads[0]);
    if (inQuadCount == 1)
    {
        for (int sample = 0; sample < kBlockSize; ++sample)
            LadderStep(first, ioQuads[0], sample);
        StoreChain(first, ioQuads[0]);
        return;
    }
    LadderChain<Quad> second = LoadChain(ioQuads[1]);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        LadderStep(first, ioQuads[0], sample);
        LadderStep(second, ioQuads[1], sample);
    }
    StoreChain(first, ioQuads[0]);
    StoreChain(second, ioQuads[1]);
}

// A high-pass chain held in registers while its block runs.
template <typename D>
struct HighPassChain
{
    D mPreviousInput;
    D mLowPass;
    D mSmoothedInput;
};

// Four one-pole high-passes' block, filled as the ladders'.
struct HighPassQuad
{
    QuadFloats mInput[kBlockSize];
    QuadFloats mOutput[kBlockSize];
    QuadFloats mPreviousH;
    QuadFloats mTargetH;
    Quad mSmoothedInput;
    Quad mPreviousInput;
    Quad mLowPass;
};

template <typename D, typename F>
__attribute__((always_inline)) inline F HighPassStep(HighPassChain<D>& ioChain, F inPreviousH, F inTargetH, F inInput,
                                                     int inSample)
{
    constexpr double kCurrent = 0.76923078;
    constexpr double kPrevious = 0.23076923;
    D previousH;
    D stepH;
    D input;
    Widen(inPreviousH, previousH);
    Widen(inTargetH - inPreviousH, stepH);
    Widen(inInput, input);
    const D hj = previousH + static_cast<double>(inSample) * stepH / static_cast<double>(kBlockSize);
    const D x = 0.25 * input;
    ioChain.mSmoothedInput = kCurrent * x + kPrevious * ioChain.mPreviousInput;
    ioChain.mPreviousInput = x;
    ioChain.mLowPass = (ioChain.mSmoothedInput - ioChain.mLowPass) * hj + ioChain.mLowPass;
    F out;
    Narrow(x - ioChain.mLowPass, out);
    return out;
}

__attribute__((always_inline)) inline void HighPassStep(HighPassChain<Quad>& ioChain, HighPassQuad& ioQuad,
                                                        int inSample)
{
    ioQuad.mOutput[inSample] =
        HighPassStep(ioChain, ioQuad.mPreviousH, ioQuad.mTargetH, ioQuad.mInput[inSample], inSample);
}

HighPassChain<Quad> LoadChain(const HighPassQuad& inQuad)
{
    return {inQuad.mPreviousInput, inQuad.mLowPass, inQuad.mSmoothedInput};
}

void StoreChain(const HighPassChain<Quad>& inChain, HighPassQuad& outQuad)
{
    outQuad.mPreviousInput = inChain.mPreviousInput;
    outQuad.mLowPass = inChain.mLowPass;
    outQuad.mSmoothedInput = inChain.mSmoothedInput;
}

__attribute__((target_clones("avx2", "default"))) void RunHighPassQuads(HighPassQuad* ioQuads, int inQuadCount)
{
    HighPassChain<Quad> first = LoadChain(ioQuads[0]);
    if (inQuadCount == 1)
    {
        for (int sample = 0; sample < kBlockSize; ++sample)
            HighPassStep(first, ioQuads[0], sample);
        StoreChain(first, ioQuads[0]);
        return;
    }
    HighPassChain<Quad> second = LoadChain(ioQuads[1]);
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        HighPassStep(first, ioQuads[0], sample);
        HighPassStep(second, ioQuads[1], sample);
    }
    StoreChain(first, ioQuads[0]);
    StoreChain(second, ioQuads[1]);
}

// One ladder's block straight from its input into its output.
void RunLadderAlone(VoiceFilterModule& ioFilter)
{
    const ModuleParameters& record = *ioFilter.mParameters;
    const VoiceFilterModule::Block& block = ioFilter.mBlock;
    const LadderControls<double, float> controls{
        record.Float(VoiceFilterModule::kInputGainValue), record.Float(VoiceFilterModule::kSecondStageValue),
        record.Float(VoiceFilterModule::kFourthStageValue), block.mQ, ioFilter.mPreviousK, ioFilter.mPreviousG,
        block.mK, block.mG};
    LadderChain<double> chain{ioFilter.mStages[0], ioFilter.mStages[1], ioFilter.mStages[2],
                              ioFilter.mStages[3], ioFilter.mStages[4], ioFilter.mFeedback};
    float* out = ioFilter.mOutput.GetSamples();
    for (int sample = 0; sample < kBlockSize; ++sample)
        out[sample] = LadderStep(chain, controls, block.mInput[sample], block.mAudio[sample], sample);
    ioFilter.mStages[0] = chain.mY1;
    ioFilter.mStages[1] = chain.mY2;
    ioFilter.mStages[2] = chain.mY3;
    ioFilter.mStages[3] = chain.mY4;
    ioFilter.mStages[4] = chain.mY5;
    ioFilter.mFeedback = chain.mFeedback;
    ioFilter.mPreviousG = block.mG;
    ioFilter.mPreviousK = block.mK;
}

// A ladder and a high-pass of one voice, in the order kLadderFirst names,
// stepped side by side: each sample of either reads only that sample of its
// input, so the later one may take the earlier one's output as it is
// written.
template <bool kLadderFirst>
void RunLadderBesideHighPass(VoiceFilterModule& ioLadder, VoiceFilterModule& ioHighPass)
{
    const ModuleParameters& record = *ioLadder.mParameters;
    const VoiceFilterModule::Block& ladderBlock = ioLadder.mBlock;
    const VoiceFilterModule::Block& highPassBlock = ioHighPass.mBlock;
    const LadderControls<double, float> controls{
        record.Float(VoiceFilterModule::kInputGainValue), record.Float(VoiceFilterModule::kSecondStageValue),
        record.Float(VoiceFilterModule::kFourthStageValue), ladderBlock.mQ, ioLadder.mPreviousK, ioLadder.mPreviousG,
        ladderBlock.mK, ladderBlock.mG};
    LadderChain<double> ladder{ioLadder.mStages[0], ioLadder.mStages[1], ioLadder.mStages[2],
                               ioLadder.mStages[3], ioLadder.mStages[4], ioLadder.mFeedback};
    HighPassChain<double> highPass{ioHighPass.mPreviousInput, ioHighPass.mLowPass, ioHighPass.mSmoothedInput};
    float* ladderOut = ioLadder.mOutput.GetSamples();
    float* highPassOut = ioHighPass.mOutput.GetSamples();
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        if constexpr (!kLadderFirst)
            highPassOut[sample] =
                HighPassStep(highPass, ioHighPass.mPreviousH, highPassBlock.mH, highPassBlock.mInput[sample], sample);
        ladderOut[sample] = LadderStep(ladder, controls, ladderBlock.mInput[sample], ladderBlock.mAudio[sample], sample);
        if constexpr (kLadderFirst)
            highPassOut[sample] =
                HighPassStep(highPass, ioHighPass.mPreviousH, highPassBlock.mH, highPassBlock.mInput[sample], sample);
    }
    ioLadder.mStages[0] = ladder.mY1;
    ioLadder.mStages[1] = ladder.mY2;
    ioLadder.mStages[2] = ladder.mY3;
    ioLadder.mStages[3] = ladder.mY4;
    ioLadder.mStages[4] = ladder.mY5;
    ioLadder.mFeedback = ladder.mFeedback;
    ioLadder.mPreviousG = ladderBlock.mG;
    ioLadder.mPreviousK = ladderBlock.mK;
    ioHighPass.mSmoothedInput = highPass.mSmoothedInput;
    ioHighPass.mPreviousInput = highPass.mPreviousInput;
    ioHighPass.mLowPass = highPass.mLowPass;
    ioHighPass.mPreviousH = highPassBlock.mH;
}

// One high-pass's block straight from its input into its output.
void RunHighPassAlone(VoiceFilterModule& ioFilter)
{
    const VoiceFilterModule::Block& block = ioFilter.mBlock;
    HighPassChain<double> chain{ioFilter.mPreviousInput, ioFilter.mLowPass, ioFilter.mSmoothedInput};
    float* out = ioFilter.mOutput.GetSamples();
    for (int sample = 0; sample < kBlockSize; ++sample)
        out[sample] = HighPassStep(chain, ioFilter.mPreviousH, block.mH, block.mInput[sample], sample);
    ioFilter.mSmoothedInput = chain.mSmoothedInput;
    ioFilter.mPreviousInput = chain.mPreviousInput;
    ioFilter.mLowPass = chain.mLowPass;
    ioFilter.mPreviousH = block.mH;
}
} // namespace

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
    if (Prepare(ioModule, inConnections, inInputs, inInputCounts))
        RunPrepared(&filter, 1);
}

bool VoiceFilterModule::Prepare(KernelModule* ioModule, const ModuleConnection* inConnections,
                                ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* filter = static_cast<VoiceFilterModule*>(ioModule);
    const float* out = filter->mOutput.GetSamples();
    if (out == nullptr || inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr)
        return false;
    ModuleParameters& record = *filter->mParameters;
    const EngineContext& context = *filter->mContext;
    Block& block = filter->mBlock;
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
    const float* audio = nullptr;
    if (inInputCounts[3] > 0 && inInputs[modulation] != nullptr && inInputs[modulation]->IsBufferOutput())
        audio = inInputs[modulation]->GetSamples();
    if (audio != nullptr)
    {
        const float amount = static_cast<float>(inConnections[modulation].mAmount) * (1.0f / 16384.0f);
        for (int sample = 0; sample < kBlockSize; ++sample)
            block.mAudio[sample] = amount * audio[sample] * 6.0f;
    }
    else
        BlockSamples::Clear(block.mAudio);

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
    block.mInput = source != nullptr && source->IsBufferOutput() ? source->GetSamples() : nullptr;
    if (block.mInput == nullptr)
        return false;
    block.mAlgorithm = record.Int(kAlgorithmValue);
    if (block.mAlgorithm == kLadder)
    {
        filter->ComputeLadderTargets();
        // Without the table switch the ladder only follows its coefficients.
        if (context.mNoiseTableSwitch == 1)
            return true;
        filter->mPreviousG = block.mG;
        filter->mPreviousK = block.mK;
        return false;
    }
    if (block.mAlgorithm == kHighPass)
    {
        filter->ComputeHighPassTarget();
        return true;
    }
    return false;
}

void VoiceFilterModule::RunPrepared(VoiceFilterModule* const* inFilters, int inCount)
{
    VoiceFilterModule* ladders[kLanes];
    VoiceFilterModule* highPasses[kLanes];
    int ladderCount = 0;
    int highPassCount = 0;
    for (int index = 0; index < inCount; ++index)
    {
        VoiceFilterModule* filter = inFilters[index];
        if (filter->mBlock.mAlgorithm == kLadder)
            ladders[ladderCount++] = filter;
        else
            highPasses[highPassCount++] = filter;
        if (ladderCount == kLanes)
        {
            RunLadders(ladders, ladderCount);
            ladderCount = 0;
        }
        if (highPassCount == kLanes)
        {
            RunHighPasses(highPasses, highPassCount);
            highPassCount = 0;
        }
    }
    if (ladderCount > 0)
        RunLadders(ladders, ladderCount);
    if (highPassCount > 0)
        RunHighPasses(highPasses, highPassCount);
}

bool VoiceFilterModule::CanPrepareBeforeRunOf(const VoiceFilterModule& inEarlier, ModuleOutput* const* inInputs,
                                              const InputCount* inInputCounts)
{
    if (inInputs == nullptr || inInputCounts == nullptr || inInputCounts[3] == 0)
        return true;
    const int modulation = inInputCounts[0] + inInputCounts[1] + inInputCounts[2];
    return inInputs[modulation] != &inEarlier.mOutput;
}

void VoiceFilterModule::RunPreparedPair(VoiceFilterModule* inFirst, VoiceFilterModule* inSecond)
{
    if (inSecond != nullptr && inFirst->mBlock.mAlgorithm != inSecond->mBlock.mAlgorithm)
    {
        if (inFirst->mBlock.mAlgorithm == kLadder)
            RunLadderBesideHighPass<true>(*inFirst, *inSecond);
        else
            RunLadderBesideHighPass<false>(*inSecond, *inFirst);
        return;
    }
    RunPrepared(&inFirst, 1);
    if (inSecond != nullptr)
        RunPrepared(&inSecond, 1);
}

void VoiceFilterModule::ComputeLadderTargets()
{
    const double fs = mBlock.mSampleRate;
    double fc = mBlock.mCutoff;
    double k = 0.0;
    if (fs < 96000.0)
    {
        fc = std::clamp(fc, 10.0, HighestLadderCutoff(fs));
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
    mBlock.mG = -(((((z / 120.0f + 1.0f / 24.0f) * z + 1.0f / 6.0f) * z + 0.5f) * z + 1.0f) * z);
    mBlock.mK = static_cast<float>(k);
}

void VoiceFilterModule::ComputeHighPassTarget()
{
    // The coefficient's polynomial turns negative, an unstable pole, from about
    // 0.7 fs, which 17000 Hz passes below 24 kHz.
    const float cutoff = std::clamp(mBlock.mCutoff + mBlock.mAudio[0], kLowestHighPass,
                                    EffectCurves::BandCeiling(17000.0f, mBlock.mSampleRate));
    mHighPassCutoff = cutoff;
    const double d = static_cast<double>(cutoff * 6.2831855f / mBlock.mSampleRate);
    mBlock.mH = static_cast<float>(0.9892 * d - 0.4342 * d * d + 0.1381 * Cube(d) - 0.0202 * d * Cube(d));
}

void VoiceFilterModule::RunLadders(VoiceFilterModule* const* inFilters, int inCount)
{
    if (inCount == 1)
    {
        RunLadderAlone(*inFilters[0]);
        return;
    }
    LadderQuad quads[kQuads];
    const int quadCount = (inCount + 3) / 4;
    for (int lane = 0; lane < 4 * quadCount; ++lane)
    {
        LadderQuad& quad = quads[lane / 4];
        const int at = lane % 4;
        if (lane >= inCount)
        {
            for (int sample = 0; sample < kBlockSize; ++sample)
                quad.mInput[sample][at] = quad.mAudio[sample][at] = 0.0f;
            LadderControls<Quad, QuadFloats>& controls = quad.mControls;
            controls.mInputGain[at] = controls.mSecond[at] = controls.mFourth[at] = controls.mQ[at] = 0.0;
            controls.mPreviousK[at] = controls.mPreviousG[at] = controls.mTargetK[at] = controls.mTargetG[at] = 0.0f;
            for (Quad& stage : quad.mStages)
                stage[at] = 0.0;
            quad.mFeedback[at] = 0.0;
            continue;
        }
        const VoiceFilterModule& filter = *inFilters[lane];
        const ModuleParameters& record = *filter.mParameters;
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            quad.mInput[sample][at] = filter.mBlock.mInput[sample];
            quad.mAudio[sample][at] = filter.mBlock.mAudio[sample];
        }
        LadderControls<Quad, QuadFloats>& controls = quad.mControls;
        controls.mInputGain[at] = record.Float(kInputGainValue);
        controls.mSecond[at] = record.Float(kSecondStageValue);
        controls.mFourth[at] = record.Float(kFourthStageValue);
        controls.mQ[at] = filter.mBlock.mQ;
        controls.mPreviousK[at] = filter.mPreviousK;
        controls.mPreviousG[at] = filter.mPreviousG;
        controls.mTargetK[at] = filter.mBlock.mK;
        controls.mTargetG[at] = filter.mBlock.mG;
        for (int stage = 0; stage < 5; ++stage)
            quad.mStages[stage][at] = filter.mStages[stage];
        quad.mFeedback[at] = filter.mFeedback;
    }
    RunLadderQuads(quads, quadCount);
    for (int lane = 0; lane < inCount; ++lane)
    {
        VoiceFilterModule& filter = *inFilters[lane];
        const LadderQuad& quad = quads[lane / 4];
        const int at = lane % 4;
        for (int stage = 0; stage < 5; ++stage)
            filter.mStages[stage] = quad.mStages[stage][at];
        filter.mFeedback = quad.mFeedback[at];
        filter.mPreviousG = filter.mBlock.mG;
        filter.mPreviousK = filter.mBlock.mK;
        float* out = filter.mOutput.GetSamples();
        for (int sample = 0; sample < kBlockSize; ++sample)
            out[sample] = quad.mOutput[sample][at];
    }
}

void VoiceFilterModule::RunHighPasses(VoiceFilterModule* const* inFilters, int inCount)
{
    if (inCount == 1)
    {
        RunHighPassAlone(*inFilters[0]);
        return;
    }
    HighPassQuad quads[kQuads];
    const int quadCount = (inCount + 3) / 4;
    for (int lane = 0; lane < 4 * quadCount; ++lane)
    {
        HighPassQuad& quad = quads[lane / 4];
        const int at = lane % 4;
        if (lane >= inCount)
        {
            for (int sample = 0; sample < kBlockSize; ++sample)
                quad.mInput[sample][at] = 0.0f;
            quad.mPreviousH[at] = quad.mTargetH[at] = 0.0f;
            quad.mSmoothedInput[at] = quad.mPreviousInput[at] = quad.mLowPass[at] = 0.0;
            continue;
        }
        const VoiceFilterModule& filter = *inFilters[lane];
        for (int sample = 0; sample < kBlockSize; ++sample)
            quad.mInput[sample][at] = filter.mBlock.mInput[sample];
        quad.mPreviousH[at] = filter.mPreviousH;
        quad.mTargetH[at] = filter.mBlock.mH;
        quad.mSmoothedInput[at] = filter.mSmoothedInput;
        quad.mPreviousInput[at] = filter.mPreviousInput;
        quad.mLowPass[at] = filter.mLowPass;
    }
    RunHighPassQuads(quads, quadCount);
    for (int lane = 0; lane < inCount; ++lane)
    {
        VoiceFilterModule& filter = *inFilters[lane];
        const HighPassQuad& quad = quads[lane / 4];
        const int at = lane % 4;
        filter.mSmoothedInput = quad.mSmoothedInput[at];
        filter.mPreviousInput = quad.mPreviousInput[at];
        filter.mLowPass = quad.mLowPass[at];
        filter.mPreviousH = filter.mBlock.mH;
        float* out = filter.mOutput.GetSamples();
        for (int sample = 0; sample < kBlockSize; ++sample)
            out[sample] = quad.mOutput[sample][at];
    }
}

ModuleOutput* VoiceFilterModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<VoiceFilterModule*>(ioModule)->mOutput;
}
} // namespace tarsine
