// Small parameter-driven displays built by the edit controller's UI builder over real
// parameters: the held peak in decibels, the live clock's hand and trail, the reverb
// room, the voice activity lights and the distortion curve.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/displays/DistortionScreen.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/ReverbScreen.h"
#include "widgets/displays/VoiceModulator.h"
#include "widgets/displays/VuMeterPeakDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DistortionScreen;
using JuceBrevoniLib::LiveClock;
using JuceBrevoniLib::ReverbScreen;
using JuceBrevoniLib::VoiceModulator;
using JuceBrevoniLib::VuMeterPeakDisplay;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

constexpr juce::uint32 kInk = 0xFFE04010u;
constexpr juce::uint32 kPaper = 0xFF203040u;

Description DisplayInstrument()
{
    Description description;
    for (const char* name : {"Left", "Right", "Hold", "Phase", "Size", "Fill", "Voice", "V1", "V2", "V3", "V4"})
        description.mVst += "<param name=\"" + std::string(name) + "\" defaultvalnorm=\"0\"/>";
    description.mVst += "<param name=\"Drive\" defaultvalnorm=\"0.5\"/>";
    return description;
}

class LevelAndActivityDisplaysTest : public BuiltPanelTest
{
protected:
    LevelAndActivityDisplaysTest() : BuiltPanelTest(DisplayInstrument(), "displays_gui.xml") {}

    static std::string Element(const std::string& inName, const std::string& inAttributes,
                               const std::string& inChildren = "")
    {
        return "<" + inName + " title=\"D\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" fg-color=\"0xFFE04010\" "
               "bg-color=\"0xFF203040\" " + inAttributes + ">" + inChildren + "</" + inName + ">";
    }

    // Runs the message loop until the condition holds, for at most two seconds.
    static bool WaitFor(const std::function<bool()>& inCondition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!inCondition() && std::chrono::steady_clock::now() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return inCondition();
    }

    static void Spend(int inMilliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(inMilliseconds); }
};
} // namespace

// ---- Peak display ----

TEST(PeakText, DecibelsWithOneDecimalAndALineBreakBetweenSilenceAndClip)
{
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, "-inf"}, {1.0f, "CLIP"}, {0.5f, "-6.0 dB\n"}, {0.1f, "-20.0 dB\n"}, {0.98f, "-0.2 dB\n"}};
    for (const auto& [peak, text] : cases)
        EXPECT_EQ(VuMeterPeakDisplay::FormatPeak(peak), text) << peak;
}

TEST_F(LevelAndActivityDisplaysTest, ThePeakOnlyRisesUntilADoubleClickTakesTheLevelsAsTheyAre)
{
    ASSERT_TRUE(BuildAfresh(Element("vumeterpeak", "", ParamChildren({"Left", "Right"})))) << mBuilder->GetLastError();
    auto& peak = Get<VuMeterPeakDisplay>("D");
    EXPECT_EQ(peak.GetText(), "-inf");
    EXPECT_EQ(peak.GetResetTime(), VuMeterPeakDisplay::kDefaultResetTimeMs);
    SetFromHost("Left", 0.5f);
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");
    SetFromHost("Right", 0.25f);
    SetFromHost("Left", 0.3f);
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");
    SetFromHost("Right", 1.0f);
    EXPECT_EQ(peak.GetText(), "CLIP");
    SetFromHost("Right", 0.98f);
    EXPECT_EQ(peak.GetText(), "CLIP");
    // Without the hold switch a clip stays until the user clears it.
    Spend(100);
    EXPECT_EQ(peak.GetText(), "CLIP");

    TestSupport::InjectedMouse mouse(mView);
    mouse.Click(50, 50);
    mouse.Click(50, 50);
    EXPECT_EQ(peak.GetText(), "-0.2 dB\n");
}

