// Connections of a playing part inserted, removed and replaced, with its
// program modules and voices re-bound on the spot.
#include "VoiceTestSupport.h"

#include "processor/modules/VoiceAmplifierModule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr int kSecondProgramGate = 21;
constexpr int kLfo = 23;
constexpr int kVoiceAssignment = 27;

std::vector<std::uint16_t> ConnectionCommand(KernelOpcode inOpcode, int inIndex, const ModuleConnection& inRecord)
{
    std::vector<std::uint16_t> words = {CommandWord(1, inOpcode), static_cast<std::uint16_t>(inIndex << 8)};
    words.resize(2 + ModuleConnection::kMessageWords);
    ModuleConnection::Write(inRecord, words.data(), 2);
    return words;
}

std::vector<std::uint16_t> RemoveCommand(int inIndex)
{
    return {CommandWord(1, kRemoveConnection), static_cast<std::uint16_t>(inIndex << 8)};
}

class LiveRewiring : public PlayingKernel
{
protected:
    // Voices with a controller feeding the amplifier, and no gate.
    void PlayWithoutGates(int inNotes)
    {
        Play(kPoly, 1, 8, false, {Wire(kController, kAmplifier), Wire(kProgramGate, kSink)});
        for (int note = 0; note < inNotes; ++note)
            ASSERT_EQ(NoteOn(60 + note), 1);
    }

    void PostAndRender(const std::vector<std::uint16_t>& inWords)
    {
        KernelMessage message;
        message.mCount = 0;
        for (std::uint16_t word : inWords)
            message.Append(word);
        mKernel->PostMessage(message);
        RenderBlock();
    }
};
} // namespace

TEST_F(LiveRewiring, AConnectionFromAnUnusedVoiceModuleBuildsItInEveryVoiceAndRemovingItReturnsThem)
{
    PlayWithoutGates(3);
    const int freeModules = FreeSmallModules();

    // Queued like a mapper's edit: it takes effect in the next block.
    PostAndRender(ConnectionCommand(kInsertConnection, 1, Wire(kGate, kAmplifier, 1)));
    EXPECT_EQ(FreeSmallModules(), freeModules - 3);
    for (int index = 0; index < 3; ++index)
    {
        const Voice& voice = GetVoice(index);
        ASSERT_NE(voice.GetModule(0), nullptr) << index;
        EXPECT_EQ(voice.GetModule(0)->GetModuleType(), GateModule::kModuleType);
        EXPECT_EQ(voice.GetModule(1)->GetModuleType(), VoiceControllerModule::kModuleType);
        EXPECT_EQ(voice.GetInput(0), voice.GetModule(1)->GetOutput(0));
        EXPECT_EQ(voice.GetInput(1), voice.GetModule(0)->GetOutput(0));
        EXPECT_EQ(voice.GetModule(0)->GetOutput(0)->GetReaderCount(), 1);
    }
    EXPECT_EQ(GetVoice(3).GetModule(0), nullptr);
    // The program's own input moved up with its connection.
    EXPECT_EQ(GetProgram().GetConnections().GetConnection(2).GetSourcePosition(), kProgramGate);

    EXPECT_EQ(Execute(RemoveCommand(1)), 0);
    EXPECT_EQ(FreeSmallModules(), freeModules);
    for (int index = 0; index < 3; ++index)
    {
        const Voice& voice = GetVoice(index);
        EXPECT_EQ(voice.GetModule(0)->GetModuleType(), VoiceControllerModule::kModuleType) << index;
        // The amplifier the controller feeds moved down to slot 1.
        ASSERT_NE(voice.GetModule(1), nullptr);
        EXPECT_EQ(voice.GetModule(1)->GetModuleType(), VoiceAmplifierModule::kModuleType);
        EXPECT_EQ(voice.GetInput(0), voice.GetModule(0)->GetOutput(0));
        EXPECT_EQ(voice.GetInput(1), nullptr);
    }
    // Voices started afterwards follow the new list.
    NoteOn(70);
    EXPECT_EQ(GetVoice(3).GetModule(0)->GetModuleType(), VoiceControllerModule::kModuleType);
}

