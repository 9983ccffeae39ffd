#pragma once

// The binary contract between the plug-in and the processor library. Both sides
// include this one header: the plug-in loads the library with the platform's
// loader, resolves GetProcessorFactory and from then on reaches the engine only
// through the virtual operations and plain records below. Virtual slot order,
// record layouts and member offsets are the contract (x86-64, little-endian):
// append nothing in the middle, reorder nothing.

#include <cstddef>
#include <cstdint>

namespace Brevoni::Processor
{
// Host transport as both copies inside BrevoniProcessData carry it.
struct TransportInfo
{
    std::int32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f;
    std::uint8_t mPlaying = 0;
    std::uint8_t mPadding[3] = {};
};

// One MIDI message of a block. Channel messages are three bytes long.
struct MidiPacket
{
    std::uint8_t mStatus = 0;
    std::uint8_t mData1 = 0;
    std::uint8_t mData2 = 0;
    std::uint8_t mReserved = 0;
    std::int32_t mSampleOffset = 0;
    std::uint64_t mLength = 3;
};

// One parameter change; an unused packet has identifier -1.
struct ParameterPacket
{
    std::int32_t mId = -1;
    std::int32_t mSampleOffset = 0;
    float mValue = 0.0f;
};

// One data parameter: a block of bytes owned by whoever filled the record.
struct ParameterDataRecord
{
    std::int32_t mId = -1;
    std::uint8_t mReserved[4] = {};
    std::uint64_t mSize = 0;
    void* mData = nullptr;
};

// Everything one block of audio carries across the library boundary. Counts
// are followed by explicit padding so that every list pointer keeps its fixed
// offset.
struct BrevoniProcessData
{
    TransportInfo mTransport;
    float** mOutputs = nullptr;
    float** mInputs = nullptr;
    std::int32_t mInputChannelCount = 0;
    std::int32_t mOutputChannelCount = 0;
    std::int32_t mSampleCount = 0;
    std::uint8_t mPadding44[4] = {};
    std::int32_t mMidiCount = 0;
    std::uint8_t mPadding52[4] = {};
    MidiPacket* mMidi = nullptr;
    std::int32_t mParameterCount = 0;
    std::uint8_t mPadding68[4] = {};
    ParameterPacket* mParameters = nullptr;
    std::int32_t mDataCount = 0;
    std::uint8_t mPadding84[4] = {};
    ParameterDataRecord* mData = nullptr;
    std::int32_t mOutputParameterCount = 0;
    std::uint8_t mPadding100[4] = {};
    ParameterPacket* mOutputParameters = nullptr;
    std::int32_t mOutputDataCount = 0;
    std::uint8_t mPadding116[4] = {};
    ParameterDataRecord* mOutputData = nullptr;
    std::int32_t mOutputMidiCount = 0;
    std::uint8_t mPadding132[4] = {};
    MidiPacket* mOutputMidi = nullptr;
    float** mFeedback = nullptr;
    std::int32_t mFeedbackChannelCount = 0;
    std::uint8_t mPadding156[4] = {};
    // From interface version 3 on.
    TransportInfo mTransportV3;
    float mMusicalPosition = 0.0f;
    std::uint8_t mPadding180[4] = {};
    // From interface version 4 on.
    float** mAuxInputs = nullptr;
    std::int32_t mAuxChannelCount = 0;
    std::uint8_t mPadding196[4] = {};
};

// The description of a processor before interface version 2.
struct LegacyProcessorInfo
{
    std::int32_t mParameterNumber = 0;
    std::int32_t mOutputChannelCount = 0;
    std::int32_t mInputChannelCount = 0;
    std::int32_t mFeedbackChannelCount = 0;
    std::int32_t mBlockSize = 0;
    std::int32_t mVersion = 0;
};

// The description of a processor; callers of older versions copy only its
// first 12 or 24 bytes.
struct ProcessorInfo
{
    std::int32_t mParameterNumber = 0;
    std::int32_t mOutputChannelCount = 0;
    std::int32_t mInputChannelCount = 0;
    std::int32_t mFeedbackChannelCount = 0;
    std::int32_t mBlockSize = 0;
    std::int32_t mVersion = 0;
    std::int32_t mAuxInputCount = 0;
};

// One parameter's description. The caller pre-fills it; the processor writes
// only what it knows.
struct ParamInfo
{
    enum Type : std::int32_t
    {
        kType_Data = 0,
        kType_Float = 1
    };

