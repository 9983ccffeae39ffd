#include "BrevoniProcessor/PlugInsMixer.h"
#include "ProcessDataManagerTestSupport.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <memory>
#include <vector>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::PlugInsMixer;
using Brevoni::WrapperLib::Testing::LogCapture;

TEST_F(ProcessDataManagerTest, TransposedNoteEndsOnTheNoteItStartedEvenAfterTheTransposeChanged)
{
    SetSteps(mTranspose, 14, 25); // +2
    auto on = Route(MidiPacket{0x90, 60, 100, 0, 5, 3});
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].mStatus, 0x90);
    EXPECT_EQ(on[0].mData1, 62);
    EXPECT_EQ(on[0].mSampleOffset, 5);
    SetSteps(mTranspose, 12, 25); // 0
    auto off = Route(MidiPacket{0x80, 60, 0, 0, 0, 3});
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].mStatus, 0x80);
    EXPECT_EQ(off[0].mData1, 62);
    // The memory is free again: the next note-off goes untransposed.
    auto again = Route(MidiPacket{0x80, 60, 0, 0, 0, 3});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].mData1, 60);
}

TEST_F(ProcessDataManagerTest, NoteOnOutsideTheKeyRangeIsDroppedButItsNoteOffPasses)
{
    SetSteps(mLow, 48, 128);
    SetSteps(mHigh, 72, 128);
    EXPECT_TRUE(Route(MidiPacket{0x90, 80, 100, 0, 0, 3}).empty());
    EXPECT_EQ(Route(MidiPacket{0x80, 80, 0, 0, 0, 3}).size(), 1u);
    EXPECT_EQ(Route(MidiPacket{0x90, 60, 100, 0, 0, 3}).size(), 1u);
}

TEST_F(ProcessDataManagerTest, NotesOutsideSevenBitsNeverReachTheNoteMemory)
{
    EXPECT_TRUE(Route(MidiPacket{0x90, 200, 100, 0, 0, 3}).empty());
    EXPECT_TRUE(Route(MidiPacket{0x80, 255, 0, 0, 0, 3}).empty());
}

// Raw MIDI bytes and the legacy controller event that JUCE-based hosts send
// carry the same program change.
TEST_F(ProcessDataManagerTest, HostProgramChangeGoesToTheControllerOnlyInEitherEventForm)
{
    static Steinberg::uint8 bytes[] = {0xC0, 64};
    Vst::Event raw{};
    raw.type = Vst::Event::kDataEvent;
    raw.data.size = 2;
    raw.data.bytes = bytes;
    Vst::Event legacy{};
    legacy.type = Vst::Event::kLegacyMIDICCOutEvent;
    legacy.midiCCOut.controlNumber = Vst::kCtrlProgramChange;
    legacy.midiCCOut.value = 64;
    for (const Vst::Event& event : {raw, legacy})
    {
        mOwner.mSent.clear();
        EventList events;
        events.addEvent(const_cast<Vst::Event&>(event));
        Vst::ProcessData host{};
        host.numSamples = 32;
        host.inputEvents = &events;
        BrevoniProcessData record{};
        mManager.SetUpBrevoniProcessData(host, &record, 0, mPlugIns.get());
        EXPECT_EQ(record.mMidiCount, 0);
        mManager.timerCallback();
        ASSERT_EQ(mOwner.mSent.size(), 1u) << "event type " << event.type;
        EXPECT_EQ(mOwner.mSent[0].mId, static_cast<int32_t>(mProgramChange));
        EXPECT_NEAR(mOwner.mSent[0].mValue, 0.503937f, 1e-6);
    }
}