TEST_F(LevelAndActivityDisplaysTest, WithTheHoldSwitchOnAClipFallsBackToTheLevelsAfterTheResetTime)
{
    SetFromHost("Hold", 1.0f);
    ASSERT_TRUE(BuildAfresh(Element("vumeterpeak", "param=\"Hold\" reset-time=\"50\"", ParamChildren({"Left", "Right"}))))
        << mBuilder->GetLastError();
    auto& peak = Get<VuMeterPeakDisplay>("D");
    EXPECT_TRUE(peak.IsHoldEnabled());
    EXPECT_EQ(peak.GetResetTime(), 50);
    SetFromHost("Left", 1.0f);
    EXPECT_EQ(peak.GetText(), "CLIP");
    SetFromHost("Left", 0.5f);
    EXPECT_TRUE(WaitFor([&] { return peak.GetText() == "-6.0 dB\n"; })) << peak.GetText();

    // The switch follows its parameter; a clip with it off stays.
    SetFromHost("Hold", 0.0f);
    EXPECT_FALSE(peak.IsHoldEnabled());
    SetFromHost("Right", 1.0f);
    Spend(150);
    EXPECT_EQ(peak.GetText(), "CLIP");
}

TEST_F(LevelAndActivityDisplaysTest, APeakDisplayWithoutALevelListIsNotBuilt)
{
    EXPECT_FALSE(BuildAfresh(Element("vumeterpeak", "param=\"Left\"")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("vumeterpeak D: needs a multi-param list of level parameters"));
}

// ---- Live clock ----

TEST_F(LevelAndActivityDisplaysTest, TheClockKeepsSixteenPositionsAndUnwrapsThemPastTwelve)
{
    ASSERT_TRUE(BuildAfresh(Element("liveclock", "param=\"Phase\""))) << mBuilder->GetLastError();
    auto& clock = Get<LiveClock>("D");
    // Before the first value the face shows no hand: the point where a hand at 3
    // o'clock would be keeps the face's colour.
    EXPECT_TRUE(clock.GetAngles().empty());
    EXPECT_EQ(Paint(clock).getPixelAt(75, 50), juce::Colour(kPaper));

    SetFromHost("Phase", 0.25f);
    EXPECT_EQ(Paint(clock).getPixelAt(75, 50), juce::Colour(kInk));

    SetFromHost("Phase", 0.9f);
    SetFromHost("Phase", 0.1f);
    ASSERT_EQ(clock.GetAngles().size(), 3u);
    EXPECT_NEAR(clock.GetAngles()[0], 0.628f, 1e-3f);
    EXPECT_NEAR(clock.GetAngles()[1], -0.628f, 1e-3f);
    EXPECT_NEAR(clock.GetAngles()[2], 1.571f - 6.283f, 1e-3f);

    for (int step = 1; step <= 20; ++step)
        SetFromHost("Phase", 0.1f + 0.04f * float(step));
    EXPECT_EQ(clock.GetAngles().size(), LiveClock::kTrailLength);
    EXPECT_TRUE(std::is_sorted(clock.GetAngles().rbegin(), clock.GetAngles().rend()));
}

// ---- Reverb screen ----

TEST(ReverbRoom, TheRoomGrowsWithItsSizeFromNothingToNinetyPercent)
{
    const ReverbScreen::Room nothing = ReverbScreen::ComputeRoom(100, 100, -1.0f);
    EXPECT_TRUE(nothing.mBack.isEmpty());
    EXPECT_TRUE(nothing.mFront.isEmpty());
    const ReverbScreen::Room full = ReverbScreen::ComputeRoom(100, 100, 1.0f);
    EXPECT_EQ(full.mBack, juce::Rectangle<int>(0, 10, 90, 90));
    EXPECT_EQ(full.mFront, juce::Rectangle<int>(19, 0, 81, 81));
    const ReverbScreen::Room half = ReverbScreen::ComputeRoom(200, 100, 0.0f);
    EXPECT_EQ(half.mBack, juce::Rectangle<int>(50, 30, 90, 45));
}

TEST_F(LevelAndActivityDisplaysTest, TheReverbScreenFollowsSizeAndFill)
{
    ASSERT_TRUE(BuildAfresh(Element("reverb-screen", "color=\"0xFF00FF00\"", ParamChildren({"Size", "Fill"}))))
        << mBuilder->GetLastError();
    auto& screen = Get<ReverbScreen>("D");
    SetFromHost("Size", 1.0f);
    SetFromHost("Fill", 1.0f);
    EXPECT_FLOAT_EQ(screen.GetSizeValue(), 1.0f);
    EXPECT_FLOAT_EQ(screen.GetFillValue(), 1.0f);
    juce::Image image = Paint(screen);
    // Inside the back wall only the fill shows, at half strength; the walls' edges are
    // drawn over it; outside the room there is nothing.
    EXPECT_NEAR(image.getPixelAt(5, 60).getGreen(), 255, 3);
    EXPECT_NEAR(image.getPixelAt(5, 60).getAlpha(), 127, 1);
    EXPECT_GT(image.getPixelAt(0, 50).getAlpha(), image.getPixelAt(5, 50).getAlpha());
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0);

    SetFromHost("Fill", 0.0f);
    EXPECT_FLOAT_EQ(screen.GetFillValue(), 0.0f);
    image = Paint(screen);
    EXPECT_EQ(image.getPixelAt(5, 60).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(0, 50).getAlpha(), 0);
}

