// The bar and sliding knob views built through the slider creator, probed in their
// pixels at parameter values written through the controller.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::SlidingKnob;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

const std::string kBarColours = "bg-color=\"FF0000FF\" fg-color=\"FFFF0000\" ";

bool IsFill(juce::Colour inPixel)
{
    return inPixel.getRed() > 200 && inPixel.getGreen() < 60 && inPixel.getBlue() < 60;
}

bool IsBackground(juce::Colour inPixel)
{
    return inPixel.getBlue() > 200 && inPixel.getRed() < 60 && inPixel.getGreen() < 60;
}

class SliderViewsTest : public SliderTest
{
protected:
    SliderViewsTest()
    {
        mCreators["softbar"] = CreateFor<SoftBar>;
        mCreators["slidingknob"] = CreateFor<SlidingKnob>;
    }

    // A slider of the given size at (100, 450), bound to Level.
    template <typename View>
    View& Make(const std::string& inElement, int inWidth, int inHeight, const std::string& inAttributes)
    {
        const bool built = Build("<" + inElement + " title=\"Bar\" x=\"100\" y=\"450\" w=\"" + std::to_string(inWidth)
                                 + "\" h=\"" + std::to_string(inHeight) + "\" param=\"Level\" " + inAttributes + "/>");
        auto* view = built ? dynamic_cast<View*>(mBuilder->GetComponent("Bar")) : nullptr;
        if (view == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *view;
    }

    static juce::Image Snapshot(juce::Component& inView)
    {
        return inView.createComponentSnapshot(inView.getLocalBounds());
    }

    // The first and one past the last filled column of a row.
    static std::pair<int, int> FilledColumns(const juce::Image& inImage, int inRow)
    {
        int first = -1;
        int end = -1;
        for (int x = 0; x < inImage.getWidth(); ++x)
            if (IsFill(inImage.getPixelAt(x, inRow)))
            {
                if (first < 0)
                    first = x;
                end = x + 1;
            }
        return {first, end};
    }
};

TEST_F(SliderViewsTest, InnerWidthsAndMarginsPlaceTheHorizontalFill)
{
    struct Case
    {
        std::string mAttributes;
        std::pair<int, int> mFilled;
    };
    const Case kCases[] = {
        {"margin-width=\"10\"", {5, 95}},
        {"inner-width=\"60\"", {20, 80}},
        {"inner-width=\"1\"", {0, 100}},
        {"", {0, 100}},
    };
    for (const Case& test : kCases)
    {
        SoftBar& bar = Make<SoftBar>("softbar", 100, 20, kBarColours + "horizontal=\"1\" " + test.mAttributes);
        SetValue("Level", 1.0f);
        EXPECT_EQ(FilledColumns(Snapshot(bar), 10), test.mFilled) << test.mAttributes;
        DeleteChildren();
    }
}

TEST_F(SliderViewsTest, TheHorizontalFillFollowsTheValue)
{
    SoftBar& bar = Make<SoftBar>("softbar", 100, 20, kBarColours + "horizontal=\"1\" margin-width=\"20\"");
    SetValue("Level", 0.25f);
    const juce::Image image = Snapshot(bar);
    EXPECT_EQ(FilledColumns(image, 10), std::make_pair(10, 30));
    EXPECT_TRUE(IsBackground(image.getPixelAt(50, 10)));
    EXPECT_EQ(image.getPixelAt(5, 10).getAlpha(), 0) << "the margin stays unpainted";
}

TEST_F(SliderViewsTest, BothAnInnerAndAMarginSizeOnOneAxisFail)
{
    const char* kCases[][3] = {{"inner-height=\"10\" margin-height=\"4\"", "inner-height", "margin-height"},
                               {"inner-width=\"10\" margin-width=\"4\"", "inner-width", "margin-width"}};
    for (const auto& test : kCases)
    {
        EXPECT_FALSE(Build(std::string("<softbar title=\"Bar\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" param=\"Level\" ")
                           + test[0] + "/>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(std::string("Can't have both ") + test[1] + " and " + test[2]
                                                        + " for slider Bar"));
        EXPECT_EQ(mBuilder->GetComponent("Bar"), nullptr);
    }
}

TEST_F(SliderViewsTest, ABipolarVerticalBarFillsFromTheMiddle)
{
    SoftBar& bar = Make<SoftBar>("softbar", 20, 100, kBarColours + "bipolar=\"1\"");
    SetValue("Level", 0.5f);
    juce::Image image = Snapshot(bar);
    for (int y = 0; y < 100; ++y)
        ASSERT_FALSE(IsFill(image.getPixelAt(10, y))) << y;
    SetValue("Level", 1.0f);
    image = Snapshot(bar);
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(IsFill(image.getPixelAt(10, y)), y < 50) << y;
    SetValue("Level", 0.0f);
    image = Snapshot(bar);
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(IsFill(image.getPixelAt(10, y)), y >= 50) << y;
}

TEST_F(SliderViewsTest, ThumbsStayInsideTheInnerRectangleUnlessFullPosition)
{
    SoftBar& inside = Make<SoftBar>("softbar", 100, 20, "horizontal=\"1\" margin-width=\"20\" full-position=\"0\"");
    EXPECT_EQ(inside.GetThumbBounds(0.0f, 10), juce::Rectangle<float>(10.0f, 0.0f, 10.0f, 20.0f));
    EXPECT_EQ(inside.GetThumbBounds(1.0f, 10), juce::Rectangle<float>(80.0f, 0.0f, 10.0f, 20.0f));
    DeleteChildren();
    SoftBar& whole = Make<SoftBar>("softbar", 100, 20, "horizontal=\"1\" margin-width=\"20\"");
    EXPECT_EQ(whole.GetThumbBounds(1.0f, 10), juce::Rectangle<float>(90.0f, 0.0f, 10.0f, 20.0f));
}

TEST_F(SliderViewsTest, SpansAndMarkersStayInsideTheInnerRectangle)
{
    SoftBar& bar = Make<SoftBar>("softbar", 100, 20, "horizontal=\"1\" margin-width=\"20\"");
    juce::Image image(juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics graphics(image);
        bar.DrawValueSpan(graphics, 0.5f, 2.0f, juce::Colours::red, juce::Colours::transparentBlack, false);
    }
    EXPECT_EQ(FilledColumns(image, 10), std::make_pair(50, 90));
    image.clear(image.getBounds());
    {
        juce::Graphics graphics(image);
        bar.DrawValueSpan(graphics, 0.25f, 0.0f, juce::Colours::red, juce::Colours::transparentBlack, false);
    }
    EXPECT_EQ(FilledColumns(image, 10), std::make_pair(30, 31)) << "a span of no length is a marker";
}

TEST_F(SliderViewsTest, ASlidingKnobCannotBeBipolar)
{
    EXPECT_FALSE(Build("<slidingknob title=\"Slide\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" param=\"Level\" bipolar=\"1\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Slide: SlidingKnob can't be bipolar."));
}

TEST_F(SliderViewsTest, TheThumbSlidesAlongTheRingByItsPosition)
{
    struct Case
    {
        std::string mPosition;
        float mValue;
        float mStart;
        float mEnd;
    };
    const Case kCases[] = {
        {"", 0.5f, 0.4853f, 0.5147f},         {"", 0.0f, 0.0f, 0.0294f},
        {"", 1.0f, 0.9706f, 1.0f},            {"thumb-position=\"centered\"", 0.5f, 0.4853f, 0.5147f},
        {"thumb-position=\"left\"", 0.5f, 0.4706f, 0.5f}, {"thumb-position=\"right\"", 0.5f, 0.5f, 0.5294f},
        {"thumb-position=\"sideways\"", 1.0f, 0.9706f, 1.0f},
    };
    for (const Case& test : kCases)
    {
        SlidingKnob& knob = Make<SlidingKnob>("slidingknob", 100, 100, test.mPosition);
        const auto [start, length] = knob.GetThumbSpan(test.mValue);
        EXPECT_NEAR(start, test.mStart, 1e-4) << test.mPosition << " " << test.mValue;
        EXPECT_NEAR(start + length, test.mEnd, 1e-4) << test.mPosition << " " << test.mValue;
        DeleteChildren();
    }
}

TEST_F(SliderViewsTest, TheSlidingKnobDrawsOnlyItsThumbInTheForeground)
{
    SlidingKnob& knob = Make<SlidingKnob>("slidingknob", 100, 100, kBarColours);
    SetValue("Level", 0.5f);
    const juce::Image image = Snapshot(knob);
    const float radius = knob.GetOuterRadius() * (1.0f - knob.GetRingThickness() / 2.0f);
    const auto at = [&](float inDegrees) {
        const juce::Point<float> point = knob.PointAt(inDegrees / 180.0f * juce::MathConstants<float>::pi, radius);
        return image.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y));
    };
    EXPECT_TRUE(IsFill(at(0.0f)));
    EXPECT_TRUE(IsBackground(at(-30.0f)));
    EXPECT_TRUE(IsBackground(at(30.0f)));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
