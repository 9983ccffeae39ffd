#include "processor/modules/ReverbModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarsine
{
static_assert(sizeof(ReverbModule) <= sizeof(VoiceModuleWrapperF), "the reverb must fit its pool slot");
static_assert((ReverbModule::kLineLength & (ReverbModule::kLineLength - 1)) == 0, "line indices wrap by mask");

namespace
{

struct LineConstants
{
    int mLength;
    double mDepth;
    std::uint32_t mPeriod;
    double mTarget;
    double mOffset;
};

constexpr LineConstants kLines[ReverbModule::kLineCount] = {
    {2473, 44.1, 14225, 0.321321, 44.450458},  {2767, 48.51, 12600, -0.9321, 40.71478},
    {3217, 74.97, 40090, 1.321, 83.596211},    {3557, 26.46, 11099, -1.32, 28.010213},
    {3907, 44.1, 18838, 0.543, 27.5978},       {4127, 48.51, 23247, 1.3212, 49.07167},
    {2143, 74.97, 49494, -0.32132, 49.257653}, {1933, 26.46, 13691, 0.729532, 34.985955},
};

constexpr float kHighPassTable[4] = {60.0f, 200.0f, 300.0f, 400.0f};
constexpr float kPreDelayTable[8] = {1.0f, 25.0f, 50.0f, 75.0f, 100.0f, 125.0f, 150.0f, 200.0f};
constexpr float kFeedbackScale = 0.95f;
constexpr float kBlockGlide = 0.01f;
constexpr double kOffsetGlide = 0.00004;
constexpr float kDampingSemitones = 107.0f;
// The high-pass is tuned as if the engine always ran at 44.1 kHz.
constexpr double kHighPassWarp = 7.12379286528e-05;
constexpr int kLineMask = ReverbModule::kLineLength - 1;
constexpr int kBlockSize = 32;

void Report(float inValue, int inKind, float* outDisplayValue, int* outDisplayKind)
{
    *outDisplayValue = inValue;
    *outDisplayKind = inKind;
}

float DampingFrequency(float inFraction)
{
    return static_cast<float>(40.0 * std::pow(1.059, 80.0 * inFraction));
}

void Decode(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind, ModuleParameters& ioRecord)
{
    const float v = PatchWordToFloat(inValue);
    switch (inIndex)
    {
        case 7:
            ioRecord.Float(ReverbModule::kFeedback) = kFeedbackScale * v;
            Report(kFeedbackScale * v, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 8:
            ioRecord.Float(ReverbModule::kStored8) = kFeedbackScale * v;
            Report(kFeedbackScale * v, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 9:
        case 10:
        {
            const int value = inIndex == 9 ? ReverbModule::kDampingFrequency : ReverbModule::kStored10;
            ioRecord.Float(value) = DampingFrequency(v);
            Report(ioRecord.Float(value), kDisplayHertz, outDisplayValue, outDisplayKind);
            break;
        }
        case 11:
            ioRecord.Float(ReverbModule::kHighPassFrequency) = EffectCurves::LookupCurve(kHighPassTable, 4, v);
            Report(ioRecord.Float(ReverbModule::kHighPassFrequency), kDisplayHertz, outDisplayValue,
                   outDisplayKind);
            break;
        case 12:
            ioRecord.Float(ReverbModule::kPreDelay) = EffectCurves::LookupCurve(kPreDelayTable, 8, v);
            Report(ioRecord.Float(ReverbModule::kPreDelay), kDisplayMilliseconds, outDisplayValue,
                   outDisplayKind);
            break;
        case 13:
            ioRecord.Float(ReverbModule::kMix) = v;
            Report(100.0f * v, kDisplayPercent, outDisplayValue, outDisplayKind);
            break;
        case 14:
            ioRecord.Int(ReverbModule::kStereo) = inValue;
            Report(inValue, kDisplayOnOff, outDisplayValue, outDisplayKind);
            break;
        case 15:
            ioRecord.Float(ReverbModule::kOutputGain) =
                EffectCurves::DecodeOutputLevel(v, *outDisplayValue, *outDisplayKind);
            break;
        case 16:
            ioRecord.Int(ReverbModule::kBypass) = inValue;
            Report(inValue, kDisplayOnOff, outDisplayValue, outDisplayKind);
            break;
        default:
            break;
    }
}

int PreDelaySamples(float inSmoothed)
{
    return std::clamp(static_cast<int>(inSmoothed), 1, ReverbModule::kPreDelayLength - 1);
}
} // namespace

void ReverbModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord, EngineContext*)
{
    float display = 0.0f;
    int kind = 0;
    for (int parameter = kFirstParameter; parameter <= kLastParameter; ++parameter)
    {
        const int word = parameter + 2;
        Decode(word < inWordCount ? inWords[word] : 0, parameter, &display, &kind, *ioRecord);
    }
    // A stored program takes its feedback words unscaled, and always plays in
    // stereo.
    const auto word = [&](int inParameter) {
        return inParameter + 2 < inWordCount ? PatchWordToFloat(inWords[inParameter + 2]) : 0.0f;
    };
    ioRecord->Float(kFeedback) = word(7);
    ioRecord->Float(kStored8) = word(8);
    ioRecord->Int(kStereo) = 1;
}

void ReverbModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                ModuleParameters* ioRecord, EngineContext*)
{
    Decode(inValue, inIndex, outDisplayValue, outDisplayKind, *ioRecord);
}

void ReverbModule::Construct(KernelModule* ioModule)
{
    auto* reverb = static_cast<ReverbModule*>(ioModule);
    const ModuleParameters& record = *reverb->mParameters;
    for (int line = 0; line < kLineCount; ++line)
    {
        Line& state = reverb->mLines[line];
        state = Line{};
        state.mTarget = kLines[line].mTarget;
        state.mOffset = kLines[line].mOffset;
    }
    reverb->mRandom = 0;
    reverb->mSampleCounter = 0;
    reverb->mWriteIndex = 0;
    reverb->mWritten = 0;
    reverb->mPreDelayIndex = 0;
    reverb->mPreDelayWritten = 0;
    reverb->mNetworkZeroRun = 0;
    reverb->mPreDelayZeroRun = 0;
    reverb->mSmoothedPreDelay = record.Float(kPreDelay) * reverb->mContext->mSamplesPerMillisecond;
    // A new reverb starts at its set mix rather than fading in from whatever
    // the storage last held.
    reverb->mSmoothedMix = record.Int(kBypass) != 0 ? 0.0f : record.Float(kMix);
}

bool ReverbModule::RunSample(double inLeft, double inRight, int inDelay, const double* inHighPass, double inLowPass,
                             double inFeedback)
{
    int preDelayRead = mPreDelayIndex - inDelay;
    if (preDelayRead < 0)
        preDelayRead += kPreDelayLength;
    const double delayed[2] = {ReadPreDelay(0, preDelayRead), ReadPreDelay(1, preDelayRead)};
    mPreDelayLines[0][mPreDelayIndex] = inLeft;
    mPreDelayLines[1][mPreDelayIndex] = inRight;
    if (++mPreDelayIndex == kPreDelayLength)
        mPreDelayIndex = 0;
    if (mPreDelayWritten < kPreDelayLength)
        ++mPreDelayWritten;

    MoveOffsets();
    double taps[kLineCount];
    double sum = 0.0;
    for (int line = 0; line < kLineCount; ++line)
    {
        Line& state = mLines[line];
        const LineConstants& constants = kLines[line];
        const double position = constants.mLength + state.mOffset;
        const int whole = static_cast<int>(position);
        const double weight = 1.0 - (position - whole);
        const double newer = ReadNetwork(line, (mWriteIndex - whole) & kLineMask);
        const double older = ReadNetwork(line, (mWriteIndex - whole - 1) & kLineMask);
        state.mOutput = EffectCurves::FlushTiny(weight * newer + older - weight * state.mOutput);

        const double tap = inFeedback * ReadNetwork(line, (mWriteIndex - constants.mLength) & kLineMask);
        const double high = EffectCurves::FlushTiny(inHighPass[0] * tap + inHighPass[1] * state.mHighInputs[0] +
                                                    inHighPass[2] * state.mHighInputs[1] -
                                                    inHighPass[3] * state.mHighOutputs[0] -
                                                    inHighPass[4] * state.mHighOutputs[1]);
        state.mHighInputs[1] = state.mHighInputs[0];
        state.mHighInputs[0] = tap;
        state.mHighOutputs[1] = state.mHighOutputs[0];
        state.mHighOutputs[0] = high;
        state.mLow = EffectCurves::FlushTiny(high + (state.mLow - high) * inLowPass);
        taps[line] = state.mLow;
        sum += state.mLow;
    }

    // Each line takes the mean of all filtered taps twice over, less its own:
    // a reflection that keeps the feedback from ever gaining energy, so the
    // filters and the feedback gain alone set how fast the tail dies.
    const double mixed = 0.25 * sum;
    bool sounding = false;
    for (int line = 0; line < kLineCount; ++line)
    {
        const double written = mixed + delayed[line < kLineCount / 2 ? 0 : 1] - taps[line];
        mNetwork[line][mWriteIndex] = written;
        sounding |= written != 0.0;
    }
    mWriteIndex = (mWriteIndex + 1) & kLineMask;
    if (mWritten < kLineLength)
        ++mWritten;
    ++mSampleCounter;
    return sounding;
}

void ReverbModule::MoveOffsets()
{
    for (int line = 0; line < kLineCount; ++line)
    {
        Line& state = mLines[line];
        const LineConstants& constants = kLines[line];
        if (mSampleCounter % constants.mPeriod == 0)
        {
            mRandom = mRandom * 296314169u + 970633518u;
            state.mTarget = (static_cast<double>(mRandom) * (1.0 / 4294967296.0) + 0.5) * constants.mDepth;
        }
        state.mOffset -= (state.mOffset - state.mTarget) * kOffsetGlide;
    }
}

bool ReverbModule::IsAtRest() const
{
    if (mNetworkZeroRun < mWritten || mPreDelayZeroRun < mPreDelayWritten)
        return false;
    return std::all_of(std::begin(mLines), std::end(mLines), [](const Line& inLine) {
        return inLine.mOutput == 0.0 && inLine.mHighInputs[0] == 0.0 && inLine.mHighInputs[1] == 0.0 &&
               inLine.mHighOutputs[0] == 0.0 && inLine.mHighOutputs[1] == 0.0 && inLine.mLow == 0.0;
    });
}

// What a block of silence does to a reverb at rest: zeros out, zeros written
// over zeros, and the clocks and the lines' wander moved on.
void ReverbModule::AdvanceAtRest(float* const* outOutputs)
{
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        MoveOffsets();
        ++mSampleCounter;
    }
    // Memory not yet written holds whatever an earlier module left there, so
    // the zeros that make it readable are written as processing would.
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        if (mWritten < kLineLength)
        {
            for (auto& line : mNetwork)
                line[mWriteIndex] = 0.0;
            ++mWritten;
        }
        mWriteIndex = (mWriteIndex + 1) & kLineMask;
        if (mPreDelayWritten < kPreDelayLength)
        {
            mPreDelayLines[0][mPreDelayIndex] = 0.0;
            mPreDelayLines[1][mPreDelayIndex] = 0.0;
            ++mPreDelayWritten;
        }
        if (++mPreDelayIndex == kPreDelayLength)
            mPreDelayIndex = 0;
    }
    CountZeroRuns(true, true);
    for (int side = 0; side < kOutputCount; ++side)
    {
        if (outOutputs[side] != nullptr)
            std::fill_n(outOutputs[side], kBlockSize, 0.0f);
    }
}

