// Synced time rulers built by the edit controller's UI builder over real parameters:
// bar and beat labels, the levels the width leaves room for, and the resolution a
// discrete parameter picks.
#include "BuiltPanelTestSupport.h"

#include "widgets/displays/SyncableTimeRuler.h"
#include "widgets/displays/SyncedTimeRuler.h"
#include "widgets/displays/SyncedTimeRulerControlled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::SyncableTimeRuler;
using JuceBrevoniLib::SyncedTimeRuler;
using JuceBrevoniLib::SyncedTimeRulerControlled;
using testing::HasSubstr;

std::string Items(int inCount)
{
    std::string items;
    for (int item = 0; item < inCount; ++item)
        items += "<item text=\"" + std::to_string(item) + "\"/>";
    return items;
}

Description RulerInstrument()
{
    Description description;
    description.mVst = "<param name=\"Grid\">" + Items(7) + "</param><param name=\"Wide\">" + Items(9)
                       + "</param><param name=\"Sync\">" + Items(2) + "</param><param name=\"Rate\" "
                       + "defaultvalnorm=\"0.5\"/>";
    return description;
}

constexpr juce::uint32 kBackground = 0xFF102030u;
constexpr juce::uint32 kForeground = 0xFFF0E0D0u;

class SyncedTimeRulerTest : public BuiltPanelTest
{
protected:
    SyncedTimeRulerTest() : BuiltPanelTest(RulerInstrument(), "rulers_gui.xml") {}

    // A 400 x 40 ruler whose band is the upper 20 pixels.
    static std::string Ruler(const std::string& inAttributes, const std::string& inChildren = "")
    {
        return "<syncedtimeruler title=\"R\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" ruler_height=\"20\" "
               "bg-color=\"0xFF102030\" fg-color=\"0xFFF0E0D0\" "
               + inAttributes + ">" + inChildren + "</syncedtimeruler>";
    }

    static juce::Image Paint(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }

    static std::vector<int> LabelledDivisions(const SyncedTimeRuler& inRuler)
    {
        std::vector<int> labelled;
        for (int division = 0; division < int(inRuler.mMaxTime); ++division)
            if (inRuler.IsDivisionLabelled(division))
                labelled.push_back(division);
        return labelled;
    }
};
} // namespace

TEST(SyncedTimeRulerLabels, DivisionsShowBarBeatAndSubdivisionWhereTheResolutionLabelsThem)
{
    struct Case
    {
        int mResolution;
        int mDivision;
        const char* mLabel;
    };
    const std::vector<Case> cases{
        {16, 0, "1"},    {16, 4, "1.2"},    {16, 5, "1.2.2"}, {16, 16, "2"},   {16, 35, "3.1.4"},
        {8, 1, ""},      {8, 2, "1.2"},     {8, 3, ""},       {8, 14, "2.4"},  {32, 2, "1.1.2"},
        {32, 3, ""},     {32, 44, "2.2.3"}, {24, 8, "1.2.2"}, {24, 9, ""},     {12, 7, "1.3.2"},
        {4, 0, "1"},     {4, 3, "1.4"},     {4, 9, "3.2"},    {6, 6, "2"},     {6, 3, ""},
        {0, 0, ""},      {0, 5, ""},        {5, 5, ""},       {64, 64, ""},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(SyncedTimeRuler::FormatDivisionLabel(entry.mDivision, entry.mResolution), entry.mLabel)
            << "resolution " << entry.mResolution << ", division " << entry.mDivision;
}

TEST(SyncedTimeRulerLabels, LevelsSplitBarsIntoBeatsThenEighthsOrSixteenthsThenThirtySeconds)
{
    // Divisions 0 to 7 of each resolution.
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {4, {0, 1, 1, 1, 0, 1, 1, 1}},  {8, {0, 2, 1, 2, 1, 2, 1, 2}},  {6, {0, 1, 1, 1, 1, 1, 0, 1}},
        {16, {0, 3, 3, 3, 1, 3, 3, 3}}, {12, {0, 3, 3, 1, 3, 3, 1, 3}}, {32, {0, 4, 3, 4, 3, 4, 3, 4}},
        {24, {0, 4, 3, 4, 3, 4, 1, 4}},
    };
    for (const auto& [resolution, levels] : cases)
    {
        std::vector<int> found;
        for (int division = 0; division < 8; ++division)
            found.push_back(SyncedTimeRuler::GetDivisionLevel(division, resolution));
        EXPECT_EQ(found, levels) << "resolution " << resolution;
    }
}

TEST_F(SyncedTimeRulerTest, TheWidthDecidesWhichLevelsAreLabelledAndANarrowRulerLabelsEveryFourthBar)
{
    // 64 bars of sixteenths cannot all be labelled in 400 pixels.
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"1024\" resolution=\"16\""))) << mBuilder->GetLastError();
    auto& narrow = Get<SyncedTimeRuler>("R");
    EXPECT_FALSE(narrow.IsLevelLabelled(0));
    std::vector<int> everyFourthBar;
    for (int division = 0; division < 1024; division += 64)
        everyFourthBar.push_back(division);
    EXPECT_EQ(LabelledDivisions(narrow), everyFourthBar);
    EXPECT_TRUE(narrow.IsLevelTicked(0));
    EXPECT_FALSE(narrow.IsLevelTicked(1));
    EXPECT_EQ(narrow.GetMaxZoom(), 1024);

    // One bar: bars and beats get labels, the sixteenths only once zoomed in.
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"16\" resolution=\"16\" max-synced-zoom=\"8\""))) << mBuilder->GetLastError();
    auto& wide = Get<SyncedTimeRuler>("R");
    EXPECT_EQ(wide.GetMaxZoom(), 8);
    EXPECT_TRUE(wide.IsLevelLabelled(0));
    EXPECT_FALSE(wide.IsLevelLabelled(3));
    EXPECT_TRUE(wide.IsLevelTicked(1));
    EXPECT_FALSE(wide.IsLevelTicked(3));
    wide.ApplyZoomFactor(8.0f);
    EXPECT_EQ(wide.getWidth(), 3200);
    EXPECT_TRUE(wide.IsLevelLabelled(1));
    EXPECT_TRUE(wide.IsLevelLabelled(3));
    EXPECT_TRUE(wide.IsLevelTicked(3));
    EXPECT_EQ(LabelledDivisions(wide).size(), 16u);
}

