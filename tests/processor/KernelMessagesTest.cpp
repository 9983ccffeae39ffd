#include "KernelTestSupport.h"

#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/DefaultModuleBlocks.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/MultiSetupModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
constexpr int kProgramGatePosition = 20;

class KernelMessages : public ::testing::Test
{
protected:
    KernelMessages()
    {
        mKernel->Init();
        mKernel->SetNoteHandler(&mNotes);
        mKernel->AddListener(&mListener);
    }
    ~KernelMessages() override { mKernel->RemoveListener(&mListener); }

    int Execute(const std::vector<std::uint16_t>& inWords)
    {
        return mKernel->ExecuteMessage(inWords.data(), static_cast<int>(inWords.size()));
    }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
    }

    // Both parts in use; part 1 takes keys from inUpperLowKey on.
    void LoadMultiSetup(int inUpperLowKey)
    {
        std::vector<std::uint16_t> block(MultiSetupModule::kBlockLength);
        DefaultModuleBlocks::WriteMultiSetupDefaultBlock(0, 2, block.data(), MultiSetupModule::kBlockLength);
        block[7] = 1;
        block[17] = 1;
        block[25] = static_cast<std::uint16_t>(inUpperLowKey);
        ASSERT_EQ(Execute(ModuleBlockCommand(0, 33, block)), 0);
    }

    void SetHold(int inProgram, HoldQueue::Mode inMode)
    {
        Execute({CommandWord(inProgram, kSetHoldMode), static_cast<std::uint16_t>(inMode)});
    }

    Program& GetProgram(int inIndex) { return mKernel->GetProgram(inIndex); }

    std::unique_ptr<TarsineKernel> mKernel = std::make_unique<TarsineKernel>();
    RecordingNotes mNotes;
    DisplayListener mListener;
};
} // namespace

TEST_F(KernelMessages, AnUnknownOpcodeDropsTheRestOfTheMessage)
{
    Execute({CommandWord(1, kActivateProgram)});
    ASSERT_TRUE(GetProgram(0).IsEnabled());
    EXPECT_EQ(Execute({CommandWord(1, kDisableProgram), 0, CommandWord(1, static_cast<KernelOpcode>(99)), 0,
                       CommandWord(1, kEnableProgram), 0}),
              -1);
    EXPECT_FALSE(GetProgram(0).IsEnabled());
}

TEST_F(KernelMessages, CommandsTakeTheirOwnLengthAndShortOnesAreComplete)
{
    ASSERT_EQ(Execute(ConnectionListCommand(1, {Wire(0, 6), Wire(20, 23)})), 0);
    ASSERT_EQ(GetProgram(0).GetConnections().GetConnectionCount(), 2);
    // Opcode 13 with only its three words; its step of 4 ends the message.
    EXPECT_EQ(Execute({CommandWord(1, kSetConnectionAmount), 1 << 8, 0x1234}), 0);
    EXPECT_EQ(GetProgram(0).GetConnections().GetConnection(1).mAmount, 0x1234);

    // Position 24's block of 417 words says 165 in its length byte; the
    // command after it runs only if the whole block was stepped over. Its
    // words would read as unknown opcodes anywhere else.
    std::vector<std::uint16_t> block(417, 0x00FF);
    std::vector<std::uint16_t> words = ModuleBlockCommand(1, 24, block);
    ASSERT_EQ(words[2] >> 8, 165);
    words.push_back(CommandWord(2, kEnableProgram));
    words.push_back(0);
    EXPECT_EQ(Execute(words), 0);
    EXPECT_TRUE(GetProgram(1).IsEnabled());
    const ModuleParameters& record = GetProgram(0).GetRecord(24);
    EXPECT_EQ(record.mModuleType, 41);
    EXPECT_EQ(record.mPosition, 24);
    EXPECT_EQ(record.mProgramNumberPlusOne, 1);
}

