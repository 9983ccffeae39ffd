// The knob views: geometry of the sweep, what they paint of the parameter's value,
// their ring and centre sizes and their pictures, probed in their pixels.
#include "SliderTestSupport.h"
#include "common/SolidPicture.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::SoftImageKnob;
using JuceBrevoniLib::SoftKnob;
using testing::HasSubstr;

constexpr float kDegrees = 180.0f / juce::MathConstants<float>::pi;
const std::string kColours = "bg-color=\"FF0000FF\" fg-color=\"FFFF0000\" ";

enum class Ink
{
    Ring,
    Value,
    Centre,
    Nothing,
    Other
};

Ink InkOf(juce::Colour inPixel)
{
    if (inPixel.getAlpha() < 20)
        return Ink::Nothing;
    if (inPixel.getRed() > 200 && inPixel.getGreen() < 60 && inPixel.getBlue() < 60)
        return Ink::Value;
    if (inPixel.getBlue() > 200 && inPixel.getRed() < 60 && inPixel.getGreen() < 60)
        return Ink::Ring;
    if (inPixel.getGreen() > 200 && inPixel.getRed() < 60 && inPixel.getBlue() < 60)
        return Ink::Centre;
    return Ink::Other;
}

// Edits its second parameter over the ring, as a feature does: the composer lets
// features answer only over the value area.
class RingFeatureKnob : public SoftKnob
{
public:
    using SoftKnob::SoftKnob;
    bool GetEditedParamId(int inKind, const juce::MouseEvent& inEvent, uint32_t& ioParamId) override
    {
        if (!IsOverValueArea())
            return SoftKnob::GetEditedParamId(inKind, inEvent, ioParamId);
        ioParamId = GetParamIdFromIdx(1);
        return false;
    }
};

Ink InkIn(const juce::Image& inImage, SoftKnob& inKnob, float inDegrees, float inRadius)
{
    const juce::Point<float> point = inKnob.PointAt(inDegrees / kDegrees, inRadius * inKnob.GetOuterRadius());
    return InkOf(inImage.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y)));
}

float DegreesOf(float inValue)
{
    return (2.0f * inValue - 1.0f) * 153.0f;
}

class KnobViewsTest : public SliderTest
{
protected:
    // What the knob paints at an angle (degrees clockwise from 12 o'clock) and a
    // radius in units of the ring's outer radius.
    static Ink InkAt(SoftKnob& inKnob, float inDegrees, float inRadius)
    {
        return InkIn(inKnob.createComponentSnapshot(inKnob.getLocalBounds()), inKnob, inDegrees, inRadius);
    }
    static juce::Colour RingPixelAt(SoftKnob& inKnob, float inDegrees)
    {
        const juce::Image image = inKnob.createComponentSnapshot(inKnob.getLocalBounds());
        const juce::Point<float> point
            = inKnob.PointAt(inDegrees / kDegrees, (1.0f - inKnob.GetRingThickness() / 2.0f) * inKnob.GetOuterRadius());
        return image.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y));
    }
    // On the middle of the ring.
    static Ink RingInkAt(SoftKnob& inKnob, float inDegrees)
    {
        return InkAt(inKnob, inDegrees, 1.0f - inKnob.GetRingThickness() / 2.0f);
    }

    void WritePicture(const std::string& inName, int inSize, juce::Colour inColour)
    {
        ASSERT_TRUE(TestSupport::WriteSolidPng(mResources / inName, inSize, inSize, inColour));
    }
};

TEST_F(KnobViewsTest, ThumbsFollowTheSweepFromMinus153To153Degrees)
{
    SoftKnob& knob = Knob("param=\"Cutoff\"");
    const std::pair<float, float> kCases[] = {{0.0f, -153.0f}, {0.5f, 0.0f}, {1.0f, 153.0f}, {1.5f, 153.0f}};
    for (const auto& [value, degrees] : kCases)
    {
        const juce::Rectangle<float> thumb = knob.GetThumbBounds(value, 8);
        const juce::Point<float> offset = thumb.getCentre() - knob.GetCentre();
        EXPECT_NEAR(std::atan2(offset.x, -offset.y) * kDegrees, degrees, 0.01) << value;
        EXPECT_NEAR(offset.getDistanceFromOrigin(), 0.8f * knob.GetOuterRadius(), 0.01f) << value;
        EXPECT_EQ(thumb.getWidth(), 8.0f);
    }
}

