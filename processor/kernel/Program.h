#pragma once

#include "processor/modules/ConnectionManager.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"

#include <array>
#include <cstdint>

namespace tarsine
{
class EngineContext;
class KernelModule;
class ModuleOutput;
class ModulePoolBase;
class ModulePoolSet;

// The kernel side of one of the four programs (patch instances; programs 0
// and 1 are the instrument's two parts): the parameter records its patch
// blocks decode into, its connection list, and the program modules it builds
// from them while it is active. Audio thread only.
class Program
{
public:
    static constexpr int kPositionCount = 32;
    static constexpr int kVoiceAssignmentPosition = 27;
    static constexpr int kConnectionListPosition = 28;
    // Program modules sit at positions 20 to 31.
    static constexpr int kMaxProgramModules = 12;

    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Called once by the kernel's initialisation: every key, 32 voices.
    void Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools);

    int GetIndex() const { return mIndex; }
    std::int32_t GetMidiChannel() const { return mMidiChannel; }

    ModuleParameters& GetRecord(int inPosition) { return mRecords[static_cast<std::size_t>(inPosition)]; }
    const ModuleParameters& GetRecord(int inPosition) const
    {
        return mRecords[static_cast<std::size_t>(inPosition)];
    }
    const ModuleManager& GetConnections() const { return mConnections; }
    bool AcceptsKey(int inKey) const;

    // A patch block for a position 0..31: its record's header is set and the
    // block decoded by its module type; position 28 carries the connection
    // list. inWords[0] is the block's length and instance word, inWords[1] its
    // header word and inWords[2 + k] parameter k.
    void LoadModuleBlock(int inPosition, const std::uint16_t* inWords, int inWordCount);
    void SetModuleParameter(int inPosition, std::int16_t inValue, int inIndex, float* outDisplayValue,
                            int* outDisplayKind);

    // Edits of a complete list; an active program rebuilds its modules on the
    // changed list. -1 when the list refuses the edit.
    int InsertConnection(int inIndex, const ModuleConnection& inRecord);
    int RemoveConnection(int inIndex);
    void ReplaceConnection(int inIndex, const ModuleConnection& inRecord);
    void SetConnectionAmount(int inIndex, std::int16_t inAmount);
    void SetConnectionShape(int inIndex, std::uint16_t inShape);

    // Builds the program modules of its connection list and binds their
    // inputs; on failure (no pool or storage for a slot, no buffer) nothing
    // stays built and -1 is returned. Activating again rebuilds.
    int Activate();
    void Deactivate();
    bool IsActive() const { return mActive; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }

    // -1 .. +1.
    float GetPitchBend() const { return mPitchBend; }
    void SetPitchBend(float inPitchBend) { mPitchBend = inPitchBend; }
    float GetChannelPressure() const { return mChannelPressure; }
    void SetChannelPressure(float inPressure) { mChannelPressure = inPressure; }

    // The module of program slot (voice slot count + inIndex); null when the
    // position's module type cannot be built yet.
    KernelModule* GetProgramModule(int inIndex) const { return mProgramModules[static_cast<std::size_t>(inIndex)]; }
    int GetProgramModuleCount() const { return mProgramModuleCount; }
    // The output bound to connection inIndex, or null.
    ModuleOutput* GetInput(int inIndex) const { return mInputs[static_cast<std::size_t>(inIndex)]; }

private:
    void LoadConnectionBlock(const std::uint16_t* inWords, int inWordCount);
    // Fan-in and fan-out of the records of positions 0..31.
    void CountPortUsage();
    void OnConnectionsChanged();
    int Rebuild();
    int BuildModules();
    void ReleaseModules();

    int mIndex = -1;
    // Pressure reaches the program only from this channel.
    std::int32_t mMidiChannel = 0;
    bool mActive = false;
    bool mEnabled = false;
    float mPitchBend = 0.0f;
    float mChannelPressure = 0.0f;
    EngineContext* mContext = nullptr;
    ModulePoolSet* mPools = nullptr;
    std::array<ModuleParameters, kPositionCount> mRecords{};
    ModuleManager mConnections;
    std::array<ModuleConnection, ConnectionManager::kMaxConnections> mConnectionStorage{};
    std::array<ModuleOutput*, ConnectionManager::kMaxConnections> mInputs{};
    std::array<KernelModule*, kMaxProgramModules> mProgramModules{};
    // Where each program module goes back to.
    std::array<ModulePoolBase*, kMaxProgramModules> mModulePools{};
    int mProgramModuleCount = 0;
};
} // namespace tarsine
