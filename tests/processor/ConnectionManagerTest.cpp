#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModulePoolSet.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tarsine;

namespace
{
// Positions used below, with their types.
enum Position
{
    kGate = 0,          // 1
    kController = 1,    // 2
    kOscillator1 = 2,   // 3
    kOscillator2 = 3,   // 3
    kFilter1 = 4,       // 4
    kEnvelope1 = 6,     // 6
    kEnvelope2 = 7,     // 6
    kAmplifier = 8,     // 7
    kMixer = 9,         // 9
    kProgramGate = 20,  // 1
    kProgramGate2 = 21, // 1
    kLfo = 23,          // 8
    kSequencer = 24,    // 41
    kFade = 29,         // 59
    kSink = 31,         // 62
    kRouter = 34,       // 48
    kSlot1 = 35,        // 49
    kMixBus = 39        // 58
};

ModuleConnection Wire(int inSource, int inDestination, int inInput = 0, int inOutput = 0)
{
    return ModuleConnection::Make(inSource, inOutput, 0, inDestination, inInput, 16384, 0);
}

// A list kept in its own storage, which an empty list adopts first.
class List
{
public:
    List() { Load({}); }

    int Add(int inSource, int inDestination, int inInput = 0, int inOutput = 0, int inKind = 0)
    {
        return mManager.AddConnection(inSource, inOutput, inKind, inDestination, inInput, 16384, 0, 0);
    }

    // Adopts records as one whole list, in the order given.
    void Load(const std::vector<ModuleConnection>& inRecords)
    {
        std::vector<std::uint16_t> words(5 + inRecords.size() * ModuleConnection::kMessageWords);
        words[1] = 1;
        for (std::size_t index = 0; index < inRecords.size(); ++index)
            ModuleConnection::Write(inRecords[index], words.data(), static_cast<int>(5 + 8 * index));
        mManager.LoadConnections(words.data(), static_cast<int>(inRecords.size()), mStorage.data());
    }

    std::vector<int> SlotPositions() const
    {
        std::vector<int> positions;
        for (int slot = 0; slot < mManager.GetTotalSlotCount(); ++slot)
            positions.push_back(mManager.GetSlotPosition(slot));
        return positions;
    }

    std::array<ModuleConnection, ConnectionManager::kMaxConnections> mStorage{};
    ModuleManager mManager;
};

// One list block as the kernel program sends it: block 0 carries a
// three-word header before its records.
std::vector<std::uint16_t> ListBlock(int inBlock, bool inLast, const std::vector<ModuleConnection>& inRecords)
{
    const int first = inBlock == 0 ? 5 : 2;
    std::vector<std::uint16_t> words(static_cast<std::size_t>(first) + 8 * inRecords.size());
    words[1] = static_cast<std::uint16_t>((inBlock << 8) | (inLast ? 1 : 0));
    for (std::size_t index = 0; index < inRecords.size(); ++index)
        ModuleConnection::Write(inRecords[index], words.data(), first + static_cast<int>(8 * index));
    return words;
}
} // namespace

TEST(ModuleConnection, TravelsAsEightWordsAndBack)
{
    ModuleConnection record = ModuleConnection::Make(kSequencer, 3, 9, kEnvelope2, 4, -24576, 0x00A0, 5);
    record.mWord |= 0x4u;
    std::uint16_t words[10] = {};
    ModuleConnection::Write(record, words, 2);
    // Source (group 1, type 41, instance 0) with the flag; destination group
    // bits and output; destination (group 0, type 6, instance 1) with mode;
    // kind and input; amount; shape.
    const std::uint16_t expected[8] = {0x0101, 0x0029, 0x0003, 0x0005, 0x0106, 0x0904, 0xA000, 0x00A0};
    for (int word = 0; word < 8; ++word)
        EXPECT_EQ(words[2 + word], expected[word]) << word;

    ModuleConnection read;
    ASSERT_TRUE(ModuleConnection::Read(words, 2, read));
    EXPECT_EQ(read, record);
}