TEST_F(KernelMessages, ModuleParametersReportTheirDisplayValueWhenTagged)
{
    // Program number 1, position 20 (group 1, type 1, instance 0), parameter 5.
    const std::uint16_t address = (1 << 8) | 1;
    const std::uint16_t index = 5 << 8;
    EXPECT_EQ(Execute({CommandWord(1, kSetModuleParameter), address, index, 16384, 0x2345, 0x0001,
                       // untagged
                       CommandWord(2, kSetModuleParameter), address, index, 16384, 0xFFFF, 0xFFFF,
                       // an address with no position, then a global position for a program
                       CommandWord(1, kSetModuleParameter), (5 << 8) | 0, index, 16384, 0, 0,
                       CommandWord(1, kSetModuleParameter), (1 << 8) | 2, index, 16384, 0, 0,
                       // the global switch
                       CommandWord(0, kSetModuleParameter), (1 << 8) | 2, index, 8192, 7, 0}),
              0);
    EXPECT_FLOAT_EQ(GetProgram(0).GetRecord(kProgramGatePosition).Float(0), 1.0f);
    EXPECT_FLOAT_EQ(GetProgram(1).GetRecord(kProgramGatePosition).Float(0), 1.0f);
    EXPECT_FLOAT_EQ(mKernel->GlobalRecord(32)->Float(0), 0.5f);

    RenderBlock();
    mKernel->ConsumeEvents();
    ASSERT_EQ(mListener.mReports.size(), 2u);
    const DisplayReport& part = mListener.mReports[0];
    EXPECT_EQ(part.mProgram, 1);
    EXPECT_EQ(part.mPosition, kProgramGatePosition);
    EXPECT_EQ(part.mIndex, 5);
    EXPECT_EQ(part.mDisplayKind, GateModule::kDisplayKindOnOff);
    EXPECT_FLOAT_EQ(part.mValue, 1.0f);
    EXPECT_EQ(part.mTag, 0x12345);
    const DisplayReport& global = mListener.mReports[1];
    EXPECT_EQ(global.mProgram, 0);
    EXPECT_EQ(global.mPosition, 32);
    EXPECT_FLOAT_EQ(global.mValue, 0.5f);
    EXPECT_EQ(global.mTag, 7);
}

TEST_F(KernelMessages, ConnectionCommandsEditTheProgramsList)
{
    ASSERT_EQ(Execute(ConnectionListCommand(1, {Wire(0, 6), Wire(20, 23), Wire(23, 29)})), 0);
    std::vector<std::uint16_t> insert = {CommandWord(1, kInsertConnection), 0 << 8};
    insert.resize(10);
    ModuleConnection::Write(Wire(0, 1), insert.data(), 2);
    EXPECT_EQ(Execute(insert), 0);

    std::vector<std::uint16_t> replace = {CommandWord(1, kReplaceConnection), 2 << 8};
    replace.resize(10);
    ModuleConnection::Write(Wire(21, 23), replace.data(), 2);
    std::vector<std::uint16_t> unknown = replace;
    unknown[3] = 5; // no position has type 5
    EXPECT_EQ(Execute(replace), 0);
    EXPECT_EQ(Execute(unknown), 0);
    EXPECT_EQ(Execute({CommandWord(1, kSetConnectionShape), 3 << 8, 0x0093, 0}), 0);
    EXPECT_EQ(Execute({CommandWord(1, kRemoveConnection), 1 << 8}), 0);
    EXPECT_EQ(Execute({CommandWord(1, kRemoveConnection), 9 << 8}), -1);

    const ModuleManager& list = GetProgram(0).GetConnections();
    ASSERT_EQ(list.GetConnectionCount(), 3);
    EXPECT_EQ(list.GetConnection(0).GetDestinationPosition(), 1);
    EXPECT_EQ(list.GetConnection(1).GetSourcePosition(), 21);
    EXPECT_EQ(list.GetConnection(2).mShape, 0x0093);
    EXPECT_EQ(GetProgram(0).GetRecord(23).mFanIn, 1);
    EXPECT_EQ(GetProgram(0).GetRecord(20).mFanOut, 0);
}