// ---- Voice modulator ----

class VoiceModulatorTest : public LevelAndActivityDisplaysTest
{
protected:
    // Four children, shown on screen: activity is only displayed to someone looking.
    VoiceModulator& Make(const std::string& inAttributes, const std::string& inParams = "")
    {
        std::string children = inParams;
        for (int child = 0; child < 4; ++child)
            children += "<smartcomponent title=\"C" + std::to_string(child) + "\" x=\"" + std::to_string(25 * child)
                        + "\" y=\"0\" w=\"25\" h=\"100\" fg-color=\"0xFF000080\"/>";
        EXPECT_TRUE(BuildAfresh(Element("voicemodulator", "active-color=\"0xFFFFFF00\" " + inAttributes, children)))
            << mBuilder->GetLastError();
        mView.setWantsKeyboardFocus(false);
        mView.addToDesktop(0);
        mView.setVisible(true);
        return Get<VoiceModulator>("D");
    }

    ~VoiceModulatorTest() override { mView.removeFromDesktop(); }

    std::vector<int> Lit(const VoiceModulator& inModulator)
    {
        std::vector<int> lit;
        for (int child = 0; child < 4; ++child)
        {
            const bool active = Get<SmartComponent>("C" + std::to_string(child)).GetForegroundColour()
                                == juce::Colour(0xFFFFFF00u);
            EXPECT_EQ(active, inModulator.IsLit(std::size_t(child))) << child;
            if (active)
                lit.push_back(child);
        }
        return lit;
    }
};

TEST_F(VoiceModulatorTest, InSingleModeTheValuePicksTheOneLitChildWhichGoesDarkAfterAWhile)
{
    VoiceModulator& modulator = Make("param=\"Voice\"");
    const std::vector<std::pair<float, int>> cases{{0.33f, 1}, {0.5f, 2}, {1.0f, 3}, {0.0f, 0}};
    for (const auto& [value, child] : cases)
    {
        SetFromHost("Voice", value);
        EXPECT_EQ(Lit(modulator), std::vector<int>{child}) << value;
    }
    EXPECT_TRUE(WaitFor([&] { return !modulator.IsLit(0); }));
    EXPECT_TRUE(Lit(modulator).empty());
    EXPECT_EQ(Get<SmartComponent>("C0").GetForegroundColour(), juce::Colour(0xFF000080u));

    // Hidden, it shows nothing.
    mView.setVisible(false);
    SetFromHost("Voice", 0.5f);
    EXPECT_TRUE(Lit(modulator).empty());
}