TEST(ModuleConnection, RecordsNamingNoPositionOrInputAreNotRead)
{
    std::uint16_t words[8] = {};
    ModuleConnection::Write(Wire(kGate, kEnvelope1), words, 0);
    ModuleConnection unchanged = Wire(kLfo, kFade);
    ModuleConnection record = unchanged;

    std::uint16_t unknownSource[8];
    std::copy(words, words + 8, unknownSource);
    unknownSource[1] = 0x0005; // type 5 has no position
    EXPECT_FALSE(ModuleConnection::Read(unknownSource, 0, record));

    std::uint16_t missingInput[8];
    std::copy(words, words + 8, missingInput);
    missingInput[5] = 0x0009; // envelopes have inputs 0..8
    EXPECT_FALSE(ModuleConnection::Read(missingInput, 0, record));

    std::uint16_t noInputs[8];
    std::copy(words, words + 8, noInputs);
    noInputs[4] = 0x0001; // the voice gate has no inputs at all
    EXPECT_FALSE(ModuleConnection::Read(noInputs, 0, record));
    EXPECT_EQ(record, unchanged);
}

TEST(ModuleConnection, SortOrdersByDestinationGroupPositionInputAndKind)
{
    std::vector<ModuleConnection> records = {
        ModuleConnection::Make(kMixBus, 0, 0, kRouter, 0, 16384, 0),
        ModuleConnection::Make(kProgramGate, 0, 0, kLfo, 0, 16384, 0),
        ModuleConnection::Make(kOscillator1, 0, 2, kMixer, 0, 16384, 0),
        ModuleConnection::Make(kOscillator2, 0, 0, kMixer, 1, 16384, 0),
        ModuleConnection::Make(kOscillator1, 0, 1, kMixer, 0, 16384, 0),
        ModuleConnection::Make(kGate, 0, 0, kEnvelope1, 0, 16384, 0),
    };
    for (ModuleConnection& record : records)
        record.mWord &= ~0x3u;
    SortConnections(records.data(), static_cast<int>(records.size()));

    const int destinations[] = {kEnvelope1, kMixer, kMixer, kMixer, kLfo, kRouter};
    const int kinds[] = {0, 1, 2, 0, 0, 0};
    const int groups[] = {0, 0, 0, 0, 1, 2};
    for (std::size_t index = 0; index < records.size(); ++index)
    {
        EXPECT_EQ(records[index].GetDestinationPosition(), destinations[index]) << index;
        EXPECT_EQ(records[index].GetKind(), kinds[index]) << index;
        EXPECT_EQ(records[index].GetDestinationGroup(), groups[index]) << index;
    }
}

TEST(ConnectionManager, AddKeepsKeyOrderAndPutsEqualKeysFirst)
{
    List list;
    EXPECT_EQ(list.Add(kProgramGate, kLfo), 0);
    EXPECT_EQ(list.Add(kGate, kEnvelope1), 0);
    EXPECT_EQ(list.Add(kEnvelope2, kOscillator1, 2), 0);
    // Same destination, input and kind as the oscillator wire above.
    EXPECT_EQ(list.Add(kController, kOscillator1, 2), 0);
    EXPECT_EQ(list.mManager.GetConnection(1).GetSourcePosition(), kEnvelope2);
    EXPECT_EQ(list.mManager.GetConnection(3).GetSourcePosition(), kProgramGate);
    EXPECT_EQ(list.mManager.GetConnectionCount(), 4);
    // Records are only added; slots wait for the next whole list.
    EXPECT_EQ(list.mManager.GetTotalSlotCount(), 0);
    // Inputs are counted at once: flat input 1 + 2 of the first oscillator.
    EXPECT_EQ(list.mManager.GetInputCounts()[3], 2);
    EXPECT_EQ(list.mManager.GetFirstConnection(kEnvelope1), 2);
}