TEST_F(KnobViewsTest, TheValueArcFillsFromTheStartOrFromTheMiddle)
{
    struct Case
    {
        std::string mBipolar;
        float mValue;
        float mDegrees;
        Ink mInk;
    };
    for (const Case& test : {Case{"0", 0.5f, -120.0f, Ink::Value}, Case{"0", 0.5f, -10.0f, Ink::Value},
                             Case{"0", 0.5f, 10.0f, Ink::Ring},     Case{"0", 0.0f, -145.0f, Ink::Ring},
                             Case{"0", 1.0f, 150.0f, Ink::Value},   Case{"0", 0.5f, 170.0f, Ink::Nothing},
                             Case{"1", 0.5f, -45.0f, Ink::Ring},    Case{"1", 0.5f, 45.0f, Ink::Ring},
                             Case{"1", 0.75f, 45.0f, Ink::Value},   Case{"1", 0.75f, 74.0f, Ink::Value},
                             Case{"1", 0.75f, 80.0f, Ink::Ring},    Case{"1", 0.75f, -10.0f, Ink::Ring},
                             Case{"1", 0.25f, -45.0f, Ink::Value},  Case{"1", 0.25f, 10.0f, Ink::Ring}})
    {
        SCOPED_TRACE("bipolar " + test.mBipolar + " value " + std::to_string(test.mValue) + " at "
                     + std::to_string(test.mDegrees));
        SoftKnob& knob = Knob(kColours + "param=\"Cutoff\" bipolar=\"" + test.mBipolar + "\"");
        SetValue("Cutoff", test.mValue);
        EXPECT_EQ(RingInkAt(knob, test.mDegrees), test.mInk);
        DeleteChildren();
    }
}

TEST_F(KnobViewsTest, RingAndCentreSizesComplementEachOther)
{
    struct Case
    {
        std::string mAttributes;
        float mRing;
        float mCentre;
    };
    for (const Case& test : {Case{"", 0.4f, 0.54f}, Case{"center-size=\"0.5\" ring-thickness=\"0\"", 0.44f, 0.5f},
                             Case{"ring-thickness=\"0\"", 0.4f, 0.54f}, Case{"ring-thickness=\"0.2\"", 0.2f, 0.74f},
                             Case{"center-size=\"0.3\"", 0.4f, 0.3f}})
    {
        SoftKnob& knob = Knob("param=\"Cutoff\" " + test.mAttributes);
        EXPECT_NEAR(knob.GetRingThickness(), test.mRing, 1e-6) << test.mAttributes;
        EXPECT_NEAR(knob.GetCenterSize(), test.mCentre, 1e-6) << test.mAttributes;
        EXPECT_FALSE(knob.HasCenter());
        DeleteChildren();
    }

    // The centre disc fills its size; its colour alone serves the hovered state too.
    SoftKnob& knob = Knob(kColours + "param=\"Cutoff\" center-size=\"0.5\" ring-thickness=\"0\" "
                                     "center-color=\"FF00FF00\"");
    SetValue("Cutoff", 0.0f);
    EXPECT_TRUE(knob.HasCenter());
    EXPECT_EQ(InkAt(knob, 30.0f, 0.45f), Ink::Centre);
    EXPECT_EQ(InkAt(knob, 30.0f, 0.53f), Ink::Nothing);
    EXPECT_EQ(InkAt(knob, 30.0f, 0.8f), Ink::Ring);
    knob.SetForcedHover(true);
    EXPECT_EQ(InkAt(knob, 30.0f, 0.45f), Ink::Centre);
}

TEST_F(KnobViewsTest, TheCentreValueLineTurnsAndShiftsColourWithTheValue)
{
    SoftKnob& knob = Knob("param=\"Cutoff\" center-value-color=\"FFFFFFFF\" center-value-min-color=\"FF00FF00\" "
                          "center-value-max-color=\"FFFF0000\"");
    EXPECT_TRUE(knob.HasCenter());
    // Halfway along the line, which runs inwards from just outside the centre's size.
    const float radius = 0.7f * 1.05f * knob.GetCenterSize();
    struct Case
    {
        float mValue;
        float mDegrees;
        Ink mInk;
    };
    for (const Case& test : {Case{0.0f, -153.0f, Ink::Centre}, Case{1.0f, 153.0f, Ink::Value},
                             Case{0.0f, 153.0f, Ink::Nothing}, Case{0.5f, 0.0f, Ink::Other}})
    {
        SetValue("Cutoff", test.mValue);
        EXPECT_EQ(InkAt(knob, test.mDegrees, radius), test.mInk) << test.mValue << " at " << test.mDegrees;
    }
}