void ReverbModule::CountZeroRuns(bool inSilentInput, bool inSilentNetwork)
{
    mPreDelayZeroRun = inSilentInput ? std::min(mPreDelayZeroRun + kBlockSize, kPreDelayLength) : 0;
    mNetworkZeroRun = inSilentNetwork ? std::min(mNetworkZeroRun + kBlockSize, kLineLength) : 0;
}

void ReverbModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                           ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* reverb = static_cast<ReverbModule*>(ioModule);
    if (inConnections == nullptr || inInputs == nullptr || inInputCounts == nullptr ||
        (reverb->mOutputs[0].GetReaderCount() == 0 && reverb->mOutputs[1].GetReaderCount() == 0))
        return;
    const ModuleParameters& record = *reverb->mParameters;
    const EngineContext& context = *reverb->mContext;

    const ModuleInputs::AudioInput left = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0);
    const ModuleInputs::AudioInput right = ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1);
    float controls[kControlInputCount];
    ModuleInputs::SumModuleInputsFrom(inConnections, inInputs, inInputCounts, 2, kControlInputCount, controls);
    float* outputs[2] = {reverb->mOutputs[0].GetWritableSamples(), reverb->mOutputs[1].GetWritableSamples()};

    // Modulation can push the damping past the top of the band; beyond
    // Nyquist the filter would freeze instead of damping.
    const double damping = static_cast<double>(EffectCurves::SemitoneRatio(kDampingSemitones * controls[2])) *
                           record.Float(kDampingFrequency) / context.mSampleRate;
    const double b = 2.0 - std::cos(2.0 * std::numbers::pi * std::min(damping, 0.5));
    const double lowPass = b - std::sqrt(b * b - 1.0);

    const double c = std::tan(record.Float(kHighPassFrequency) * kHighPassWarp);
    const double d = c * std::numbers::sqrt2;
    const double n = 1.0 / (d + 1.0 + c * c);
    const double highPass[5] = {n, -2.0 * n, n, 2.0 * (c * c - 1.0) * n, (1.0 - d + c * c) * n};

    const bool bypassed = record.Int(kBypass) != 0;
    reverb->mSmoothedMix -= (reverb->mSmoothedMix - (bypassed ? 0.0f : record.Float(kMix))) * kBlockGlide;
    const double mix = reverb->mSmoothedMix;
    const double gain = bypassed ? 1.0f : record.Float(kOutputGain);
    reverb->mSmoothedPreDelay -=
        (reverb->mSmoothedPreDelay - context.mSamplesPerMillisecond * record.Float(kPreDelay)) * kBlockGlide;
    const int delay = PreDelaySamples(reverb->mSmoothedPreDelay);
    const double feedback = record.Float(kFeedback);
    const bool stereo = record.Int(kStereo) != 0;

    const bool silentInput = left.IsSilent() && right.IsSilent();
    if (silentInput && reverb->IsAtRest())
    {
        reverb->AdvanceAtRest(outputs);
        return;
    }

    bool silentNetwork = true;
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        const double dryLeft = left.mSamples != nullptr ? left.mGain * left.mSamples[sample] : 0.0f;
        const double dryRight = right.mSamples != nullptr ? right.mGain * right.mSamples[sample] : 0.0f;
        silentNetwork &= !reverb->RunSample(dryLeft, dryRight, delay, highPass, lowPass, feedback);

        const Line* lines = reverb->mLines;
        const double wetLeft = lines[0].mOutput + lines[1].mOutput + lines[2].mOutput + lines[3].mOutput;
        const double wetRight = lines[4].mOutput + lines[5].mOutput + lines[6].mOutput + lines[7].mOutput;
        const double wet[2] = {stereo ? wetLeft : wetLeft + wetRight, stereo ? wetRight : wetLeft + wetRight};
        const double dry[2] = {dryLeft, dryRight};
        for (int side = 0; side < 2; ++side)
        {
            if (outputs[side] != nullptr)
                outputs[side][sample] =
                    static_cast<float>(EffectCurves::FlushTiny(((1.0 - mix) * dry[side] + mix * wet[side]) * gain));
        }
    }
    reverb->CountZeroRuns(silentInput, silentNetwork);
}

ModuleOutput* ReverbModule::Outputs(KernelModule* ioModule)
{
    return static_cast<ReverbModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