TEST(ConnectionManager, FullEmptyAndMissingListsRefuseEdits)
{
    List list;
    EXPECT_EQ(list.mManager.ReplaceConnection(kGate, kGate, 0, 0, kEnvelope1, 0, 1, 0, 0), -1);
    EXPECT_EQ(list.mManager.RemoveConnection(kGate, 0, 0, kEnvelope1, 0), -1);

    for (int kind = 0; kind < 16; ++kind)
        for (int input = 0; input < 6; ++input)
            ASSERT_GE(list.Add(kController, kOscillator1, input, 0, kind), 0);
    EXPECT_EQ(list.mManager.GetConnectionCount(), 96);
    EXPECT_EQ(list.Add(kGate, kEnvelope1), -1);
    EXPECT_EQ(list.mManager.ReplaceConnection(kController, kGate, 0, 0, kEnvelope1, 0, 1, 0, 0), -1);
    EXPECT_EQ(list.mManager.GetConnectionCount(), 96);

    ConnectionManager withoutStorage;
    EXPECT_EQ(withoutStorage.AddConnection(kGate, 0, 0, kEnvelope1, 0, 1, 0, 0), -1);
}

TEST(ConnectionManager, FieldEditsFindTheirRecordByItsFiveFields)
{
    List list;
    list.Add(kGate, kEnvelope1);
    list.Add(kLfo, kFade);
    list.Add(kLfo, kFade, 1);

    EXPECT_EQ(list.mManager.UpdateConnection(kLfo, 0, 0, kFade, 1, -8192, 0x0093, 0xF), 2);
    const ModuleConnection& updated = list.mManager.GetConnection(2);
    EXPECT_EQ(updated.mAmount, -8192);
    EXPECT_EQ(updated.mShape, 0x0093);
    EXPECT_EQ(updated.GetMode(), 7);
    EXPECT_EQ(list.mManager.UpdateConnection(kLfo, 1, 0, kFade, 1, 0, 0, 0), -1);

    // The first record at or after the new record's place whose source is
    // the old source is overwritten; nothing is re-sorted.
    EXPECT_EQ(list.mManager.ReplaceConnection(kLfo, kProgramGate2, 0, 0, kFade, 0, 100, 0, 0), 1);
    EXPECT_EQ(list.mManager.GetConnection(1).GetSourcePosition(), kProgramGate2);
    EXPECT_EQ(list.mManager.ReplaceConnection(kLfo, kProgramGate2, 0, 0, kFade, 1, 100, 0, 0), 2);
    EXPECT_EQ(list.mManager.ReplaceConnection(kGate, kGate, 0, 0, kFade, 1, 100, 0, 0), -1);

    EXPECT_EQ(list.mManager.RemoveConnection(kProgramGate2, 0, 0, kFade, 0), 1);
    EXPECT_EQ(list.mManager.GetConnectionCount(), 2);
    EXPECT_EQ(list.mManager.GetFirstConnection(kFade), 1);
}

TEST(ConnectionManager, ResolveGivesEachPositionInUseOneSlotInProcessingOrder)
{
    List list;
    list.Load({
        Wire(kSequencer, kEnvelope1, 0, 3),
        Wire(kMixer, kFilter1),
        Wire(kGate, kEnvelope1),
        Wire(kEnvelope2, kOscillator1, 2),
        Wire(kController, kOscillator1),
        Wire(kGate, kController),
        Wire(kOscillator1, kMixer),
        Wire(kGate, kEnvelope2),
        Wire(kProgramGate, kLfo),
        Wire(kLfo, kFade),
        Wire(kFilter1, kAmplifier),
        Wire(kMixBus, kRouter),
    });
    const ModuleManager& manager = list.mManager;
    // Gate, controller, envelopes, amplifier, other voice modules by first
    // appearance as a source; then program and global positions. The first
    // envelope and the fade envelope are only destinations and get no slot;
    // the amplifier gets one although nothing reads it.
    const std::vector<int> expected = {kGate,      kController, kEnvelope2, kAmplifier, kMixer, kOscillator1,
                                       kFilter1,   kSequencer,  kProgramGate, kLfo,     kMixBus};
    EXPECT_EQ(list.SlotPositions(), expected);
    EXPECT_EQ(manager.GetVoiceSlotCount(), 7);
    EXPECT_EQ(manager.GetProgramSlotCount(), 3);
    EXPECT_EQ(manager.GetGlobalSlotCount(), 1);
    EXPECT_EQ(manager.GetGateCount(), 1);
    EXPECT_EQ(manager.GetControllerCount(), 1);
    EXPECT_EQ(manager.GetEnvelopeCount(), 1);
    EXPECT_EQ(manager.GetAmplifierCount(), 1);
    EXPECT_EQ(manager.GetPositionSlot(kFade), ConnectionManager::kNone);
    EXPECT_EQ(manager.GetPositionSlot(kEnvelope1), ConnectionManager::kNone);
    EXPECT_EQ(manager.GetSlotPoolClass(0), 1);
    EXPECT_EQ(manager.GetSlotPoolClass(3), 2);
    EXPECT_EQ(manager.GetSlotPoolClass(5), 0);
    EXPECT_EQ(manager.GetSlotPoolClass(6), 4);
}

