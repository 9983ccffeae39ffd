#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModulePositionTable.h"

#include <array>
#include <cstdint>

namespace tarsine
{
class ModuleOutput;

// Keeps one sorted connection list and derives from it how a program runs:
// which positions are in use, their processing order (slots), the pool each
// slot's module comes from, where each destination's connections start and
// how many connections feed each input. The list storage is not owned.
//
// The parameter side edits records field by field and leaves the slot tables
// for the next whole list; the audio side inserts and removes by index, which
// re-derives the order at once.
class ConnectionManager
{
public:
    static constexpr int kMaxConnections = 96;
    static constexpr std::uint8_t kNone = 255;
    // Entries of the table that maps old slots to new ones after a resolve.
    static constexpr int kRemapSize = 48;

    ConnectionManager();

    // Which connections BindInputs covers: into voice, program or global
    // positions.
    enum class Range
    {
        kVoice,
        kProgram,
        kGlobal
    };

    // One block of a list that arrives in several: inWords[1] holds the block
    // number in its high byte and the last-block flag in its low byte; block 0
    // has a three-word header before its records. Records that do not resolve
    // are skipped. After the last block, inStorage becomes the list.
    void LoadConnections(const std::uint16_t* inWords, int inCount, ModuleConnection* inStorage);

    // Index operations re-derive slots and counts; outRemap (48 bytes, may be
    // null) receives the new slot of every old slot. -1 when refused.
    int InsertConnectionAt(int inIndex, const ModuleConnection& inRecord, std::uint8_t* outRemap);
    int RemoveConnectionAt(int inIndex, std::uint8_t* outRemap);
    void SetConnectionAt(int inIndex, const ModuleConnection& inRecord);
    void SetConnectionAmount(int inIndex, std::int16_t inAmount);
    void SetConnectionShape(int inIndex, std::uint16_t inShape);

    // Field operations: the index of the record concerned, or -1. They keep
    // the records in order but leave the slot tables as they are.
    int AddConnection(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                      int inDestinationInput, std::int16_t inAmount, std::uint16_t inShape, int inMode);
    int ReplaceConnection(int inOldSourcePosition, int inSourcePosition, int inSourceOutput, int inKind,
                          int inDestinationPosition, int inDestinationInput, std::int16_t inAmount,
                          std::uint16_t inShape, int inMode);
    int RemoveConnection(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                         int inDestinationInput);
    int UpdateConnection(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                         int inDestinationInput, std::int16_t inAmount, std::uint16_t inShape, int inMode);
    // The first record with these five fields, or -1.
    int FindConnection(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                       int inDestinationInput) const;

    void Resolve(std::uint8_t* outRemap);
    void CountInputs();

    // Points each connection of inRange whose source and destination are in
    // use at its source's output, and registers it as a reader there.
    // inModules holds the modules of the range's slots (voice range: indexed
    // by slot; program range: by slot minus the voice slots; global range: by
    // slot minus the program slots); a missing module leaves its connections
    // unbound. -1 when a voice module's buffer output finds no free buffer.
    int BindInputs(KernelModule* const* inModules, int inModuleCount, Range inRange,
                   ModuleOutput** outInputs) const;
    // The same for connection inIndex alone, which must lie in inRange; a
    // reader counted for a buffer that could not be had is taken back.
    int BindInput(int inIndex, KernelModule* const* inModules, int inModuleCount, Range inRange,
                  ModuleOutput** outInputs) const;
    // Drops the reader that binding connection inIndex registered and clears
    // the input; call it while the connection is still in the list.
    void UnbindInput(int inIndex, ModuleOutput** ioInputs) const;

    // The module of inPosition's part of the list, of inInputs (indexed by
    // connection) and of the input counts; all null when no connection ends
    // there.
    struct Routing
    {
        const ModuleConnection* mConnections = nullptr;
        ModuleOutput* const* mInputs = nullptr;
        const InputCount* mInputCounts = nullptr;
    };
    // Inline, as both run for every module of every block.
    Routing GetRouting(int inPosition, ModuleOutput* const* inInputs) const
    {
        const int first = mFirstConnection[static_cast<std::size_t>(inPosition)];
        if (first == kNone)
            return {};
        const int firstInput = ModulePositionTable::Get(inPosition).mFirstInput;
        return {mConnections + first, inInputs + first, mInputCounts.data() + firstInput};
    }

