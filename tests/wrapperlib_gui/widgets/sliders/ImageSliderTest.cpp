// The image strip view: frame counts from strip names, the frame each value
// shows, alpha hit testing and value markers, with strips written per test.
#include "SliderTestSupport.h"

#include "widgets/sliders/ImageSlider.h"
#include "widgets/sliders/ImageTextSlider.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/TextSlider.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ImageSlider;
using JuceBrevoniLib::ImageTextSlider;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::HasSubstr;

// Frame n is 8 x 8 pixels of red n, so that a pixel tells the frame apart.
juce::Colour FrameColour(int inFrame)
{
    return juce::Colour(static_cast<juce::uint8>(inFrame * 3), 0, 0);
}

class ImageSliderTest : public SliderTest
{
protected:
    ImageSliderTest()
    {
        mCreators["imageslider"] = CreateFor<ImageSlider>;
        mCreators["imagetextslider"] = CreateFor<ImageTextSlider>;
    }

    void WriteStrip(const std::string& inStem, int inFrames, int inSize = 8, int inFirst = 1, int inWidth = 0)
    {
        for (int frame = inFirst; frame <= inFrames; ++frame)
        {
            juce::Image picture(juce::Image::ARGB, inWidth > 0 ? inWidth : inSize, inSize, true);
            picture.clear(picture.getBounds(), FrameColour(frame));
            Save(picture, inStem + std::to_string(frame) + ".png");
        }
    }

