// The arpeggiator: its note list and step order, its settings, and the
// kernel's clock that plays it on the programs.
#include "KernelTestSupport.h"

#include "processor/kernel/Arpeggiator.h"
#include "processor/kernel/EngineContext.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/ArpeggiatorSettingsModule.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"

#include "../common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace tarsine;
using namespace tarsine::test;

namespace
{
using Settings = ArpeggiatorSettingsModule;

constexpr int kC4 = 60;
constexpr int kE4 = 64;
constexpr int kG4 = 67;
constexpr int kLowerSwitch = 7;
constexpr int kUpperSwitch = 8;
constexpr int kMode = 10;
constexpr int kRange = 11;
constexpr int kRate = 13;
constexpr int kSync = 14;
// Rate 0.75: 480 steps per minute.
constexpr std::int16_t kRate480 = 12288;

std::pair<float, int> SetSetting(ModuleParameters& ioRecord, EngineContext& ioContext, int inIndex,
                                 std::int16_t inValue)
{
    float display = -1.0f;
    int kind = -1;
    ModuleTypeTable::SetParameter(Settings::kModuleType, inValue, inIndex, &display, &kind, &ioRecord, &ioContext);
    return {display, kind};
}

class ArpeggiatorSteps : public ::testing::Test
{
protected:
    ArpeggiatorSteps()
    {
        mContext.SetSampleRate(48000.0);
        Set(kLowerSwitch, 1);
        Set(kRate, kRate480);
        mArpeggiator.Reset(&mContext, &mSettings);
    }

    void Set(int inIndex, std::int16_t inValue) { SetSetting(mSettings, mContext, inIndex, inValue); }
    void Press(int inNote, int inVelocity = 100) { mArpeggiator.NoteInput(0, Arpeggiator::kNoteOn, inNote, inVelocity); }
    void Release(int inNote) { mArpeggiator.NoteInput(0, Arpeggiator::kNoteOff, inNote, 0); }

    std::vector<int> Steps(int inCount)
    {
        std::vector<int> notes;
        for (int step = 0; step < inCount; ++step)
        {
            int velocity = 0;
            notes.push_back(mArpeggiator.Step(velocity));
        }
        return notes;
    }

    EngineContext mContext;
    ModuleParameters mSettings;
    Arpeggiator mArpeggiator;
};

// A kernel whose part 0 is activated with the arpeggiator on, playing into a
// recording note handler.
class ArpeggiatorClock : public ::testing::Test
{
protected:
    ArpeggiatorClock()
    {
        mKernel->Init();
        mKernel->SetSampleRate(48000.0);
        mKernel->SetNoteHandler(&mNotes);
        mKernel->AddListener(&mListener);
        Execute({CommandWord(1, kActivateProgram), 0});
        SetSetting(kRate, kRate480);
    }
    ~ArpeggiatorClock() override { mKernel->RemoveListener(&mListener); }

    class NoteListener : public SoftwareKernelListener
    {
    public:
        void OnKernelNotification(int inProgram, int inPosition, int, const void* inPayload, int inSize) override
        {
            if (inPosition == SoftwareKernel::kArpeggiatorPosition && inSize == 2)
            {
                const auto* bytes = static_cast<const std::uint8_t*>(inPayload);
                mNotes.push_back({bytes[1] == 0x90 ? "on" : "off", inProgram, bytes[0], 0});
            }
        }
        void OnParameterDisplay(int, int, int, int, float, std::int32_t) override {}

        std::vector<NoteCall> mNotes;
    };

    int Execute(const std::vector<std::uint16_t>& inWords)
    {
        return mKernel->ExecuteMessage(inWords.data(), static_cast<int>(inWords.size()));
    }

    void SetSetting(int inIndex, std::int16_t inValue)
    {
        Execute({CommandWord(0, kSetModuleParameter), static_cast<std::uint16_t>((Settings::kModuleType << 8) | 2),
                 static_cast<std::uint16_t>(inIndex << 8), static_cast<std::uint16_t>(inValue), 0xFFFF, 0xFFFF});
    }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
        ++mBlock;
    }

    // The note-ons that reached part 0, with the block they came in.
    std::vector<std::pair<int, int>> mStarted;

