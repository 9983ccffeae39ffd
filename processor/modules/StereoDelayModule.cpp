#include "processor/modules/StereoDelayModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarsine
{
static_assert(sizeof(StereoDelayModule) <= sizeof(VoiceModuleWrapperF), "the stereo delay must fit its pool slot");

namespace
{

// Delay times in samples at 44.1 kHz, halved (the stored time is twice the table value).
constexpr float kTimeTable[11] = {200.0f,  400.0f,   800.0f,   1600.0f,  3200.0f, 6400.0f,
                                  12800.0f, 17000.0f, 22050.0f, 44100.0f, 88200.0f};
constexpr float kTable15[11] = {0.01f, 0.01f, 0.01f, 0.01f, 0.5f, 0.76f, 0.99f, 1.01f, 1.03f, 1.0f, 1.0f};
constexpr double kTimeGlide = 0.0001;
constexpr int kBlockSize = 32;
constexpr float kWetGlide = 0.01f;
// The damping scale stays at this rate whatever the engine runs at.
constexpr double kDampingRate = 88200.0;

void ReportTime(const ModuleParameters& inRecord, const EngineContext* inContext, int inChannel,
                float* outDisplayValue, int* outDisplayKind)
{
    const int time = inChannel == 0 ? StereoDelayModule::kTimeLeft : StereoDelayModule::kTimeRight;
    const int division = inChannel == 0 ? StereoDelayModule::kDivisionLeft : StereoDelayModule::kDivisionRight;
    if (inRecord.Int(StereoDelayModule::kSync) != 0)
    {
        *outDisplayValue = static_cast<float>(inRecord.Int(division));
        *outDisplayKind = kDisplayTempoDivision;
        return;
    }
    *outDisplayValue = inRecord.Float(time) / static_cast<float>(EffectCurves::kTimeRate) * 1000.0f;
    *outDisplayKind = kDisplayMilliseconds;
}

void ReportFraction(float inValue, int inKind, float* outDisplayValue, int* outDisplayKind)
{
    *outDisplayValue = inValue;
    *outDisplayKind = inKind;
}

void CopyLeftToRight(ModuleParameters& ioRecord)
{
    ioRecord.Float(StereoDelayModule::kTimeRight) = ioRecord.Float(StereoDelayModule::kTimeLeft);
    ioRecord.Int(StereoDelayModule::kDivisionRight) = ioRecord.Int(StereoDelayModule::kDivisionLeft);
    ioRecord.Float(StereoDelayModule::kFeedbackRight) = ioRecord.Float(StereoDelayModule::kFeedbackLeft);
}
} // namespace

double StereoDelayModule::TargetTime(const ModuleParameters& inRecord, const EngineContext& inContext, int inChannel)
{
    // Linked, the right channel plays the left time.
    const int channel = inRecord.Int(kLink) != 0 ? 0 : inChannel;
    // A slow (or absent) host tempo with a long division asks for more than
    // the line holds; the longest delay the line can give is the answer.
    constexpr double kLongest = kLineLength - 1;
    double time = inRecord.Float(channel == 0 ? kTimeLeft : kTimeRight) * EffectCurves::TimeScale(inContext.mSampleRate);
    if (inRecord.Int(kSync) != 0)
    {
        const int division = inRecord.Int(channel == 0 ? kDivisionLeft : kDivisionRight);
        const double rate = EffectCurves::SyncedRate(division, inContext.mTempo);
        if (!(rate > 0.0))
            return kLongest;
        time = static_cast<double>(inContext.mSampleRate) / rate;
    }
    if (!(time <= kLongest))
        return kLongest;
    return std::max(time, 1.0);
}

void StereoDelayModule::Decode(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                               ModuleParameters* ioRecord, const EngineContext* inContext, bool inFollowLink)
{
    ModuleParameters& record = *ioRecord;
    const float x = PatchWordToFloat(inValue);
    const bool linked = inFollowLink && record.Int(kLink) != 0;
    switch (inIndex)
    {
        case 7:
            record.Float(kTimeLeft) = 2.0f * EffectCurves::LookupCurve(kTimeTable, 11, x);
            record.Int(kDivisionLeft) = EffectCurves::SyncDivision(x);
            if (linked)
                CopyLeftToRight(record);
            ReportTime(record, inContext, 0, outDisplayValue, outDisplayKind);
            break;
        case 8:
            record.Float(kTimeRight) =
                linked ? record.Float(kTimeLeft) : 2.0f * EffectCurves::LookupCurve(kTimeTable, 11, x);
            record.Int(kDivisionRight) = linked ? record.Int(kDivisionLeft) : EffectCurves::SyncDivision(x);
            ReportTime(record, inContext, 1, outDisplayValue, outDisplayKind);
            break;
        case 9:
            record.Float(kFeedbackLeft) = x;
            if (linked)
                record.Float(kFeedbackRight) = x;
            ReportFraction(x, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 10:
            record.Float(kFeedbackRight) = x;
            ReportFraction(x, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 11:
            record.Float(kCrossLeft) = 0.5f * x;
            if (linked)
                record.Float(kCrossRight) = 0.5f * x;
            ReportFraction(0.5f * x, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 12:
            record.Float(kCrossRight) = 0.5f * x;
            ReportFraction(0.5f * x, kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 13:
            record.Int(kStored13) = inValue;
            ReportFraction(inValue, kDisplayNumber, outDisplayValue, outDisplayKind);
            break;
        case 14:
            record.Float(kDampingFrequency) = static_cast<float>(10.0 * std::pow(1.059, 120.0 * x));
            ReportFraction(record.Float(kDampingFrequency), kDisplayHertz, outDisplayValue, outDisplayKind);
            break;
        case 15:
            record.Float(kStored15) = EffectCurves::LookupCurve(kTable15, 11, x);
            ReportFraction(record.Float(kStored15), kDisplayPlainNumber, outDisplayValue, outDisplayKind);
            break;
        case 16:
            record.Int(kLink) = inValue;
            if (inFollowLink && inValue != 0)
                CopyLeftToRight(record);
            ReportFraction(inValue, kDisplayOnOff, outDisplayValue, outDisplayKind);
            break;
        case 17:
            record.Float(kDryWet) = x;
            ReportFraction(x * 100.0f, kDisplayPercent, outDisplayValue, outDisplayKind);
            break;
        case 18:
            record.Int(kSync) = inValue;
            ReportFraction(inValue, kDisplayOnOff, outDisplayValue, outDisplayKind);
            break;
        case 19:
            record.Float(kOutputGain) = EffectCurves::DecodeOutputLevel(x, *outDisplayValue, *outDisplayKind);
            break;
        case 20:
            record.Int(kBypass) = inValue;
            ReportFraction(inValue, kDisplayOnOff, outDisplayValue, outDisplayKind);
            break;
        default:
            break;
    }
}

void StereoDelayModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                             EngineContext* inContext)
{
    // Both channels come from their own words; the link read here takes
    // effect in the blocks (and on the next change of a linked parameter).
    float display = 0.0f;
    int kind = 0;
    for (int parameter = kFirstParameter; parameter <= kLastParameter; ++parameter)
    {
        const int word = parameter + 2;
        const std::int16_t value = word < inWordCount ? inWords[word] : 0;
        Decode(value, parameter, &display, &kind, ioRecord, inContext, false);
    }
}

void StereoDelayModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                                     ModuleParameters* ioRecord, EngineContext* inContext)
{
    Decode(inValue, inIndex, outDisplayValue, outDisplayKind, ioRecord, inContext, true);
}

void StereoDelayModule::Construct(KernelModule* ioModule)
{
    auto* delay = static_cast<StereoDelayModule*>(ioModule);
    const ModuleParameters& record = *delay->mParameters;
    for (int channel = 0; channel < 2; ++channel)
    {
        Channel& state = delay->mChannels[channel];
        state.mWriteIndex = 0;
        state.mWritten = 0;
        state.mAllpassState = 0.0;
        state.mBand = 0.0;
        state.mLow = 0.0;
        state.mCross = 0.0;
        state.mGlidedTime = TargetTime(record, *delay->mContext, channel);
        state.mZeroRun = 0;
    }
    delay->mTimeScale = EffectCurves::TimeScale(delay->mContext->mSampleRate);
    // A new delay starts at its set mix rather than fading in from whatever
    // the storage last held.
    delay->mWetShare = record.Int(kBypass) != 0 ? 0.0f : record.Float(kDryWet);
}

void StereoDelayModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* delay = static_cast<StereoDelayModule*>(ioModule);
    if (delay->mOutputs[0].GetReaderCount() == 0 && delay->mOutputs[1].GetReaderCount() == 0)
        return;
    const ModuleParameters& record = *delay->mParameters;
    const EngineContext& context = *delay->mContext;

    const ModuleInputs::AudioInput inputs[2] = {
        ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 0),
        ModuleInputs::GetAudioInput(inConnections, inInputs, inInputCounts, 1)};
    float* outputs[2] = {delay->mOutputs[0].GetWritableSamples(), delay->mOutputs[1].GetWritableSamples()};

    delay->FollowRate(context);
    const bool linked = record.Int(kLink) != 0;
    const double targets[2] = {TargetTime(record, context, 0), TargetTime(record, context, 1)};
    const double feedbacks[2] = {record.Float(kFeedbackLeft),
                                 record.Float(linked ? kFeedbackLeft : kFeedbackRight)};
    const double crosses[2] = {record.Float(kCrossLeft), record.Float(kCrossRight)};

    const double f = 2.0 * std::sin(std::numbers::pi * std::min(record.Float(kDampingFrequency) / kDampingRate, 0.25));
    const double e = std::min(std::min(2.0 / f - f / 2.0, 2.0), 1.0);

    const bool bypassed = record.Int(kBypass) != 0;
    delay->mWetShare -= (delay->mWetShare - (bypassed ? 0.0f : record.Float(kDryWet))) * kWetGlide;
    const double wet = delay->mWetShare;
    const double gain = bypassed ? 1.0f : record.Float(kOutputGain);

    if (inputs[0].IsSilent() && inputs[1].IsSilent() && delay->IsAtRest())
    {
        delay->AdvanceAtRest(targets, outputs);
        return;
    }

    bool silentLines[2] = {true, true};
    for (int sample = 0; sample < kBlockSize; ++sample)
    {
        double taps[2];
        double dry[2];
        for (int channel = 0; channel < 2; ++channel)
        {
            Channel& state = delay->mChannels[channel];
            state.mGlidedTime -= (state.mGlidedTime - targets[channel]) * kTimeGlide;
            const double x = inputs[channel].mSamples != nullptr
                                 ? static_cast<double>(inputs[channel].mGain * inputs[channel].mSamples[sample])
                                 : 0.0;
            dry[channel] = x;

            const int whole = static_cast<int>(state.mGlidedTime);
            const double fraction = state.mGlidedTime - whole;
            int index = state.mWriteIndex - whole;
            if (index < 0)
                index += kLineLength;
            const int previous = index == 0 ? kLineLength - 1 : index - 1;
            double tap = (1.0 - fraction) * (state.Read(index) - state.mAllpassState) + state.Read(previous);
            tap = EffectCurves::FlushTiny(tap);
            state.mAllpassState = tap;
            taps[channel] = tap;

            const double r = x + feedbacks[channel] * static_cast<float>(state.Read(index));
            const double s = state.mLow + f * state.mBand;
            const double band = (r - e * state.mBand - s) * f + state.mBand;
            const double low = band * f + s;
            const double high = (r - e * band) - low;
            state.mBand = EffectCurves::FlushTiny(high * f + band);
            state.mLow = EffectCurves::FlushTiny(low);
            const double v = EffectCurves::FlushTiny(0.5 * (low + s));
            const double w = 3.0 * EffectCurves::SoftSaturate6(0.3 * v);

            state.mCross = crosses[channel] * w;
            const double crossIn = delay->mChannels[1 - channel].mCross;
            const double written = EffectCurves::FlushTiny(crossIn) + EffectCurves::FlushTiny(w);
            state.mLine[state.mWriteIndex] = written;
            silentLines[channel] &= written == 0.0;
            if (++state.mWriteIndex == kLineLength)
                state.mWriteIndex = 0;
            if (state.mWritten < kLineLength)
                ++state.mWritten;
        }
        for (int channel = 0; channel < 2; ++channel)
        {
            if (outputs[channel] != nullptr)
                outputs[channel][sample] = static_cast<float>(
                    EffectCurves::FlushTiny((dry[channel] * (1.0 - wet) + wet * taps[channel]) * gain));
        }
    }
    for (int channel = 0; channel < 2; ++channel)
    {
        Channel& state = delay->mChannels[channel];
        state.mZeroRun = silentLines[channel] ? std::min(state.mZeroRun + kBlockSize, kLineLength) : 0;
    }
}

void StereoDelayModule::FollowRate(const EngineContext& inContext)
{
    const double scale = EffectCurves::TimeScale(inContext.mSampleRate);
    if (scale == mTimeScale)
        return;
    constexpr double kLongest = kLineLength - 1;
    for (Channel& channel : mChannels)
        channel.mGlidedTime = std::clamp(channel.mGlidedTime * (scale / mTimeScale), 1.0, kLongest);
    mTimeScale = scale;
}

bool StereoDelayModule::IsAtRest() const
{
    return std::all_of(std::begin(mChannels), std::end(mChannels), [](const Channel& inChannel) {
        return inChannel.mZeroRun >= inChannel.mWritten && inChannel.mAllpassState == 0.0 && inChannel.mBand == 0.0 &&
               inChannel.mLow == 0.0 && inChannel.mCross == 0.0;
    });
}

// What a block of silence does to a delay at rest: zeros out, zeros written
// over zeros, and the times glided on. Memory not yet written holds whatever
// an earlier module left there, so the zeros that make it readable are
// written as processing would.
void StereoDelayModule::AdvanceAtRest(const double* inTargets, float* const* outOutputs)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        Channel& state = mChannels[channel];
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            state.mGlidedTime -= (state.mGlidedTime - inTargets[channel]) * kTimeGlide;
            if (state.mWritten < kLineLength)
            {
                state.mLine[state.mWriteIndex] = 0.0;
                ++state.mWritten;
            }
            if (++state.mWriteIndex == kLineLength)
                state.mWriteIndex = 0;
        }
        state.mZeroRun = std::min(state.mZeroRun + kBlockSize, kLineLength);
        if (outOutputs[channel] != nullptr)
            std::fill_n(outOutputs[channel], kBlockSize, 0.0f);
    }
}

ModuleOutput* StereoDelayModule::Outputs(KernelModule* ioModule)
{
    return static_cast<StereoDelayModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
