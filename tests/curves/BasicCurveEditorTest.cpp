// The point curve under the mouse: loading, adding, dragging and removing points, the
// re-layout of a resize and the gaps of the line.
#include "CurveInstrumentTest.h"
#include "CurveTestSupport.h"

#include "widgets/curves/BasicCurveEditor.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::BasicCurveEditor;
using testing::ElementsAre;

class BasicCurveEditorTest : public CurveInstrumentTest
{
protected:
    // 300 x 200 at the panel's corner.
    void BuildEditor(const std::string& inAttributes = "", int inHeight = 200)
    {
        ASSERT_TRUE(Build("<basiccurveeditor title=\"bc\" x=\"0\" y=\"0\" w=\"300\" h=\"" + std::to_string(inHeight)
                              + "\" " + inAttributes + "/>",
                          ""))
            << BuildError();
        ShowWindow();
    }
    BasicCurveEditor& Editor() const { return dynamic_cast<BasicCurveEditor&>(Component("bc")); }
    std::vector<juce::Point<int>> Centres() const { return CentresOf(Editor()); }
    std::vector<int> Indices() const
    {
        std::vector<int> indices;
        for (int index = 0; index < Editor().GetNumberOfPoints(); ++index)
            indices.push_back(Editor().Point(index).mIndex);
        return indices;
    }
};

TEST_F(BasicCurveEditorTest, LoadedEditorHoldsTwoPointsHeldByTheFixedEnds)
{
    struct Case
    {
        const char* mAttributes;
        juce::Point<int> mFirst;
        juce::Point<int> mLast;
    };
    // The flags are on only when their text reads 1.
    const Case cases[] = {{"", {0, 1}, {1, 0}},
                          {"lastxaxisfixed=\"1\"", {0, 1}, {300, 0}},
                          {"lastxaxisfixed=\"2\" firstxaxisfixed=\"1\"", {0, 1}, {1, 0}},
                          {"lastxaxisfixed=\"yes\"", {0, 1}, {1, 0}}};
    for (const Case& loaded : cases)
    {
        BuildEditor(loaded.mAttributes);
        EXPECT_THAT(Centres(), ElementsAre(loaded.mFirst, loaded.mLast)) << loaded.mAttributes;
        EXPECT_EQ(Editor().GetPointSize(), BasicCurveEditor::kPointSizeWithoutImage);
        EXPECT_EQ(Editor().Point(0).getWidth(), BasicCurveEditor::kPointSizeWithoutImage);
    }
}

TEST_F(BasicCurveEditorTest, ClickAddsAPointAfterThoseOfItsXAndDragsItBetweenItsNeighbours)
{
    BuildEditor("lastxaxisfixed=\"1\"");
    Click(150.0f, 100.0f, Button::Left);
    // Below the new point's square, at its x: the editor takes the press.
    Drag({150.0f, 190.0f}, {120.0f, 180.0f});
    EXPECT_THAT(Centres(), ElementsAre(juce::Point<int>(0, 1), juce::Point<int>(150, 100),
                                       juce::Point<int>(150, 180), juce::Point<int>(300, 0)));
    EXPECT_THAT(Indices(), ElementsAre(0, 1, 2, 3));

    // The middle point stops at its right neighbour and at the bottom.
    Drag({150.0f, 100.0f}, {260.0f, 290.0f});
    EXPECT_EQ(Editor().Point(1).GetCentre(), juce::Point<int>(150, 200));
    const juce::String name = Editor().Point(2).getName();
    EXPECT_EQ(name, "bc3");
}

TEST_F(BasicCurveEditorTest, FullEditorIgnoresClicks)
{
    BuildEditor("lastxaxisfixed=\"1\"");
    // Points along the top leave the bottom of the editor free for the click.
    for (int added = 2; added < 31; ++added)
        Editor().AddPoint(float(added * 9), 0.0f);
    Editor().ConstrainAllPoints();
    Click(150.0f, 190.0f, Button::Left);
    ASSERT_EQ(Editor().GetNumberOfPoints(), 32);
    Click(100.0f, 190.0f, Button::Left);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 32);
    EXPECT_THAT(Indices(), testing::ElementsAreArray([] {
                    std::vector<int> indices(32);
                    std::iota(indices.begin(), indices.end(), 0);
                    return indices;
                }()));
}

