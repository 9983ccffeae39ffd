// The audio-processor side of the processor component: arrangements, latency,
// processing set-up and the host's blocks.
#include "VST3/BaseProcessor.h"

#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/PlugInsMixer.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
bool IsStereo(SpeakerArrangement inArrangement)
{
    return std::popcount(static_cast<uint64_t>(inArrangement)) == 2;
}

// No engine can run without a rate, at a rate that is not a number or in blocks
// of no samples: its rate-derived constants would be Inf or NaN from the first
// sample on.
bool IsImpossible(const ProcessSetup& inSetup)
{
    return !(std::isfinite(inSetup.sampleRate) && inSetup.sampleRate > 0.0) || inSetup.maxSamplesPerBlock <= 0;
}
} // namespace

tresult PLUGIN_API BaseProcessor::setBusArrangements(SpeakerArrangement* inInputs, int32 inNbInputs,
                                                     SpeakerArrangement* inOutputs, int32 inNbOutputs)
{
    if (inNbInputs != 0 && (inInputs == nullptr || !IsStereo(inInputs[0])))
        return kResultFalse;
    if (inNbOutputs != 0 && (inOutputs == nullptr || !IsStereo(inOutputs[0])))
        return kResultFalse;
    return kResultOk;
}

uint32 PLUGIN_API BaseProcessor::getLatencySamples()
{
    if (mPlugInsManager == nullptr)
        return 0;
    if (mPlugInsManager->GetNbSlots() == 0)
    {
        BREVONI_LOG_PLAIN("process", CLog::kError, "invalid processor slot id");
        return 0;
    }
    PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(0);
    if (handler == nullptr || handler->GetProcessor() == nullptr)
        return 0;
    const ProcessorInfo& info = handler->GetInfo();
    if (info.mVersion >= 4 && GetProcessorInterfaceVersion(handler->GetProcessor()) >= 4)
        return static_cast<uint32>(static_cast<IProcessor_V4*>(handler->GetProcessor())->GetLatencySamples());
    return static_cast<uint32>(info.mBlockSize);
}

tresult PLUGIN_API BaseProcessor::setupProcessing(ProcessSetup& inSetup)
{
    BREVONI_LOG("init", CLog::kNotice, "");
    // Refused before anything takes it: the engines keep the set-up they run.
    if (IsImpossible(inSetup))
    {
        BREVONI_LOG_PLAIN("init", CLog::kError,
                          "setupProcessing refused: sample rate " << inSetup.sampleRate << ", block size "
                                                                  << inSetup.maxSamplesPerBlock);
        return kResultFalse;
    }
    tresult result = kResultOk;
    if (IBaseProcessor::setupProcessing(inSetup) != kResultOk)
    {
        BREVONI_LOG("init", CLog::kError, "AudioEffect::setupProcessing failed ");
        result = kResultFalse;
    }
    if (mPlugInsMixer != nullptr)
    {
        const auto rate = static_cast<float>(inSetup.sampleRate);
        BREVONI_LOG_PLAIN("init", CLog::kNotice, "PlugInsMixer : set sample rate to " << rate);
        mPlugInsMixer->SetSampleRate(rate);
        // An engine that cannot run at the rate keeps the one it has; the host is told.
        if (!mPlugInsManager->SetUpProcessing(rate))
        {
            BREVONI_LOG_PLAIN("init", CLog::kError, "setupProcessing: an engine cannot run at sample rate " << rate);
            result = kResultFalse;
        }
        ResetRebufferizers();
    }
    else
    {
        BREVONI_LOG("init", CLog::kError, "No plugin mixer at this stage ");
    }
    if (mProcessDataManager != nullptr)
    {
        mProcessDataManager->SetFeedbackSampleRate(static_cast<float>(inSetup.sampleRate));
        SendStreamBuffersToController(0);
        for (uint32_t slot = 1; slot < mPlugInsManager->GetNbSlots(); ++slot)
        {
            if (mParamDescProxy.HasInstrument(slot))
                SendStreamBuffersToController(slot);
        }
    }
    return result;
}

tresult PLUGIN_API BaseProcessor::setActive(TBool inState)
{
    if (inState)
        SettleEngines();
    else if (mProcessDataManager != nullptr)
        mProcessDataManager->ForgetHeldNoteOns();
    return IBaseProcessor::setActive(inState);
}

void BaseProcessor::SettleEngines()
{
    if (mPlugInsManager == nullptr)
        return;
    for (unsigned slot = 0; slot < mPlugInsManager->GetNbSlots(); ++slot)
    {
        if (PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(slot); handler != nullptr)
            handler->Settle();
    }
}

// A host that stops processing hands the processor its values with the first block
// after; meanwhile what reaches the processor goes to the engines at once.
tresult PLUGIN_API BaseProcessor::setProcessing(TBool inState)
{
    mHostProcessing = inState != 0;
    return IBaseProcessor::setProcessing(inState);
}

