// The fader handle: its configuration, the jump to the pressed point, the drag rate
// over list parameters, where the pointer comes back after a drag, and the handle
// drawn as an image or a shape that grows with the slider. A vertical bar of
// 100 x 100 pixels at (100, 450) in the window unless a test says otherwise.
#include "SliderTestSupport.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithFader.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::WithFader;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

using Fader = SliderComposer<SoftBar, WithFader>;

class FaderFeatureTest : public SliderTest
{
protected:
    FaderFeatureTest() { mCreators["fader"] = CreateFor<SoftBar, WithFader>; }

    bool BuildFader(const std::string& inAttributes, const std::string& inParam = "Level")
    {
        return Build("<fader title=\"Bar\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"" + inParam + "\" "
                     + inAttributes + "/>");
    }

    Fader& Make(const std::string& inAttributes, const std::string& inParam = "Level")
    {
        auto* slider = BuildFader(inAttributes, inParam) ? dynamic_cast<Fader*>(mBuilder->GetComponent("Bar")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    juce::MouseEvent Event(juce::Component& inSlider, int inMods) const
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                juce::ModifierKeys(inMods), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &inSlider, &inSlider, now,
                                {5.0f, 5.0f}, now, 1, false);
    }

    float Level() { return static_cast<float>(mPanel.getParamNormalized(Id("Level"))); }
};

TEST_F(FaderFeatureTest, AFaderNeedsAHandleAndKnownShapes)
{
    const std::pair<std::string, std::string> kCases[] = {
        {"", "Fader Bar needs a fader-image or a fader-size"},
        {"fader-size=\"0\"", "Fader Bar needs a fader-image or a fader-size"},
        {"fader-size=\"10\" fader-shape=\"Circle\"", "Fader shape Circle doesn't exists."},
        {"fader-image=\"images/none.png\"", "Fader image images/none.png doesn't exists."},
        {"fader-size=\"10\" fader-glow=\"1\" fader-inner-shadow-radius=\"2\"",
         "Bar: fader-glow and fader-inner-shadow-radius are exclusive."},
        {"fader-size=\"10\" fader-glow-size=\"5\" fader-inner-shadow-radius=\"2\"",
         "Bar: fader-glow and fader-inner-shadow-radius are exclusive."},
    };
    for (const auto& [attributes, error] : kCases)
    {
        EXPECT_FALSE(BuildFader(attributes)) << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << attributes;
    }
}

TEST_F(FaderFeatureTest, AGlowSizeSwitchesTheGlowOnUnlessTheGlowIsSwitchedOff)
{
    struct Case
    {
        std::string mAttributes;
        bool mGlow;
        float mSize;
    };
    const Case kCases[] = {
        {"", false, 17.0f},
        {"fader-glow-size=\"5\"", true, 5.0f},
        {"fader-glow-size=\"5\" fader-glow=\"0\"", false, 5.0f},
        {"fader-glow=\"1\" fader-inner-shadow-radius=\"0\"", true, 17.0f},
    };
    for (const Case& test : kCases)
    {
        Fader& fader = Make("fader-size=\"10\" " + test.mAttributes);
        EXPECT_EQ(fader.HasGlow(), test.mGlow) << test.mAttributes;
        EXPECT_FLOAT_EQ(fader.GetGlowSize(), test.mSize) << test.mAttributes;
        DeleteChildren();
    }
}

TEST_F(FaderFeatureTest, APressOutsideTheHandleMovesTheValueThereFirst)
{
    // A handle of 10 pixels at 0.5 covers y = 45 ... 55 of the bar.
    struct Case
    {
        std::string mAttributes;
        float mPressY;
        bool mLearning;
        float mValue;
    };
    const Case kCases[] = {
        {"", 50.0f, false, 0.5f},
        {"", 20.0f, false, 0.8f},
        {"", 95.0f, false, 0.05f},
        {"jump-to-mouse=\"0\"", 20.0f, false, 0.5f},
        {"", 20.0f, true, 0.5f},
    };
    for (const Case& test : kCases)
    {
        Fader& fader = Make("fader-size=\"10\" " + test.mAttributes);
        SetValue("Level", 0.5f);
        fader.GetOverlay(0).SetLearnVisible(test.mLearning);
        Mouse().Down(150.0f, 450.0f + test.mPressY);
        Mouse().Up(150.0f, 450.0f + test.mPressY);
        Mouse().Pause();
        EXPECT_NEAR(Level(), test.mValue, 1e-3) << test.mAttributes << " at " << test.mPressY;
        fader.GetOverlay(0).SetLearnVisible(false);
        DeleteChildren();
    }
}

TEST_F(FaderFeatureTest, AVerticalFaderOverAListMovesHalfTheRangeOverItsHeight)
{
    struct Case
    {
        std::string mParam;
        std::string mAttributes;
        int mMods;
        float mSensitivity;
    };
    const float none = ISlider::kNoSensitivity;
    const Case kCases[] = {
        {"Shape", "", 0, 0.005f},
        {"Shape", "", juce::ModifierKeys::ctrlModifier, none},
        {"Shape", "", juce::ModifierKeys::rightButtonModifier, none},
        {"Shape", "horizontal=\"1\"", 0, none},
        {"Level", "", 0, none},
    };
    for (const Case& test : kCases)
    {
        Fader& fader = Make("fader-size=\"10\" " + test.mAttributes, test.mParam);
        EXPECT_FLOAT_EQ(fader.GetSensitivity(Event(fader, test.mMods), Id(test.mParam)), test.mSensitivity)
            << test.mParam << " " << test.mAttributes << " " << test.mMods;
        DeleteChildren();
    }
}