TEST_F(KnobViewsTest, ImageKnobsNeedTheirNamedPicturesAndDrawTheCentreImage)
{
    EXPECT_FALSE(Build("<softimageknob title=\"Knob\" param=\"Cutoff\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" "
                       "center-image=\"images/none.png\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Can't find center-image images/none.png for component Knob"));
    DeleteChildren();

    // Without a centre picture the middle stays empty.
    SoftKnob& plain = Knob(kColours + "param=\"Cutoff\"", "softimageknob");
    EXPECT_EQ(InkAt(plain, 0.0f, 0.0f), Ink::Nothing);
    EXPECT_EQ(RingInkAt(plain, 90.0f), Ink::Ring);
    DeleteChildren();

    WritePicture("images/centre.png", 20, juce::Colour(0xFF00FF00u));
    auto& knob = dynamic_cast<SoftImageKnob&>(
        Knob(kColours + "param=\"Cutoff\" center-image=\"images/centre.png\" center-image-x=\"40\" "
                        "center-image-y=\"40\"",
             "softimageknob"));
    EXPECT_EQ(knob.GetCenterImageBounds(), juce::Rectangle<int>(40, 40, 20, 20));
    EXPECT_EQ(InkAt(knob, 0.0f, 0.0f), Ink::Centre);
    EXPECT_EQ(InkAt(knob, 45.0f, 0.3f), Ink::Nothing);
    // The hovered centre falls back on the same picture.
    knob.SetForcedHover(true);
    EXPECT_EQ(InkAt(knob, 0.0f, 0.0f), Ink::Centre);
}

TEST_F(KnobViewsTest, ImageKnobsTintTheirBackgroundAndShowTheHoverPictureOverTheRing)
{
    WritePicture("images/bg.png", 100, juce::Colours::white);
    WritePicture("images/centre.png", 20, juce::Colour(0xFF00FF00u));
    WritePicture("images/hover.png", 100, juce::Colour(0xFFFF0000u));
    auto& knob = dynamic_cast<SoftImageKnob&>(
        Knob("param=\"Cutoff\" bg-image=\"images/bg.png\" bg-image-color=\"FF0000FF\" "
             "center-image=\"images/centre.png\" center-image-x=\"40\" center-image-y=\"40\" "
             "span-hover-image=\"images/hover.png\"",
             "softimageknob"));
    const auto cornerInk = [&] { return InkOf(knob.createComponentSnapshot(knob.getLocalBounds()).getPixelAt(2, 2)); };
    EXPECT_EQ(cornerInk(), Ink::Ring);
    EXPECT_EQ(InkAt(knob, 0.0f, 0.0f), Ink::Centre);
    // Over the ring the hover picture covers the background; over the centre it does not.
    Mouse().Move(kKnobX, kKnobY - 40.0f);
    EXPECT_EQ(cornerInk(), Ink::Value);
    Mouse().Move(kKnobX, kKnobY);
    EXPECT_EQ(cornerInk(), Ink::Ring);

    Mouse().Move(kKnobX + 150.0f, kKnobY);
    EXPECT_EQ(cornerInk(), Ink::Ring);

    // The description retints the background through its slot.
    SignalSlotEntry tint;
    ASSERT_TRUE(knob.GetSlot("SetBgImageColor", tint));
    boost::any_cast<std::function<void(const std::string&)>>(tint.mValue)("FF00FF00");
    EXPECT_EQ(cornerInk(), Ink::Centre);
}

TEST_F(KnobViewsTest, TheSpanOutlineSlotOutlinesTheRestOfTheRing)
{
    SoftKnob& knob = Knob("param=\"Cutoff\"");
    const auto outlineAlpha = [&] {
        juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        {
            juce::Graphics graphics(image);
            knob.DrawValueSpan(graphics, 0.5f, 0.0f, juce::Colour(0xFFFF0000u), juce::Colour(0u), false);
        }
        const juce::Point<float> point
            = knob.PointAt(-juce::MathConstants<float>::halfPi, 0.8f * knob.GetOuterRadius());
        return image.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y)).getAlpha();
    };
    EXPECT_EQ(outlineAlpha(), 0);
    SignalSlotEntry outline;
    ASSERT_TRUE(knob.GetSlot("ShowSpanOutline", outline));
    boost::any_cast<std::function<void(int)>>(outline.mValue)(1);
    EXPECT_GT(outlineAlpha(), 0);
}

