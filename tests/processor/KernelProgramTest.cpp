#include "KernelTestSupport.h"

#include "processor/NKSHostNotifier.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/VoiceAssignmentModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
struct Sent
{
    int mMessage;
    std::vector<std::uint8_t> mData;
};

class RecordingNotifier : public Brevoni::Processor::NKSHostNotifier
{
public:
    bool Send(int inMessage, const void* inData, int inSize) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inData);
        mSent.push_back({inMessage, std::vector<std::uint8_t>(bytes, bytes + inSize)});
        return true;
    }

    std::vector<Sent> mSent;
};

using Words = std::vector<std::uint16_t>;

// What a posted command is about: opcode, program number and, for blocks,
// the position.
struct Posted
{
    int mOpcode;
    int mTarget;
    int mPosition;

    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& ioStream, const Posted& inPosted)
{
    return ioStream << inPosted.mOpcode << "/" << inPosted.mTarget << "/" << inPosted.mPosition;
}

class KernelProgram : public ::testing::Test
{
protected:
    KernelProgram()
    {
        mKernel->Init();
        mKernel->SetNoteHandler(&mNotes);
    }

    // Everything posted so far, taken out of the kernel's queue unexecuted.
    std::vector<Words> TakePosted()
    {
        std::vector<Words> posted;
        KernelMessageQueue& queue = mKernel->GetMessageQueue();
        while (const KernelMessage* message = queue.Front())
        {
            posted.emplace_back(message->mItems, message->mItems + message->mCount);
            queue.PopFront();
        }
        return posted;
    }

    static Posted Describe(const Words& inWords)
    {
        const int opcode = inWords[0] & 0xFF;
        const int position = opcode == kLoadModuleBlock
                                 ? ModulePositionTable::FindModulePosition(inWords[1] & 0xFF, inWords[1] >> 8,
                                                                           inWords[2] & 0xFF)
                                 : -1;
        return {opcode, inWords[0] >> 8, position};
    }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
    }

    Words Block(int inProgramNumber, int inPosition)
    {
        int length = 0;
        const std::uint16_t* block = mProgram.GetModulePatchData(inProgramNumber, inPosition, length);
        return block == nullptr ? Words{} : Words(block, block + length);
    }

    static std::vector<ModuleConnection> Records(const ModuleManager& inManager)
    {
        return {inManager.GetConnections(), inManager.GetConnections() + inManager.GetConnectionCount()};
    }

    void ExpectKernelListsMatchThePatch()
    {
        for (int programNumber = 1; programNumber <= 2; ++programNumber)
            EXPECT_EQ(Records(mKernel->GetProgram(programNumber - 1).GetConnections()),
                      Records(mProgram.GetConnections(programNumber)))
                << programNumber;
    }

    std::unique_ptr<TarsineKernel> mKernel = std::make_unique<TarsineKernel>();
    RecordingNotifier mNotifier;
    RecordingNotes mNotes;
    OrvelleKernelProgram mProgram{*mKernel, &mNotifier};
};
} // namespace

