// What the edit controller makes of changes of its reserved parameters: the split
// learnt from played keys, the key colours of NKS hosts, part switches and octaves,
// the editor's settings, and the guards that keep a reaction from reaching whoever
// changed the parameter.
#include "ReservedParamsTestSupport.h"

#include "GUI/VozedViewComp.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr float kStep = 0.007874016f;

class ReservedParamReactionsTest : public ReservedParamsTest
{
protected:
    // The four note ranges, logged in the order they were set.
    void ListenToRanges()
    {
        for (const char* name : {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"})
            mPanel.GetParamInterface(Id(name)).AddListener(&mRanges);
    }
    void StopListeningToRanges()
    {
        for (const char* name : {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"})
            mPanel.GetParamInterface(Id(name)).RemoveListener(&mRanges);
    }
    ~ReservedParamReactionsTest() override { StopListeningToRanges(); }

    void PlayKey(int inNote, float inValue) { mPanel.SetParamFromX(kSourceSynchronised, KeyId(inNote), ParamValue(inValue)); }

    ChangeLog mRanges;
};

TEST_F(ReservedParamReactionsTest, KeysPlayedWithTabZeroUpLearnTheSplit)
{
    ListenToRanges();
    Set("ControllerTabSelect1", 1.0f);

    PlayKey(60, 0.5f);
    EXPECT_THAT(mRanges.Floats(), ElementsAre(Pair(Id("Slot1_LowNote"), 0.0f), Pair(Id("Slot1_HighNote"), 59 * kStep),
                                              Pair(Id("Slot2_LowNote"), 60 * kStep), Pair(Id("Slot2_HighNote"), 1.0f)));
    EXPECT_EQ(DisplayTexts().back(), "Split Point:\nC3");

    // The same key with another value takes the split away; the very same press again
    // changes nothing; once more with another value sets it again.
    mRanges.mEntries.clear();
    PlayKey(60, 0.6f);
    EXPECT_THAT(mRanges.Floats(), ElementsAre(Pair(Id("Slot1_LowNote"), 0.0f), Pair(Id("Slot1_HighNote"), 1.0f),
                                              Pair(Id("Slot2_LowNote"), 0.0f), Pair(Id("Slot2_HighNote"), 1.0f)));
    EXPECT_EQ(DisplayTexts().back(), "Split Point:\nOff");
    mRanges.mEntries.clear();
    const size_t shown = DisplayTexts().size();
    PlayKey(60, 0.6f);
    EXPECT_THAT(mRanges.mEntries, IsEmpty());
    EXPECT_EQ(DisplayTexts().size(), shown);
    PlayKey(60, 0.7f);
    EXPECT_EQ(DisplayTexts().back(), "Split Point:\nC3");

    // Releases and keys played with the tab down learn nothing.
    mRanges.mEntries.clear();
    PlayKey(64, 0.0f);
    Set("ControllerTabSelect1", 0.0f);
    PlayKey(64, 0.5f);
    EXPECT_THAT(mRanges.mEntries, IsEmpty());
}

TEST_F(ReservedParamReactionsTest, ASplitAtTheLowestKeyKeepsItsValuesInRange)
{
    ListenToRanges();
    Set("ControllerTabSelect1", 1.0f);
    PlayKey(0, 0.5f);
    EXPECT_THAT(mRanges.Floats(), ElementsAre(Pair(Id("Slot1_LowNote"), 0.0f), Pair(Id("Slot1_HighNote"), 0.0f),
                                              Pair(Id("Slot2_LowNote"), 0.0f), Pair(Id("Slot2_HighNote"), 1.0f)));
    EXPECT_EQ(DisplayTexts().back(), "Split Point:\nC-2");
}

TEST_F(ReservedParamReactionsTest, KeyboardNotesSendKeyStatesUnlessShownOnlyOrLearning)
{
    PlayKey(48, 0.8f);
    PlayKey(48, 0.0f);
    EXPECT_THAT(mNks.mKeyStates, ElementsAre(Pair(48, 1), Pair(48, 0)));
    // A keyboard note goes no further: no key colours.
    EXPECT_THAT(mNks.mColours, IsEmpty());

    mNks.Clear();
    mPanel.SetParamFromX(kSourceMidiShown, KeyId(50), ParamValue(1.0f));
    mPanel.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(1.0f), 2);
    PlayKey(50, 1.0f);
    EXPECT_THAT(mNks.mKeyStates, IsEmpty());
}

TEST_F(ReservedParamReactionsTest, SplitBassAndMidiModesColourTheKeys)
{
    struct Case
    {
        std::vector<std::pair<std::string, float>> mChanges;
        // Runs of keys: (first key, colour), each up to the next run.
        std::vector<std::pair<int, int>> mRuns;
    };
    const Case cases[] = {
        {{{"Split Mode", 1.0f}, {"Split Point", 0.5f}}, {{0, 1}, {64, 6}}},
        {{{"Split Mode", 1.0f}, {"Split Point", 1.0f}}, {{0, 1}}},
        {{{"Split Mode", 0.0f}, {"Split Point", 0.5f}}, {{0, 16}}},
        {{{"Grey Keys", 0.0f}, {"Bass On/Off", 1.0f}}, {{0, 17}, {21, 1}, {48, 6}, {109, 17}}},
        {{{"Bass On/Off", 1.0f}, {"Grey Keys", 1.0f}}, {{0, 17}, {21, 1}, {60, 6}, {109, 17}}},
        {{{"Bass On/Off", 0.0f}, {"Grey Keys", 0.0f}}, {{0, 17}, {21, 16}, {109, 17}}},
        {{{"MIDI Mode", 0.5f}}, {{0, 17}, {36, 10}, {49, 17}}},
        {{{"MIDI Mode", 0.0f}}, {{0, 17}, {36, 6}, {85, 17}}},
        {{{"MIDI Mode", 0.75f}}, {{0, 17}, {36, 1}, {85, 17}}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.mChanges.back().first + " " + std::to_string(item.mChanges.back().second));
        for (const auto& [name, value] : item.mChanges)
        {
            mNks.Clear();
            Set(name, value);
        }
        const std::array<int, 128> colours = mNks.LastColours();
        for (size_t run = 0; run < item.mRuns.size(); ++run)
        {
            const int last = run + 1 < item.mRuns.size() ? item.mRuns[run + 1].first : 128;
            for (int key = item.mRuns[run].first; key < last; ++key)
                ASSERT_EQ(colours[static_cast<size_t>(key)], item.mRuns[run].second) << "key " << key;
        }
    }
}

TEST_F(ReservedParamReactionsTest, KeysBelowTheFirstPlayableNoteAreGreyedOnEveryChange)
{
    Set("FirstPlayableNote", 21.0f / 127.0f);
    mNks.Clear();
    Set("MIDITakeOverMode", 0.0f);
    EXPECT_EQ(mNks.mColours.size(), 21u);
    EXPECT_THAT(mNks.mColours.front(), Pair(0, 17));
    EXPECT_THAT(mNks.mColours.back(), Pair(20, 17));

    // A note colour parameter holds its colour code.
    mNks.Clear();
    Set("FirstPlayableNote", 0.0f);
    mNks.Clear();
    mPanel.SetParamFromX(kSourceSynchronised, Id("NoteColor1") + 70, ParamValue(6.0f));
    EXPECT_THAT(mNks.mColours, ElementsAre(Pair(70, 6)));
}

TEST_F(ReservedParamReactionsTest, OctavesShiftTheSelectedPartsWithinTheirItems)
{
    Set("ControllerTabSelect2", 1.0f);
    Set("Slot1_TransposeOctave", 1.0f);
    Set("Oct Plus", 1.0f, kSourceMidiApplied);
    EXPECT_FLOAT_EQ(FloatOf(Id("Slot1_TransposeOctave")), 1.0f);
    EXPECT_EQ(DisplayTexts().back(), "Part 1 Oct:\n3");

    Set("Oct Minus", 1.0f, kSourceMidiApplied);
    EXPECT_FLOAT_EQ(FloatOf(Id("Slot1_TransposeOctave")), 5.0f / 6.0f);
    EXPECT_EQ(DisplayTexts().back(), "Part 1 Oct:\n2");
    // Part 2 only moves with its own tab.
    EXPECT_FLOAT_EQ(FloatOf(Id("Slot2_TransposeOctave")), 0.5f);

    // Only a MIDI controller's change shifts, and only a press.
    Set("Oct Minus", 1.0f, kSourceHost);
    Set("Oct Minus", 0.0f, kSourceMidiApplied);
    EXPECT_FLOAT_EQ(FloatOf(Id("Slot1_TransposeOctave")), 5.0f / 6.0f);
}

TEST_F(ReservedParamReactionsTest, AChangeWithATabUpSetsThePartSwitchInsteadOfTheTransfer)
{
    Set("ControllerTabSelect2", 1.0f);
    Set("Cutoff", 0.4f);
    EXPECT_FLOAT_EQ(FloatOf(Id("SlotTransfer1_Cutoff")), 1.0f);
    EXPECT_EQ(DisplayTexts().back(), "Filter Cutoff:\nPart1 On (2 Off)");

    // Without a switch of its own, nothing is shown.
    const size_t shown = DisplayTexts().size();
    Set("Plain", 0.4f);
    EXPECT_EQ(DisplayTexts().size(), shown);

    Set("ControllerTabSelect2", 0.0f);
    Set("ControllerTabSelect3", 1.0f);
    Set("Cutoff", 0.5f);
    EXPECT_FLOAT_EQ(FloatOf(Id("SlotTransfer1_Cutoff")), 0.0f);
    EXPECT_EQ(DisplayTexts().back(), "Filter Cutoff:\nPart2 On (1 Off)");
}

TEST_F(ReservedParamReactionsTest, TakeoverAndAccelerationModesFollowTheirItems)
{
    Set("MIDITakeOverMode", 0.5f);
    Set("MIDIAccelerationMode", 1.0f);
    EXPECT_EQ(mPanel.GetGlobalTakeoverMode(), 1);
    EXPECT_EQ(mPanel.GetKnobSpeed(), 2);
}

// A controller without a browser still takes every change; the reaction is logged.
class NoBrowserController : public PanelController
{
public:
    void CreatePresetBrowserController(const std::string&, const std::vector<std::string>&, bool) override {}
};

TEST_F(ReservedParamReactionsTest, AReactionThatFailsLeavesTheChangeStanding)
{
    Write(std::string(kModuleName) + ".xml", ReservedInstrument().Text());
    Steinberg::IPtr<NoBrowserController> bare = owned(new NoBrowserController());
    ASSERT_EQ(bare->initialize(nullptr), Steinberg::kResultOk);
    bare->setComponentHandler(&mHandler);
    uint32_t index = 0;
    ASSERT_TRUE(bare->mParamDescProxy.GetDescriptorIndexFromName(0, "Validate Preset", index));
    mLog.Clear();
    bare->SetParamFromX(kSourceSynchronised, index, ParamValue(0.0f));
    EXPECT_FLOAT_EQ(bare->GetParamInterface(index).GetValue()->GetFloat(), 0.0f);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
    bare->terminate();
}

// A description that lists "MIDI Controller" but not the name it is kept under.
class NamelessController : public PanelController
{
public:
    static constexpr unsigned kNameRow = 3;

    void ForgetControllerNameParam() { mHardwareParamIds[0][kNameRow] = kNoParamId; }
};

TEST_F(ReservedParamReactionsTest, AControllerChoiceWithoutItsNameParameterIsLoggedAndStands)
{
    Write(std::string(kModuleName) + ".xml", ReservedInstrument().Text());
    Steinberg::IPtr<NamelessController> bare = owned(new NamelessController());
    ASSERT_EQ(bare->initialize(nullptr), Steinberg::kResultOk);
    bare->ForgetControllerNameParam();
    uint32_t index = 0;
    ASSERT_TRUE(bare->mParamDescProxy.GetDescriptorIndexFromName(0, "MIDI Controller", index));
    mLog.Clear();
    bare->SetParamFromX(kSourceSynchronised, index, ParamValue(0.0f));
    EXPECT_FLOAT_EQ(bare->GetParamInterface(index).GetValue()->GetFloat(), 0.0f);
    EXPECT_TRUE(mLog.Contains("MidiControllerName not found"));
    bare->terminate();
}

// An instrument without the split, colour, octave and keyboard parameters: every
// reaction that needs one of them is skipped.
class BareInstrumentTest : public PanelControllerTest
{
protected:
    BareInstrumentTest()
    {
        Description description = WithMidiLearnOff();
        description.mVst = "<param name=\"Cutoff\"/>";
        MakeController(description).SetNKSHostNotifier(&mNks);
    }
    ~BareInstrumentTest() override { mController->SetNKSHostNotifier(nullptr); }

    RecordingNKSNotifier mNks;
};

TEST_F(BareInstrumentTest, ReactionsNeedingMissingParametersAreSkipped)
{
    const juce::MessageManagerLock lock;
    ChangeLog display;
    mController->GetParamInterface(Id("Hardware Display")).AddListener(&display);
    mController->SetKeyboardNote(60, true);
    mController->SetParamFromX(kSourceSynchronised, Id("Cutoff"), ParamValue(0.3f));
    mController->SetParamFromX(kSourceMidiApplied, Id("Oct Plus"), ParamValue(1.0f));
    EXPECT_FLOAT_EQ(FloatOf(Id("Oct Plus")), 1.0f);
    EXPECT_THAT(mNks.mColours, IsEmpty());
    EXPECT_THAT(mNks.mKeyStates, IsEmpty());
    EXPECT_THAT(display.mEntries, IsEmpty());
    mController->GetParamInterface(Id("Hardware Display")).RemoveListener(&display);
}

// The editor's settings reach the root view once it exists.
TEST_F(ReservedParamReactionsTest, AntiAliasingOnlyEverSwitchesOnAndFramesAreLimited)
{
    mPanel.BuildGui(false);
    VozedViewComp* root = mPanel.GetViewComp();
    ASSERT_NE(root, nullptr);
    root->SetMultisampling(false);
    Set("Anti-aliasing", 1.0f);
    EXPECT_TRUE(root->IsMultisampling());
    Set("Anti-aliasing", 0.0f);
    EXPECT_TRUE(root->IsMultisampling());

    Set("FrameLimiter", 30.0f / 60.0f);
    EXPECT_EQ(root->GetFramesPerSecond(), 30);
    Set("FrameLimiter", 0.0f);
    EXPECT_EQ(root->GetFramesPerSecond(), 1);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