    // Runs one block of inModule, the module of inPosition, with its routing.
    void ProcessModule(KernelModule& inModule, int inPosition, ModuleOutput* const* inInputs) const
    {
        const Routing routing = GetRouting(inPosition, inInputs);
        inModule.Process(routing.mConnections, routing.mInputs, routing.mInputCounts);
    }

    // Input arrays are indexed by connection: a live insert at inIndex opens
    // a gap there (inCount: connections after the insert), a removal closes
    // it (inCount: connections before the removal).
    static void OpenInputGap(ModuleOutput** ioInputs, int inIndex, int inCount);
    static void CloseInputGap(ModuleOutput** ioInputs, int inIndex, int inCount);

    int GetConnectionCount() const { return mConnectionCount; }
    const ModuleConnection* GetConnections() const { return mConnections; }
    const ModuleConnection& GetConnection(int inIndex) const { return mConnections[inIndex]; }
    int GetPendingCount() const { return mPendingCount; }

    int GetTotalSlotCount() const { return mTotalSlotCount; }
    int GetVoiceSlotCount() const { return mVoiceSlotCount; }
    int GetProgramSlotCount() const { return mProgramSlotCount; }
    int GetGlobalSlotCount() const { return mGlobalSlotCount; }
    int GetGateCount() const { return mGateCount; }
    int GetControllerCount() const { return mControllerCount; }
    int GetEnvelopeCount() const { return mEnvelopeCount; }
    int GetAmplifierCount() const { return mAmplifierCount; }
    // Connections [0, voice) feed voice modules, [voice, voice-and-program)
    // program modules, the rest global modules.
    int GetVoiceDestinationCount() const { return mVoiceDestinationCount; }
    int GetVoiceAndProgramDestinationCount() const { return mVoiceAndProgramDestinationCount; }

    int GetSlotPosition(int inSlot) const { return mSlotPosition[static_cast<std::size_t>(inSlot)]; }
    int GetSlotPoolClass(int inSlot) const { return mSlotPoolClass[static_cast<std::size_t>(inSlot)]; }
    // kNone when the position is not in use.
    int GetPositionSlot(int inPosition) const { return mPositionSlot[static_cast<std::size_t>(inPosition)]; }
    // kNone when no connection ends at the position.
    int GetFirstConnection(int inPosition) const
    {
        return mFirstConnection[static_cast<std::size_t>(inPosition)];
    }
    // Counts by flat input number.
    const InputCount* GetInputCounts() const { return mInputCounts.data(); }

private:
    using PositionTable = std::array<std::uint8_t, ModulePositionTable::kPositionCount>;

    bool HasRoom() const { return mConnections != nullptr && mConnectionCount < kMaxConnections; }
    int FirstSlotOf(Range inRange) const;
    int InsertInOrder(const ModuleConnection& inRecord);
    void Remove(int inIndex);

    int mTotalSlotCount = 0;
    int mGateCount = 0;
    int mControllerCount = 0;
    int mEnvelopeCount = 0;
    int mAmplifierCount = 0;
    int mVoiceSlotCount = 0;
    int mProgramSlotCount = 0;
    int mGlobalSlotCount = 0;
    int mVoiceDestinationCount = 0;
    int mVoiceAndProgramDestinationCount = 0;
    PositionTable mFirstConnection{};
    PositionTable mSlotPosition{};
    PositionTable mSlotPoolClass{};
    PositionTable mPositionSlot{};
    int mConnectionCount = 0;
    ModuleConnection* mConnections = nullptr;
    int mPendingCount = 0;
    std::array<InputCount, ModulePositionTable::kFlatInputCount> mInputCounts{};
};

// The name the kernel uses for its managers; it adds nothing.
using ModuleManager = ConnectionManager;
} // namespace tarsine