TEST_F(KernelProgram, InitialisationPostsThePatchInThisOrder)
{
    mProgram.Initialise();
    const std::vector<Words> posted = TakePosted();

    std::vector<Posted> expected = {{kResetProgram, 1, -1}};
    for (int programNumber = 1; programNumber <= 2; ++programNumber)
    {
        expected.push_back({kLoadModuleBlock, programNumber, 28});
        expected.push_back({kLoadModuleBlock, programNumber, 28});
        for (int position = 0; position < 32; ++position)
            if (position != 28)
                expected.push_back({kLoadModuleBlock, programNumber, position});
    }
    for (const int position : {33, 34, 35, 36, 37, 40})
        expected.push_back({kLoadModuleBlock, 0, position});
    expected.insert(expected.end(), {{kActivateProgram, 1, -1},
                                     {kActivateProgram, 2, -1},
                                     {kEnableProgram, 1, -1},
                                     {kDisableProgram, 2, -1}});
    std::vector<Posted> actual;
    for (const Words& words : posted)
        actual.push_back(Describe(words));
    EXPECT_EQ(actual, expected);

    // The 45 connections travel as 31 and 14; block 0 has the list header.
    const Words& first = posted[1];
    EXPECT_EQ(first.size(), 255u);
    EXPECT_EQ(first[2] >> 8, 255);
    EXPECT_EQ(first[3], 0);
    EXPECT_EQ(Words(first.begin() + 4, first.begin() + 7), (Words{416, 50, 251}));
    const Words& second = posted[2];
    EXPECT_EQ(second.size(), 4u + 14 * 8);
    EXPECT_EQ(second[2] >> 8, 119);
    EXPECT_EQ(second[3], (1 << 8) | 1);

    const Words& sequencer = posted[3 + 24];
    ASSERT_EQ(Describe(sequencer).mPosition, 24);
    EXPECT_EQ(sequencer.size(), 421u);
    EXPECT_EQ(sequencer[2] >> 8, 165);
    EXPECT_EQ(Words(sequencer.begin() + 4, sequencer.end()), Block(1, 24));
}

TEST_F(KernelProgram, BothPartsStartFromTheSamePatch)
{
    mProgram.Initialise();
    for (int position = 0; position < 32; ++position)
        EXPECT_EQ(Block(1, position), Block(2, position)) << position;
    EXPECT_EQ(Records(mProgram.GetConnections(1)), Records(mProgram.GetConnections(2)));
    EXPECT_EQ(mProgram.GetConnections(1).GetConnectionCount(), 45);

    // Programs 2 and 3 keep the type defaults.
    EXPECT_EQ(Block(1, 29)[10], 0);
    EXPECT_EQ(Block(3, 29)[10], 1);
    EXPECT_EQ(Block(4, 29)[10], 1);
    EXPECT_EQ(Block(2, 30)[10], 1);
    EXPECT_EQ(Block(1, 8), (Words{512, 1792, 11, 1, 0, 0, 0, 11468, 0, 8128, 1}));
    EXPECT_EQ(Block(3, 8), (Words{512, 1792, 11, 8, 0, 0, 0, 16256, 0, 8128, 0}));
    EXPECT_EQ(Block(1, 31), (Words{513, 15872, 3}));
    EXPECT_TRUE(Block(1, 28).empty());
}

TEST_F(KernelProgram, GlobalBlocksAfterInitialisation)
{
    mProgram.Initialise();
    const Words part = {1, 0, 0, 8, 12288, 0, 0, 0, 0, 127};
    const Words unused = {0, 0, 1, 32, 12000, 0, 0, 0, 0, 127};
    Words multiSetup = {511, 11776, 47, 8, 0, 0, 0};
    for (const Words* record : {&part, &part, &unused, &unused})
        multiSetup.insert(multiSetup.end(), record->begin(), record->end());
    EXPECT_EQ(Block(0, 33), multiSetup);

    EXPECT_EQ(Block(0, 34), (Words{511, 12288, 29, 8, 0, 0, 0, 16384, 16384, 0, 0, 16384, 16384, 0, 0,
                                   0,   0,     0,  0, 0, 0, 0, 0,     16384, 16384, 0, 0, 16384, 8192}));
    for (int slot = 0; slot < 3; ++slot)
    {
        Words expected(40, 0);
        const Words head = {258, static_cast<std::uint16_t>(12544 + slot), 40, 8, 0, 0, 0, 2, 1, 0,
                            511, static_cast<std::uint16_t>(5632 + slot), 7, 0xFFFF};
        std::copy(head.begin(), head.end(), expected.begin());
        EXPECT_EQ(Block(0, 35 + slot), expected) << slot;
    }
    EXPECT_EQ(Block(0, 40), (Words{258, 15616, 15, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11468, 0}));
    EXPECT_EQ(Block(0, 32), Words(6, 0));
    EXPECT_TRUE(Block(0, 38).empty());
}