TEST(ConnectionManager, AnAmplifierThatOnlyReceivesStillGetsASlot)
{
    List list;
    list.Load({Wire(kProgramGate, kAmplifier), Wire(kProgramGate, kLfo)});
    EXPECT_EQ(list.SlotPositions(), (std::vector<int>{kAmplifier, kProgramGate}));
    EXPECT_EQ(list.mManager.GetVoiceSlotCount(), 1);
    EXPECT_EQ(list.mManager.GetVoiceDestinationCount(), 1);
    EXPECT_EQ(list.mManager.GetVoiceAndProgramDestinationCount(), 2);
}

TEST(ConnectionManager, InsertingANewSourceRemapsTheSlotsThatExisted)
{
    List list;
    list.Load({Wire(kGate, kEnvelope1), Wire(kOscillator1, kMixer), Wire(kProgramGate, kLfo)});
    EXPECT_EQ(list.SlotPositions(), (std::vector<int>{kGate, kOscillator1, kProgramGate}));

    std::array<std::uint8_t, ConnectionManager::kRemapSize> remap{};
    ASSERT_EQ(list.mManager.InsertConnectionAt(1, Wire(kEnvelope2, kOscillator1, 2), remap.data()), 1);
    EXPECT_EQ(list.SlotPositions(), (std::vector<int>{kGate, kEnvelope2, kOscillator1, kProgramGate}));
    EXPECT_EQ(remap[0], 0);
    EXPECT_EQ(remap[1], 2);
    EXPECT_EQ(remap[2], 3);
    for (std::size_t slot = 3; slot < remap.size(); ++slot)
        EXPECT_EQ(remap[slot], ConnectionManager::kNone) << slot;

    ASSERT_EQ(list.mManager.RemoveConnectionAt(0, remap.data()), 0);
    EXPECT_EQ(list.SlotPositions(), (std::vector<int>{kEnvelope2, kOscillator1, kProgramGate}));
    EXPECT_EQ(remap[0], ConnectionManager::kNone);
    EXPECT_EQ(remap[1], 0);
    EXPECT_EQ(list.mManager.RemoveConnectionAt(3, remap.data()), -1);
    EXPECT_EQ(list.mManager.InsertConnectionAt(4, Wire(kGate, kEnvelope1), nullptr), -1);
}

TEST(ConnectionManager, ListInBlocksIsTakenOverOnlyAfterItsLastBlock)
{
    std::vector<ModuleConnection> records;
    for (int index = 0; index < 72; ++index)
        records.push_back(ModuleConnection::Make(kController, index % 6, index / 6, kOscillator1, index % 6,
                                                 static_cast<std::int16_t>(index), 0));
    const std::vector<ModuleConnection> first(records.begin(), records.begin() + 31);
    const std::vector<ModuleConnection> second(records.begin() + 31, records.begin() + 62);
    const std::vector<ModuleConnection> third(records.begin() + 62, records.end());

    List list;
    list.Load({Wire(kGate, kEnvelope1)});
    ModuleManager& manager = list.mManager;
    std::array<ModuleConnection, ConnectionManager::kMaxConnections> storage{};
    manager.LoadConnections(ListBlock(0, false, first).data(), 31, storage.data());
    manager.LoadConnections(ListBlock(1, false, second).data(), 31, storage.data());
    EXPECT_EQ(manager.GetPendingCount(), 62);
    EXPECT_EQ(manager.GetConnectionCount(), 1);
    EXPECT_EQ(manager.GetConnections(), list.mStorage.data());

    manager.LoadConnections(ListBlock(2, true, third).data(), 10, storage.data());
    EXPECT_EQ(manager.GetConnectionCount(), 72);
    EXPECT_EQ(manager.GetPendingCount(), 0);
    EXPECT_EQ(manager.GetConnections(), storage.data());
    EXPECT_EQ(manager.GetConnection(71).mAmount, 71);
    EXPECT_EQ(list.SlotPositions(), (std::vector<int>{kController}));
}

