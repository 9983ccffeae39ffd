// The MIDI learn overlay of a bound widget (its label, tints and outline) and the
// configuration toolbar's files, over a manager of the test's own.
#include "ParameterStub.h"
#include "common/TempFolder.h"

#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Midi/BrevoniToolbarMidiConfig.h"
#include "MidiAssignment/IMidiLearnManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Brevoni::JuceBrevoniLib::BrevoniToolbarMidiConfig;
using Brevoni::WrapperLib::IMidiLearnManager;
using Brevoni::JuceBrevoniLib::MidiAssignable;
using Brevoni::WrapperLib::MidiLearnCell;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent;

// One parameter, 5, bound to controller 74 on channel 0 when assigned; exports fail.
class FakeLearnManager : public IMidiLearnManager
{
public:
    bool IsAftertouchController(std::int32_t inMidiCC) const override { return inMidiCC == 128; }
    bool IsPitchBendController(std::int32_t inMidiCC) const override { return inMidiCC == 129; }
    bool HasTableDimensions(std::int32_t, std::int32_t) const override { return true; }
    bool IsMidiAssignModeOn() const override { return true; }
    std::uint32_t GetMidiAssignParamId() const override { return 0x80000001u; }
    std::uint32_t GetMidiAssignmentChangedParamId() const override { return 0x80000004u; }
    std::string GetParameterName(std::int32_t) const override { return "Cutoff"; }
    std::string GetParameterDisplayName(std::int32_t) const override { return "Filter Cutoff"; }
    void GetCCAssignedToParam(std::int32_t inParamId, std::int32_t& outMidiCC, std::int32_t& outChannel,
                              bool) const override
    {
        const bool bound = mAssigned && inParamId == 5;
        outMidiCC = bound ? 74 : -1;
        outChannel = bound ? 0 : -1;
    }
    MidiLearnCell GetUserCell(std::int32_t, std::int32_t) const override { return {}; }
    void SetMIDICCRelative(bool, std::int32_t, std::int32_t, bool) override {}
    void SetMIDICCRange(float, float, std::int32_t, std::int32_t, bool) override {}
    bool SetMIDICCAssigned(std::int32_t, std::int32_t, std::int32_t, bool) override { return false; }
    std::vector<std::string> GetMIDIConfigNames() const override { return {"Default", "Empty"}; }
    std::int32_t GetMIDIConfigCount() const override { return 2; }
    bool HasMIDIConfig(const std::string&) const override { return false; }
    const std::string& GetCurrentMIDIConfigName() const override { return mCurrent; }
    void SetCurrentMIDIConfig(const std::string& inName) override { mCurrent = inName; }
    void DeleteMIDIConfig(const std::string&) override {}
    std::string CopyCurrentMIDIConfigAs(const std::string& inName) override { return inName; }
    bool ImportMIDIConfigFromFile(const std::string&) override { return false; }
    bool ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string&) override
    {
        mExports.push_back(inPath);
        return false;
    }

    bool mAssigned = false;
    std::string mCurrent = "Default";
    std::vector<std::string> mExports;
};

// A parameter whose kinds the test chooses.
class KindController : public TestSupport::StubController
{
public:
    KindController(TestSupport::StubParameter& ioParameter, bool inLearn, bool inMappable, bool inAutomatable)
        : StubController(ioParameter, 5), mLearn(inLearn), mMappable(inMappable), mAutomatable(inAutomatable)
    {
    }
    bool IsMidiAssignable() const override { return mLearn; }
    bool IsMappable() const override { return mMappable; }
    bool IsAutomatable() const override { return mAutomatable; }

private:
    bool mLearn;
    bool mMappable;
    bool mAutomatable;
};

class MidiLearnOverlayTest : public testing::Test
{
protected:
    MidiLearnOverlayTest()
    {
        mWidget.setSize(40, 60);
        // A widget on the panel is shown: the learn label shows only with its widget.
        mWidget.setVisible(true);
    }