TEST_F(KernelProgram, TheFirstBlockBuildsBothPartsFromThePatch)
{
    mProgram.Initialise();
    RenderBlock();
    ExpectKernelListsMatchThePatch();
    for (int index = 0; index < 2; ++index)
    {
        Program& part = mKernel->GetProgram(index);
        EXPECT_TRUE(part.IsActive()) << index;
        const ModuleParameters& assignment = part.GetRecord(Program::kVoiceAssignmentPosition);
        EXPECT_EQ(VoiceAssignmentModule::GetLowKey(assignment), 0);
        EXPECT_EQ(VoiceAssignmentModule::GetHighKey(assignment), 127);
        EXPECT_EQ(VoiceAssignmentModule::GetPolyphony(assignment), 8);
        EXPECT_TRUE(MultiSetupModule::IsProgramUsed(*mKernel->GlobalRecord(33), index));
    }
    EXPECT_TRUE(mKernel->GetProgram(0).IsEnabled());
    EXPECT_FALSE(mKernel->GetProgram(1).IsEnabled());
    EXPECT_FALSE(mKernel->GetProgram(2).IsActive());
    EXPECT_FALSE(MultiSetupModule::IsProgramUsed(*mKernel->GlobalRecord(33), 2));
}

TEST_F(KernelProgram, ConnectionEditsAtIndexZeroReachTheKernelToo)
{
    mProgram.Initialise();
    RenderBlock();
    // The sequencer into the voice controller sorts before everything else.
    EXPECT_EQ(mProgram.PostAddConnection(1, 24, 1, 0, 1, 0, 8192, 0x0031), 0);
    EXPECT_EQ(mProgram.PostAddConnection(1, 24, 1, 0, 1, 0, 8192, 0x0031), -1);
    EXPECT_EQ(mProgram.GetConnectionAmount(1, 24, 1, 0, 1, 0), 8192);
    mProgram.PostConnectionAmount(1, 24, 1, 0, 1, 0, -100);
    RenderBlock();
    ExpectKernelListsMatchThePatch();
    EXPECT_EQ(mKernel->GetProgram(0).GetConnections().GetConnection(0).mAmount, -100);

    EXPECT_EQ(mProgram.PostReplaceConnection(1, 24, 26, 3, 0, 1, 0, 4000, 0), 0);
    RenderBlock();
    ExpectKernelListsMatchThePatch();
    EXPECT_EQ(mKernel->GetProgram(0).GetConnections().GetConnection(0).GetSourcePosition(), 26);

    EXPECT_EQ(mProgram.PostRemoveConnection(1, 26, 3, 0, 1, 0), 0);
    RenderBlock();
    ExpectKernelListsMatchThePatch();
    EXPECT_EQ(mKernel->GetProgram(0).GetConnections().GetConnectionCount(), 45);
}

TEST_F(KernelProgram, EditsThatChangeNothingPostNothing)
{
    mProgram.Initialise();
    TakePosted();
    // Fill part 1's list up to 96 with wires of other kinds into the first
    // oscillator.
    for (int added = 45, kind = 1; added < 96; ++kind)
        for (int input = 0; input < 6 && added < 96; ++input, ++added)
            ASSERT_GE(mProgram.PostAddConnection(1, 1, 0, kind, 2, input, 100, 0), 0);
    EXPECT_EQ(TakePosted().size(), 51u);

    EXPECT_EQ(mProgram.PostAddConnection(1, 0, 0, 0, 7, 1, 100, 0), -1);
    EXPECT_EQ(mProgram.PostReplaceConnection(1, 0, 0, 0, 0, 7, 1, 100, 0), -1);
    mProgram.PostConnectionAmount(1, 0, 0, 0, 7, 1, 100);
    EXPECT_EQ(mProgram.PostRemoveConnection(1, 0, 0, 0, 7, 1), -1);
    EXPECT_EQ(mProgram.PostAddConnection(3, 0, 0, 0, 7, 1, 100, 0), -1);
    EXPECT_EQ(mProgram.GetConnectionAmount(1, 0, 0, 0, 7, 1), 0);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(mProgram.GetConnections(1).GetConnectionCount(), 96);
}