TEST_F(LiveRewiring, ProgramSourcesAreBuiltOnceAndReleasedWithTheirLastConnection)
{
    PlayWithoutGates(2);
    const int freeModules = FreeSmallModules();
    ASSERT_EQ(Execute(ConnectionCommand(kInsertConnection, 2, Wire(kSecondProgramGate, kSink))), 0);
    EXPECT_EQ(FreeSmallModules(), freeModules - 1);
    const int slot = GetProgram().GetConnections().GetPositionSlot(kSecondProgramGate);
    KernelModule* gate = GetProgram().GetSlotModule(slot);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(GetProgram().GetRecord(kSecondProgramGate).mBlockPhase, 1);
    // Every voice sees the program's module in that slot.
    EXPECT_EQ(GetVoice(0).GetModule(slot), gate);
    EXPECT_EQ(GetVoice(1).GetModule(slot), gate);

    ASSERT_EQ(Execute(RemoveCommand(2)), 0);
    EXPECT_EQ(FreeSmallModules(), freeModules);
    EXPECT_EQ(GetProgram().GetConnections().GetPositionSlot(kSecondProgramGate), ConnectionManager::kNone);
}

TEST_F(LiveRewiring, InsertsThatCannotBeBuiltSayWhy)
{
    PlayWithoutGates(1);
    // The voice-assignment record is never a module.
    EXPECT_EQ(Execute(ConnectionCommand(kInsertConnection, 2, Wire(kVoiceAssignment, kSink))), -2);
    // Past the end of the list.
    EXPECT_EQ(Execute(ConnectionCommand(kInsertConnection, 9, Wire(kGate, kAmplifier, 1))), -1);

    ModulePoolBase& pool = *mKernel->GetModulePools().GetPool(kSmallModules);
    std::vector<void*> taken;
    while (void* storage = pool.Allocate())
        taken.push_back(storage);
    EXPECT_EQ(Execute(ConnectionCommand(kInsertConnection, 1, Wire(kGate, kAmplifier, 1))), -1);
    // The voice keeps playing without the module.
    EXPECT_EQ(GetVoice(0).GetState(), Voice::State::kPlaying);
    EXPECT_EQ(GetVoice(0).GetInput(1), nullptr);
    for (void* storage : taken)
        pool.Free(storage);
}

TEST_F(LiveRewiring, ReplacingRebindsOnlyTheVoicesInputs)
{
    Play(kPoly, 1, 8, false,
         {Wire(kController, kAmplifier), Wire(kGate, kAmplifier, 1), Wire(kProgramGate, kLfo),
          Wire(kSecondProgramGate, kSink), Wire(kLfo, kSink, 0)});
    NoteOn(60);
    const Voice& voice = GetVoice(0);
    ModuleOutput* gateOutput = voice.GetModule(0)->GetOutput(0);
    ModuleOutput* controllerOutput = voice.GetModule(1)->GetOutput(0);
    ASSERT_EQ(voice.GetInput(1), gateOutput);
    ModuleOutput* programInput = GetProgram().GetInput(2);
    ASSERT_NE(programInput, nullptr);

    Execute(ConnectionCommand(kReplaceConnection, 1, Wire(kController, kAmplifier, 1)));
    EXPECT_EQ(voice.GetInput(1), controllerOutput);
    EXPECT_EQ(gateOutput->GetReaderCount(), 0);
    EXPECT_EQ(controllerOutput->GetReaderCount(), 2);

    Execute(ConnectionCommand(kReplaceConnection, 2, Wire(kSecondProgramGate, kLfo)));
    EXPECT_EQ(GetProgram().GetConnections().GetConnection(2).GetSourcePosition(), kSecondProgramGate);
    EXPECT_EQ(GetProgram().GetInput(2), programInput);
}

TEST_F(LiveRewiring, AWholeListForAPlayingPartRebuildsItOnceComplete)
{
    PlayWithoutGates(2);
    const int freeModules = FreeSmallModules();
    ASSERT_EQ(Execute(ConnectionListCommand(1, PlayableList())), 0);
    EXPECT_TRUE(GetProgram().IsActive());
    EXPECT_EQ(OwnedVoices(), 0);
    // Two voices' controllers back, the program gate built again.
    EXPECT_EQ(FreeSmallModules(), freeModules + 2);
    NoteOn(60);
    EXPECT_EQ(GetVoice(0).GetModule(0)->GetModuleType(), GateModule::kModuleType);
}

TEST_F(LiveRewiring, APartResetWhileItsNewListArrivesStaysSilent)
{
    PlayWithoutGates(1);
    std::vector<std::uint16_t> firstBlock = ConnectionListCommand(1, PlayableList());
    firstBlock[3] = 0; // not the last block
    Execute(firstBlock);
    EXPECT_FALSE(GetProgram().IsActive());
    Execute({CommandWord(1, kResetProgram)});
    // Block 1, the last, without further records.
    Execute({CommandWord(1, kLoadModuleBlock), 0x3201, 4 << 8, (1 << 8) | 1});
    EXPECT_FALSE(GetProgram().IsActive());
    EXPECT_EQ(GetProgram().GetConnections().GetConnectionCount(), 3);
}