tresult PLUGIN_API BaseProcessor::process(ProcessData& ioData)
{
    mProcessCalled = true;
    mHostProcessing = true;
    if (ioData.numSamples <= 0)
        return kResultOk;
    try
    {
        ProcessBlock(ioData);
        return kResultOk;
    }
    catch (...)
    {
        mInProcess = false;
        try
        {
            CLog::GetInstance()->LogAssert("internal", "false", CLog::FileName(__FILE__), __LINE__,
                                           {{"text", "Unknown error in BaseProcessr process"}});
        }
        catch (...)
        {
        }
        return kResultFalse;
    }
}

namespace
{
// Marks the block on the fence however it ends.
class BlockScope
{
public:
    explicit BlockScope(AudioBlockFence& ioFence) : mFence(ioFence) { mFence.Enter(); }
    ~BlockScope() { mFence.Leave(); }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    AudioBlockFence& mFence;
};

// Every output bus that has 32-bit channels.
template <typename Visit>
void ForEachOutputBus(ProcessData& ioData, const Visit& inVisit)
{
    if (ioData.outputs == nullptr)
        return;
    for (int32 bus = 0; bus < ioData.numOutputs; ++bus)
    {
        if (ioData.outputs[bus].channelBuffers32 != nullptr)
            inVisit(ioData.outputs[bus]);
    }
}

// Tells the host which output channels carry only zeros, as an engine at rest
// leaves them, so that it may skip what follows the plug-in on those channels.
void MarkSilentChannels(ProcessData& ioData)
{
    ForEachOutputBus(ioData, [&ioData](AudioBusBuffers& ioBuffers) {
        uint64 silent = 0;
        for (int32 channel = 0; channel < ioBuffers.numChannels && channel < 64; ++channel)
        {
            const Sample32* samples = ioBuffers.channelBuffers32[channel];
            if (samples != nullptr && std::all_of(samples, samples + ioData.numSamples,
                                                  [](Sample32 inSample) { return inSample == 0.0f; }))
                silent |= uint64(1) << channel;
        }
        ioBuffers.silenceFlags = silent;
    });
}
} // namespace

void BaseProcessor::ProcessBlock(ProcessData& ioData)
{
    const BlockScope block(mBlockFence);
    mInProcess = true;
    mBlockCount.fetch_add(1, std::memory_order_relaxed);
    // Read once: a flag lowered by another thread during the block takes effect with
    // the next one, so that a block either holds its notes or plays them.
    const bool enginesLoading = mEngineLoadCount.load() != 0 || mStateLoading.load();
    const bool presetLoading = mPresetLoading.load();
    bool rendered = false;
    if (mPlugInsMixer != nullptr && mProcessDataManager != nullptr)
        rendered = RenderSlots(ioData, enginesLoading, presetLoading);
    if (!rendered || !IsInstrumentPresent() || presetLoading || !mInitialized)
    {
        SilenceOutputs(ioData);
        ResetRebufferizers();
    }
    MarkSilentChannels(ioData);
    mInProcess = false;
}

// While anything loads, the block's notes are held for the first block that plays.
// The engines still run during a preset load, so that its values reach them, but
// without notes: an engine told that a preset loads would lose them. While engines or
// a state load, no engine runs, and the host's changes wait too.
bool BaseProcessor::RenderSlots(ProcessData& ioData, bool inEnginesLoading, bool inPresetLoading)
{
    const bool hold = inEnginesLoading || inPresetLoading;
    if (hold)
        mProcessDataManager->HoldBlockEvents(ioData.inputEvents);
    if (inEnginesLoading)
        mProcessDataManager->HoldBlockParameterChanges(ioData.inputParameterChanges);
    bool rendered = false;
    if (!inEnginesLoading && !hold)
        rendered = mPlugInsMixer->Process(ioData);
    else if (!inEnginesLoading)
    {
        ProcessData withoutNotes = ioData;
        withoutNotes.inputEvents = nullptr;
        rendered = mPlugInsMixer->Process(withoutNotes);
    }
    mProcessDataManager->FinishBlock(rendered);
    return rendered;
}

bool BaseProcessor::IsInstrumentPresent() const
{
    if (mPlugInsManager == nullptr || mPlugInsManager->GetNbSlots() <= 1)
        return true;
    for (unsigned slot = 1; slot < mPlugInsManager->GetNbSlots(); ++slot)
    {
        if (mPlugInsManager->GetProcessorIdOnSlot(slot) != PlugInsManager::kNoProcessor)
            return true;
    }
    return false;
}

void BaseProcessor::SilenceOutputs(ProcessData& ioData)
{
    ForEachOutputBus(ioData, [&ioData](AudioBusBuffers& ioBuffers) {
        for (int32 channel = 0; channel < ioBuffers.numChannels; ++channel)
        {
            if (Sample32* samples = ioBuffers.channelBuffers32[channel]; samples != nullptr)
                std::fill_n(samples, std::max(ioData.numSamples, 0), 0.0f);
        }
    });
}

void BaseProcessor::ResetRebufferizers()
{
    if (mPlugInsManager == nullptr)
        return;
    for (unsigned slot = 0; slot < mPlugInsManager->GetNbSlots(); ++slot)
    {
        if (PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(slot); handler != nullptr)
            handler->GetRebufferizer().Reset();
    }
}
} // namespace Brevoni::WrapperLib
