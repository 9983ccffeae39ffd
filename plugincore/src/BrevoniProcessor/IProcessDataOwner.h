#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
class IParametersModifier;
class MidiConfigManager;

// What the data manager needs of the processor component that owns it. The
// component's flags are read from the audio thread, so implementations keep them in
// atomics.
class IProcessDataOwner
{
public:
    virtual ~IProcessDataOwner() = default;

    virtual IParametersModifier& GetParametersModifier() = 0;
    // Null while no assignment configuration is loaded.
    virtual MidiConfigManager* GetMidiConfigManager() = 0;
    // Whether blocks run: the audio thread has processed one and the host has not
    // stopped processing since.
    virtual bool IsProcessCalled() const = 0;
    virtual bool IsConnectedToController() const = 0;
    virtual int32_t GetStateSyncPhase() const = 0;
    virtual bool IsStateLoading() const = 0;
    // Message thread, on every tick of the data manager's timer.
    virtual void OnStateSyncTick() {}
    // Whether a hand-shake is under way whose steps or deadlines the ticks serve, so
    // that the timer keeps its full pace while no block runs.
    virtual bool IsHandshakePending() const { return false; }

    // Message thread.
    virtual bool SendParamToController(const void* inData, uint32_t inSize, int32_t inId) = 0;
    virtual void UpdateParamFromEngine(uint32_t inSlot, uint32_t inIndex) = 0;
};
} // namespace Brevoni::WrapperLib