TEST_F(KernelProgram, ModuleParametersAreStoredThenPosted)
{
    mProgram.Initialise();
    TakePosted();
    // Parameter 7 of the first effect slot's effect lives at word 17.
    mProgram.PostModuleParameter(0, 35, 7, 1234, 17, 0x10005);
    EXPECT_EQ(Block(0, 35)[17], 1234);
    EXPECT_EQ(Block(0, 35)[7], 2);
    // The filter cutoff of part 1: 0.6 is stored as 9830.
    mProgram.PostModuleParameterFloat(1, 5, 7, 0.6f, -1);
    EXPECT_EQ(Block(1, 5)[7], 9830);
    mProgram.PostModuleParameterFloat(2, 5, 7, 3.0f, -1);
    EXPECT_EQ(Block(2, 5)[7], 32767);
    EXPECT_EQ(TakePosted(), (std::vector<Words>{{0x000C, (49 << 8) | 2, 7 << 8, 1234, 5, 1},
                                                {0x010C, (4 << 8) | 0, (7 << 8) | 1, 9830, 0xFFFF, 0xFFFF},
                                                {0x020C, (4 << 8) | 0, (7 << 8) | 1, 32767, 0xFFFF, 0xFFFF}}));
}

TEST_F(KernelProgram, ProgramModeSilencesThePartAndRepostsItsAssignment)
{
    mProgram.Initialise();
    TakePosted();
    const Words before = Block(1, 27);
    mProgram.ApplyProgramMode(0, 7);
    EXPECT_EQ(Block(1, 27), before);
    std::vector<Words> posted = TakePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (Words{(0xB0 << 8) | kMidiEvent, 123}));
    EXPECT_EQ(Words(posted[1].begin() + 4, posted[1].end()), before);

    mProgram.GetProgramMode().mMonoSetting = 1;
    mProgram.ApplyProgramMode(1, 1);
    EXPECT_EQ(Block(2, 27)[3], 5);
    EXPECT_EQ(Block(2, 27)[15], 1);
    EXPECT_EQ(Block(2, 27)[17], 1);
    mProgram.GetProgramMode().mUnisonSetting = 3;
    mProgram.ApplyProgramMode(1, 2);
    EXPECT_EQ(Block(2, 27)[3], 1);
    EXPECT_EQ(Block(2, 27)[15], 3);
    EXPECT_EQ(Block(2, 27)[17], 32);
    posted = TakePosted();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[2][0], (0xB1 << 8) | kMidiEvent);
}

TEST_F(KernelProgram, ASplitKeyboardShowsEachPartsKeysInItsColour)
{
    OrvelleKernelProgram::ProgramMode& mode = mProgram.GetProgramMode();
    mode.mKeyboardMode = OrvelleKernelProgram::kKeyboardSplit;
    mode.mSplitKey = 60;
    mProgram.NotifyKeyColours();
    mode.mKeyboardMode = 1;
    mProgram.NotifyKeyColours();
    ASSERT_EQ(mNotifier.mSent.size(), 256u);
    for (int key = 0; key < 128; ++key)
    {
        const Sent& split = mNotifier.mSent[static_cast<std::size_t>(key)];
        EXPECT_EQ(split.mMessage, Brevoni::Processor::NKSHostNotifier::kKeyColourMessage);
        const std::uint8_t colour = key < 60 ? 1 : 6;
        EXPECT_EQ(split.mData, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(key), colour}));
        EXPECT_EQ(mNotifier.mSent[static_cast<std::size_t>(128 + key)].mData[1], 16);
    }
}

