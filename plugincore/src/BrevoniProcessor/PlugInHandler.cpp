#include "BrevoniProcessor/PlugInHandler.h"

#include "BrevoniProcessor/ScopedDenormalFlush.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Brevoni::WrapperLib
{
namespace
{
// Bytes of a processor's info record that each interface generation knows.
constexpr std::size_t kInfoBytesBeforeV2 = 12;
constexpr std::size_t kInfoBytesV2 = 24;
constexpr std::size_t kInfoBytesV4 = sizeof(ProcessorInfo);

// IProcessorHandler::Log types.
constexpr int kLogTypeWarning = 1;
constexpr int kLogTypeError = 2;

void LogText(const char* inChannel, int inLevel, const char* inText)
{
    CLog::GetInstance()->LogText(inChannel, inLevel, inText);
}

// Parameter changes and MIDI take effect at the start of the engine block that
// carries them, in the order the host sent them.
void DeliverEvents(IProcessor& ioProcessor, const BrevoniProcessData& inEngineBlock)
{
    ioProcessor.BeginParameterChanges();
    for (std::int32_t i = 0; i < inEngineBlock.mParameterCount; ++i)
        ioProcessor.SetParameter(inEngineBlock.mParameters[i].mId, inEngineBlock.mParameters[i].mValue);
    ioProcessor.EndParameterChanges();
    for (std::int32_t i = 0; i < inEngineBlock.mMidiCount; ++i)
        ioProcessor.ProcessMidiEvent(&inEngineBlock.mMidi[i]);
}

// The name as far as the processor terminated it, within its field.
std::string ParameterName(const ProcessorParamInfo& inInfo)
{
    const char* end = std::find(std::begin(inInfo.mName), std::end(inInfo.mName), '\0');
    return std::string(inInfo.mName, end);
}

// A text field of the factory, as far as it is terminated within its bytes.
template <std::size_t Size>
std::string FactoryText(const char (&inField)[Size])
{
    return std::string(inField, strnlen(inField, Size));
}

IProcessorFactory* LoadFactoryFromLibrary(Platform::DynamicLibrary& ioLibrary, const std::string& inPath)
{
    ioLibrary.Close();
    BREVONI_LOG("process", CLog::kNotice, "Loading PlugIn " << inPath << "...");
    if (!std::ifstream(inPath, std::ios::binary).is_open())
    {
        BREVONI_LOG("process", CLog::kError, "Library not found - Path = " << inPath);
        return nullptr;
    }
    if (!ioLibrary.Open(inPath))
    {
        BREVONI_LOG("process", CLog::kError,
                    "Library not loaded - Path = " << inPath << " Error : " << ioLibrary.GetLastError());
        return nullptr;
    }
    BREVONI_LOG("process", CLog::kInfo, "Loaded.");
    const auto getFactory =
        ioLibrary.GetFunction<Processor::GetProcessorFactoryFunction>(Processor::kGetProcessorFactoryName);
    if (getFactory == nullptr)
    {
        BREVONI_LOG("process", CLog::kError, "Factory Create Error : " << ioLibrary.GetLastError());
        return nullptr;
    }
    BREVONI_LOG("process", CLog::kInfo, "Factory Create Ptr found.");
    IProcessorFactory* factory = getFactory();
    if (factory == nullptr)
    {
        BREVONI_LOG("process", CLog::kError, "ERROR : Factory could not be created");
        return nullptr;
    }
    BREVONI_LOG("process", CLog::kInfo, "Factory loaded");
    BREVONI_LOG("process", CLog::kInfo, " -- Version : " << FactoryText(factory->mVersion));
    BREVONI_LOG("process", CLog::kInfo, " -- Vendor  : " << FactoryText(factory->mVendor));
    BREVONI_LOG("process", CLog::kInfo, " -- Name    : " << FactoryText(factory->mName));
    return factory;
}

// The day and time as the C library prints them, without spaces or line breaks:
// "ThuJan509:03:072024.dumplog".
std::string DumpFileName(std::time_t inTime)
{
    static std::mutex sLocalTimeMutex;
    char text[64] = {};
    {
        std::lock_guard<std::mutex> lock(sLocalTimeMutex);
        const std::tm* local = std::localtime(&inTime);
        if (local != nullptr)
            std::strftime(text, sizeof(text), "%a%b%e%H:%M:%S%Y", local);
    }
    std::string name(text);
    name.erase(std::remove_if(name.begin(), name.end(), [](char inChar) { return inChar == ' ' || inChar == '\n'; }),
               name.end());
    return name + ".dumplog";
}
} // namespace

unsigned GetProcessorInterfaceVersion(IProcessor* inProcessor)
{
    if (inProcessor == nullptr)
        return 0;
    try
    {
        if (dynamic_cast<IProcessor_V2*>(inProcessor) == nullptr)
            return 1;
        return static_cast<unsigned>(inProcessor->GetInfo().mVersion);
    }
    catch (...)
    {
        return 1;
    }
}

IProcessorFactory* PlugInHandler::LoadFactory(Platform::DynamicLibrary& ioLibrary, const std::string& inPath)
{
    try
    {
        return LoadFactoryFromLibrary(ioLibrary, inPath);
    }
    catch (...)
    {
        BREVONI_LOG("process", CLog::kError, "ERROR : exception caught");
        return nullptr;
    }
}

PlugInHandler::PlugInHandler(const std::string& inName, IProcessorFactory* inFactory)
    : mName(inName)
{
    if (inFactory != nullptr)
        mProcessor = inFactory->CreateProcessor();
}

PlugInHandler::~PlugInHandler()
{
    if (mInitialized)
    {
        // A destructor must not let an engine's exception reach the host.
        try
        {
            Terminate();
        }
        catch (const std::exception& inError)
        {
            CLog::GetInstance()->LogTextAndString("process", CLog::kError, "Terminate threw: ", inError.what());
        }
        catch (...)
        {
            LogText("process", CLog::kError, "Terminate threw an unknown exception");
        }
        BREVONI_LOG_PLAIN("process", CLog::kInfo, "Dtor (call terminate) for plugins " << mName << "...");
    }
    delete mProcessor;
}

void PlugInHandler::Log(const char* inText, int inType)
{
    int level = CLog::kNotice;
    if (inType == kLogTypeWarning)
        level = CLog::kWarning;
    else if (inType == kLogTypeError)
        level = CLog::kError;
    LogText("external", level, inText != nullptr ? inText : "");
}

void PlugInHandler::DumpData(const void* inData, std::size_t inLength)
{
    const std::string fileName = DumpFileName(std::time(nullptr));
    CLog::GetInstance()->LogTextAndString("external", CLog::kNotice, "Dump data in file ", fileName);
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        BREVONI_LOG_PLAIN("external", CLog::kError, "File failed to open" << BREVONI_NAMED_VALUE(fileName));
        return;
    }
    if (inData != nullptr)
        file.write(static_cast<const char*>(inData), static_cast<std::streamsize>(inLength));
}