TEST_F(SyncedTimeRulerTest, TicksSitInTheBandAndGridLinesBelowItFainterForFinerLevels)
{
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"8\" resolution=\"8\""))) << mBuilder->GetLastError();
    auto& ruler = Get<SyncedTimeRuler>("R");
    ASSERT_TRUE(ruler.IsLevelTicked(2));
    const juce::Image image = Paint(ruler);
    const juce::Colour foreground(kForeground);
    // One bar of eighths, 50 pixels apart: the bar at 0, beats every 100 pixels.
    EXPECT_EQ(image.getPixelAt(100, 2), foreground);
    EXPECT_EQ(image.getPixelAt(101, 2), juce::Colour(kBackground));
    const std::vector<std::pair<int, float>> gridLines{{0, 0.5f}, {100, 0.4f}, {50, 0.3f}, {51, 0.0f}};
    for (const auto& [x, alpha] : gridLines)
        EXPECT_NEAR(image.getPixelAt(x, 30).getAlpha(), foreground.withAlpha(alpha).getAlpha(), 1) << x;
}

TEST_F(SyncedTimeRulerTest, TheControlledRulerFollowsItsParameterAndKeepsItsBars)
{
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"128\" param=\"Grid\""))) << mBuilder->GetLastError();
    auto& ruler = Get<SyncedTimeRulerControlled>("R");
    EXPECT_EQ(ruler.GetResolution(), 32);
    EXPECT_FLOAT_EQ(ruler.mMaxTime, 128.0f);
    EXPECT_EQ(ruler.GetMaxZoom(), 32);

    const std::vector<std::pair<int, int>> steps{{2, 16}, {6, 4}, {1, 24}, {4, 8}};
    for (const auto& [index, resolution] : steps)
    {
        SetFromHost("Grid", float(index) / 6.0f);
        EXPECT_EQ(ruler.GetResolution(), resolution) << "index " << index;
        EXPECT_FLOAT_EQ(ruler.mMaxTime, float(resolution * 4)) << "index " << index;
        EXPECT_EQ(ruler.FormatDivisionLabel(resolution), "2");
    }

    // Steps beyond the table keep its coarsest resolution.
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"128\" param=\"Wide\""))) << mBuilder->GetLastError();
    auto& wide = Get<SyncedTimeRulerControlled>("R");
    SetFromHost("Wide", 1.0f);
    EXPECT_EQ(wide.GetResolution(), 4);
    EXPECT_FLOAT_EQ(wide.mMaxTime, 16.0f);
    Paint(wide);
}

TEST_F(SyncedTimeRulerTest, TheSyncableRulerSwitchesWithItsFirstParameterOnly)
{
    SetFromHost("Sync", 1.0f);
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"64\" resolution=\"16\"",
                            "<multiple_params param=\"Sync\"/><multiple_params param=\"Rate\"/>")))
        << mBuilder->GetLastError();
    auto& ruler = Get<SyncableTimeRuler>("R");
    EXPECT_TRUE(ruler.IsSynced());
    SetFromHost("Sync", 0.0f);
    EXPECT_FALSE(ruler.IsSynced());
    SetFromHost("Rate", 0.9f);
    EXPECT_FALSE(ruler.IsSynced());
    SetFromHost("Sync", 1.0f);
    EXPECT_TRUE(ruler.IsSynced());
    EXPECT_EQ(ruler.GetResolution(), 16);
}

TEST_F(SyncedTimeRulerTest, ABoundRulerWithoutResolutionDrawsOnlyItsBand)
{
    SetFromHost("Sync", 1.0f);
    ASSERT_TRUE(BuildAfresh(Ruler("length=\"64\"", "<multiple_params param=\"Sync\"/>"))) << mBuilder->GetLastError();
    auto& ruler = Get<SyncableTimeRuler>("R");
    ASSERT_TRUE(ruler.IsSynced());
    EXPECT_EQ(ruler.GetResolution(), 0);
    EXPECT_FALSE(ruler.IsDivisionLabelled(0));
    const juce::Image image = Paint(ruler);
    for (int x = 0; x < image.getWidth(); ++x)
    {
        ASSERT_EQ(image.getPixelAt(x, 2), juce::Colour(kBackground)) << x;
        ASSERT_EQ(image.getPixelAt(x, 30).getAlpha(), 0) << x;
    }
}

TEST_F(SyncedTimeRulerTest, MissingRequiredAttributesStopTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<syncedtimeruler title=\"R\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" length=\"16\" resolution=\"16\"/>",
         "Time Ruler - undefined ruler height"},
        {Ruler("resolution=\"16\""), "Synced Time Ruler - undefined length"},
        {Ruler("length=\"16\""), "Synced Time Ruler - undefined resolution"},
    };
    for (const auto& [element, message] : cases)
    {
        EXPECT_FALSE(BuildAfresh(element)) << element;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("widgets/displays/SyncedTimeRuler"));
    }
}
} // namespace Brevoni::WrapperLib::Testing
