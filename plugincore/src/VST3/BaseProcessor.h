#pragma once

#include "BrevoniProcessor/AudioBlockFence.h"
#include "BrevoniProcessor/IProcessDataOwner.h"
#include "MidiAssignment/IMidiAssignmentManager.h"
#include "Params/InternalParamValues.h"
#include "VST3/IBaseProcessor.h"
#include "Params/IParametersModifier.h"
#include "VST3/LiveComponentCount.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IAudioMappingAccess;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;

// The plug-in's VST3 processor component. It synthesizes nothing itself: it reads the
// instrument's description, loads the engines it names, keeps the processor side's
// copy of every parameter value, forwards changes to the engines through the data
// manager and decides whether a host block may sound.
//
// Threads: construction, initialize, terminate, setupProcessing and the state calls on
// the host's control thread; process on its audio thread; notify and the data manager's
// timer on the message thread. The flags the audio thread reads are atomics, read
// without locks: a block sees either the old or the new value.
class BaseProcessor : public IBaseProcessor,
                      public IParametersModifier,
                      public IProcessDataOwner,
                      public IMidiAssignmentManager
{
public:
    static const Steinberg::FUID kProcessorClassId;
    static const Steinberg::FUID kControllerClassId;
    // Engines refuse bigger blocks; the host's block is silenced instead.
    static constexpr int32_t kMidiAssignmentChangedId = static_cast<int32_t>(0x80000004u);

    BaseProcessor();
    ~BaseProcessor() override;

    // The factory's creation function of the processor class; never throws.
    static Steinberg::FUnknown* CreateInstance(void* inContext);
    // The processor may be the first component a host makes, so initialising sets up
    // what the rooms above the core keep in the user's data folder (the playlists'
    // folder and file). The core knows none of them: the module installs the set-up
    // before it makes any instance. Null (the default) sets up nothing.
    static void SetUserFolderSetUp(void (*inSetUp)());

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* inContext) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    // IConnectionPoint
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;
    // IComponent
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode inMode) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                                 Steinberg::Vst::RoutingInfo& outInfo) override;
    // Activation readies every engine for the first block it allows (see SettleEngines).
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool inState) override;
    // IComponent: the host state is the preset being played (one preset archive).
    // A stream that holds no readable preset is refused and the running state kept.
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* ioState) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* inState) override;
    // Loads the instruments of the preset's parts on slots 1 and 2, then applies every
    // value the processor keeps. inFinish lowers the state-loading flag at the end;
    // without it the controller's confirmation does.
    Steinberg::tresult setStateFromPresetData(JuceBrevoniLib::PresetData& inPreset, bool inFinish);
    // Instrument 0 empties the slot. The slot's old engine is freed only once no block
    // can be using it.
    bool LoadInstrumentOnSlot(int32_t inInstrument, uint32_t inSlot);
    // Ends a state hand-shake the controller never completed once its deadline has
    // passed; the data manager's timer asks on every tick. True when it ended one.
    bool ExpireStateSync(std::chrono::steady_clock::time_point inNow);
    // Ends a preset load the controller has ended while the host's end of it never
    // came: a host may leave the handshake's parameter out of the edits it forwards.
    // Once the host has run two blocks since (its edits made before the controller's
    // end have then arrived), or without blocks after kHostEditsWait, the controller's
    // signal is enough. True when it ended one; asked on every timer tick.
    bool ExpirePresetLoad(std::chrono::steady_clock::time_point inNow);
    void OnStateSyncTick() override
    {
        const auto now = std::chrono::steady_clock::now();
        ExpireStateSync(now);
        ExpirePresetLoad(now);
    }
    static constexpr std::chrono::milliseconds kHostEditsWait{500};
    static constexpr uint32_t kHostEditBlocks = 2;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inInputs,
                                                     Steinberg::int32 inNbInputs,
                                                     Steinberg::Vst::SpeakerArrangement* inOutputs,
                                                     Steinberg::int32 inNbOutputs) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& inSetup) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& ioData) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool inState) override;
    void ProcessBlock(Steinberg::Vst::ProcessData& ioData) override;

    // IParametersModifier
    float GetVstValue(int32_t inId) override;
    void SetVstValue(int32_t inId, float inValue, int32_t inSource) override;
    void GetInternalValue(int32_t inId, int32_t* outSize, const void** outData) override;
    void SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource) override;
    // SetInternalValue with its answer: whether the value was taken and handed on.
    bool ApplyInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource);

    // IProcessDataOwner
    IParametersModifier& GetParametersModifier() override { return *this; }
    MidiConfigManager* GetMidiConfigManager() override { return this; }
    // Blocks run: the host has processed and has not stopped processing since.
    bool IsProcessCalled() const override { return mProcessCalled.load() && mHostProcessing.load(); }
    bool IsConnectedToController() const override { return mConnected.load(); }
    int32_t GetStateSyncPhase() const override { return mStateSyncPhase.load(); }
    bool IsStateLoading() const override { return mStateLoading.load(); }
    bool IsHandshakePending() const override;
    bool SendParamToController(const void* inData, uint32_t inSize, int32_t inId) override;
    void UpdateParamFromEngine(uint32_t inSlot, uint32_t inIndex) override;

    // IMidiAssignmentManager
    bool IsAftertouchController(int32_t) const override { return true; }
    bool IsPitchBendController(int32_t) const override { return true; }
    bool HasTableDimensions(int32_t, int32_t) const override { return true; }
    bool IsMidiAssignModeOn() const override { return true; }
    uint32_t GetMidiAssignParamId() const override { return 0; }
    uint32_t GetMidiAssignmentChangedParamId() const override { return 0x80000004u; }
    std::string GetParameterName(int32_t) const override { return {}; }
    std::string GetParameterDisplayName(int32_t) const override { return {}; }

    void ResolveDescriptionFiles(const std::string& inModuleName);
    bool AllocateAndInitParameters(uint32_t inSlot);

    const std::string& GetParamXml() const { return mParamXML; }
    const std::string& GetControllersMidiFile() const { return mControllersMidiFile; }
    // The mapping manager the connected controller announced; null when none.
    const IAudioMappingAccess* GetControllerMapping() const { return mControllerMapping.load(); }
    bool IsPresetLoading() const { return mPresetLoading.load(); }
    int32_t GetEngineLoadCount() const { return mEngineLoadCount.load(); }

    OBJ_METHODS(BaseProcessor, IBaseProcessor)
    REFCOUNT_METHODS(IBaseProcessor)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override
    {
        return IBaseProcessor::queryInterface(inIid, outObject);
    }