    void Bind(bool inLearn, bool inMappable, bool inAutomatable)
    {
        mOverlay.Attach(&mManager, &mWidget);
        mOverlay.UpdateMidiLearnOverlay(KindController(mParameter, inLearn, inMappable, inAutomatable));
    }

    // What the widget shows after it fills its area with the overlay's colour.
    juce::Image Paint()
    {
        juce::Image image(juce::Image::ARGB, mWidget.getWidth(), mWidget.getHeight(), true);
        juce::Graphics graphics(image);
        if (mOverlay.PaintOverlay(graphics))
            graphics.fillAll();
        return image;
    }

    FakeLearnManager mManager;
    TestSupport::StubParameter mParameter;
    SmartComponent mWidget{"Knob"};
    MidiAssignable mOverlay;
};

TEST_F(MidiLearnOverlayTest, TheLabelLiesAlongTheBottomEdgeAndNamesTheController)
{
    mManager.mAssigned = true;
    Bind(true, false, false);
    SmartComponent* label = mOverlay.GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getName(), "MidiCCLabel");
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->GetText(), "74[1]");
    EXPECT_EQ(label->GetScaledFont().getHeight(), 10.0f);
    EXPECT_EQ(label->GetTextColour().getARGB(), 0xFF000000u);
    bool self = true;
    bool children = true;
    label->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);

    mOverlay.SetLearnVisible(true);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(0, 45, 40, 15));
    EXPECT_EQ(mWidget.getIndexOfChildComponent(label), mWidget.getNumChildComponents() - 1);

    mOverlay.UpdateCCLabel(-1, -1);
    EXPECT_EQ(label->GetText(), "");
    mOverlay.UpdateCCLabel(129, 15);
    EXPECT_EQ(label->GetText(), "129[16]");
}

TEST_F(MidiLearnOverlayTest, TheTintFollowsTheModesWithLearnShownOverTheAssignModes)
{
    struct Case
    {
        const char* mName;
        bool mLearn, mMappable, mAutomatable;
        bool mLearnShown, mMappingShown, mMacroShown, mMacroAssigned, mMappingTarget, mSelected;
        int mController;
        std::uint32_t mArgb;
    };
    const Case cases[] = {
        {"no mode", true, true, true, false, false, false, true, true, true, 74, 0x00FFFFFFu},
        {"learn, unassigned", true, false, false, true, false, false, false, false, false, -1, 0x7F8A2BE2u},
        {"learn, assigned", true, false, false, true, false, false, false, false, false, 74, 0x7FFF0000u},
        {"learn, not assignable", false, false, false, true, false, false, false, false, false, 74, 0x00FFFFFFu},
        {"mapping, selected", false, true, false, false, true, false, false, false, true, -1, 0x7FFF0000u},
        {"mapping", false, true, false, false, true, false, false, false, false, -1, 0xD9008B8Bu},
        {"macro, target", false, false, true, false, false, true, true, true, false, -1, 0x7FFF0000u},
        {"macro", false, false, true, false, false, true, true, false, false, -1, 0x7F008B8Bu},
        {"macro, not assigned", false, false, true, false, false, true, false, false, false, -1, 0x00FFFFFFu},
        {"mapping and learn", true, true, false, true, true, false, false, false, false, -1, 0x7F8A2BE2u},
    };
    for (const Case& test : cases)
    {
        MidiAssignable overlay;
        overlay.Attach(&mManager, &mWidget);
        overlay.UpdateMidiLearnOverlay(KindController(mParameter, test.mLearn, test.mMappable, test.mAutomatable));
        overlay.UpdateCCLabel(test.mController, test.mController == -1 ? -1 : 0);
        overlay.SetLearnVisible(test.mLearnShown);
        overlay.SetMapAssignMode(test.mMappingShown);
        overlay.SetMacroAssign(test.mMacroShown);
        overlay.SetMapHighlight(test.mMacroAssigned);
        overlay.SetMapTarget(test.mMappingTarget);
        overlay.SetSelected(test.mSelected);
        EXPECT_EQ(overlay.GetOverlayArgb(), test.mArgb) << test.mName;
        EXPECT_EQ(overlay.GetOverlayColour().getARGB(), test.mArgb) << test.mName;
    }
}

