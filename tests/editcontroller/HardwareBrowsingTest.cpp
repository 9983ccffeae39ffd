// A hardware controller browsing and loading presets through the reserved
// parameters: encoders, buttons and the display texts that answer them, the choice of
// the controller description and the link with the standalone application.
#include "ReservedParamsTestSupport.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int32_t kMidi = kSourceMidiApplied;

class RecordingStandalone : public IStandaloneHostListener
{
public:
    void OpenAudioSettingsRequested(int, int) override {}
    void OpenMidiDeviceRequested(int inRequest, const std::string& inDeviceName) override
    {
        mRequests.push_back(std::to_string(inRequest) + " " + inDeviceName);
    }
    std::vector<std::string> mRequests;
};

class HardwareBrowsingTest : public ReservedParamsTest
{
protected:
    // The "MIDI Controller" item of a description: None, Generic, Tactal 49. Only a
    // value that moves is a change, so the same item is chosen again by way of another.
    void SelectController(int inItem, int32_t inSource = 9)
    {
        const float value = static_cast<float>(inItem) / 2.0f;
        if (FloatOf(Id("MIDI Controller")) == value)
            Set("MIDI Controller", value == 0.0f ? 1.0f : 0.0f, inSource);
        Set("MIDI Controller", value, inSource);
    }
    std::vector<std::string>& Calls() { return Browser().mBrowseCalls; }
};

TEST_F(HardwareBrowsingTest, TheGenericControllersEncoderStepsFromItsLastValue)
{
    SelectController(1);
    ASSERT_EQ(mPanel.GetOutputMidiManager().GetCurrentControllerName(), "Generic MIDI Controller");
    const int32_t id = static_cast<int32_t>(Id("Browse Filter"));
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.3f), 0) << "the first value only starts the encoder";
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.4f), 1);
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.2f), -1);
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.2f), -1);
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.6f), 1);
    EXPECT_EQ(mPanel.DecodeRelativeStep(id, 0.6f), 1);
    // Browsing with it: the first value of another encoder browses nothing.
    Set("Browse Preset", 0.7f, kMidi);
    EXPECT_THAT(Calls(), IsEmpty());
    Set("Browse Preset", 0.8f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("BrowseResults 1"));
}

TEST_F(HardwareBrowsingTest, ARelativeEncoderStepsAroundTheCentreAndIsSetBack)
{
    SelectController(2);
    ChangeLog heard;
    mPanel.GetParamInterface(Id("Browse Preset")).AddListener(&heard);
    Set("Browse Preset", 66.0f / 127.0f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("BrowseResults 1"));
    EXPECT_EQ(DisplayTexts().back(), "Bass:\n Deep One");
    ASSERT_FALSE(heard.mEntries.empty());
    EXPECT_FLOAT_EQ(heard.mEntries.back().mValue, BaseController::kRelativeEncoderCentre);
    EXPECT_FLOAT_EQ(FloatOf(Id("Browse Preset")), BaseController::kRelativeEncoderCentre);

    Calls().clear();
    Set("Browse Preset", BaseController::kRelativeEncoderCentre, kMidi);
    Set("Browse Preset", 0.0f, kMidi);
    EXPECT_THAT(Calls(), IsEmpty());
    Set("Browse Preset", 10.0f / 127.0f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("BrowseResults -1"));
    // An entry the browser has no text for leaves the display as it was.
    Browser().mBrowsePair = {"Bass", ""};
    const size_t shown = DisplayTexts().size();
    Set("Browse Preset", 1.0f, kMidi);
    EXPECT_EQ(DisplayTexts().size(), shown);
    mPanel.GetParamInterface(Id("Browse Preset")).RemoveListener(&heard);
}