bool PlugInHandler::Process(BrevoniProcessData* ioData)
{
    return ProcessBlock(ioData, false);
}

bool PlugInHandler::ProcessValuesBeforeNotes(BrevoniProcessData* ioData)
{
    return ProcessBlock(ioData, true);
}

bool PlugInHandler::ProcessBlock(BrevoniProcessData* ioData, bool inValuesFirst)
{
    if (ioData == nullptr)
        return false;
    std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
    if (!lock.owns_lock())
    {
        LogText("process", CLog::kError, "Trying to process while terminating processor");
        SilenceOutputs(*ioData);
        return false;
    }
    bool processed = false;
    if (mInitialized && mProcessor != nullptr)
        processed = mInfo.mVersion < 3 ? mProcessor->Process(ioData) : ProcessEngineBlocks(*ioData, inValuesFirst);
    // A skipped block must not leave the previous block's audio to be played again.
    if (!processed)
        SilenceOutputs(*ioData);
    return processed;
}

bool PlugInHandler::SetupProcessing(const float* inSampleRate)
{
    if (!mInitialized)
    {
        LogText("init", CLog::kError, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    if (inSampleRate == nullptr)
        return false;
    if (mInfo.mVersion >= 2)
    {
        const std::int32_t blockSize = mProcessorV2->SetupProcessing(*inSampleRate);
        if (mInfo.mVersion >= 4)
        {
            mInfo.mBlockSize = blockSize;
            mProcessor->mInfo = mInfo;
        }
        if (RefuseBlockSize(blockSize))
            return false;
        mRebufferizer.SetBlockSize(blockSize);
        BREVONI_LOG_PLAIN("process", CLog::kNotice, "Changed rebufferized buffer size to " << blockSize << " samples");
    }
    BREVONI_LOG_PLAIN("process", CLog::kNotice, "SetUpProcessing to audio engine, samplerate=" << *inSampleRate);
    mSampleRate = *inSampleRate;
    SizeHiddenBlock();
    return mProcessor->SetSampleRate(inSampleRate);
}

bool PlugInHandler::Settle()
{
    std::lock_guard<std::mutex> lock(mMutex);
    const EngineBlockCallback callback = GetEngineBlockCallback();
    if (!mInitialized || !mRebufferizer.IsReady() || callback.mUserData == nullptr)
        return false;
    BrevoniProcessData values{};
    values.mTransport.mSampleRate = mSampleRate > 0.0f ? mSampleRate : values.mTransport.mSampleRate;
    values.mTransportV3 = values.mTransport;
    return RenderHiddenBlock(values, callback);
}

bool PlugInHandler::Initialize(bool inLegacyInfo)
{
    if (mProcessor == nullptr)
    {
        LogText("process", CLog::kError, "Processor has not been initialized");
        return false;
    }
    if (!mProcessor->Init(this, false, 0))
    {
        LogText("process", CLog::kError, "Processor init failed");
        return false;
    }
    if (!CollectParameterInfos())
        return false;
    if (mProcessor->GetInfo().mParameterNumber == 0)
    {
        BREVONI_LOG_PLAIN("process", CLog::kError,
                          "assert fail  => mProcessor->GetInfo().mParameterNumber!=0\nat file : "
                              << CLog::FileName(__FILE__) << " +" << __LINE__
                              << "\nERROR : mProcessor->GetInfo().mParameterNumber empty !");
    }
    CopyInfoFromProcessor(inLegacyInfo);
    SizeFeedbackBuffers();
    SizeHiddenBlock();
    if (mInfo.mVersion >= 2 && !mRebufferizer.Init(mInfo))
    {
        LogText("process", CLog::kError, "Rebufferizer init failed");
        return false;
    }
    // The audio thread logs on these channels; asking for them here makes their
    // first look-up, which may allocate, happen on this thread.
    CLog::GetInstance()->IsEnabled("process", CLog::kError);
    CLog::GetInstance()->IsEnabled("external", CLog::kError);
    mInitialized = true;
    return true;
}

bool PlugInHandler::Terminate()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mInitialized)
    {
        LogText("process", CLog::kError, "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    // From here on the block path refuses to run until the next Initialize, even
    // when the processor refuses to stop.
    if (mInfo.mVersion > 1)
        mRebufferizer.Release();
    if (mProcessor != nullptr && !mProcessor->Terminate())
        return false;
    mParamInfos.clear();
    mParamIdsByName.clear();
    mInitialized = false;
    return true;
}

bool PlugInHandler::SetState(const void* inData, std::uint64_t inSize)
{
    if (!mInitialized)
    {
        LogText("state", CLog::kError, "call SetState before plug engine initialization");
        return false;
    }
    return mProcessor->SetState(inData, inSize);
}

bool PlugInHandler::GetState(void*& ioBuffer, std::uint64_t* ioSize)
{
    if (!mInitialized)
    {
        LogText("state", CLog::kError, "call GetState before plug engine initialization");
        return false;
    }
    return mProcessor->GetState(ioBuffer, ioSize);
}

bool PlugInHandler::SetParameter(std::int32_t inId, float inValue)
{
    return mInitialized && mProcessor != nullptr && mProcessor->SetParameter(inId, inValue);
}

bool PlugInHandler::GetParameter(std::int32_t inId, float* outValue)
{
    return mInitialized && mProcessor != nullptr && mProcessor->GetParameter(inId, outValue);
}

bool PlugInHandler::CollectOutputParameters(ParameterPacket** outList, std::int32_t* outCount)
{
    return mInitialized && mProcessor != nullptr && mProcessor->GetOutputParameters(outList, outCount);
}

bool PlugInHandler::SetParameterData(std::int32_t inId, const void* inData, std::int32_t* ioSize)
{
    return mInitialized && mProcessor != nullptr && mProcessor->SetParameterData(inId, inData, ioSize);
}

bool PlugInHandler::GetParameterData(std::int32_t inId, void* outData, std::int32_t* ioSize)
{
    return mInitialized && mProcessor != nullptr && mProcessor->GetParameterData(inId, outData, ioSize);
}

const ProcessorInfo& PlugInHandler::GetInfo()
{
    return mInfo;
}

bool PlugInHandler::ProcessEngineBlockV3(void* inProcessor, BrevoniProcessData* ioEngineBlock)
{
    auto* processor = static_cast<IProcessor_V3*>(inProcessor);
    const ScopedDenormalFlush flush;
    DeliverEvents(*processor, *ioEngineBlock);
    return processor->ProcessBlockV3(ioEngineBlock);
}

bool PlugInHandler::ProcessEngineBlockV4(void* inProcessor, BrevoniProcessData* ioEngineBlock)
{
    auto* processor = static_cast<IProcessor_V4*>(inProcessor);
    const ScopedDenormalFlush flush;
    DeliverEvents(*processor, *ioEngineBlock);
    return processor->ProcessBlockV4(ioEngineBlock);
}

void PlugInHandler::SilenceOutputs(BrevoniProcessData& ioData)
{
    if (ioData.mOutputs == nullptr)
        return;
    const std::int32_t samples = std::max(ioData.mSampleCount, 0);
    for (std::int32_t channel = 0; channel < ioData.mOutputChannelCount; ++channel)
    {
        if (ioData.mOutputs[channel] != nullptr)
            std::fill_n(ioData.mOutputs[channel], samples, 0.0f);
    }
}

bool PlugInHandler::CollectParameterInfos()
{
    mParamInfos.clear();
    mParamIdsByName.clear();
    for (std::int32_t index = 0; index < mProcessor->GetInfo().mParameterNumber; ++index)
    {
        ProcessorParamInfo info;
        std::int32_t id = -1;
        if (!mProcessor->GetParameterInfo(index, &id, &info))
        {
            BREVONI_LOG_PLAIN("process", CLog::kError,
                              "ERROR : Processor Parameters info can not be accessed for idx " << index);
            return false;
        }
        mParamIdsByName[ParameterName(info)] = id;
        mParamInfos[id] = info;
    }
    return true;
}

void PlugInHandler::CopyInfoFromProcessor(bool inLegacyInfo)
{
    mInterfaceVersion = GetProcessorInterfaceVersion(mProcessor);
    const unsigned version = inLegacyInfo ? 0 : mInterfaceVersion;
    std::size_t bytes = kInfoBytesBeforeV2;
    if (version >= 4)
        bytes = kInfoBytesV4;
    else if (version >= 2)
        bytes = kInfoBytesV2;
    mInfo = ProcessorInfo{};
    std::memcpy(&mInfo, &mProcessor->GetInfo(), bytes);

    mProcessorV2 = dynamic_cast<IProcessor_V2*>(mProcessor);
    mProcessorV3 = dynamic_cast<IProcessor_V3*>(mProcessor);
    mProcessorV4 = dynamic_cast<IProcessor_V4*>(mProcessor);
}

void PlugInHandler::SizeFeedbackBuffers()
{
    const std::size_t channels = static_cast<std::size_t>(std::max(mInfo.mFeedbackChannelCount, 0));
    mFeedbackBuffers.assign(channels * kFeedbackBufferSamples, 0.0f);
    mFeedbackChannels.resize(channels);
    for (std::size_t channel = 0; channel < channels; ++channel)
        mFeedbackChannels[channel] = mFeedbackBuffers.data() + channel * kFeedbackBufferSamples;
}

EngineBlockCallback PlugInHandler::GetEngineBlockCallback() const
{
    // Null user data: a processor announcing a version whose interface it does not
    // implement.
    if (mInfo.mVersion >= 4)
        return {mProcessorV4, &PlugInHandler::ProcessEngineBlockV4};
    if (mInfo.mVersion == 3)
        return {mProcessorV3, &PlugInHandler::ProcessEngineBlockV3};
    return {};
}

void PlugInHandler::SizeHiddenBlock()
{
    const std::int32_t samples = mInfo.mVersion >= 3 ? mInfo.mBlockSize : 0;
    const std::size_t length = samples > 0 && samples < kMaxBlockSamples ? static_cast<std::size_t>(samples) : 0;
    mHiddenBlockSamples = static_cast<std::int32_t>(length);
    mHiddenBlockBuffer.assign(mHiddenBlockChannels.size() * length, 0.0f);
    for (std::size_t channel = 0; channel < mHiddenBlockChannels.size(); ++channel)
        mHiddenBlockChannels[channel] = mHiddenBlockBuffer.data() + channel * length;
}

// The hidden block's outputs are thrown away and its inputs are silent; two channels
// each, as a block of the mixer has.
bool PlugInHandler::RenderHiddenBlock(BrevoniProcessData& ioValues, const EngineBlockCallback& inCallback)
{
    // A block size the set-up refused is not the one the room was made for.
    if (mHiddenBlockSamples == 0 || mHiddenBlockSamples != mInfo.mBlockSize)
        return false;
    constexpr std::int32_t kChannels = 2;
    const std::int32_t samples = mHiddenBlockSamples;
    std::fill(mHiddenBlockBuffer.begin(), mHiddenBlockBuffer.end(), 0.0f);
    ioValues.mOutputs = mHiddenBlockChannels.data();
    ioValues.mOutputChannelCount = kChannels;
    ioValues.mInputs = mHiddenBlockChannels.data() + kChannels;
    ioValues.mInputChannelCount = std::clamp(mInfo.mInputChannelCount, 0, kChannels);
    ioValues.mAuxInputs = mHiddenBlockChannels.data() + kChannels;
    ioValues.mAuxChannelCount = std::clamp(mInfo.mAuxInputCount, 0, kChannels);
    ioValues.mSampleCount = samples;
    ioValues.mMidiCount = 0;
    ioValues.mFeedbackChannelCount = 0;
    ioValues.mFeedback = nullptr;
    return inCallback.mFunction(inCallback.mUserData, &ioValues);
}

bool PlugInHandler::ProcessEngineBlocks(BrevoniProcessData& ioData, bool inValuesFirst)
{
    // A processor that refused to terminate has lost its engine-block stores.
    if (!mRebufferizer.IsReady() || !HasUsableOutputs(ioData))
        return false;
    const EngineBlockCallback callback = GetEngineBlockCallback();
    if (callback.mUserData == nullptr)
        return false;
    SendParameterData(ioData);
    if (inValuesFirst && ioData.mParameterCount > 0)
    {
        // The engine applies values at the end of the engine block that carries them,
        // after that block's notes: the block's values get one of their own first.
        BrevoniProcessData values{};
        values.mTransport = ioData.mTransport;
        values.mTransportV3 = ioData.mTransportV3;
        values.mMusicalPosition = ioData.mMusicalPosition;
        values.mParameters = ioData.mParameters;
        values.mParameterCount = ioData.mParameterCount;
        RenderHiddenBlock(values, callback);
        ioData.mParameterCount = 0;
    }

    const bool rendered = mRebufferizer.Process(&ioData, callback);
    CollectOutputs(ioData);
    return rendered;
}

bool PlugInHandler::HasUsableOutputs(const BrevoniProcessData& inData)
{
    IProcessorHandler* route = mProcessor->mHandler != nullptr ? mProcessor->mHandler : this;
    if (inData.mOutputs == nullptr)
    {
        route->Log("Ctor failed or no output channel", kLogTypeError);
        return false;
    }
    for (std::int32_t channel = 0; channel < inData.mOutputChannelCount; ++channel)
    {
        if (inData.mOutputs[channel] != nullptr)
            continue;
        // Formatted on the stack, and only when the line will be written.
        if (CLog::GetInstance()->IsEnabled("external", CLog::kError))
        {
            char text[128];
            std::snprintf(text, sizeof(text), "Output channel %d empty (%d should have been allocated)", channel,
                          inData.mOutputChannelCount);
            route->Log(text, kLogTypeError);
        }
        return false;
    }
    return true;
}

void PlugInHandler::SendParameterData(const BrevoniProcessData& inData)
{
    if (inData.mData == nullptr)
        return;
    for (std::int32_t i = 0; i < inData.mDataCount; ++i)
    {
        const ParameterDataRecord& record = inData.mData[i];
        // The processor takes the size as int32; a larger block cannot be described.
        if (record.mSize > static_cast<std::uint64_t>(INT32_MAX))
            continue;
        const auto size = static_cast<std::int32_t>(record.mSize);
        mProcessor->SetParameterData(record.mId, record.mData, &size);
    }
}

void PlugInHandler::CollectOutputs(BrevoniProcessData& ioData)
{
    ParameterPacket* parameters = nullptr;
    std::int32_t parameterCount = 0;
    if (mProcessor->GetOutputParameters(&parameters, &parameterCount))
    {
        ioData.mOutputParameters = parameters;
        ioData.mOutputParameterCount = parameterCount;
    }
    ParameterDataRecord* data = nullptr;
    std::int32_t dataCount = 0;
    if (mProcessor->GetOutputParameterData(&data, &dataCount))
    {
        ioData.mOutputData = data;
        ioData.mOutputDataCount = dataCount;
    }
    MidiPacket* midi = nullptr;
    std::int32_t midiCount = 0;
    if (mProcessor->GetOutputMidi(&midi, &midiCount))
    {
        ioData.mOutputMidi = midi;
        ioData.mOutputMidiCount = midiCount;
    }
}

bool PlugInHandler::RefuseBlockSize(std::int32_t inBlockSize)
{
    if (static_cast<std::uint32_t>(inBlockSize) >= static_cast<std::uint32_t>(kMaxBlockSamples))
    {
        BREVONI_LOG_PLAIN("process", CLog::kError,
                          "New buffer size (" << inBlockSize << ") is bigger than max allowed (" << kMaxBlockSamples
                                              << ")");
        return true;
    }
    // An empty engine block would never be complete.
    if (inBlockSize == 0)
    {
        LogText("process", CLog::kError, "New buffer size (0) cannot hold an engine block");
        return true;
    }
    return false;
}
} // namespace Brevoni::WrapperLib
