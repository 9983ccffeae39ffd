// Graduation scales built by the edit controller's UI builder: marks in whole steps
// of a parameter's or their own mapping, crowded marks dropped, four orientations,
// and the description errors that stop the build.
#include "BuiltPanelTestSupport.h"

#include "widgets/displays/GraduationComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::GraduationComponent;
using testing::HasSubstr;
using Marks = std::vector<GraduationComponent::Graduation>;

Description GraduatedInstrument()
{
    Description description;
    description.mVst = "<param name=\"Depth\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"10\" "
                       "mapping-precision=\"1\" defaultvalnorm=\"0.5\"/>";
    return description;
}

class GraduationTest : public BuiltPanelTest
{
protected:
    GraduationTest() : BuiltPanelTest(GraduatedInstrument(), "graduation_gui.xml") {}

    // A 40 x 200 scale, or 200 x 40 for the horizontal styles.
    GraduationComponent& Make(const std::string& inAttributes, bool inHorizontal = false)
    {
        const std::string size = inHorizontal ? "w=\"200\" h=\"40\"" : "w=\"40\" h=\"200\"";
        EXPECT_TRUE(BuildAfresh("<graduation title=\"G\" x=\"0\" y=\"0\" " + size + " " + inAttributes + "/>"))
            << mBuilder->GetLastError();
        return Get<GraduationComponent>("G");
    }

    static void ExpectMarks(const Marks& inFound, const Marks& inExpected, const std::string& inCase)
    {
        ASSERT_EQ(inFound.size(), inExpected.size()) << inCase;
        for (std::size_t index = 0; index < inFound.size(); ++index)
        {
            EXPECT_EQ(inFound[index].mPosition, inExpected[index].mPosition) << inCase << ", mark " << index;
            EXPECT_NEAR(inFound[index].mValue, inExpected[index].mValue, 1e-5f) << inCase << ", mark " << index;
        }
    }
};
} // namespace

TEST_F(GraduationTest, MarksCloserThanTheMinimumDistanceToTheLastKeptOneAreDropped)
{
    Marks everyTenth;
    for (int step = 0; step <= 10; ++step)
        everyTenth.push_back({200 - 20 * step, float(step) / 10.0f});
    ExpectMarks(Make("").GetGraduations(), everyTenth, "defaults");
    ExpectMarks(Make("min-distance=\"25\"").GetGraduations(),
                {{200, 0.0f}, {160, 0.2f}, {120, 0.4f}, {80, 0.6f}, {40, 0.8f}, {0, 1.0f}}, "min-distance 25");
    // The end mark takes the place of a last mark too close to it.
    ExpectMarks(Make("min-distance=\"45\"").GetGraduations(), {{200, 0.0f}, {140, 0.3f}, {80, 0.6f}, {0, 1.0f}},
                "min-distance 45");
}

TEST_F(GraduationTest, TheStylesRunAlongEitherAxisInEitherDirection)
{
    const std::vector<std::pair<std::string, std::vector<int>>> cases{
        {"bottom-to-top", {200, 150, 100, 50, 0}},
        {"top-to-bottom", {0, 50, 100, 150, 200}},
        {"left-to-right", {0, 50, 100, 150, 200}},
        {"right-to-left", {200, 150, 100, 50, 0}},
    };
    for (const auto& [style, positions] : cases)
    {
        const bool horizontal = style.find("left") != std::string::npos;
        const Marks marks = Make("graduation-step=\"0.25\" style=\"" + style + "\"", horizontal).GetGraduations();
        std::vector<int> found;
        for (const auto& mark : marks)
            found.push_back(mark.mPosition);
        EXPECT_EQ(found, positions) << style;
        EXPECT_FLOAT_EQ(marks.back().mValue, 1.0f) << style;
    }
}

TEST_F(GraduationTest, AFallingRangeWalksDownwardsAndACurveSpacesTheMarksUnevenly)
{
    ExpectMarks(Make("mapping-min=\"1\" mapping-max=\"-1\" graduation-step=\"0.25\"").GetGraduations(),
                {{200, 1.0f},
                 {175, 0.75f},
                 {150, 0.5f},
                 {125, 0.25f},
                 {100, 0.0f},
                 {75, -0.25f},
                 {50, -0.5f},
                 {25, -0.75f},
                 {0, -1.0f}},
                "falling range");

    const Marks curved = Make("mapping-type=\"Exp(4)\" graduation-step=\"0.25\" min-distance=\"0\"").GetGraduations();
    ASSERT_EQ(curved.size(), 5u);
    std::vector<int> gaps;
    for (std::size_t index = 1; index < curved.size(); ++index)
        gaps.push_back(curved[index - 1].mPosition - curved[index].mPosition);
    EXPECT_TRUE(std::is_sorted(gaps.begin(), gaps.end()) || std::is_sorted(gaps.rbegin(), gaps.rend()));
    EXPECT_NE(gaps.front(), gaps.back());
}