TEST_F(KernelMessages, ActivationBuildsTheProgramModulesOfItsList)
{
    ASSERT_EQ(Execute(ConnectionListCommand(1, {Wire(20, 23), Wire(21, 23, 1), Wire(23, 29), Wire(22, 31)})), 0);
    Execute({CommandWord(1, kActivateProgram)});
    Program& program = GetProgram(0);
    ASSERT_TRUE(program.IsActive());
    ASSERT_EQ(program.GetProgramModuleCount(), 4);
    // The three gates run after the voices, the LFO before them.
    EXPECT_NE(program.GetProgramModule(0), nullptr);
    EXPECT_NE(program.GetProgramModule(2), nullptr);
    EXPECT_NE(program.GetProgramModule(3), nullptr);
    EXPECT_EQ(program.GetRecord(20).mBlockPhase, 1);
    EXPECT_EQ(program.GetRecord(23).mBlockPhase, 0);
    EXPECT_EQ(program.GetInput(0), program.GetProgramModule(0)->GetOutput(0));
    EXPECT_EQ(program.GetInput(1), program.GetProgramModule(1)->GetOutput(0));
    EXPECT_EQ(program.GetInput(2), nullptr);

    // A live insert lays the modules out again on the new order.
    std::vector<std::uint16_t> insert = {CommandWord(1, kInsertConnection), 0};
    insert.resize(10);
    ModuleConnection::Write(Wire(22, 23, 2), insert.data(), 2);
    Execute(insert);
    EXPECT_TRUE(program.IsActive());
    EXPECT_EQ(program.GetProgramModuleCount(), 4);
    EXPECT_EQ(program.GetInput(0), program.GetProgramModule(0)->GetOutput(0));
    EXPECT_EQ(program.GetConnections().GetSlotPosition(0), 22);

    Execute({CommandWord(1, kResetProgram)});
    EXPECT_FALSE(program.IsActive());
    EXPECT_FALSE(program.IsEnabled());
    EXPECT_EQ(program.GetProgramModuleCount(), 0);
}

TEST_F(KernelMessages, ActivatingAllProgramsFollowsTheMultiSetup)
{
    LoadMultiSetup(0);
    Execute({CommandWord(0, kActivateProgram)});
    EXPECT_TRUE(GetProgram(0).IsActive());
    EXPECT_TRUE(GetProgram(1).IsEnabled());
    EXPECT_FALSE(GetProgram(2).IsActive());
    EXPECT_FALSE(GetProgram(3).IsEnabled());

    Execute({CommandWord(0, kResetProgram)});
    for (int index = 0; index < SoftwareKernel::kProgramCount; ++index)
        EXPECT_FALSE(GetProgram(index).IsActive()) << index;
}

TEST_F(KernelMessages, NoteOnsOutsideAPartsKeyRangeLeaveItAlone)
{
    LoadMultiSetup(60);
    Execute({CommandWord(0, kActivateProgram)});
    SetHold(1, HoldQueue::kHoldWithReplacement);
    mKernel->HandleMidiEvent(0x90, 59, 100);
    mKernel->HandleMidiEvent(0x90, 60, 90);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"on", 0, 59, 100}, {"on", 0, 60, 90}, {"on", 1, 60, 90}}));
    EXPECT_TRUE(mKernel->GetHoldQueue(1).IsEmpty());
}

TEST_F(KernelMessages, OnlyEnabledActiveProgramsHearMidi)
{
    Execute({CommandWord(1, kActivateProgram), 0, CommandWord(2, kActivateProgram), 0, CommandWord(2, kDisableProgram),
             0, CommandWord(3, kEnableProgram), 0});
    mKernel->HandleMidiEvent(0x93, 64, 1);
    mKernel->HandleMidiEvent(0x80, 64, 0);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"on", 0, 64, 1}, {"off", 0, 64, 0}}));
}

TEST_F(KernelMessages, HoldWithReplacementReplaysTheNewestHeldEventFirst)
{
    Execute({CommandWord(1, kActivateProgram)});
    SetHold(0, HoldQueue::kHoldWithReplacement);
    mKernel->HandleMidiEvent(0x90, 60, 100);
    mKernel->HandleMidiEvent(0x80, 60, 0);
    mKernel->HandleMidiEvent(0x90, 62, 0); // a note-on of velocity 0 is held like a note-off
    EXPECT_EQ(mKernel->GetHoldQueue(0).GetSize(), 2);
    mKernel->HandleMidiEvent(0x90, 64, 100);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"on", 0, 60, 100}, {"off", 0, 62, 0}, {"on", 0, 64, 100}}));

    // Hold released: what is still held reaches the program, oldest first.
    mNotes.mCalls.clear();
    SetHold(0, HoldQueue::kOff);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"off", 0, 60, 0}}));
    EXPECT_TRUE(mKernel->GetHoldQueue(0).IsEmpty());
}