TEST_F(VoiceModulatorTest, InListModeEachParameterLightsItsChildAndKeepsItLitWhileActive)
{
    VoiceModulator& modulator = Make("", ParamChildren({"V1", "V2", "V3", "V4"}));
    SetFromHost("V1", 1.0f);
    SetFromHost("V2", 1.0f);
    EXPECT_EQ(Lit(modulator), (std::vector<int>{0, 1}));
    EXPECT_EQ(modulator.GetLastLit(), 1);
    // Activity on another lit child puts it out at once.
    SetFromHost("V1", 0.2f);
    EXPECT_EQ(Lit(modulator), std::vector<int>{1});

    // A second 1 on the child lit last keeps it lit for another while.
    Spend(200);
    modulator.ParamChanged(Id("V2"));
    Spend(150);
    EXPECT_EQ(Lit(modulator), std::vector<int>{1});
    EXPECT_TRUE(WaitFor([&] { return !modulator.IsLit(1); }));
}

TEST_F(LevelAndActivityDisplaysTest, AVoiceModulatorWithoutChildrenLightsNothing)
{
    ASSERT_TRUE(BuildAfresh(Element("voicemodulator", "param=\"Voice\""))) << mBuilder->GetLastError();
    auto& modulator = Get<VoiceModulator>("D");
    mView.addToDesktop(0);
    mView.setVisible(true);
    SetFromHost("Voice", 1.0f);
    EXPECT_EQ(modulator.GetLastLit(), -1);
    mView.removeFromDesktop();
}

// ---- Distortion screen ----

TEST(DistortionDrive, TheDriveRisesThroughItsTableAndStopsAtEitherEnd)
{
    const std::vector<std::pair<float, float>> cases{{0.0f, 1.0f}, {0.1f, 1.2f}, {0.55f, 2.8f}, {0.95f, 5.725f},
                                                     {1.0f, 6.0f}, {1.5f, 6.0f}, {-0.5f, 1.0f}};
    for (const auto& [value, drive] : cases)
        EXPECT_NEAR(DistortionScreen::GetDrive(value), drive, 1e-5f) << value;
}

TEST_F(LevelAndActivityDisplaysTest, TheDistortionCurveRisesFromBottomLeftToTopRightOverFourPanels)
{
    ASSERT_TRUE(BuildAfresh(Element("distortion-screen", "param=\"Drive\""))) << mBuilder->GetLastError();
    auto& screen = Get<DistortionScreen>("D");
    EXPECT_FLOAT_EQ(screen.GetGap(), 3.0f);
    const auto inkInColumn = [](const juce::Image& inImage, int inX, int inFrom, int inTo) {
        for (int y = inFrom; y < inTo; ++y)
            if (inImage.getPixelAt(inX, y) == juce::Colour(kInk))
                return true;
        return false;
    };
    juce::Image image = Paint(screen);
    EXPECT_TRUE(inkInColumn(image, 1, 90, 100));
    EXPECT_FALSE(inkInColumn(image, 1, 0, 80));
    EXPECT_TRUE(inkInColumn(image, 98, 0, 10));
    EXPECT_FALSE(inkInColumn(image, 98, 20, 100));
    // Panels with a gap between them.
    EXPECT_EQ(image.getPixelAt(10, 10), juce::Colour(kPaper));
    EXPECT_EQ(image.getPixelAt(50, 10).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(47, 10), juce::Colour(kPaper));

    // At a view scale of 2 the gaps and the curve are twice as wide.
    JuceBrevoniLib::DeclarativeUI::ViewCompImageCache cache;
    cache.SetScale(2.0);
    screen.SetViewImageCache(&cache);
    screen.setSize(100, 101);
    EXPECT_FLOAT_EQ(screen.GetGap(), 6.0f);
    image = Paint(screen);
    EXPECT_EQ(image.getPixelAt(47, 10).getAlpha(), 0);
    screen.SetViewImageCache(nullptr);
}
} // namespace Brevoni::WrapperLib::Testing