TEST_F(KernelProgram, PlayModeSetsArpeggiatorPartsAndHolds)
{
    mProgram.Initialise();
    TakePosted();
    OrvelleKernelProgram::ProgramMode& mode = mProgram.GetProgramMode();
    mode.mArpeggiatorSelection = 2;
    mode.mPlayMode = 4;
    mode.mHold[1] = true;
    mProgram.ApplyPlayMode();

    std::vector<Posted> actual;
    std::vector<Words> posted = TakePosted();
    for (const Words& words : posted)
        actual.push_back(Describe(words));
    EXPECT_EQ(actual, (std::vector<Posted>{{kSetModuleParameter, 0, -1},
                                           {kMidiEvent, 0xB0, -1},
                                           {kLoadModuleBlock, 1, 27},
                                           {kSetModuleParameter, 0, -1},
                                           {kMidiEvent, 0xB1, -1},
                                           {kLoadModuleBlock, 2, 27},
                                           {kSetModuleParameter, 0, -1},
                                           {kLoadModuleBlock, 0, 33},
                                           {kSetHoldMode, 1, -1}}));
    // Arpeggiator mode 1; the lower part arpeggiates, the upper does not.
    EXPECT_EQ(posted[0][2], (10 << 8) | 0);
    EXPECT_EQ(posted[0][3], 1);
    EXPECT_EQ(posted[3][3], 1);
    EXPECT_EQ(posted[6][3], 0);
    // Play mode 4 holds with replacement.
    EXPECT_EQ(posted[8][1], HoldQueue::kHoldWithReplacement);
    EXPECT_EQ(Block(1, 27)[3], 0);
    EXPECT_EQ(Block(2, 27)[3], 1);
    ASSERT_EQ(mNotifier.mSent.size(), 1u);
    EXPECT_EQ(mNotifier.mSent[0].mMessage, Brevoni::Processor::NKSHostNotifier::kByteMessage);
    EXPECT_EQ(mNotifier.mSent[0].mData, std::vector<std::uint8_t>{1});
}

TEST_F(KernelProgram, ReleasingTheHoldDeliversHeldNoteOffsInTheNextBlock)
{
    mProgram.Initialise();
    RenderBlock();
    mProgram.SetHold(0, true);
    RenderBlock();
    mKernel->HandleMidiEvent(0x80, 60, 0);
    mKernel->HandleMidiEvent(0x80, 62, 0);
    EXPECT_TRUE(mNotes.mCalls.empty());
    mProgram.SetHold(0, false);
    EXPECT_TRUE(mNotes.mCalls.empty());
    RenderBlock();
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"off", 0, 60, 0}, {"off", 0, 62, 0}}));
}

TEST_F(KernelProgram, EffectSlotsTakeTheChosenEffectsDefaults)
{
    mProgram.Initialise();
    TakePosted();
    mProgram.SetStereoEffectType(1, 2);
    const Words delay = Block(0, 36);
    EXPECT_EQ(Words(delay.begin(), delay.begin() + 14),
              (Words{0x0102, 0x3101, 40, 8, 0, 0, 0, 2, 1, 0, 0x0103, (28 << 8) | 1, 21, 0xFFFF}));
    EXPECT_EQ(delay[17], 11468);
    EXPECT_EQ(delay[24], 14745);
    EXPECT_EQ(delay[29], 12288);
    EXPECT_EQ(delay[30], 0);

    mProgram.SetStereoEffectType(1, 9);
    const Words unknown = Block(0, 36);
    EXPECT_EQ(unknown[7], 9);
    EXPECT_EQ(Words(unknown.begin() + 10, unknown.end()), Words(delay.begin() + 10, delay.end()));

    const std::vector<Words> posted = TakePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(Describe(posted[1]), (Posted{kLoadModuleBlock, 0, 36}));
    EXPECT_EQ(Words(posted[1].begin() + 4, posted[1].end()), unknown);
}