TEST_F(GraduationTest, AParameterLendsItsRangeAndPrecisionAndTheFactorScalesTheLabels)
{
    GraduationComponent& scale = Make("param=\"Depth\" graduation-step=\"2.5\" factor=\"10\"");
    EXPECT_FLOAT_EQ(scale.GetMapping().GetMax(), 10.0f);
    EXPECT_EQ(scale.GetMapping().GetPrecision(), 1);
    ExpectMarks(scale.GetGraduations(), {{200, 0.0f}, {150, 25.0f}, {100, 50.0f}, {50, 75.0f}, {0, 100.0f}},
                "parameter");
    // An unknown parameter leaves the scale at 0 ... 1.
    GraduationComponent& unknown = Make("param=\"999\" graduation-step=\"0.5\"");
    EXPECT_FLOAT_EQ(unknown.GetMapping().GetMax(), 1.0f);
    EXPECT_EQ(unknown.GetGraduations().size(), 3u);
}

TEST_F(GraduationTest, PaddingAndPositionsFollowTheHeightTheScaleIsGiven)
{
    GraduationComponent& scale = Make("padding=\"10\" graduation-step=\"0.25\"");
    const Marks loaded = scale.GetGraduations();
    ExpectMarks(loaded, {{190, 0.0f}, {145, 0.25f}, {100, 0.5f}, {55, 0.75f}, {10, 1.0f}}, "padded");
    scale.setSize(40, 400);
    Marks doubled = loaded;
    for (auto& mark : doubled)
        mark.mPosition *= 2;
    ExpectMarks(scale.GetGraduations(), doubled, "twice the height");
}

TEST_F(GraduationTest, TicksAreDrawnOnTheJustifiedSideInTheTextColour)
{
    const juce::Colour ink(0xFFFF8000u);
    const std::vector<std::pair<std::string, std::pair<bool, bool>>> cases{
        {"l", {true, false}}, {"r", {false, true}}, {"c", {true, true}}};
    for (const auto& [justify, sides] : cases)
    {
        GraduationComponent& scale = Make("graduation-step=\"0.5\" text-color=\"0xFFFF8000\" text-justify=\"" + justify
                                          + "\" text=\"\"");
        juce::Image image(juce::Image::ARGB, 40, 200, true);
        juce::Graphics graphics(image);
        scale.paintEntireComponent(graphics, true);
        EXPECT_EQ(image.getPixelAt(1, 100) == ink, sides.first) << justify;
        EXPECT_EQ(image.getPixelAt(38, 100) == ink, sides.second) << justify;
        EXPECT_NE(image.getPixelAt(1, 101), ink) << justify;
    }
}

TEST_F(GraduationTest, AStepFinerThanAPixelGivesAMarkPerPixelAtMost)
{
    // Twenty million steps over 200 pixels: walked in multiples of the step instead.
    const Marks& marks
        = Make(R"(mapping-min="0" mapping-max="20000" graduation-step="0.001" min-distance="0")").GetGraduations();
    ASSERT_GE(marks.size(), 100u);
    EXPECT_LE(marks.size(), 201u);
    for (std::size_t index = 1; index < marks.size(); ++index)
        ASSERT_LT(marks[index].mPosition, marks[index - 1].mPosition) << "mark " << index;
    EXPECT_EQ(marks.front().mPosition, 200);
    EXPECT_EQ(marks.back().mPosition, 0);
    EXPECT_FLOAT_EQ(marks.back().mValue, 20000.0f);
}

TEST_F(GraduationTest, DescriptionErrorsStopTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"param=\"Depth\" mapping-max=\"4\"",
         "Graduation component G: can't define mapping-type, mapping-min or mapping-max if param is defined."},
        {"param=\"Depth\" mapping-type=\"linear\"", "can't define mapping-type"},
        {"style=\"diagonal\"", "Graduation component G: unknown style 'diagonal'."},
        {"graduation-step=\"0\"", "Graduation component G: graduation-step must not be 0."},
    };
    for (const auto& [attributes, message] : cases)
    {
        EXPECT_FALSE(BuildAfresh("<graduation title=\"G\" x=\"0\" y=\"0\" w=\"40\" h=\"200\" " + attributes + "/>"))
            << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << attributes;
    }
}
} // namespace Brevoni::WrapperLib::Testing