TEST_F(KnobViewsTest, FeatureHooksDrawSpansRangesAndMarkersAlongTheRing)
{
    SoftKnob& knob = Knob("param=\"Cutoff\"");
    const juce::Colour value(0xFFFF0000u);
    const juce::Colour none(0x00000000u);
    const auto draw = [&](const std::function<void(juce::Graphics&)>& inHook) {
        juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        juce::Graphics graphics(image);
        inHook(graphics);
        return image;
    };
    struct Probe
    {
        float mValue;
        float mRadius;
        Ink mInk;
    };
    const auto expect = [&](const juce::Image& inImage, std::initializer_list<Probe> inProbes) {
        for (const Probe& probe : inProbes)
            EXPECT_EQ(InkIn(inImage, knob, DegreesOf(probe.mValue), probe.mRadius), probe.mInk)
                << probe.mValue << " at " << probe.mRadius;
    };
    // Spans run on the inner band of the ring; a bipolar one leaves a gap at its start.
    expect(draw([&](juce::Graphics& ioGraphics) { knob.DrawValueSpan(ioGraphics, 0.5f, 0.25f, value, none, false); }),
           {{0.625f, 0.8f, Ink::Value}, {0.51f, 0.8f, Ink::Value}, {0.4f, 0.8f, Ink::Nothing},
            {0.8f, 0.8f, Ink::Nothing}, {0.625f, 0.95f, Ink::Nothing}});
    expect(draw([&](juce::Graphics& ioGraphics) { knob.DrawValueSpan(ioGraphics, 0.5f, 0.25f, value, none, true); }),
           {{0.6f, 0.8f, Ink::Value}, {0.4f, 0.8f, Ink::Value}, {0.5f, 0.8f, Ink::Nothing},
            {0.8f, 0.8f, Ink::Nothing}});
    // Ranges inside the ring; a reversed range draws nothing.
    expect(draw([&](juce::Graphics& ioGraphics) { knob.DrawValueRange(ioGraphics, 0.2f, 0.4f, value, none, 0); }),
           {{0.3f, 0.48f, Ink::Value}, {0.5f, 0.48f, Ink::Nothing}, {0.3f, 0.8f, Ink::Nothing}});
    expect(draw([&](juce::Graphics& ioGraphics) { knob.DrawValueRange(ioGraphics, 0.4f, 0.2f, value, none, 0); }),
           {{0.3f, 0.48f, Ink::Nothing}});
    // A marker across the ring's width at its position.
    expect(draw([&](juce::Graphics& ioGraphics) { knob.DrawValueMarker(ioGraphics, 0.3f, value, none); }),
           {{0.3f, 0.8f, Ink::Value}, {0.3f, 0.65f, Ink::Value}, {0.4f, 0.8f, Ink::Nothing}});
    // A band fading from the marker: opaque at the position, transparent at its ends.
    const SoftKnob::ValueMarkerBand band{0.2f, 0.6f, 0.4f, 0.0f, 0.0f};
    const juce::Image faded
        = draw([&](juce::Graphics& ioGraphics) { knob.DrawValueMarkerAt(ioGraphics, band, value, none); });
    expect(faded, {{0.4f, 0.8f, Ink::Value}, {0.7f, 0.8f, Ink::Nothing}});
    const juce::Point<float> nearEnd = knob.PointAt(DegreesOf(0.22f) / kDegrees, 0.8f * knob.GetOuterRadius());
    EXPECT_LT(faded.getPixelAt(juce::roundToInt(nearEnd.x), juce::roundToInt(nearEnd.y)).getAlpha(), 60);
}