    char mName[256] = {};
    float mMin = 0.0f;
    float mMax = 1.0f;
    std::int32_t mValuesNb = 0;
    std::int32_t mFlags = 0;
    std::int32_t mType = kType_Float;
    std::uint8_t mUnused[4] = {};
    std::int64_t mDataSize = 0;
};

// The plug-in's name for the same record.
using ProcessorParamInfo = ParamInfo;

// The plug-in's side, handed to IProcessor::Init.
class IProcessorHandler
{
public:
    virtual void Log(const char* inText, int inType) = 0;
    virtual void DumpData(const void* inData, std::size_t inLength) = 0;
    virtual ~IProcessorHandler() = default;
};

class IProcessor
{
public:
    virtual const ProcessorInfo& GetInfo() = 0;
    // Whole host blocks, for callers of versions 1 and 2.
    virtual bool Process(BrevoniProcessData* ioData) = 0;
    virtual bool SetSampleRate(const float* inSampleRate) = 0;
    virtual bool Init(IProcessorHandler* inHandler, bool inFlag, std::int64_t inReserved) = 0;
    virtual bool Terminate() = 0;
    virtual bool SetState(const void* inData, std::uint64_t inSize)
    {
        (void)inData;
        (void)inSize;
        return true;
    }
    // A size of 0 asks for the size needed.
    virtual bool GetState(void* outBuffer, std::uint64_t* ioSize)
    {
        (void)outBuffer;
        (void)ioSize;
        return true;
    }
    virtual bool GetParameter(std::int32_t inIndex, float* outValue) = 0;
    virtual bool SetParameter(std::int32_t inIndex, float inValue) = 0;
    virtual bool GetParameterData(std::int32_t inId, void* outData, std::int32_t* ioSize)
    {
        (void)inId;
        (void)outData;
        (void)ioSize;
        return false;
    }
    virtual bool SetParameterData(std::int32_t inId, const void* inData, const std::int32_t* inSize)
    {
        (void)inId;
        (void)inData;
        (void)inSize;
        return false;
    }
    virtual bool GetParameterInfoAt(std::int32_t inIndex, ParamInfo* outInfo) = 0;
    virtual bool GetParameterInfo(std::int32_t inIndex, std::int32_t* outId, ParamInfo* outInfo)
    {
        if (!GetParameterInfoAt(inIndex, outInfo))
            return false;
        if (outId != nullptr)
            *outId = inIndex;
        return true;
    }
    virtual ~IProcessor() = default;
    virtual std::int32_t GetProcessorVersion() = 0;
    virtual std::int32_t GetParameterCount() = 0;
    virtual bool ReservedQueryA() = 0;
    virtual bool ProcessMidiEvent(const MidiPacket* inPacket) = 0;
    virtual bool OnInit() = 0;
    virtual bool OnTerminate() = 0;
    virtual bool ReservedQueryB() = 0;
    virtual bool BeginParameterChanges() = 0;
    virtual bool EndParameterChanges() = 0;
    // The lists stay the processor's and are valid until its next call.
    virtual bool GetOutputParameters(ParameterPacket** outList, std::int32_t* outCount) = 0;
    virtual bool GetOutputParameterData(ParameterDataRecord** outList, std::int32_t* outCount) = 0;
    virtual bool GetOutputMidi(MidiPacket** outList, std::int32_t* outCount) = 0;

    LegacyProcessorInfo mLegacyInfo{0, 2, 0, 0, 32, 3};
    // Read by the plug-in to log through.
    IProcessorHandler* mHandler = nullptr;
    // A version-4 plug-in writes its copy back here after SetupProcessing.
    ProcessorInfo mInfo{0, 2, 0, 0, 32, 4, 0};
};

class IProcessor_V2 : public IProcessor
{
public:
    // Answers the engine block size.
    virtual std::int32_t SetupProcessing(double inSampleRate) = 0;
};

class IProcessor_V3 : public IProcessor_V2
{
public:
    // One engine block.
    virtual bool ProcessBlockV3(BrevoniProcessData* ioData) = 0;
};

class IProcessor_V4 : public IProcessor_V3
{
public:
    // One engine block.
    virtual bool ProcessBlockV4(BrevoniProcessData* ioData) = 0;
    virtual std::int32_t GetLatencySamples() = 0;
    virtual std::int32_t GetExtraLatency() = 0;
};

class IProcessorFactory
{
public:
    virtual std::int32_t GetInterfaceVersion() = 0;
    // The caller owns the processor and deletes it through its destructor.
    virtual IProcessor* CreateProcessor() = 0;
    virtual ~IProcessorFactory() = default;