    void RenderBlocks(int inCount)
    {
        for (int block = 0; block < inCount; ++block)
        {
            const std::size_t before = mNotes.mCalls.size();
            RenderBlock();
            for (std::size_t index = before; index < mNotes.mCalls.size(); ++index)
            {
                if (mNotes.mCalls[index].mWhat == "on")
                    mStarted.emplace_back(mNotes.mCalls[index].mNote, mBlock);
            }
        }
    }

    std::unique_ptr<TarsineKernel> mKernel = std::make_unique<TarsineKernel>();
    RecordingNotes mNotes;
    NoteListener mListener;
    int mBlock = 0;
};
} // namespace

TEST(ArpeggiatorSettings, RateShowsTheFreeRateOrTheDivisionBySync)
{
    EXPECT_FLOAT_EQ(Settings::FreeRateOf(0.0f), 37.5f);
    EXPECT_FLOAT_EQ(Settings::FreeRateOf(0.25f), 60.0f);
    EXPECT_FLOAT_EQ(Settings::FreeRateOf(0.75f), 480.0f);
    EXPECT_FLOAT_EQ(Settings::FreeRateOf(1.0f), 1225.0f);

    EngineContext context;
    ModuleParameters record;
    EXPECT_EQ(SetSetting(record, context, kRate, 8192), std::make_pair(171.0f, int{kDisplayBeatsPerMinute}));
    // Switching sync recomputes nothing; the next rate shows the division.
    EXPECT_EQ(SetSetting(record, context, kSync, 1), std::make_pair(1.0f, int{kDisplayNoText}));
    EXPECT_FLOAT_EQ(Settings::GetFreeRate(record), 171.0f);
    EXPECT_EQ(SetSetting(record, context, kRate, 8192), std::make_pair(2.0f, int{kDisplayTempoDivision}));
    EXPECT_EQ(SetSetting(record, context, kRange, 2), std::make_pair(2.0f, int{kDisplayNumber}));
    EXPECT_EQ(Settings::GetOctaveRange(record), 2);
    SetSetting(record, context, kRange, -3);
    EXPECT_EQ(Settings::GetOctaveRange(record), 0);
}

TEST_F(ArpeggiatorSteps, PlayOrders)
{
    struct Case
    {
        int mMode;
        int mRange;
        std::vector<int> mKeys;
        std::vector<int> mSteps;
    };
    const Case cases[] = {
        {Settings::kUp, 1, {kC4, kE4}, {kC4, kE4, kC4 + 12, kE4 + 12, kC4}},
        {Settings::kDown, 0, {kC4, kE4, kG4}, {kG4, kE4, kC4, kG4}},
        {Settings::kUpAndDown, 0, {kC4, kE4, kG4}, {kC4, kE4, kG4, kE4, kC4, kE4}},
        {Settings::kUpAndDown, 1, {kC4, kE4}, {kC4, kE4, kC4 + 12, kE4 + 12, kC4 + 12, kE4, kC4, kE4}},
    };
    for (const Case& testCase : cases)
    {
        mArpeggiator.Reset(&mContext, &mSettings);
        Set(kMode, static_cast<std::int16_t>(testCase.mMode));
        Set(kRange, static_cast<std::int16_t>(testCase.mRange));
        for (int key : testCase.mKeys)
            Press(key);
        EXPECT_EQ(Steps(static_cast<int>(testCase.mSteps.size())), testCase.mSteps) << "mode " << testCase.mMode;
    }
}

TEST_F(ArpeggiatorSteps, RandomStaysWithinTheKeysAndTheRange)
{
    Set(kMode, Settings::kRandom);
    Set(kRange, 2);
    Press(kC4);
    Press(kE4);
    for (int note : Steps(200))
    {
        const int key = note % 12 == kC4 % 12 ? kC4 : kE4;
        EXPECT_TRUE(note % 12 == kC4 % 12 || note % 12 == kE4 % 12) << note;
        EXPECT_GE(note, key);
        EXPECT_LE(note, key + 24);
    }
}