TEST_F(KnobViewsTest, WithValueWrapASpanPastTheEndComesBackFromTheStart)
{
    struct Case
    {
        std::string mAttributes;
        Ink mPastTheEnd;
    };
    for (const Case& test : {Case{"value-wrap=\"1\"", Ink::Value}, Case{"", Ink::Nothing},
                             Case{"value-wrap=\"1\" angle=\"3.14159265\"", Ink::Value}})
    {
        SCOPED_TRACE(test.mAttributes);
        SoftKnob& knob = Knob("param=\"Cutoff\" " + test.mAttributes);
        juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        {
            juce::Graphics graphics(image);
            knob.DrawValueSpan(graphics, 0.9f, 0.2f, juce::Colour(0xFFFF0000u), juce::Colour(0u), false);
        }
        const float angle = test.mAttributes.find("angle") != std::string::npos ? 180.0f : 153.0f;
        const auto inkAt = [&](float inValue) {
            const juce::Point<float> point
                = knob.PointAt((2.0f * inValue - 1.0f) * angle / kDegrees, 0.8f * knob.GetOuterRadius());
            return InkOf(image.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y)));
        };
        EXPECT_EQ(inkAt(0.95f), Ink::Value);
        EXPECT_EQ(inkAt(0.05f), test.mPastTheEnd);
        EXPECT_EQ(inkAt(0.5f), Ink::Nothing);
        DeleteChildren();
    }
}

TEST_F(KnobViewsTest, HoverLearnAndDisabledTintsCoverTheRing)
{
    SoftKnob& knob = Knob(kColours + "param=\"Cutoff\" hover-color=\"80FFFFFF\"");
    SetValue("Cutoff", 0.0f);
    const juce::Colour plain = RingPixelAt(knob, -90.0f);
    EXPECT_EQ(InkOf(plain), Ink::Ring);

    knob.SetForcedHover(true);
    EXPECT_GT(RingPixelAt(knob, -90.0f).getRed(), 100);
    knob.SetForcedHover(false);

    knob.GetOverlay(0).SetLearnVisible(true);
    const juce::Colour learning = RingPixelAt(knob, -90.0f);
    EXPECT_GT(learning.getRed(), 40) << learning.toDisplayString(true);
    EXPECT_LT(learning.getGreen(), 60) << learning.toDisplayString(true);
    knob.GetOverlay(0).SetLearnVisible(false);

    mView.setEnabled(false);
    const juce::Colour disabled = RingPixelAt(knob, -90.0f);
    EXPECT_GT(disabled.getGreen(), 60) << disabled.toDisplayString(true);
    mView.setEnabled(true);
}

TEST_F(KnobViewsTest, TheRingAndTheCentreAreSeparatePointerAreas)
{
    mCreators["ringknob"] = CreateSliderView<RingFeatureKnob>;
    ASSERT_TRUE(Build("<ringknob title=\"Knob\" param=\"Cutoff\" center-color=\"FF00FF00\" x=\"100\" y=\"450\" "
                      "w=\"100\" h=\"100\"><multiple_params param=\"Level\" title=\"ring\"/></ringknob>"))
        << mBuilder->GetLastError();
    auto& knob = dynamic_cast<SoftKnob&>(*mBuilder->GetComponent("Knob"));
    SetValue("Cutoff", 0.5f);
    SetValue("Level", 0.5f);

    Mouse().Move(kKnobX, kKnobY);
    EXPECT_EQ(knob.GetHoverPart(), SoftKnob::kHoverCentre);
    EXPECT_FALSE(knob.IsOverValueArea());
    Mouse().Move(kKnobX, kKnobY - 40.0f);
    EXPECT_EQ(knob.GetHoverPart(), SoftKnob::kHoverRing);
    EXPECT_TRUE(knob.IsMouseOverSlider());

    // The ring drags the feature's parameter, the centre the knob's own.
    Mouse().DragUp(kKnobX, kKnobY - 40.0f, 25.0f);
    Mouse().Up(kKnobX, kKnobY - 65.0f);
    EXPECT_NEAR(FloatOf(Id("Level")), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(FloatOf(Id("Cutoff")), 0.5f);
    Mouse().Pause();
    Mouse().Move(kKnobX, kKnobY);
    Mouse().DragUp(kKnobX, kKnobY, 25.0f);
    Mouse().Up(kKnobX, kKnobY - 25.0f);
    EXPECT_NEAR(FloatOf(Id("Cutoff")), 0.6f, 1e-5);

    // Leaving forgets the area.
    Mouse().Move(kKnobX + 150.0f, kKnobY);
    EXPECT_EQ(knob.GetHoverPart(), SoftKnob::kHoverNone);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