TEST_F(ProcessDataManagerTest, SixHundredOutputValuesQueueFiveHundredTwelveAndLogTheOverflow)
{
    std::vector<ParameterPacket> outputs;
    for (int i = 0; i < 600; ++i)
        outputs.push_back(ParameterPacket{10, 0, static_cast<float>(i + 1) / 1000.0f});
    BrevoniProcessData record{};
    record.mOutputParameters = outputs.data();
    record.mOutputParameterCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, mPlugIns.get());
    EXPECT_TRUE(mLog.Contains("No more space available in the parameter output queue"));
    // Blocked until the next tick: a further block adds nothing.
    record.mOutputParameterCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, mPlugIns.get());
    mManager.timerCallback();
    EXPECT_EQ(mOwner.mSent.size(), 512u);
}

TEST_F(ProcessDataManagerTest, MoreThan256OutputMessagesAreClampedAndCounted)
{
    std::vector<Brevoni::WrapperLib::ParameterDataRecord> outputs(600);
    std::uint8_t byte = 1;
    for (auto& output : outputs)
        output = {10, {}, 1, &byte};
    BrevoniProcessData record{};
    record.mOutputData = outputs.data();
    record.mOutputDataCount = 600;
    mManager.TearDownBrevoniProcessData(&record, 0, mPlugIns.get());
    EXPECT_TRUE(mLog.Contains("overflow too many output messages"));
    EXPECT_EQ(mManager.GetDroppedOutputMessageCount(), 344u);
    mManager.timerCallback();
    EXPECT_EQ(mOwner.mSent.size(), 256u);
}

// Blocks without MIDI report no note, and the first note after a quiet stretch still
// reaches the keyboard, as does its end.
TEST_F(ProcessDataManagerTest, FirstPlayedNoteAfterIdleBlocksReachesTheKeyboard)
{
    int32_t key = -1;
    mOwner.mComponent.GetTemplateParamId(IParametersModifier::kKeyboardNote1, &key, 0);
    BrevoniProcessData idle{};
    for (int block = 0; block < 8; ++block)
        mManager.TearDownBrevoniProcessData(&idle, 0, mPlugIns.get());
    mManager.timerCallback();
    EXPECT_TRUE(mOwner.mSent.empty());

    struct Case
    {
        bool mFromEngine;
        MidiPacket mPacket;
        float mExpected;
    };
    const Case cases[] = {
        {true, MidiPacket{0x90, 64, 127, 0, 7, 3}, 1.0f},
        {false, MidiPacket{0x80, 64, 0, 0, 0, 3}, 0.0f},
    };
    for (const Case& testCase : cases)
    {
        mOwner.mSent.clear();
        BrevoniProcessData played{};
        MidiPacket packet = testCase.mPacket;
        if (testCase.mFromEngine)
        {
            played.mOutputMidi = &packet;
            played.mOutputMidiCount = 1;
        }
        else
        {
            played.mMidi = &packet;
            played.mMidiCount = 1;
        }
        mManager.TearDownBrevoniProcessData(&idle, 0, mPlugIns.get());
        mManager.TearDownBrevoniProcessData(&played, 0, mPlugIns.get());
        mManager.timerCallback();
        ASSERT_EQ(mOwner.mSent.size(), 1u) << testCase.mFromEngine;
        EXPECT_EQ(mOwner.mSent[0].mId, key + 64);
        EXPECT_EQ(mOwner.mSent[0].mValue, testCase.mExpected);
    }
}