TEST_F(FaderFeatureTest, TheReleasePositionDefaultsToTheValueOrTheMiddleAfterAReset)
{
    const std::pair<std::string, std::int32_t> kCases[] = {
        {"", JuceBrevoniLib::kReleaseAtValue},
        {"automatic-reset-ms=\"100\"", JuceBrevoniLib::kReleaseAtMiddle},
        {"automatic-reset-ms=\"100\" drag-release-pos=\"click\"", JuceBrevoniLib::kReleaseAtClick},
        {"drag-release-pos=\"clip-to-bounds\"", JuceBrevoniLib::kReleaseClipToBounds},
    };
    for (const auto& [attributes, position] : kCases)
    {
        EXPECT_EQ(Make("fader-size=\"10\" " + attributes).mDragReleasePos, position) << attributes;
        DeleteChildren();
    }
}

TEST_F(FaderFeatureTest, AnImageHandleTakesTheImagesLengthAndGrowsWithTheSlider)
{
    juce::Image handle(juce::Image::ARGB, 20, 6, true);
    handle.clear(handle.getBounds(), juce::Colours::red);
    Save(handle, "images/handle.png");
    struct Case
    {
        std::string mAttributes;
        float mSize;
    };
    const Case kCases[] = {{"", 6.0f}, {"horizontal=\"1\"", 20.0f}, {"fader-size=\"8\"", 8.0f}};
    for (const Case& test : kCases)
    {
        EXPECT_FLOAT_EQ(Make("fader-image=\"images/handle.png\" " + test.mAttributes).GetSize(), test.mSize)
            << test.mAttributes;
        DeleteChildren();
    }
    Fader& fader = Make("fader-image=\"images/handle.png\"");
    SetValue("Level", 0.0f);
    EXPECT_EQ(fader.HandleBounds(Id("Level")), juce::Rectangle<float>(0.0f, 94.0f, 100.0f, 6.0f));
    fader.setSize(100, 200);
    EXPECT_EQ(fader.HandleBounds(Id("Level")), juce::Rectangle<float>(0.0f, 188.0f, 100.0f, 12.0f));
    const juce::Image shown = fader.createComponentSnapshot(fader.getLocalBounds());
    EXPECT_EQ(shown.getPixelAt(50, 190).getARGB(), 0xFFFF0000u);
    EXPECT_NE(shown.getPixelAt(50, 186).getARGB(), 0xFFFF0000u);
}

TEST_F(FaderFeatureTest, ShapesAreDrawnInTheirColourAtTheSlidersScale)
{
    // A circle of 20 pixels, at twice the height 40, centred in the handle at 0.5.
    Fader& fader = Make("fader-size=\"20\" fader-shape=\"circle\" fader-color=\"0xFF00FF00\" bg-color=\"0xFF000000\" "
                        "fg-color=\"0xFF000000\"");
    SetValue("Level", 0.5f);
    fader.setSize(100, 200);
    const juce::Image shown = fader.createComponentSnapshot(fader.getLocalBounds());
    EXPECT_EQ(shown.getPixelAt(50, 100).getARGB(), 0xFF00FF00u) << "the centre";
    EXPECT_EQ(shown.getPixelAt(50, 118).getARGB(), 0xFF00FF00u) << "inside the doubled radius";
    EXPECT_NE(shown.getPixelAt(50, 123).getARGB(), 0xFF00FF00u) << "outside it";
    EXPECT_NE(shown.getPixelAt(10, 100).getARGB(), 0xFF00FF00u) << "the circle, not the handle's rectangle";
    DeleteChildren();
    // Corners of 8 pixels, 16 at twice the height: (3, 83) is cut off from the handle
    // at y = 80 ... 120 only by the larger radius.
    Fader& rounded = Make("fader-size=\"20\" fader-corners-size=\"8\" fader-color=\"0xFF00FF00\" "
                          "bg-color=\"0xFF000000\" fg-color=\"0xFF000000\"");
    SetValue("Level", 0.5f);
    rounded.setSize(100, 200);
    const juce::Image corners = rounded.createComponentSnapshot(rounded.getLocalBounds());
    EXPECT_EQ(corners.getPixelAt(20, 100).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(corners.getPixelAt(3, 83).getARGB(), 0xFF000000u);
    EXPECT_EQ(corners.getPixelAt(8, 88).getARGB(), 0xFF00FF00u);
    DeleteChildren();
    Fader& colourless = Make("fader-size=\"20\" bg-color=\"0xFF000000\" fg-color=\"0xFF000000\"");
    SetValue("Level", 0.5f);
    const juce::Image plain = colourless.createComponentSnapshot(colourless.getLocalBounds());
    EXPECT_EQ(plain.getPixelAt(50, 50).getARGB(), 0xFF000000u) << "no colour, no handle";
}
TEST_F(FaderFeatureTest, TheHandleCanCarryTheValueText)
{
    // A handle of 40 pixels at 0.5 covers y = 30 ... 70; white text on its black fill.
    for (const bool withText : {false, true})
    {
        Fader& fader = Make(std::string("fader-size=\"40\" fader-color=\"0xFF000000\" text-color=\"0xFFFFFFFF\" "
                                        "bg-color=\"0xFF000000\" fg-color=\"0xFF000000\" fader-with-text=\"")
                            + (withText ? "1" : "0") + "\"");
        SetValue("Level", 0.5f);
        const juce::Image shown = fader.createComponentSnapshot(fader.getLocalBounds());
        int lit = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (shown.getPixelAt(x, y).getBrightness() > 0.5f)
                {
                    EXPECT_TRUE(y >= 30 && y < 70) << "text stays in the handle: " << x << ", " << y;
                    ++lit;
                }
        EXPECT_EQ(lit > 0, withText);
        DeleteChildren();
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