TEST_F(KernelMessages, AFullHoldQueueRunsItsOldestEventEarly)
{
    Execute({CommandWord(1, kActivateProgram)});
    SetHold(0, HoldQueue::kHold);
    for (int note = 0; note < HoldQueue::kSlotCount - 1; ++note)
        mKernel->HandleMidiEvent(0x80, note, 0);
    EXPECT_TRUE(mNotes.mCalls.empty());
    mKernel->HandleMidiEvent(0x80, 127, 0);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"off", 0, 0, 0}}));
    EXPECT_EQ(mKernel->GetHoldQueue(0).GetSize(), HoldQueue::kSlotCount - 1);
}

TEST_F(KernelMessages, PressureReachesProgramsOnTheirChannel)
{
    Execute({CommandWord(1, kActivateProgram), 0, CommandWord(2, kActivateProgram)});
    mKernel->HandleMidiPressure(0xD0, 127, 0);
    EXPECT_EQ(GetProgram(0).GetChannelPressure(), 1.0f);
    EXPECT_EQ(GetProgram(1).GetChannelPressure(), 1.0f);
    EXPECT_EQ(GetProgram(2).GetChannelPressure(), 0.0f);

    mKernel->HandleMidiPressure(0xD1, 0, 0);
    EXPECT_EQ(GetProgram(0).GetChannelPressure(), 1.0f);

    mKernel->HandleMidiPressure(0xA0, 61, 33);
    mKernel->HandleMidiPressure(0xA1, 61, 33);
    mKernel->HandleMidiPressure(0xB0, 61, 33);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"pressure", 0, 61, 33}, {"pressure", 1, 61, 33}}));
}

TEST_F(KernelMessages, PitchBendSpansMinusOneToOne)
{
    auto bend = [this](int inProgramNumber, int inBend) {
        const auto value = static_cast<std::uint16_t>((inBend - 8192) * 2 + 16384);
        Execute({CommandWord(inProgramNumber, kSetProgramPitch), value});
    };
    bend(1, 0);
    bend(2, 8192);
    EXPECT_EQ(GetProgram(0).GetPitchBend(), -1.0f);
    EXPECT_EQ(GetProgram(1).GetPitchBend(), 0.0f);
    bend(0, 0);
    EXPECT_EQ(GetProgram(1).GetPitchBend(), 0.0f);
}

TEST_F(KernelMessages, AllNotesOffReachesEveryProgram)
{
    mKernel->AllNotesOff();
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"all off", 0, 0, 0}, {"all off", 1, 0, 0}, {"all off", 2, 0, 0},
                                                     {"all off", 3, 0, 0}}));
}

TEST_F(KernelMessages, NoteCommandsAnswerWhetherTheyPlayed)
{
    // Program index in bits 12-15, channel in bits 8-11.
    EXPECT_EQ(Execute({(1 << 12) | (1 << 8) | kNoteOn, (100 << 8) | 60}), 1);
    EXPECT_EQ(Execute({(1 << 12) | (2 << 8) | kNoteOn, (100 << 8) | 61}), 0);
    mNotes.mNoteOnResult = -1;
    EXPECT_EQ(Execute({(1 << 12) | (1 << 8) | kNoteOn, (100 << 8) | 62}), -1);
    EXPECT_EQ(Execute({(1 << 12) | kNoteOff, 60}), 1);
    mNotes.mNoteOffResult = false;
    EXPECT_EQ(Execute({(1 << 12) | kNoteOff, 63}), 0);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"on", 1, 60, 100}, {"on", 1, 62, 100}, {"off", 1, 60, 0},
                                                     {"off", 1, 63, 0}}));
}