TEST_F(BasicCurveEditorTest, RightClicksRemoveOnlyInnerPointsAndAFixedFirstPointMovesUpAndDown)
{
    BuildEditor("firstxaxisfixed=\"1\" lastxaxisfixed=\"1\"");
    Click(150.0f, 150.0f, Button::Left);
    ASSERT_EQ(Editor().GetNumberOfPoints(), 3);
    Click(5.0f, 10.0f, Button::Right);
    Click(295.0f, 10.0f, Button::Right);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 3);

    Drag({5.0f, 10.0f}, {60.0f, 80.0f});
    EXPECT_EQ(Editor().Point(0).GetCentre(), juce::Point<int>(0, 71));

    Click(150.0f, 150.0f, Button::Right);
    EXPECT_THAT(Centres(), ElementsAre(juce::Point<int>(0, 71), juce::Point<int>(300, 0)));
    EXPECT_THAT(Indices(), ElementsAre(0, 1));
}

TEST_F(BasicCurveEditorTest, ResizeKeepsProportionsWithEvenPointSizes)
{
    struct Case
    {
        int mImageSize;
        int mResizedSide;
    };
    // 25 x 1.5 = 37.5, cut to 37 and made even; 20 x 1.5 = 30 already is.
    const Case cases[] = {{25, 38}, {20, 30}, {0, 76}};
    for (const Case& resized : cases)
    {
        std::string image;
        if (resized.mImageSize > 0)
        {
            const std::string name = "images/pt" + std::to_string(resized.mImageSize) + ".png";
            WritePicture(name, resized.mImageSize);
            image = "bg-image=\"" + name + "\"";
        }
        BuildEditor("lastxaxisfixed=\"1\" " + image, 100);
        Editor().AddPoint(150.0f, 50.0f);
        Editor().ConstrainAllPoints();
        Editor().setSize(300, 150);
        EXPECT_EQ(Editor().Point(1).getWidth(), resized.mResizedSide) << resized.mImageSize;
        EXPECT_EQ(Editor().Point(1).getHeight(), resized.mResizedSide) << resized.mImageSize;
        EXPECT_EQ(Editor().Point(1).GetCentre(), juce::Point<int>(150, 75)) << resized.mImageSize;
        EXPECT_EQ(Editor().Point(2).GetCentre(), juce::Point<int>(300, 0)) << resized.mImageSize;
    }
}

// Every sub-path of the line: where it starts and ends.
std::vector<juce::Line<float>> Segments(const juce::Path& inPath)
{
    std::vector<juce::Line<float>> lines;
    for (juce::Path::Iterator element(inPath); element.next();)
    {
        if (element.elementType == juce::Path::Iterator::startNewSubPath)
            lines.push_back({element.x1, element.y1, element.x1, element.y1});
        else if (element.elementType == juce::Path::Iterator::lineTo && !lines.empty())
            lines.back().setEnd(element.x1, element.y1);
    }
    return lines;
}

TEST_F(BasicCurveEditorTest, GapsAroundPointsFollowTheHeight)
{
    BuildEditor("lastxaxisfixed=\"1\" gap-size=\"5\"", 100);
    Editor().AddPoint(150.0f, 60.0f);
    Editor().ConstrainAllPoints();
    for (const float gap : {5.0f, 10.0f})
    {
        const std::vector<juce::Line<float>> lines = Segments(Editor().GetCurvePath());
        ASSERT_EQ(lines.size(), 2u);
        for (int segment = 0; segment < 2; ++segment)
        {
            const juce::Point<float> from = Editor().Point(segment).GetCentre().toFloat();
            const juce::Point<float> to = Editor().Point(segment + 1).GetCentre().toFloat();
            // Ends are cut to whole pixels.
            EXPECT_NEAR(lines[std::size_t(segment)].getStart().getDistanceFrom(from), gap, 1.5f) << segment;
            EXPECT_NEAR(lines[std::size_t(segment)].getEnd().getDistanceFrom(to), gap, 1.5f) << segment;
        }
        // The fill still reaches every point.
        EXPECT_TRUE(Editor().GetFillPath().getBounds().contains(Editor().Point(1).GetCentre().toFloat()));
        Editor().setSize(300, 200);
    }
}
TEST_F(BasicCurveEditorTest, FillFadesDownFromTheCurveInItsColour)
{
    BuildEditor("lastxaxisfixed=\"1\" fg-color=\"FF0000FF\"");
    Editor().AddPoint(150.0f, 100.0f);
    Editor().ConstrainAllPoints();
    const juce::Image picture = Snapshot(Editor());
    const juce::Colour below = picture.getPixelAt(150, 150);
    EXPECT_EQ(below.getBlue(), 255);
    EXPECT_EQ(below.getRed(), 0);
    // Half the colour's alpha at the top, none at the bottom: a quarter of the way up.
    EXPECT_NEAR(below.getAlpha(), 32, 4);
    EXPECT_LT(picture.getPixelAt(150, 190).getAlpha(), below.getAlpha());
    EXPECT_EQ(picture.getPixelAt(150, 40).getAlpha(), 0);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