TEST_F(ArpeggiatorSteps, HeldKeysAndReleases)
{
    Press(kC4, 90);
    Press(kE4, 100);
    Press(kC4, 50);
    EXPECT_EQ(mArpeggiator.GetHeldCount(), 2);
    int velocity = 0;
    EXPECT_EQ(mArpeggiator.Step(velocity), kC4);
    EXPECT_EQ(velocity, 90);

    // Note 0 marks an empty slot: it is never taken, and its release changes
    // nothing.
    Press(0);
    Release(0);
    EXPECT_EQ(mArpeggiator.GetHeldCount(), 2);

    // Releasing the note played moves the order back, so the sequence goes on
    // with the note that would have followed.
    Press(kG4);
    EXPECT_EQ(mArpeggiator.Step(velocity), kE4);
    Release(kC4);
    EXPECT_EQ(mArpeggiator.Step(velocity), kG4);

    // A new key takes the lowest free slot, not its place in pitch.
    Press(kC4 - 12);
    EXPECT_EQ(Steps(3), (std::vector<int>{kC4 - 12, kE4, kG4}));

    Release(kE4);
    Release(kG4);
    Release(kC4 - 12);
    EXPECT_EQ(mArpeggiator.GetHeldCount(), 0);
    EXPECT_EQ(mArpeggiator.Step(velocity), Arpeggiator::kNoNote);
}

TEST_F(ArpeggiatorSteps, AnUpperOnlyArpeggioTakesOnlyTheUpperProgramsKeys)
{
    Set(kLowerSwitch, 0);
    Set(kUpperSwitch, 1);
    Press(kC4);
    EXPECT_EQ(mArpeggiator.GetHeldCount(), 0);
    mArpeggiator.NoteInput(1, Arpeggiator::kNoteOn, kE4, 100);
    EXPECT_EQ(mArpeggiator.GetHeldCount(), 1);
}

