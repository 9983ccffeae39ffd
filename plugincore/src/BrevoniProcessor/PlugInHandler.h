#pragma once

#include "BrevoniProcessor/BrevoniProcessData.h"
#include "BrevoniProcessor/Rebufferizer.h"
#include "Params/ParamDescriptor.h"
#include "basictools/platform/DynamicLibrary.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The interface version a processor really offers: 0 without a processor, 1 for one
// that is not even a version-2 processor, otherwise what its info announces.
unsigned GetProcessorInterfaceVersion(IProcessor* inProcessor);

// The engine integer of the item a normalised value selects; -1 for a descriptor
// without engine values.
std::int32_t GetDiscreteProcessorValue(const ParamDescriptor& inDesc, float inValue);

// The only way the plug-in drives one processor of a processor library: initialises
// it, collects its parameters, sets it up, and renders host blocks through it (whole
// blocks for old interface versions, engine blocks through the Rebufferizer from
// version 3 on). The processor logs and dumps data through this handler.
//
// Process runs on the audio thread and only try-locks the mutex that Terminate holds,
// so a block that meets a termination is skipped instead of waiting for it.
class PlugInHandler : public IProcessorHandler
{
public:
    // The feedback buffers hold a whole host block.
    static constexpr int kFeedbackBufferSamples = kMaxBlockSamples;

    // Without a factory the handler has no processor and refuses to initialise.
    PlugInHandler(const std::string& inName, IProcessorFactory* inFactory);
    ~PlugInHandler() override;
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // Loads the processor library at inPath into ioLibrary (releasing what it held)
    // and answers the factory of its export, owned by the caller; null, logged, when
    // the file is missing, does not load, lacks the export or gives no factory.
    static IProcessorFactory* LoadFactory(Platform::DynamicLibrary& ioLibrary, const std::string& inPath);

    // Calls from the processor.
    void Log(const char* inText, int inType) override;
    void DumpData(const void* inData, std::size_t inLength) override;

    // One host block; audio thread. Whenever it answers false the record's output
    // channels hold silence.
    virtual bool Process(BrevoniProcessData* ioData);
    // The same for a block that brings notes held while something loaded together with
    // the values of that load: the values take effect first, in an engine block of
    // their own that is rendered and thrown away, so that the notes meet the engine as
    // the load left it (an engine applies values after the notes of their block).
    bool ProcessValuesBeforeNotes(BrevoniProcessData* ioData);
    virtual bool SetupProcessing(const float* inSampleRate);
    // Control thread, while no block runs: renders one engine block without events and
    // throws it away, so that what the engine was told before its first block (values,
    // set-up it defers to a block) is in effect when the first note reaches it. False
    // when the engine renders no engine blocks of its own or is not initialised.
    bool Settle();
    // With inLegacyInfo the processor is driven as one of before version 2, whatever
    // it announces.
    virtual bool Initialize(bool inLegacyInfo);
    virtual bool Terminate();
    virtual bool SetState(const void* inData, std::uint64_t inSize);
    virtual bool GetState(void*& ioBuffer, std::uint64_t* ioSize);
    virtual bool SetParameter(std::int32_t inId, float inValue);
    virtual bool GetParameter(std::int32_t inId, float* outValue);
    virtual bool SetParameterData(std::int32_t inId, const void* inData, std::int32_t* ioSize);
    virtual bool GetParameterData(std::int32_t inId, void* outData, std::int32_t* ioSize);
    virtual const ProcessorInfo& GetInfo();
    // What the engine changed by itself since the last collection, one group a call,
    // as after a block; only while no block runs.
    bool CollectOutputParameters(ParameterPacket** outList, std::int32_t* outCount);

    // The engine id announced under inName.
    bool FindParamId(const std::string& inName, std::int32_t* outId) const;
    // A packet for the descriptor's engine parameter carrying inValue scaled for the
    // engine, or -1 when it cannot be scaled; false when the engine does not know the
    // parameter.
    bool CreateParameterPacket(const ParamDescriptor& inDesc, float inValue, ParameterPacket* outPacket);
    // Continuous values pass unchanged; a discrete one goes from the plug-in's item
    // position to the engine's own integer for that item, and back.
    bool ScaleParamValueToIProcessor(const ParamDescriptor& inDesc, float inValue, const ProcessorParamInfo& inInfo,
                                     float* outValue) const;
    float ScaleIProcessorValueToParam(const ParamDescriptor& inDesc, float inEngineValue) const;

    bool IsInitialized() const { return mInitialized; }
    const std::string& GetName() const { return mName; }
    IProcessor* GetProcessor() const { return mProcessor; }
    // The interface version the processor really implements, found at Initialize.
    unsigned GetInterfaceVersion() const { return mInterfaceVersion; }
    const std::map<std::int32_t, ProcessorParamInfo>& GetParamInfos() const { return mParamInfos; }
    const std::map<std::string, std::int32_t>& GetParamIdsByName() const { return mParamIdsByName; }
    Rebufferizer& GetRebufferizer() { return mRebufferizer; }
    // One pointer per feedback channel, for the block record's feedback list.
    float** GetFeedbackChannels() { return mFeedbackChannels.data(); }

private:
    static bool ProcessEngineBlockV3(void* inProcessor, BrevoniProcessData* ioEngineBlock);
    static bool ProcessEngineBlockV4(void* inProcessor, BrevoniProcessData* ioEngineBlock);
    static void SilenceOutputs(BrevoniProcessData& ioData);

    bool CollectParameterInfos();
    void CopyInfoFromProcessor(bool inLegacyInfo);
    void SizeFeedbackBuffers();
    bool ProcessBlock(BrevoniProcessData* ioData, bool inValuesFirst);
    EngineBlockCallback GetEngineBlockCallback() const;
    // Control thread: room for one engine block that no one hears.
    void SizeHiddenBlock();
    bool RenderHiddenBlock(BrevoniProcessData& ioValues, const EngineBlockCallback& inCallback);
    bool ProcessEngineBlocks(BrevoniProcessData& ioData, bool inValuesFirst);
    bool HasUsableOutputs(const BrevoniProcessData& inData);
    void SendParameterData(const BrevoniProcessData& inData);
    void CollectOutputs(BrevoniProcessData& ioData);
    bool RefuseBlockSize(std::int32_t inBlockSize);

    IProcessor* mProcessor = nullptr;
    std::mutex mMutex;
    float mSampleRate = 0.0f;
    std::string mName;
    std::map<std::int32_t, ProcessorParamInfo> mParamInfos;
    std::map<std::string, std::int32_t> mParamIdsByName;
    // Read by the audio thread, written by the control thread.
    std::atomic<bool> mInitialized{false};
    ProcessorInfo mInfo;
    Rebufferizer mRebufferizer;
    std::vector<float> mFeedbackBuffers;
    std::vector<float*> mFeedbackChannels;
    // Two outputs, then two silent inputs, of mHiddenBlockSamples each.
    std::int32_t mHiddenBlockSamples = 0;
    std::vector<float> mHiddenBlockBuffer;
    std::array<float*, 4> mHiddenBlockChannels{};

    // The interfaces the processor really implements, found once at Initialize so
    // that the audio thread never casts; null where it does not.
    IProcessor_V2* mProcessorV2 = nullptr;
    IProcessor_V3* mProcessorV3 = nullptr;
    IProcessor_V4* mProcessorV4 = nullptr;
    unsigned mInterfaceVersion = 0;
};
} // namespace Brevoni::WrapperLib
