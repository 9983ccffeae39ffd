#include "processor/TarsineProcessor.h"

#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ProcessorTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace Brevoni::Processor
{
namespace
{
// Index 967 is a parameter place that the instrument no longer uses.
constexpr std::int32_t kUnusedIndex = 967;
// The display text of a parameter travels as this data parameter.
constexpr std::int32_t kTooltipTextIndex = 981;
constexpr std::int64_t kTooltipTextSize = 256;

struct DiscreteParameter
{
    std::int32_t mIndex;
    std::int32_t mValuesNb;
};

// Stepped parameters: the plug-in sends step k as k / (count - 1).
constexpr DiscreteParameter kDiscreteParameters[] = {
    {557, 5},  {896, 5},           // sequencer modes
    {559, 129}, {898, 129},        // sequencer quantisation
    {560, 32}, {899, 32},          // sequencer lengths
    {928, 98},                     // split key
    {929, 5},  {930, 5},           // play mode, arpeggiator selection
    {931, 4},                      // arpeggiator range
    {932, 3},  {933, 3},           // priority, unison voices
    {966, 31},                     // polyphony
};

constexpr std::int32_t kTooltipUpdateIndex = 982;
constexpr std::int32_t kAftertouchIndex = 983;
constexpr std::int32_t kPanicIndex = 984;
constexpr std::int32_t kSplitKeyIndex = 928;
// The kind of line 0 of the first part; the other lines' kinds lie where the
// part and line layout moves it.
constexpr std::int32_t kEffectKindIndex = 249;
constexpr std::int32_t kEffectKindCount = 6;
constexpr std::int32_t kPartCount = 2;
constexpr std::int32_t kLinesPerPart = 2;
// The first and last index of a line's common block, for line 0 of the first part.
constexpr std::int32_t kFirstCommonIndex = 48;
constexpr std::int32_t kLastCommonIndex = 69;
constexpr std::int32_t kSequencerTriggerModeIndex = 567;
constexpr std::int32_t kFirstStereoUnitKindIndex = 936;
constexpr std::int32_t kSecondStereoUnitKindIndex = 951;
// The step triggers of the first part's sequencer.
constexpr std::int32_t kFirstRangeIndex = 460;
constexpr std::int32_t kLastRangeIndex = 491;
constexpr std::int32_t kFirstNoteColourIndex = 986;

// The Y points of the first part's velocity and aftertouch curves are
// bipolar in the engine; the second part's are passed as they are.
bool IsBipolarCurvePoint(std::int32_t inIndex)
{
    switch (inIndex)
    {
        case 574:
        case 576:
        case 577:
        case 584:
        case 586:
        case 587: return true;
        default: return false;
    }
}

// Halves away from zero.
double RoundHalfAway(double inValue)
{
    return std::trunc(inValue >= 0.0 ? inValue + 0.5 : inValue - 0.5);
}

struct TriggerReset
{
    std::int32_t mTriggerIndex;
    std::int32_t mResetIndex;
};

// Pressing a sequencer trigger button clears the part's trigger source.
constexpr TriggerReset kTriggerResets[] = {{221, 556}, {232, 895}};

// Starting values of the odd offsets 1, 3, .., 19 of an effect line's common
// block, for kinds 1 .. 5.
constexpr float kEffectLineDefaults[5][10] = {
    {0.7f, 0.8f, 0.6f, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.75f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.16f, 0.5f, 0.3f, 0.5f, 0.5f, 0.48f, 0.5f, 0.5f, 0.7f, 0.5f},
    {0.5f, 0.3937008f, 0.5f, 0.18818897f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.7f, 0.3f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
};

struct IndexValue
{
    std::int32_t mIndex;
    float mValue;
};

struct KindDefaults
{
    IndexValue mSwitches[5];
    std::int32_t mSwitchCount;
    std::int32_t mFirstCleared;
    std::int32_t mLastCleared;
};

// Each kind's own block for line 0 of the first part.
constexpr KindDefaults kKindDefaults[5] = {
    {{{320, 0.0f}}, 1, 250, 259},
    {{{321, 0.0f}}, 1, 270, 279},
    {{{323, 0.0f}, {324, 1.0f}, {325, 1.0f}, {326, 1.0f}, {327, 1.0f}}, 5, 290, 299},
    {{{328, 0.0f}, {329, 0.6666667f}, {330, 0.25f}, {331, 0.0f}}, 4, 300, 309},
    {{{332, 0.0f}}, 1, 310, 317},
};

// Where an index of line 0 of the first part lies for another part and line.
std::int32_t LineIndex(std::int32_t inIndex, std::int32_t inPart, std::int32_t inLine)
{
    return ParameterIndex::ProgramParameterIndex(ParameterIndex::EffectLineIndex(inIndex, inLine), inPart);
}

// The effect line (0 .. 3: part * 2 + line) whose kind the index is, or -1.
std::int32_t EffectLineOfKindIndex(std::int32_t inIndex)
{
    for (std::int32_t part = 0; part < kPartCount; ++part)
        for (std::int32_t line = 0; line < kLinesPerPart; ++line)
            if (inIndex == LineIndex(kEffectKindIndex, part, line))
                return part * kLinesPerPart + line;
    return -1;
}

// Note on, controllers, channel pressure and system messages.
bool IsHeldBackWhileSuspended(std::uint8_t inStatus)
{
    return (inStatus & 0x90) == 0x90;
}

// Bytes of a MIDI message with this status byte; 0 for a data byte.
int MidiMessageLength(std::uint8_t inStatus)
{
    if (inStatus < 0x80)
        return 0;
    if (inStatus < 0xF0)
        return (inStatus & 0xE0) == 0xC0 ? 2 : 3;
    switch (inStatus)
    {
        case 0xF1:
        case 0xF3: return 2;
        case 0xF2: return 3;
        default: return 1;
    }
}

float Sanitise01(float inValue)
{
    return std::isnan(inValue) ? 0.0f : std::clamp(inValue, 0.0f, 1.0f);
}

// Truncated toward zero; the low 8 bits of the integer are kept.
std::uint8_t ToNoteColour(float inValue)
{
    const double truncated = std::trunc(static_cast<double>(inValue));
    const auto wrapped = static_cast<std::int64_t>(std::fmod(truncated, 256.0));
    return static_cast<std::uint8_t>(wrapped & 0xFF);
}

// Takes a request flag set by another thread. Most blocks find nothing to
// take, and a plain load finds that out without the locked exchange, which
// costs more than the rest of an idle block's reporting; a flag set just
// after the load is taken by the next block.
bool TakeFlag(std::atomic<bool>& ioFlag, std::memory_order inOrder)
{
    return ioFlag.load(std::memory_order_relaxed) && ioFlag.exchange(false, inOrder);
}
} // namespace

TarsineProcessor::TarsineProcessor()
{
    mFilter.Init();
    mParameterCount = mFilter.GetParameterCount() + kNoteColourCount;
    mFilter.SetHostNotifier(this);
    mFilter.GetKernelProgram().SetListener(this);
}

TarsineProcessor::~TarsineProcessor()
{
    mFilter.ReleaseResources();
}

const ProcessorInfo& TarsineProcessor::GetInfo()
{
    return mInfo;
}

bool TarsineProcessor::Process(BrevoniProcessData*)
{
    // Whole host blocks are for callers older than this engine.
    return false;
}

bool TarsineProcessor::SetSampleRate(const float* inSampleRate)
{
    // A rate it cannot serve leaves the engine at the rate it runs.
    if (inSampleRate == nullptr || !(*inSampleRate >= kLowestSampleRate && *inSampleRate <= kHighestSampleRate))
        return false;
    mFilter.SetSampleRate(static_cast<double>(*inSampleRate));
    return true;
}

bool TarsineProcessor::Init(IProcessorHandler* inHandler, bool, std::int64_t)
{
    mHandler = inHandler;
    OnInit();
    const std::int32_t count = GetParameterCount();
    mLegacyInfo.mParameterNumber = count;
    mInfo.mParameterNumber = count;
    return OnInit();
}

bool TarsineProcessor::Terminate()
{
    return OnTerminate();
}

bool TarsineProcessor::SetState(const void* inData, std::uint64_t inSize)
{
    if ((inData == nullptr && inSize != 0) || inSize > static_cast<std::uint64_t>(INT32_MAX))
        return false;
    try
    {
        return mFilter.SetFullStateAsync(inData, static_cast<std::int32_t>(inSize));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool TarsineProcessor::GetState(void* outBuffer, std::uint64_t* ioSize)
{
    if (ioSize == nullptr)
        return false;
    try
    {
        std::vector<std::uint8_t> state;
        mFilter.GetFullState(state);
        const std::uint64_t needed = state.size();
        if (*ioSize == 0)
        {
            *ioSize = needed;
            return true;
        }
        if (*ioSize != needed || outBuffer == nullptr)
        {
            *ioSize = needed;
            return false;
        }
        std::memcpy(outBuffer, state.data(), state.size());
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool TarsineProcessor::GetParameter(std::int32_t inIndex, float* outValue)
{
    if (outValue == nullptr || inIndex < 0 || inIndex >= mParameterCount)
        return false;
    if (IsNoteColourIndex(inIndex))
        *outValue = static_cast<float>(
            mNoteColours[static_cast<std::size_t>(inIndex - mFilter.GetParameterCount())].load(std::memory_order_relaxed));
    else
        *outValue = FromMapperValue(inIndex, mFilter.GetParameterValue(inIndex));
    return true;
}

bool TarsineProcessor::SetParameter(std::int32_t inIndex, float inValue)
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return false;
    if (IsNoteColourIndex(inIndex))
    {
        if (std::isfinite(inValue))
            mNoteColours[static_cast<std::size_t>(inIndex - mFilter.GetParameterCount())].store(
                ToNoteColour(inValue), std::memory_order_relaxed);
        return true;
    }
    const float mapperValue = ToMapperValue(inIndex, inValue);
    const std::int32_t effectLine = EffectLineOfKindIndex(inIndex);
    const bool isEffectKind = effectLine >= 0;
    // Read before the line takes the value: the kind it already holds, sent again by a
    // host or a restored project, keeps the line's settings.
    const std::int32_t kindBefore = isEffectKind ? EffectKindOf(mFilter.GetParameterValue(inIndex)) : 0;
    mFilter.SetParameterValueUnlessLoading(inIndex, mapperValue);
    ApplySideEffects(inIndex, inValue, mapperValue);
    const std::int32_t kind = EffectKindOf(mapperValue);
    if (isEffectKind && kind != kindBefore && !mSuspended.load(std::memory_order_relaxed))
        ApplyEffectTypeDefaults(effectLine / kLinesPerPart, effectLine % kLinesPerPart, kind);
    return true;
}

std::int32_t TarsineProcessor::EffectKindOf(float inMapperValue)
{
    const double kind = RoundHalfAway(static_cast<double>(kEffectKindCount - 1) * static_cast<double>(inMapperValue));
    return std::isfinite(kind) ? static_cast<std::int32_t>(std::clamp(kind, -1e6, 1e6)) : 0;
}

float TarsineProcessor::ToMapperValue(std::int32_t inIndex, float inValue)
{
    if (IsBipolarCurvePoint(inIndex))
        return (inValue - 0.5f) + inValue - 0.5f;
    if (inIndex == kSplitKeyIndex)
        return static_cast<float>(RoundHalfAway(static_cast<double>(97.0f * inValue - 1.0f)));
    return inValue;
}

float TarsineProcessor::FromMapperValue(std::int32_t inIndex, float inValue)
{
    if (IsBipolarCurvePoint(inIndex))
        return (inValue + 1.0f) * 0.5f;
    if (inIndex == kSplitKeyIndex)
        return (static_cast<float>(RoundHalfAway(static_cast<double>(inValue))) + 1.0f) * 0.010309278f;
    return inValue;
}

void TarsineProcessor::ApplySideEffects(std::int32_t inIndex, float inValue, float inMapperValue)
{
    RecordReportRequests(inIndex, inMapperValue);
    for (const TriggerReset& reset : kTriggerResets)
    {
        if (inIndex == reset.mTriggerIndex && inValue > 0.0f)
            mFilter.SetParameterValueUnlessLoading(reset.mResetIndex, 0.0f);
    }
    switch (inIndex)
    {
        case kTooltipUpdateIndex:
            if (inMapperValue < static_cast<float>(mFilter.GetParameterCount()))
                RequestText(inMapperValue);
            break;
        case kAftertouchIndex:
        {
            const auto pressure = static_cast<std::int64_t>(std::trunc(127.0 * static_cast<double>(Sanitise01(inValue))));
            mFilter.GetKernel().HandleMidiPressure(0xD0, static_cast<int>(pressure & 0xFF), 0);
            break;
        }
        case kPanicIndex: mFilter.GetKernel().AllNotesOff(); break;
        case kPresetLoadingIndex:
            if (!mSuspended.load(std::memory_order_relaxed) && inMapperValue == 1.0f)
                mSuspended.store(true, std::memory_order_relaxed);
            else if (inMapperValue == 0.0f && mSuspended.load(std::memory_order_relaxed))
                mSuspended.store(false, std::memory_order_relaxed);
            mFilter.GetParameters().SetLoadingPreset(mSuspended.load(std::memory_order_relaxed));
            break;
        default: break;
    }
}

void TarsineProcessor::ApplyEffectTypeDefaults(std::int32_t inPart, std::int32_t inLine, std::int32_t inKind)
{
    // Kinds outside 1 .. 5 have no defaults.
    if (inKind < 1 || inKind >= kEffectKindCount)
        return;
    const auto set = [this, inPart, inLine](std::int32_t inIndex, float inValue) {
        mFilter.SetParameterValueUnlessLoading(LineIndex(inIndex, inPart, inLine), inValue);
    };
    set(kFirstCommonIndex, 0.5f);
    set(kLastCommonIndex, 0.75f);
    const float* odd = kEffectLineDefaults[inKind - 1];
    for (std::int32_t k = 0; k < 10; ++k)
        set(kFirstCommonIndex + 1 + 2 * k, odd[k]);
    for (std::int32_t offset = 2; offset <= 20; offset += 2)
        set(kFirstCommonIndex + offset, 0.0f);

    const KindDefaults& own = kKindDefaults[inKind - 1];
    for (std::int32_t k = 0; k < own.mSwitchCount; ++k)
        set(own.mSwitches[k].mIndex, own.mSwitches[k].mValue);
    for (std::int32_t index = own.mFirstCleared; index <= own.mLastCleared; ++index)
        set(index, 0.0f);
}

void TarsineProcessor::RequestText(float inValue)
{
    std::memset(mOutputText, 0, sizeof(mOutputText));
    const double truncated = std::isnan(inValue) ? -1.0 : std::trunc(static_cast<double>(inValue));
    if (truncated >= 0.0 && truncated < static_cast<double>(mFilter.GetParameterCount()))
    {
        const auto index = static_cast<int>(truncated);
        const char* shown = mFilter.GetDisplayText(index);
        if (shown[0] != '\0')
            std::snprintf(mOutputText, sizeof(mOutputText), "%s", shown);
        else
            mFilter.GetParameterText(index, mOutputText);
    }
    mTextPending.store(true, std::memory_order_release);
}

bool TarsineProcessor::GetParameterData(std::int32_t, void*, std::int32_t* ioSize)
{
    if (ioSize != nullptr)
        *ioSize = 0;
    return true;
}

bool TarsineProcessor::SetParameterData(std::int32_t, const void*, const std::int32_t*)
{
    return true;
}

bool TarsineProcessor::GetParameterInfoAt(std::int32_t inIndex, ParamInfo* outInfo)
{
    std::int32_t id = -1;
    return GetParameterInfo(inIndex, &id, outInfo);
}

bool TarsineProcessor::GetParameterInfo(std::int32_t inIndex, std::int32_t* outId, ParamInfo* outInfo)
{
    if (outInfo == nullptr || static_cast<std::uint32_t>(inIndex) >= static_cast<std::uint32_t>(mParameterCount))
        return false;
    if (outId != nullptr)
        *outId = inIndex;

    const std::int32_t filterCount = mFilter.GetParameterCount();
    if (IsNoteColourIndex(inIndex))
        std::snprintf(outInfo->mName, sizeof(outInfo->mName), "NoteColor%d", inIndex - filterCount + 1);
    else
        std::snprintf(outInfo->mName, sizeof(outInfo->mName), "%s", mFilter.GetParameterName(inIndex).c_str());

    for (const DiscreteParameter& discrete : kDiscreteParameters)
    {
        if (discrete.mIndex == inIndex)
            outInfo->mValuesNb = discrete.mValuesNb;
    }
    if (inIndex == kTooltipTextIndex)
    {
        outInfo->mType = ParamInfo::kType_Data;
        outInfo->mDataSize = kTooltipTextSize;
    }
    if (inIndex == kUnusedIndex)
        std::memcpy(outInfo->mName, "UNUSED", sizeof("UNUSED"));
    return true;
}

std::int32_t TarsineProcessor::GetProcessorVersion()
{
    return kInterfaceVersion;
}

std::int32_t TarsineProcessor::GetParameterCount()
{
    return mParameterCount;
}

bool TarsineProcessor::ReservedQueryA()
{
    return false;
}

bool TarsineProcessor::ProcessMidiEvent(const MidiPacket* inPacket)
{
    if (inPacket == nullptr)
        return false;
    const std::uint8_t status = inPacket->mStatus;
    if (mSuspended.load(std::memory_order_relaxed) && IsHeldBackWhileSuspended(status))
        return true;
    const int length = MidiMessageLength(status);
    if (length == 0)
        return true;
    mFilter.HandleMidiMessage(status, length > 1 ? inPacket->mData1 : 0, length > 2 ? inPacket->mData2 : 0);
    return true;
}

bool TarsineProcessor::OnInit()
{
    return true;
}

bool TarsineProcessor::OnTerminate()
{
    return true;
}

bool TarsineProcessor::ReservedQueryB()
{
    return false;
}

bool TarsineProcessor::BeginParameterChanges()
{
    // Every engine block starts here, so parameter changes posted from this
    // thread never wait for the queue to drain.
    mFilter.GetKernel().MarkAudioThread();
    return true;
}

bool TarsineProcessor::EndParameterChanges()
{
    return true;
}

bool TarsineProcessor::GetOutputParameters(ParameterPacket** outList, std::int32_t* outCount)
{
    // Collecting is when the kernel's reports reach the filter, also while
    // suspended, so that notes keep arriving in the MIDI output queue.
    mFilter.GetKernel().ConsumeEvents();
    if (outList != nullptr)
        *outList = nullptr;
    if (outCount != nullptr)
        *outCount = 0;
    if (mSuspended.load(std::memory_order_relaxed))
        return false;
    ProduceOutputGroup();
    if (outList != nullptr)
        *outList = mOutputList.data();
    if (outCount != nullptr)
        *outCount = mOutputCount;
    return true;
}

void TarsineProcessor::RecordReportRequests(std::int32_t inIndex, float inMapperValue)
{
    if (const std::int32_t line = EffectLineOfKindIndex(inIndex); line >= 0)
    {
        EffectLineRequest& request = mEffectLineRequests[static_cast<std::size_t>(line)];
        request.mKind.store(EffectKindOf(inMapperValue), std::memory_order_relaxed);
        request.mPending.store(true, std::memory_order_release);
        return;
    }
    switch (inIndex)
    {
        case kSequencerTriggerModeIndex: mRangeRequest.store(true, std::memory_order_release); break;
        case kFirstStereoUnitKindIndex: mStereoUnitRequests[0].store(true, std::memory_order_release); break;
        case kSecondStereoUnitKindIndex: mStereoUnitRequests[1].store(true, std::memory_order_release); break;
        default: break;
    }
}

void TarsineProcessor::ProduceOutputGroup()
{
    mOutputCount = 0;
    for (std::int32_t line = 0; line < kEffectLineCount; ++line)
    {
        EffectLineRequest& request = mEffectLineRequests[static_cast<std::size_t>(line)];
        if (TakeFlag(request.mPending, std::memory_order_acquire))
        {
            ReportEffectLine(line / kLinesPerPart, line % kLinesPerPart, request.mKind.load(std::memory_order_relaxed));
            return;
        }
    }
    for (std::int32_t unit = 0; unit < kStereoUnitCount; ++unit)
    {
        if (TakeFlag(mStereoUnitRequests[static_cast<std::size_t>(unit)], std::memory_order_acquire))
        {
            ReportStereoEffectUnit(unit);
            return;
        }
    }
    if (TakeFlag(mRangeRequest, std::memory_order_acquire))
        ReportRange();
    else if (TakeFlag(mNoteColoursChanged, std::memory_order_acquire))
        ReportNoteColours();
    else
        ReportPolledValues();
}

void TarsineProcessor::AddOutput(std::int32_t inIndex, float inValue)
{
    if (mOutputCount >= kOutputListCapacity)
        return;
    ParameterPacket& packet = mOutputList[static_cast<std::size_t>(mOutputCount++)];
    packet.mId = inIndex;
    packet.mSampleOffset = 0;
    packet.mValue = inValue;
}

void TarsineProcessor::AddOutputFromFilter(std::int32_t inIndex)
{
    AddOutput(inIndex, mFilter.GetParameterValue(inIndex));
}

void TarsineProcessor::ReportEffectLine(std::int32_t inPart, std::int32_t inLine, std::int32_t inKind)
{
    for (std::int32_t index = kFirstCommonIndex; index <= kLastCommonIndex; ++index)
        AddOutputFromFilter(LineIndex(index, inPart, inLine));
    for (const std::int32_t index : ProcessorTables::GetEffectKindParameters(inKind))
        AddOutputFromFilter(LineIndex(index, inPart, inLine));
}

void TarsineProcessor::ReportStereoEffectUnit(std::int32_t inUnit)
{
    for (std::int32_t index = 189 + 11 * inUnit; index <= 199 + 11 * inUnit; ++index)
        AddOutputFromFilter(index);
    for (std::int32_t index = 937 + 15 * inUnit; index <= 950 + 15 * inUnit; ++index)
        AddOutputFromFilter(index);
}

void TarsineProcessor::ReportRange()
{
    for (std::int32_t index = kFirstRangeIndex; index <= kLastRangeIndex; ++index)
        AddOutputFromFilter(index);
}

void TarsineProcessor::ReportNoteColours()
{
    for (std::int32_t key = 0; key < kNoteColourCount; ++key)
        AddOutput(kFirstNoteColourIndex + key,
                  static_cast<float>(mNoteColours[static_cast<std::size_t>(key)].load(std::memory_order_relaxed)));
}

void TarsineProcessor::ReportPolledValues()
{
    std::size_t position = 0;
    auto poll = [&](std::int32_t inIndex, float inValue) {
        float& last = mLastPolled[position++];
        // A comparison with a NaN counts as equal: nothing to report.
        if (inValue < last || inValue > last)
            AddOutput(inIndex, inValue);
        last = inValue;
    };
    for (const std::int32_t index : ProcessorTables::kPolledOutputParameters)
        poll(index, mFilter.GetParameterValue(index));
    for (const std::int32_t index : ProcessorTables::kKernelFeedbackParameters)
        poll(index, mFilter.GetKernelFedValue(index));
}

bool TarsineProcessor::GetOutputParameterData(ParameterDataRecord** outList, std::int32_t* outCount)
{
    mOutputData.mId = kTooltipTextIndex;
    mOutputData.mSize = static_cast<std::uint64_t>(kTooltipTextSize);
    mOutputData.mData = mOutputText;
    const bool pending = TakeFlag(mTextPending, std::memory_order_acq_rel);
    if (outList != nullptr)
        *outList = pending ? &mOutputData : nullptr;
    if (outCount != nullptr)
        *outCount = pending ? 1 : 0;
    return pending;
}

bool TarsineProcessor::GetOutputMidi(MidiPacket** outList, std::int32_t* outCount)
{
    return mMidiOutput.Collect(outList, outCount);
}

bool TarsineProcessor::NotifyKeyColour(int inKey, int inColour)
{
    const auto key = static_cast<std::uint8_t>(inKey);
    if (key < kNoteColourCount)
    {
        mNoteColours[key].store(static_cast<std::uint8_t>(inColour), std::memory_order_relaxed);
        mNoteColoursChanged.store(true, std::memory_order_release);
    }
    return true;
}

bool TarsineProcessor::NotifyNote(int inKey, int inOn)
{
    mMidiOutput.AddNote(inKey, inOn != 0);
    return true;
}

bool TarsineProcessor::Send(int, const void*, int)
{
    return true;
}

std::int32_t TarsineProcessor::SetupProcessing(double)
{
    // The rate follows through SetSampleRate; the engine block never changes.
    return mLegacyInfo.mBlockSize;
}

bool TarsineProcessor::ProcessBlockV3(BrevoniProcessData*)
{
    return false;
}

bool TarsineProcessor::ProcessBlockV4(BrevoniProcessData* ioData)
{
    if (ioData == nullptr)
        return false;
    const int samples = std::max(ioData->mSampleCount, 0);
    const int channels = ioData->mOutputs != nullptr ? std::min(ioData->mOutputChannelCount, 2) : 0;
    float* left = channels > 0 ? ioData->mOutputs[0] : nullptr;
    float* right = channels > 1 ? ioData->mOutputs[1] : nullptr;

    if (mSuspended.load(std::memory_order_relaxed))
    {
        if (left != nullptr)
            std::fill_n(left, samples, 0.0f);
        if (right != nullptr)
            std::fill_n(right, samples, 0.0f);
        return true;
    }
    FollowTransport(ioData->mTransportV3.mPlaying);
    mFilter.GetKernel().GetContext().mTempo = ioData->mTransportV3.mTempo;
    mFilter.ProcessBlock(left, right, samples);
    return true;
}

std::int32_t TarsineProcessor::GetLatencySamples()
{
    return mInfo.mBlockSize + GetExtraLatency();
}

std::int32_t TarsineProcessor::GetExtraLatency()
{
    return 0;
}

bool TarsineProcessor::IsNoteColourIndex(std::int32_t inIndex) const
{
    return inIndex >= mFilter.GetParameterCount() && inIndex < mParameterCount;
}

void TarsineProcessor::FollowTransport(std::uint8_t inPlaying)
{
    if (inPlaying == mLastPlaying)
        return;
    mLastPlaying = inPlaying;
    if (inPlaying != 0)
        mFilter.GetKernel().TransportStarted();
    else
        mFilter.GetKernel().TransportStopped();
}
} // namespace Brevoni::Processor