// While a load silences blocks, their notes wait: the first block that plays takes them
// at its start, then the keyboard's notes (left in their ring meanwhile), then its own.
TEST_F(ProcessDataManagerTest, HeldNotesOpenTheFirstBlockThatPlaysAndWhatGaveWayIsLogged)
{
    int32_t key = -1;
    mOwner.mComponent.GetTemplateParamId(IParametersModifier::kKeyboardNote1, &key, 0);
    const float velocity = 1.0f;
    ASSERT_TRUE(mManager.PushParamDataFromProcessorNotify(key + 64, &velocity, sizeof(velocity), mPlugIns.get()));
    static Steinberg::uint8 programChange[] = {0xC0, 64};
    Vst::Event program{};
    program.type = Vst::Event::kDataEvent;
    program.data.size = 2;
    program.data.bytes = programChange;
    EventList silenced;
    silenced.mEvents = {HostNote(true, 60, 0, 100), program, HostNote(false, 61, 0, 200)};
    mManager.HoldBlockEvents(&silenced);
    ParamChanges moved;
    moved.mQueues.emplace_back(mMacro, std::vector<std::pair<int32_t, double>>{{0, 0.25}, {9, 0.75}});
    mManager.HoldBlockParameterChanges(&moved);
    mManager.FinishBlock(false);
    EXPECT_NE(mOwner.mComponent.mVstValues[static_cast<int32_t>(mMacro)], 0.75f) << "no engine ran the block";

    // A block that runs the engines but plays nothing (a preset loads): it takes the
    // last value the host gave, the notes wait on.
    mManager.HoldBlockEvents(nullptr);
    EventList none;
    EXPECT_TRUE(HostBlockMidi(none, 0).empty());
    mManager.FinishBlock(true);
    EXPECT_EQ(mOwner.mComponent.mVstValues[static_cast<int32_t>(mMacro)], 0.75f);

    EXPECT_TRUE(mManager.IsReplayingHeldEvents());
    EventList own;
    own.mEvents = {HostNote(true, 62, 0, 10)};
    const std::vector<MidiPacket> midi = HostBlockMidi(own, 0);
    mManager.FinishBlock(true);
    ASSERT_EQ(midi.size(), 4u);
    const MidiPacket expected[] = {{0x90, 60, 127, 0, 0, 3}, {0x80, 61, 0, 0, 0, 3}, {0x90, 64, 127, 0, 0, 3},
                                   {0x90, 62, 127, 0, 10, 3}};
    for (size_t i = 0; i < midi.size(); ++i)
    {
        EXPECT_EQ(midi[i].mStatus, expected[i].mStatus) << i;
        EXPECT_EQ(midi[i].mData1, expected[i].mData1) << i;
        EXPECT_EQ(midi[i].mData2, expected[i].mData2) << i;
        EXPECT_EQ(midi[i].mSampleOffset, expected[i].mSampleOffset) << i;
    }
    EXPECT_FALSE(mManager.IsReplayingHeldEvents());
    EXPECT_TRUE(HostBlockMidi(none, 0).empty()) << "held notes are played once";

    EventList tooMany;
    for (int i = 0; i < static_cast<int>(Brevoni::WrapperLib::HeldNoteEvents::kCapacity) + 8; ++i)
        tooMany.mEvents.push_back(HostNote(true, static_cast<int16_t>(i % 128)));
    mManager.HoldBlockEvents(&tooMany);
    mManager.FinishBlock(false);
    mManager.timerCallback();
    EXPECT_TRUE(mLog.Contains("Note events dropped while loading"));
    EXPECT_TRUE(mLog.Contains("dropped = 8"));
    ASSERT_EQ(mOwner.mSent.size(), 1u) << "the program change went on to the controller at once";
    EXPECT_EQ(mOwner.mSent[0].mId, static_cast<int32_t>(mProgramChange));
}

TEST(PlugInsMixerTest, HostBlockAboveTheLimitIsRefused)
{
    LogCapture log;
    ProcessDataManager dataManager;
    PlugInsManager plugIns;
    PlugInsMixer mixer;
    mixer.SetManagers(&dataManager, &plugIns);
    Vst::ProcessData host{};
    host.numSamples = 4097;
    EXPECT_FALSE(mixer.Process(host));
    // The audio thread only counts the error; the next tick writes it.
    EXPECT_FALSE(log.Contains("the requested buffer period is too high"));
    dataManager.timerCallback();
    EXPECT_TRUE(log.Contains("[audio thread, 1 time] \"PlugInsMixer : the requested buffer period is too high : \""));
    host.numSamples = 4096;
    EXPECT_TRUE(mixer.Process(host));
}
} // namespace
} // namespace BrevoniTest