TEST_F(MidiLearnOverlayTest, TheLearnTargetIsOutlinedAndADisabledWidgetShowsNothing)
{
    Bind(true, false, false);
    mOverlay.SetLearnVisible(true);
    const juce::Image unselected = Paint();
    EXPECT_EQ(unselected.getPixelAt(20, 30).getARGB(), unselected.getPixelAt(1, 30).getARGB());

    mOverlay.SetSelected(true);
    juce::Image outline(juce::Image::ARGB, 40, 60, true);
    {
        juce::Graphics graphics(outline);
        ASSERT_TRUE(mOverlay.PaintOverlay(graphics));
    }
    EXPECT_EQ(outline.getPixelAt(1, 30).getARGB(), 0xFF000000u);
    EXPECT_EQ(outline.getPixelAt(38, 30).getARGB(), 0xFF000000u);
    EXPECT_EQ(outline.getPixelAt(20, 1).getARGB(), 0xFF000000u);
    EXPECT_EQ(outline.getPixelAt(20, 30).getAlpha(), 0);
    const juce::Colour tint = Paint().getPixelAt(20, 30);
    EXPECT_NEAR(tint.getAlpha(), 0x7F, 1);
    EXPECT_NEAR(tint.getRed(), 0x8A, 2);
    EXPECT_NEAR(tint.getBlue(), 0xE2, 2);

    mWidget.setEnabled(false);
    juce::Image disabled(juce::Image::ARGB, 40, 60, true);
    {
        juce::Graphics graphics(disabled);
        EXPECT_FALSE(mOverlay.PaintOverlay(graphics));
    }
    EXPECT_EQ(disabled.getPixelAt(1, 30).getAlpha(), 0);
    EXPECT_EQ(mOverlay.GetOverlayArgb(), MidiAssignable::kNoColour);
}

TEST_F(MidiLearnOverlayTest, AWidgetThatShowsTheTextItselfReadsTheControllerAndIsNotTinted)
{
    mOverlay.SetOwnerShowsText(true);
    Bind(true, false, false);
    EXPECT_EQ(mWidget.GetText(), "---");
    mOverlay.UpdateCCLabel(74, 0);
    EXPECT_EQ(mWidget.GetText(), "CC74");
    mOverlay.SetLearnVisible(true);
    juce::Image image(juce::Image::ARGB, 40, 60, true);
    juce::Graphics graphics(image);
    EXPECT_FALSE(mOverlay.PaintOverlay(graphics));
}

TEST_F(MidiLearnOverlayTest, AParameterWithoutLearnGetsNoLabelAndIgnoresAssignments)
{
    Bind(false, true, false);
    EXPECT_EQ(mOverlay.GetLabel(), nullptr);
    mOverlay.UpdateCCLabel(74, 0);
    EXPECT_EQ(mOverlay.GetController(), -1);
    EXPECT_EQ(mOverlay.GetLabelText(), "");
}

// ---- The toolbar's files ----

TEST(BrevoniToolbarMidiConfigFiles, AFailedExportLeavesTheExistingFileAndTheExtensionFiltersTheChoosers)
{
    FakeLearnManager manager;
    TestSupport::StubGenerator generator;
    const std::filesystem::path folder = TestSupport::UniqueTempPath("tarsine-midi-export-");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "mine.prefmidi.xml";
    std::ofstream(file) << "kept";

    BrevoniToolbarMidiConfig toolbar("MidiConfig", "prefmidi.xml", manager, &generator);
    EXPECT_EQ(toolbar.GetFileWildcard(), "*.prefmidi.xml");
    toolbar.OnExportFileChosen(juce::File(file.string()));
    ASSERT_EQ(manager.mExports, std::vector<std::string>{file.string()});
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept");
    toolbar.OnExportFileChosen(juce::File());
    EXPECT_EQ(manager.mExports.size(), 1u);

    BrevoniToolbarMidiConfig anyFile("MidiConfigAny", "", manager, &generator);
    EXPECT_EQ(anyFile.GetFileWildcard(), "*");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
} // namespace