private:
    struct SlotInternalValues
    {
        InternalParamValues mValues;
        bool mInitialized = false;
    };

    // Where an id points; valid only when InRange answered true.
    struct ParamLocation
    {
        uint32_t mSlot = 0;
        uint32_t mPosition = 0;
        bool mInternal = false;
    };

    bool Locate(int32_t inId, ParamLocation& outLocation) const;
    bool ReadDescription(Steinberg::FUnknown* inContext, std::vector<std::string> inControllerNames);
    void EnsureTmpFolder() const;
    bool CreateEngineHosting();
    void AddEngineInputBusses(const std::string& inHostName);
    void LoadMidiAssignments();
    void SelectConnectedHardwareController();
    void DeleteEngineHosting();
    bool RenderSlots(Steinberg::Vst::ProcessData& ioData, bool inEnginesLoading, bool inPresetLoading);
    bool IsInstrumentPresent() const;
    void SilenceOutputs(Steinberg::Vst::ProcessData& ioData);
    void ResetRebufferizers();
    // Control thread, while no block runs: what the engines were told before they render
    // takes effect now, so that a note in the first block finds them ready.
    void SettleEngines();

    // Commands carried by internal parameters.
    bool ApplyFloatCommand(int32_t inId, const ParamDescriptor& inDesc, float inValue);
    bool ApplyPresetLoading(float inValue);
    void ApplyEngineLoading(float inValue);
    void ApplySlotChoice(uint32_t inSlot, const ParamDescriptor& inDesc, float inValue);
    void ReportEnginesLoaded(int32_t inEngineLoadingId);
    void ApplyStateSynchronisation(float inValue);
    void FinishStateSync(const char* inReason);
    void RefuseOwnState();
    void ArmStateSyncDeadline();
    bool ReadHostState(Steinberg::IBStream& ioState, JuceBrevoniLib::PresetData& outPreset);
    bool RestoreFromControllerHalf(const void* inArchive, uint32_t inSize);
    void ApplyMidiAssignmentChange(const void* inData, int32_t inSize);
    static int32_t ItemIndex(const ParamDescriptor& inDesc, float inValue);
    int32_t TemplateId(unsigned inRow) const;
    bool HandOnToEngines(int32_t inId, const void* inData, uint64_t inSize);
    // The engines of the slots in inSlots (a bit per slot; every slot when loading) hear
    // that a preset's values arrive or have arrived; answers the slots told.
    uint32_t TellEnginesOfPresetLoad(bool inLoading, uint32_t inSlots);
    void SetControllerMapping(const IAudioMappingAccess* inManager,
                              std::shared_ptr<const IAudioMappingAccess> inAudioState);
    bool ApplyDecodedParam(int32_t inId, const void* inData, uint64_t inSize);
    void SendStreamBuffersToController(uint32_t inSlot);

    LiveComponentCount mLiveCount;
    // Components exist while JUCE's message-thread support does.
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    PluginMessageThread::User mMessageThread;

    std::vector<std::vector<float>> mVstValues;
    std::vector<SlotInternalValues> mInternalValues;
    std::atomic<bool> mInProcess{false};
    std::atomic<bool> mStateLoading{false};
    std::atomic<bool> mPresetLoading{false};
    std::atomic<bool> mVstPresetLoading{false};
    // Blocks begun so far, and how many had begun when the controller ended a load
    // the host's side still held.
    std::atomic<uint32_t> mBlockCount{0};
    std::atomic<uint32_t> mPresetLoadEndBlock{0};
    // Steady-clock ticks after which that load ends anyway; 0 when none waits.
    std::atomic<int64_t> mPresetLoadDeadline{0};
    std::atomic<bool> mProcessCalled{false};
    // Between the host's setProcessing(true) (or a block) and its setProcessing(false),
    // while it calls no process.
    std::atomic<bool> mHostProcessing{false};
    std::atomic<int32_t> mEngineLoadCount{0};
    std::atomic<int32_t> mStateSyncPhase{0};
    // The controller said it is done while the processor's own state was not applied
    // yet; the processor then does not wait for it again.
    std::atomic<bool> mControllerStateDone{false};
    // The host's last state for the processor did not read: the controller's values,
    // when they come, are all the state there is, and nothing of the processor's own
    // is left to wait for.
    std::atomic<bool> mOwnStateRefused{false};
    // Steady-clock ticks after which a hand-shake left open is ended; 0 when none.
    std::atomic<int64_t> mStateSyncDeadline{0};
    AudioBlockFence mBlockFence;
    std::atomic<bool> mConnected{false};
    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    // The address the connected controller sent, and its manager's audio state, which
    // the audio thread reads (message thread only).
    std::atomic<const IAudioMappingAccess*> mControllerMapping{nullptr};
    std::shared_ptr<const IAudioMappingAccess> mControllerMappingState;
    std::string mParamXML;
    std::string mControllersMidiFile;
    std::string mHostName;
    Steinberg::IPtr<MessageAttributeList> mMessageAttributes;
};
} // namespace Brevoni::WrapperLib