TEST_F(ArpeggiatorSteps, StepLengthFollowsTheFreeRateOrTheTempo)
{
    EXPECT_EQ(mArpeggiator.GetStepLength(), 6000);
    Set(kSync, 1);
    Set(kRate, 8192);
    mContext.mTempo = 120.0f;
    // Division 2 at 120 bpm: four steps per second.
    EXPECT_EQ(mArpeggiator.GetStepLength(), 12000);
    // A host without tempo stops the clock rather than dividing by zero.
    mContext.mTempo = 0.0f;
    EXPECT_EQ(mArpeggiator.GetStepLength(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(ArpeggiatorClock, PlaysUpOverTwoOctavesEvery6000Samples)
{
    SetSetting(kRange, 1);
    SetSetting(kLowerSwitch, 1);
    RenderBlocks(1);
    mNotes.mCalls.clear();
    mKernel->HandleMidiEvent(0x90, kC4, 100);
    mKernel->HandleMidiEvent(0x90, kE4, 100);
    // The keys reach the part only through the arpeggiator.
    EXPECT_TRUE(mNotes.mCalls.empty());

    RenderBlocks(760);
    ASSERT_GE(mStarted.size(), 5u);
    const std::vector<int> expected = {kC4, kE4, kC4 + 12, kE4 + 12, kC4};
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(mStarted[index].first, expected[index]);
    // The first step plays in the first block after the key; then one every
    // 6000 samples, 187.5 blocks on average.
    EXPECT_EQ(mStarted[0].second, 2);
    EXPECT_NEAR(mStarted[4].second - mStarted[0].second, 750, 1);
    for (std::size_t index = 1; index < 5; ++index)
    {
        const int length = mStarted[index].second - mStarted[index - 1].second;
        EXPECT_TRUE(length == 187 || length == 188) << length;
    }
    // Each new note first ends the last one; the reports say the same.
    EXPECT_EQ(mNotes.mCalls[1], (NoteCall{"off", 0, kC4, 0}));
    mKernel->ConsumeEvents();
    ASSERT_GE(mListener.mNotes.size(), 3u);
    EXPECT_EQ(mListener.mNotes[0], (NoteCall{"on", 0, kC4, 0}));
    EXPECT_EQ(mListener.mNotes[1], (NoteCall{"off", 0, kC4, 0}));

    // Releasing the keys ends the last note with a velocity-0 note-on.
    mKernel->HandleMidiEvent(0x80, kC4, 0);
    mKernel->HandleMidiEvent(0x80, kE4, 0);
    mNotes.mCalls.clear();
    RenderBlocks(1);
    ASSERT_EQ(mNotes.mCalls.size(), 2u);
    EXPECT_EQ(mNotes.mCalls[0].mWhat, "off");
    RenderBlocks(400);
    EXPECT_EQ(mNotes.mCalls.size(), 2u);
}

// Turned on in the block of its first keys, the arpeggio plays its first step in that
// very block, then the second one step later.
TEST_F(ArpeggiatorClock, SwitchedOnWithItsFirstKeysItStartsOnTheFirstStep)
{
    SetSetting(kLowerSwitch, 1);
    mKernel->HandleMidiEvent(0x90, kC4, 100);
    mKernel->HandleMidiEvent(0x90, kE4, 100);
    RenderBlocks(200);
    ASSERT_GE(mStarted.size(), 2u);
    EXPECT_EQ(mStarted[0], (std::pair<int, int>{kC4, 1}));
    EXPECT_EQ(mStarted[1].first, kE4);
    EXPECT_NEAR(mStarted[1].second - mStarted[0].second, 187.5, 1.0);
}

TEST_F(ArpeggiatorClock, SwitchingOffHandsTheHeldKeysBackToThePart)
{
    SetSetting(kLowerSwitch, 1);
    RenderBlocks(1);
    for (int key : {kC4, kE4, kG4})
        mKernel->HandleMidiEvent(0x90, key, 100);
    RenderBlocks(3);
    SetSetting(kLowerSwitch, 0);
    mNotes.mCalls.clear();
    RenderBlocks(1);
    std::vector<NoteCall> started;
    for (const NoteCall& call : mNotes.mCalls)
    {
        if (call.mWhat == "on")
            started.push_back(call);
    }
    EXPECT_EQ(started, (std::vector<NoteCall>{{"on", 0, kC4, 85}, {"on", 0, kE4, 85}, {"on", 0, kG4, 85}}));
    // From now on the keys play directly.
    mNotes.mCalls.clear();
    mKernel->HandleMidiEvent(0x80, kE4, 0);
    EXPECT_EQ(mNotes.mCalls, (std::vector<NoteCall>{{"off", 0, kE4, 0}}));
}

TEST_F(ArpeggiatorClock, AllNotesOffEmptiesTheList)
{
    SetSetting(kLowerSwitch, 1);
    RenderBlocks(1);
    mKernel->HandleMidiEvent(0x90, kC4, 100);
    RenderBlocks(2);
    mKernel->AllNotesOff();
    EXPECT_EQ(mKernel->GetArpeggiator().GetHeldCount(), 0);
    // The key pressed again starts a new arpeggio.
    mKernel->HandleMidiEvent(0x90, kC4, 100);
    EXPECT_EQ(mKernel->GetArpeggiator().GetHeldCount(), 1);
}

TEST_F(ArpeggiatorClock, AFullEventRingLosesTheReportsNotTheNotes)
{
    SetSetting(kLowerSwitch, 1);
    // The fastest free rate: a step every 2351 samples.
    SetSetting(kRate, 16384);
    RenderBlocks(1);
    // Nobody collects: the ring fills with reports.
    mKernel->HandleMidiEvent(0x90, kC4, 100);
    mKernel->HandleMidiEvent(0x90, kE4, 100);
    RenderBlocks(200 * 74);
    const int played = static_cast<int>(mStarted.size());
    EXPECT_GE(played, 199);
    mKernel->ConsumeEvents();
    EXPECT_LT(static_cast<int>(mListener.mNotes.size()), 2 * played);
}

TEST_F(ArpeggiatorClock, TheClockAllocatesNothing)
{
    SetSetting(kLowerSwitch, 1);
    RenderBlocks(1);
    mNotes.mCalls.reserve(1000);
    mListener.mNotes.reserve(1000);
    const BrevoniTest::AllocationCount allocated = BrevoniTest::CountAllocations([&] {
        mKernel->HandleMidiEvent(0x90, kC4, 100);
        mKernel->HandleMidiEvent(0x90, kE4, 100);
        for (int block = 0; block < 400; ++block)
            RenderBlock();
        mKernel->ConsumeEvents();
    });
    EXPECT_EQ(allocated.mAllocations, 0u);
    EXPECT_EQ(allocated.mFrees, 0u);
}