TEST(ConnectionManager, UnreadableRecordsAreSkippedAndTheRestLoads)
{
    std::vector<std::uint16_t> block =
        ListBlock(0, true, {Wire(kGate, kEnvelope1), Wire(kLfo, kFade), Wire(kOscillator1, kMixer)});
    block[5 + 8 + 1] = 0x0005; // the second record's source does not exist

    List list;
    list.mManager.LoadConnections(block.data(), 3, list.mStorage.data());
    ASSERT_EQ(list.mManager.GetConnectionCount(), 2);
    EXPECT_EQ(list.mManager.GetConnection(1).GetSourcePosition(), kOscillator1);
}

TEST(ConnectionManager, AFreshFirstBlockForgetsAListThatNeverEnded)
{
    List list;
    ModuleManager& manager = list.mManager;
    manager.LoadConnections(ListBlock(0, false, {Wire(kLfo, kFade)}).data(), 1, list.mStorage.data());
    manager.LoadConnections(ListBlock(0, true, {Wire(kGate, kEnvelope1)}).data(), 1, list.mStorage.data());
    ASSERT_EQ(manager.GetConnectionCount(), 1);
    EXPECT_EQ(manager.GetConnection(0).GetSourcePosition(), kGate);
}

TEST(ConnectionManager, BindingPointsInputsAtTheirSourcesOutputs)
{
    EngineContext context;
    BlockBufferPool buffers;
    context.mBlockBuffers = &buffers;
    ModulePoolSet pools;
    ModuleParameters gateRecord;
    ModuleParameters otherGateRecord;

    List list;
    list.Load({Wire(kGate, kEnvelope1), Wire(kProgramGate, kLfo), Wire(kProgramGate2, kLfo, 1),
               Wire(kProgramGate, kSequencer), Wire(kLfo, kSink), Wire(kSequencer, kSink)});
    ModuleManager& manager = list.mManager;
    ASSERT_EQ(list.SlotPositions(), (std::vector<int>{kGate, kProgramGate, kProgramGate2, kLfo, kSequencer}));

    // The program slots' modules; LFO and sequencer cannot be built yet.
    ModulePoolBase* pool = pools.GetPool(1);
    KernelModule* programGate = KernelModule::Construct(pool->Allocate(), GateModule::kModuleType, &gateRecord, 0,
                                                        &context);
    KernelModule* programGate2 = KernelModule::Construct(pool->Allocate(), GateModule::kModuleType,
                                                         &otherGateRecord, 0, &context);
    KernelModule* modules[] = {programGate, programGate2, nullptr, nullptr};
    std::array<ModuleOutput*, ConnectionManager::kMaxConnections> inputs{};
    inputs.fill(reinterpret_cast<ModuleOutput*>(&context));

    ASSERT_EQ(manager.BindInputs(modules, 4, ConnectionManager::Range::kProgram, inputs.data()), 0);
    // Connections 1..5 feed program modules; the voice range is untouched.
    // Nothing is bound into the sink, which is only ever a destination.
    EXPECT_EQ(inputs[0], reinterpret_cast<ModuleOutput*>(&context));
    EXPECT_EQ(inputs[1], programGate->GetOutput(0));
    EXPECT_EQ(inputs[2], programGate2->GetOutput(0));
    EXPECT_EQ(inputs[3], programGate->GetOutput(0));
    EXPECT_EQ(inputs[4], nullptr);
    EXPECT_EQ(inputs[5], nullptr);
    EXPECT_EQ(programGate->GetOutput(0)->GetReaderCount(), 2);
    EXPECT_EQ(programGate2->GetOutput(0)->GetReaderCount(), 1);
}