    char mVersion[256] = {};
    char mVendor[256] = {};
    char mName[256] = {};
};

// The library's only export; the caller owns the factory.
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
inline constexpr const char* kGetProcessorFactoryName = "GetProcessorFactory";

// Layout checks: the other side was compiled separately and trusts these.
static_assert(sizeof(TransportInfo) == 16);
static_assert(sizeof(MidiPacket) == 16);
static_assert(offsetof(MidiPacket, mSampleOffset) == 4);
static_assert(offsetof(MidiPacket, mData1) == 1);
static_assert(offsetof(MidiPacket, mData2) == 2);
static_assert(offsetof(MidiPacket, mLength) == 8);
static_assert(sizeof(ParameterPacket) == 12);
static_assert(offsetof(ParameterPacket, mSampleOffset) == 4);
static_assert(offsetof(ParameterPacket, mValue) == 8);
static_assert(sizeof(ParameterDataRecord) == 24);
static_assert(offsetof(ParameterDataRecord, mSize) == 8);
static_assert(offsetof(ParameterDataRecord, mData) == 16);
static_assert(sizeof(BrevoniProcessData) == 200);
static_assert(offsetof(BrevoniProcessData, mTransport) == 0);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mSampleRate) == 4);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mTempo) == 8);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mPlaying) == 12);
static_assert(offsetof(BrevoniProcessData, mOutputs) == 16);
static_assert(offsetof(BrevoniProcessData, mInputs) == 24);
static_assert(offsetof(BrevoniProcessData, mInputChannelCount) == 32);
static_assert(offsetof(BrevoniProcessData, mOutputChannelCount) == 36);
static_assert(offsetof(BrevoniProcessData, mSampleCount) == 40);
static_assert(offsetof(BrevoniProcessData, mMidiCount) == 48);
static_assert(offsetof(BrevoniProcessData, mMidi) == 56);
static_assert(offsetof(BrevoniProcessData, mParameterCount) == 64);
static_assert(offsetof(BrevoniProcessData, mParameters) == 72);
static_assert(offsetof(BrevoniProcessData, mDataCount) == 80);
static_assert(offsetof(BrevoniProcessData, mData) == 88);
static_assert(offsetof(BrevoniProcessData, mOutputParameterCount) == 96);
static_assert(offsetof(BrevoniProcessData, mOutputParameters) == 104);
static_assert(offsetof(BrevoniProcessData, mOutputDataCount) == 112);
static_assert(offsetof(BrevoniProcessData, mOutputData) == 120);
static_assert(offsetof(BrevoniProcessData, mOutputMidiCount) == 128);
static_assert(offsetof(BrevoniProcessData, mOutputMidi) == 136);
static_assert(offsetof(BrevoniProcessData, mFeedback) == 144);
static_assert(offsetof(BrevoniProcessData, mFeedbackChannelCount) == 152);
static_assert(offsetof(BrevoniProcessData, mTransportV3) == 160);
static_assert(offsetof(BrevoniProcessData, mTransportV3) + offsetof(TransportInfo, mTempo) == 168);
static_assert(offsetof(BrevoniProcessData, mTransportV3) + offsetof(TransportInfo, mPlaying) == 172);
static_assert(offsetof(BrevoniProcessData, mMusicalPosition) == 176);
static_assert(offsetof(BrevoniProcessData, mAuxInputs) == 184);
static_assert(offsetof(BrevoniProcessData, mAuxChannelCount) == 192);
static_assert(sizeof(LegacyProcessorInfo) == 24);
static_assert(sizeof(ProcessorInfo) == 28);
static_assert(offsetof(ProcessorInfo, mBlockSize) == 16);
static_assert(offsetof(ProcessorInfo, mFeedbackChannelCount) == 12);
static_assert(offsetof(ProcessorInfo, mVersion) == 20);
static_assert(offsetof(ProcessorInfo, mAuxInputCount) == 24);
static_assert(sizeof(ParamInfo) == 288);
static_assert(offsetof(ParamInfo, mMin) == 256);
static_assert(offsetof(ParamInfo, mMax) == 260);
static_assert(offsetof(ParamInfo, mValuesNb) == 264);
static_assert(offsetof(ParamInfo, mFlags) == 268);
static_assert(offsetof(ParamInfo, mType) == 272);
static_assert(offsetof(ParamInfo, mDataSize) == 280);

// The interface classes are not standard-layout (they have a virtual table), so
// offsetof is only conditionally supported on them; GCC and Clang give the real
// offsets and only warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IProcessor, mLegacyInfo) == 8);
static_assert(offsetof(IProcessor, mHandler) == 32);
static_assert(offsetof(IProcessor, mInfo) == 40);
static_assert(offsetof(IProcessorFactory, mVersion) == 8);
static_assert(offsetof(IProcessorFactory, mVendor) == 264);
static_assert(offsetof(IProcessorFactory, mName) == 520);
static_assert(sizeof(IProcessorFactory) == 776);
#pragma GCC diagnostic pop
} // namespace Brevoni::Processor

// Default visibility so that the library can export it while everything else
// stays hidden.
extern "C" __attribute__((visibility("default"))) Brevoni::Processor::IProcessorFactory*
GetProcessorFactory();
