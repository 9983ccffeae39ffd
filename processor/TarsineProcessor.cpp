#include "processor/TarsineProcessor.h"

#include "processor/mappers/ParameterKeyTable.h"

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

// Truncated toward zero; the low 8 bits of the integer are kept.
std::uint8_t ToNoteColour(float inValue)
{
    const double truncated = std::trunc(static_cast<double>(inValue));
    const auto wrapped = static_cast<std::int64_t>(std::fmod(truncated, 256.0));
    return static_cast<std::uint8_t>(wrapped & 0xFF);
}
} // namespace

TarsineProcessor::TarsineProcessor()
{
    mFilter.Init();
    mParameterCount = mFilter.GetParameterCount() + kNoteColourCount;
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
    if (inSampleRate == nullptr || !std::isfinite(*inSampleRate) || *inSampleRate <= 0.0f)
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
        mFilter.SetFullStateAsync(inData, static_cast<std::int32_t>(inSize));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Only the stream's header word is taken over yet, so the caller must not
    // count on the state being restored.
    return false;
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
        *outValue = static_cast<float>(mNoteColours[inIndex - mFilter.GetParameterCount()]);
    else
        *outValue = mFilter.GetParameterValue(inIndex);
    return true;
}

bool TarsineProcessor::SetParameter(std::int32_t inIndex, float inValue)
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return false;
    if (IsNoteColourIndex(inIndex))
    {
        if (std::isfinite(inValue))
            mNoteColours[inIndex - mFilter.GetParameterCount()] = ToNoteColour(inValue);
        return true;
    }
    mFilter.SetParameterValue(inIndex, inValue);
    if (inIndex == kPresetLoadingIndex)
    {
        if (inValue == 1.0f)
            mSuspended.store(true, std::memory_order_relaxed);
        else if (inValue == 0.0f)
            mSuspended.store(false, std::memory_order_relaxed);
    }
    return true;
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
        std::snprintf(outInfo->mName, sizeof(outInfo->mName), "%s", ParameterKeyTable::GetKey(inIndex));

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
    // Collecting is when the kernel's reports reach the filter.
    mFilter.GetKernel().ConsumeEvents();
    if (outList != nullptr)
        *outList = nullptr;
    if (outCount != nullptr)
        *outCount = 0;
    return false;
}

bool TarsineProcessor::GetOutputParameterData(ParameterDataRecord** outList, std::int32_t* outCount)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (outCount != nullptr)
        *outCount = 0;
    return false;
}

bool TarsineProcessor::GetOutputMidi(MidiPacket** outList, std::int32_t* outCount)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (outCount != nullptr)
        *outCount = 0;
    return false;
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
