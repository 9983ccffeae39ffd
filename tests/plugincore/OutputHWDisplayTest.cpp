#include "MappingTestSupport.h"
#include "MidiAssignment/MidiNoteNames.h"
#include "Params/InstrumentTable.h"

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
class OutputHWDisplayTest : public MappingTest
{
protected:
    // Timers need a message manager to exist; the tests call the timer themselves.
    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }
    static void TearDownTestSuite()
    {
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }

    void SetUp() override
    {
        Start(MappingFile(), Vst() + "<param name=\"Fifteen Chars 1\" unit=\"%\" mapping=\"linear\" mapping-min=\"0\" "
                                     "mapping-max=\"1\" mapping-precision=\"1\"/>"
                                     "<param name=\"Twenty Characters 12\" mapping=\"linear\" mapping-min=\"0\" "
                                     "mapping-max=\"1\" mapping-precision=\"2\"/>"
                                     "<param name=\"Hidden\" automatable=\"0\"/>");
        mBrowser = mPresets.UseBrowser();
        mDisplay = std::make_unique<OutputHWDisplay>(*mController, mManager.get(), &mPresets);
        mSavedInstrument = InstrumentTable::GetCurrentInstrumentIndex();
    }
    void TearDown() override
    {
        InstrumentTable::SetCurrentInstrumentIndex(mSavedInstrument);
        mDisplay.reset();
        MappingTest::TearDown();
    }

    std::string Shown() { return mController->DataText("Hardware Display").c_str(); }

    RecordingBrowser* mBrowser = nullptr;
    std::unique_ptr<OutputHWDisplay> mDisplay;
    int32_t mSavedInstrument = 0;
};

TEST_F(OutputHWDisplayTest, AParameterValueIsShownWhenTheValueTimerFires)
{
    mDisplay->DisplayParameterValue(Id("Cutoff"), 0.6f);
    EXPECT_EQ(mDisplay->GetValueText(), "Cutoff:\n1200 Hz");
    EXPECT_EQ(mDisplay->GetOneLineText(), "Cutoff 1200 Hz");
    ASSERT_TRUE(mDisplay->isTimerRunning(OutputHWDisplay::kValueTimer));
    EXPECT_EQ(mDisplay->getTimerInterval(OutputHWDisplay::kValueTimer), 100);
    EXPECT_EQ(Shown(), "") << "nothing before the timer";

    mDisplay->timerCallback(OutputHWDisplay::kValueTimer);
    EXPECT_EQ(Shown(), "Cutoff:\n1200 Hz");
    EXPECT_FALSE(mDisplay->isTimerRunning(OutputHWDisplay::kValueTimer));
    EXPECT_FALSE(mDisplay->isTimerRunning(OutputHWDisplay::kBrowserTimer)) << "only the preset player";
}

TEST_F(OutputHWDisplayTest, TextsAreCutToTheDisplay)
{
    struct Case
    {
        std::string mParam;
        float mValue;
        std::string mExpected;
    };
    const Case cases[] = {
        {"Fifteen Chars 1", 0.5f, "Fifteen Chars 1:0.5 %"},
        {"Twenty Characters 12", 0.25f, "Twenty Character0.25 "},
        {"Waveform", 1.0f, "Waveform:\nNoise"},
        {"Knob1", 0.6f, "Cutoff:\n1200 Hz"},
    };
    for (const Case& test : cases)
    {
        mDisplay->DisplayParameterValue(Id(test.mParam), test.mValue);
        EXPECT_EQ(mDisplay->GetValueText(), test.mExpected) << test.mParam;
    }

    Assign("Knob2", -1, "");
    mDisplay->DisplayParameterValue(Id("Knob2"), 0.5f);
    EXPECT_EQ(mDisplay->GetValueText(), "Unassigned");
    mDisplay->DisplayParameterValue(Id("Hidden"), 0.5f);
    EXPECT_EQ(mDisplay->GetValueText(), "Unassigned") << "a parameter the host cannot automate shows nothing";

    mDisplay->DisplayText(std::string(40, 'x'));
    EXPECT_EQ(mController->DataText("Hardware Display"), std::string(32, 'x'));
    EXPECT_EQ(OutputHWDisplay::FormatValueText("Category", "Preset name that is long"),
              "Category:\n Preset name tha");
    EXPECT_EQ(OutputHWDisplay::FormatValueText("A title of 15 c", "Short"), "A title of 15 c\n Short");
}

TEST_F(OutputHWDisplayTest, ThePresetPlayerShowsTheBrowserAgainAfterASecond)
{
    InstrumentTable::SetCurrentInstrumentIndex(InstrumentTable::kPresetPlayerIndex);
    mDisplay->DisplayParameterValue(Id("Res"), 0.5f);
    ASSERT_TRUE(mDisplay->isTimerRunning(OutputHWDisplay::kBrowserTimer));
    EXPECT_EQ(mDisplay->getTimerInterval(OutputHWDisplay::kBrowserTimer), 1000);
    mDisplay->timerCallback(OutputHWDisplay::kBrowserTimer);
    EXPECT_EQ(Shown(), "Bass:\nDeep One");
    mBrowser->mCurrentShown = false;
    mDisplay->timerCallback(OutputHWDisplay::kBrowserTimer);
    EXPECT_EQ(Shown(), "Browse 7");
}

TEST(MidiNoteNamesTest, NotesAreNamedWithMiddleCAsC3)
{
    EXPECT_EQ(MidiNoteNames::GetNoteName(0), "C-2");
    EXPECT_EQ(MidiNoteNames::GetNoteName(1), "C#-2");
    EXPECT_EQ(MidiNoteNames::GetNoteName(12), "C-1");
    EXPECT_EQ(MidiNoteNames::GetNoteName(59), "B2");
    EXPECT_EQ(MidiNoteNames::GetNoteName(60), "C3");
    EXPECT_EQ(MidiNoteNames::GetNoteName(127), "G8");
    EXPECT_EQ(MidiNoteNames::GetNoteName(128), "");
    EXPECT_EQ(MidiNoteNames::GetNoteName(-1), "");
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
