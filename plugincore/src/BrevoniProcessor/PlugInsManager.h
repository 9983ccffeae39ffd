#pragma once

#include "BrevoniProcessor/AudioBlockFence.h"
#include "BrevoniProcessor/PlugInHandler.h"
#include "basictools/platform/DynamicLibrary.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParametersModifier;
class InstrumentParamDesc;

// Turns the processor instances of the instrument's description into running
// engines: loads each processor library once, keeps its factory, and creates
// engines on the slots (slot 0 the plug-in's own engine, slots 1 and 2 the
// instruments of a multi set-up), binding every engine parameter to its plug-in
// parameter by name and handing it the parameter's current value.
//
// Calling order: Init, LoadPlugIns, then any number of SetUpProcessing and
// CreatePlugInOnSlot, all on the control thread. The audio thread reads the slots
// through GetPlugInHandler. A slot being replaced is retired first: the audio thread
// then sees it empty, and the old engine is freed only once every block that began
// before has ended (the owner's block fence tells). Processors and factories are always gone before the code of their
// library is released.
class PlugInsManager
{
public:
    static constexpr unsigned kMaxSlots = 3;
    static constexpr int32_t kNoProcessor = -1;

    PlugInsManager() = default;
    ~PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    // inOwner gives the current parameter values, the well-known ids of each slot
    // and the descriptor proxy; it is not owned.
    bool Init(IParametersModifier* inOwner);
    // The owner's block fence; without one slots are replaced at once.
    void SetBlockFence(const AudioBlockFence* inFence) { mBlockFence = inFence; }
    // Loads every library of the description and creates the main engines on slot 0;
    // a second call does nothing.
    bool LoadPlugIns();
    bool LoadPlugIn(int32_t inProcessorId);
    // Processor id -1 empties the slot. False, with the slot unchanged, when a block
    // still runs after the wait.
    bool CreatePlugInOnSlot(int32_t inProcessorId, unsigned inSlot, int32_t inInstrumentIndex);
    bool SetUpProcessing(float inSampleRate);

    int32_t GetProcessorIdOnSlot(unsigned inSlot) const;
    // May be null for an empty slot and for a slot being replaced.
    PlugInHandler* GetPlugInHandler(unsigned inSlot) const;
    size_t GetNbSlots() const { return mPluginSlots.size(); }

    // Binds one descriptor of the slot's instrument (index with bit 31 for the
    // internal list; inId its plug-in id) to its engine parameter and sends the
    // parameter's current value.
    bool InitBindingParamId(int32_t inId, unsigned inSlot, uint32_t inIndex, InstrumentParamDesc& ioDescriptors);

private:
    void DeleteEngines();
    bool ReplaceSlot(int32_t inProcessorId, unsigned inSlot, int32_t inInstrumentIndex);
    bool RetireSlot(unsigned inSlot);
    bool BindSlotParameters(unsigned inSlot, PlugInHandler& ioHandler);
    bool IsReservedDescriptor(uint32_t inIndex, const InstrumentParamDesc& inDescriptors) const;
    bool SendFloatValue(int32_t inId, const ParamDescriptor& inDesc, PlugInHandler& ioHandler);
    bool SendDataValue(int32_t inId, const ParamDescriptor& inDesc, PlugInHandler& ioHandler);

    IParametersModifier* mParametersModifier = nullptr;
    float mSampleRate = 44100.0f;
    std::vector<int32_t> mSlotIdToProcessorIdCache;
    bool mPluginsLoaded = false;
    std::map<int32_t, std::unique_ptr<IProcessorFactory>> mPlugInFactories;
    std::vector<std::unique_ptr<Platform::DynamicLibrary>> mLibraries;
    std::vector<std::unique_ptr<PlugInHandler>> mPluginSlots;
    std::array<std::atomic<bool>, kMaxSlots> mRetiredSlots{};
    const AudioBlockFence* mBlockFence = nullptr;
};
} // namespace Brevoni::WrapperLib