    ImageSlider& Make(const std::string& inAttributes, int inHeight = 8)
    {
        const bool built = Build("<imageslider title=\"Strip\" x=\"100\" y=\"450\" w=\"8\" h=\""
                                 + std::to_string(inHeight) + "\" param=\"Level\" " + inAttributes + "/>");
        auto* slider = built ? dynamic_cast<ImageSlider*>(mBuilder->GetComponent("Strip")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }
};

TEST_F(ImageSliderTest, FrameCountsComeFromTheStripNameUnlessGiven)
{
    EXPECT_EQ(ImageSlider::FrameCountFromPath("images/knob_64.png", "image-nb", "K"), 64);
    EXPECT_EQ(ImageSlider::FrameCountFromPath("images/knob_+12", "image-nb", "K"), 12);
    for (const char* path : {"images/knob.png", "images/knob_a64.png", "images/knob_64x.png", "images/knob_.png"})
    {
        try
        {
            ImageSlider::FrameCountFromPath(path, "image-nb", "K");
            ADD_FAILURE() << path;
        }
        catch (const CException& inError)
        {
            EXPECT_THAT(inError.what(), HasSubstr("K: Attribute (image-nb) required not defined")) << path;
        }
    }
    WriteStrip("images/knob_64", 12);
    EXPECT_EQ(Make("image=\"images/knob_64.png\" image-nb=\"12\"").GetImageCount(), 12);
}

TEST_F(ImageSliderTest, ValuesPickTheirFramesAndReverseMirrorsThem)
{
    WriteStrip("images/knob_64", 64);
    struct Case
    {
        std::string mAttributes;
        float mValue;
        int mFrame;
    };
    const Case kCases[] = {{"", 0.0f, 1}, {"", 0.5f, 33}, {"", 1.0f, 64}, {"reverse=\"1\"", 0.0f, 64}};
    for (const Case& test : kCases)
    {
        ImageSlider& slider = Make("image=\"images/knob_64.png\" " + test.mAttributes);
        SetValue("Level", test.mValue);
        EXPECT_EQ(slider.GetCurrentFrame(), test.mFrame) << test.mAttributes << " " << test.mValue;
        const juce::Image shown = slider.createComponentSnapshot(slider.getLocalBounds());
        EXPECT_EQ(shown.getPixelAt(4, 4).getRed(), FrameColour(test.mFrame).getRed());
        DeleteChildren();
    }
}

TEST_F(ImageSliderTest, MissingStripsAndCountsFailTheBuild)
{
    WriteStrip("images/knob_64", 1);
    const std::pair<std::string, std::string> kCases[] = {
        {"image=\"images/none_4.png\"", "Can't find image strip images/none_4.png for slider Strip"},
        {"image=\"images/plain.png\"", "Strip: Attribute (image-nb) required not defined"},
        {"image=\"images/knob_64.png\" hover-image=\"images/none_4.png\"",
         "Can't find (hover) image strip images/none_4.png for slider Strip"},
        {"image=\"images/knob_64.png\" marker-image=\"images/none_4.png\"",
         "Can't find marker image strip images/none_4.png for slider Strip"},
        {"", "Strip: Attribute (image) required not defined"},
    };
    for (const auto& [attributes, error] : kCases)
    {
        EXPECT_FALSE(Build("<imageslider title=\"Strip\" x=\"0\" y=\"0\" w=\"8\" h=\"8\" param=\"Level\" " + attributes
                           + "/>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << attributes;
    }
}

TEST_F(ImageSliderTest, PixelsOfAlphaBelow64Miss)
{
    juce::Image picture(juce::Image::ARGB, 8, 8, true);
    picture.clear({0, 0, 4, 8}, juce::Colours::red.withAlpha(static_cast<juce::uint8>(63)));
    picture.clear({4, 0, 4, 8}, juce::Colours::red.withAlpha(static_cast<juce::uint8>(64)));
    Save(picture, "images/half_11.png");
    ImageSlider& slider = Make("image=\"images/half_1.png\"", 16);
    EXPECT_FALSE(slider.hitTest(2, 2));
    EXPECT_TRUE(slider.hitTest(6, 2));
    EXPECT_FALSE(slider.hitTest(6, 16)) << "outside the frame";
    DeleteChildren();
    ImageSlider& everywhere = Make("image=\"images/half_1.png\" alpha-hit-test=\"0\"");
    EXPECT_TRUE(everywhere.hitTest(2, 2));
}

TEST_F(ImageSliderTest, AMarkerShowsTheFrameOfItsPositionScaledWithTheHeight)
{
    WriteStrip("images/knob_64", 1);
    WriteStrip("images/marker_10", 10, 4);
    ImageSlider& slider = Make("image=\"images/knob_64.png\" image-nb=\"1\" marker-image=\"images/marker_10.png\" "
                               "marker-x=\"2\" marker-y=\"1\"");
    EXPECT_EQ(slider.GetMarkerBounds(), juce::Rectangle<int>(2, 1, 4, 4));
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics graphics(image);
        slider.DrawValueMarker(graphics, 1.0f, juce::Colours::white, juce::Colours::transparentBlack);
    }
    EXPECT_EQ(image.getPixelAt(3, 2).getRed(), FrameColour(10).getRed());
    EXPECT_EQ(image.getPixelAt(7, 7).getAlpha(), 0);
    slider.setSize(16, 16);
    EXPECT_EQ(slider.GetMarkerBounds(), juce::Rectangle<int>(4, 2, 8, 8));
}
TEST_F(ImageSliderTest, ItemNamesBecomeThreeGlyphs)
{
    const std::pair<const char*, std::array<int, 3>> kCases[] = {
        {"-7", {10, 0, 7}}, {"12", {11, 1, 2}}, {"5", {11, 0, 5}}, {"0", {11, 10, 11}}, {"123", {11, 1, 2}},
    };
    for (const auto& [name, frames] : kCases)
        EXPECT_EQ(ImageTextSlider::GlyphFrames(name), frames) << name;
}

TEST_F(ImageSliderTest, GlyphsAreDrawnInTheirPlacesAndMissingOnesSkipped)
{
    // Glyphs of 4 x 8 pixels on a 40 x 8 slider: places start at 3, 18 and 33.
    WriteStrip("images/digits", 11, 8, 0, 4);
    const int kPlaces[] = {4, 19, 34};
    struct Case
    {
        float mValue;
        std::array<int, 3> mFrames;
    };
    const Case kCases[] = {{0.0f, {10, 0, 7}}, {0.25f, {11, 1, 2}}, {0.75f, {11, 10, 11}}};
    ASSERT_TRUE(Build("<imagetextslider title=\"Digits\" x=\"100\" y=\"450\" w=\"40\" h=\"8\" param=\"Digits\" "
                      "image=\"images/digits.png\"/>"))
        << mBuilder->GetLastError();
    juce::Component& slider = *mBuilder->GetComponent("Digits");
    for (const Case& test : kCases)
    {
        SetValue("Digits", test.mValue);
        const juce::Image shown = slider.createComponentSnapshot(slider.getLocalBounds());
        for (std::size_t place = 0; place < 3; ++place)
            EXPECT_EQ(shown.getPixelAt(kPlaces[place], 4).getRed(), FrameColour(test.mFrames[place]).getRed())
                << test.mValue << " " << place;
    }
    DeleteChildren();

    WriteStrip("images/nosign", 11, 8, 0, 4);
    std::filesystem::remove(mResources / "images/nosign10.png");
    ASSERT_TRUE(Build("<imagetextslider title=\"Digits\" x=\"100\" y=\"450\" w=\"40\" h=\"8\" param=\"Digits\" "
                      "image=\"images/nosign.png\"/>"))
        << mBuilder->GetLastError();
    juce::Component& withoutSign = *mBuilder->GetComponent("Digits");
    SetValue("Digits", 0.0f);
    const juce::Image shown = withoutSign.createComponentSnapshot(withoutSign.getLocalBounds());
    EXPECT_EQ(shown.getPixelAt(kPlaces[0], 4).getAlpha(), 0) << "the missing sign frame is left out";
    EXPECT_EQ(shown.getPixelAt(kPlaces[2], 4).getRed(), FrameColour(7).getRed());
}
TEST_F(ImageSliderTest, TheDrawnStripsLoadThroughADescriptionOfEveryView)
{
    mCreators["softbar"] = CreateFor<JuceBrevoniLib::SoftBar>;
    mCreators["slidingknob"] = CreateFor<JuceBrevoniLib::SlidingKnob>;
    mCreators["textslider"] = CreateFor<JuceBrevoniLib::TextSlider>;
    std::filesystem::create_directories(mResources / "bitmap");
    std::filesystem::copy(std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/sliders", mResources / "bitmap/sliders");
    std::stringstream fragment;
    fragment << std::ifstream(std::filesystem::path(TARSINE_GUI_FIXTURES) / "slider_views_gui.xml").rdbuf();
    const std::string text = fragment.str();
    const std::size_t open = text.find('>', text.find("<components")) + 1;
    ASSERT_TRUE(Build(text.substr(open, text.find("</components>") - open))) << mBuilder->GetLastError();
    for (const char* title : {"Strip", "Digits", "Bar", "Sliding", "Text"})
        EXPECT_NE(mBuilder->GetComponent(title), nullptr) << title;

    auto& strip = dynamic_cast<ImageSlider&>(*mBuilder->GetComponent("Strip"));
    EXPECT_EQ(strip.GetImageCount(), 64);
    // Every frame carries its number, so frames 1, 33 and 64 look different.
    std::vector<juce::Image> shown;
    for (const float value : {0.0f, 0.5f, 1.0f})
    {
        SetValue("Level", value);
        shown.push_back(strip.createComponentSnapshot(strip.getLocalBounds()));
    }
    const auto differ = [](const juce::Image& inA, const juce::Image& inB) {
        for (int y = 0; y < inA.getHeight(); ++y)
            for (int x = 0; x < inA.getWidth(); ++x)
                if (inA.getPixelAt(x, y) != inB.getPixelAt(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(differ(shown[0], shown[1]));
    EXPECT_TRUE(differ(shown[1], shown[2]));
    EXPECT_EQ(strip.GetCurrentFrame(), 64);
    EXPECT_EQ(strip.GetMarkerBounds(), juce::Rectangle<int>(20, 20, 24, 24)) << "marker frames are 24 pixels";

    juce::Component& digits = *mBuilder->GetComponent("Digits");
    SetValue("Digits", 0.25f);
    const juce::Image glyphs = digits.createComponentSnapshot(digits.getLocalBounds());
    int inked = 0;
    for (int y = 0; y < glyphs.getHeight(); ++y)
        for (int x = 0; x < glyphs.getWidth(); ++x)
            inked += glyphs.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT(inked, 0) << "the glyphs of 12 are drawn";
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