TEST_F(HardwareBrowsingTest, TheFilterButtonsSelectDeselectAndIgnoreReleases)
{
    Set("Select TactalSeries2 Filter", 3.0f / 128.0f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("SelectQuickCategory 2"));
    EXPECT_FLOAT_EQ(FloatOf(Id("Hardware TactalSeries2 Filter Display")), 2.0f / 9.0f);

    // The button of the filter shown deselects it, outside live mode only.
    Calls().clear();
    Set("Select TactalSeries2 Filter", 3.0f / 128.0f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("SelectQuickCategory 0"));
    EXPECT_FLOAT_EQ(FloatOf(Id("Hardware TactalSeries2 Filter Display")), 0.0f);

    Calls().clear();
    Set("Select TactalSeries2 Filter", 2.0f / 128.0f, kMidi);
    Set("Select TactalSeries2 Filter", 5.0f / 128.0f, kSourceHost);
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(HardwareBrowsingTest, ButtonsActOnlyForMidiControllersAndShowWhatTheyChose)
{
    Set("Next Preset", 1.0f, kSourceHost);
    Set("Clear Filters", 1.0f, kSourceHost);
    EXPECT_THAT(Calls(), IsEmpty());

    Set("Next Preset", 1.0f, kMidi);
    Set("Previous Preset", 0.0f, kMidi);
    Set("Select Multi Filter", 1.0f, kMidi);
    Set("Clear Filters", 1.0f, kMidi);
    mPanel.SetParamFromX(kMidi, Id("ControllerTabSelect1") + 2, ParamValue(1.0f));
    EXPECT_THAT(Calls(), ElementsAre("NextPreset 11", "PreviousPreset 01", "SetFilterMode 4", "ClearAllFilters 1",
                                     "SetHardwareButtonState 2 1"));
    EXPECT_EQ(DisplayTexts().back(), "Bass:\nDeep One");

    Calls().clear();
    Set("Active Filter Preset", 1.0f, kMidi);
    EXPECT_EQ(DisplayTexts().back(), OutputHWDisplay::FormatValueText("Title Bass", "Deep One"));
    Set("Active Filter Category", 1.0f, kMidi);
    EXPECT_EQ(DisplayTexts().back(), "Types:\n Pad");
    EXPECT_THAT(Calls(), ElementsAre("EnterPresetBrowsing", "EnterFilterBrowsing"));
}

TEST_F(HardwareBrowsingTest, ValidatingLoadsOrShowsTheBrowseText)
{
    Set("Validate Preset", 0.0f, kMidi);
    EXPECT_EQ(DisplayTexts().back(), "Browse 0");
    Set("Validate Preset", 1.0f, kMidi);
    Set("Validate Filter", 0.0f, kMidi);
    EXPECT_THAT(Calls(), ElementsAre("LoadSelectedPreset", "ActivateBrowseEntry 0"));
    EXPECT_EQ(DisplayTexts().back(), "Types:\n Pad");
}

TEST_F(HardwareBrowsingTest, ChoosingAControllerStoresItsNameAndOffersItsDevice)
{
    RecordingStandalone standalone;
    mPanel.SetHost(&standalone);
    EXPECT_THAT(standalone.mRequests, IsEmpty()) << "None has no device";

    SelectController(2);
    EXPECT_EQ(mPanel.GetOutputMidiManager().GetCurrentControllerName(), "Tactal 49");
    std::string name;
    ASSERT_TRUE(mPanel.GetDataValueAsString(static_cast<int32_t>(Id("MidiControllerName")), name));
    EXPECT_EQ(std::string(name.c_str()), "Tactal 49");
    EXPECT_THAT(standalone.mRequests, ElementsAre("1 T In"));
    // The host's own change is not offered back.
    SelectController(1, kSourceHost);
    EXPECT_THAT(standalone.mRequests, ElementsAre("1 T In"));
    mPanel.ClearHost();
}

TEST_F(HardwareBrowsingTest, TheStandaloneApplicationsDeviceSelectsItsDescription)
{
    SelectController(1);
    const float generic = FloatOf(Id("MIDI Controller"));
    mPanel.OnStandaloneMidiDevice(0, "Nowhere");
    mPanel.OnStandaloneMidiDevice(1, "T2 Out");
    mPanel.OnStandaloneMidiDevice(0, "");
    EXPECT_EQ(mPanel.GetOutputMidiManager().GetCurrentControllerName(), "Generic MIDI Controller");
    EXPECT_FLOAT_EQ(FloatOf(Id("MIDI Controller")), generic);

    mPanel.OnStandaloneMidiDevice(0, "T2 Out");
    EXPECT_EQ(mPanel.GetOutputMidiManager().GetCurrentControllerName(), "Tactal 49");
    EXPECT_FLOAT_EQ(FloatOf(Id("MIDI Controller")), 1.0f);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
