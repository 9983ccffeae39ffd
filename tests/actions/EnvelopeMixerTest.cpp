// The diamond envelope mixer built from description fragments over live parameters,
// its point images rendered by the test and probed in the mixer's own snapshot.
#include "EditorPanelTest.h"

#include "widgets/envelopes/EnvelopeMixer.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

constexpr float kSide = 117.0f;

// Point k at rest is a shade of red, dragged a shade of green.
juce::Colour PointColour(int inPoint, bool inOn)
{
    const auto shade = static_cast<juce::uint8>(60 + 40 * inPoint);
    return inOn ? juce::Colour(0, shade, 0) : juce::Colour(shade, 0, 0);
}

class EnvelopeMixerTest : public EditorPanelTest
{
protected:
    void WritePointImages()
    {
        std::filesystem::create_directories(mResources / "mixer");
        for (int point = 0; point < 5; ++point)
            for (const bool on : {false, true})
            {
                juce::Image image(juce::Image::ARGB, 8, 8, true);
                image.clear(image.getBounds(), PointColour(point, on));
                const std::filesystem::path path
                    = mResources / "mixer" / ("pt" + std::to_string(point) + (on ? "On.png" : "Off.png"));
                juce::FileOutputStream stream(juce::File(path.string()));
                ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
            }
    }
    bool BuildMixer(const std::string& inAttributes, int inNbParams = 10, int inSide = static_cast<int>(kSide))
    {
        const std::string side = std::to_string(inSide);
        return Build("<envelopemixer title=\"mix\" x=\"0\" y=\"0\" w=\"" + side + "\" h=\"" + side + "\" "
                         + inAttributes + ">" + ParamList(0, inNbParams - 1) + "</envelopemixer>",
                     "");
    }
    JuceBrevoniLib::EnvelopeMixer& Mixer() const
    {
        return dynamic_cast<JuceBrevoniLib::EnvelopeMixer&>(Component("mix"));
    }
    // The corners and the centre of the value square, points 0 to 4.
    void SetDiamond()
    {
        const float values[] = {0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f};
        for (int position = 0; position < 10; ++position)
            SetFromHost("E" + std::to_string(position), values[position]);
    }
    // Panel pixels of a value, as the mixer reads the mouse back.
    juce::Point<float> MouseAt(juce::Point<float> inValue) const
    {
        const float angle = -0.78537899f;
        const juce::Point<float> centred = inValue - juce::Point<float>(0.5f, 0.5f);
        const juce::Point<float> turned{centred.x * std::cos(angle) - centred.y * std::sin(angle),
                                        centred.x * std::sin(angle) + centred.y * std::cos(angle)};
        const juce::Point<float> window = juce::Point<float>(0.5f, 0.5f) + turned / 1.4142135f;
        const auto side = static_cast<float>(Mixer().getWidth());
        return (window + juce::Point<float>(0.08f, 0.08f)) / 1.16f * side;
    }
    juce::Image Snapshot() const { return Mixer().createComponentSnapshot(Mixer().getLocalBounds()); }
};

bool Near(juce::Colour inSeen, juce::Colour inExpected)
{
    return std::abs(inSeen.getRed() - inExpected.getRed()) < 4 && std::abs(inSeen.getGreen() - inExpected.getGreen()) < 4
           && std::abs(inSeen.getBlue() - inExpected.getBlue()) < 4;
}

TEST_F(EnvelopeMixerTest, CornersOfTheValueSquareLandOnTheMiddlesOfTheWindowSquare)
{
    WritePointImages();
    ASSERT_TRUE(BuildMixer("img-path=\"mixer/pt\"")) << BuildError();
    SetDiamond();
    // The unit square spans pixels 8 to 108 of the window's -0.08 to 1.08.
    const struct
    {
        int mPoint;
        int mX;
        int mY;
    } expected[] = {{0, 8, 58}, {1, 58, 8}, {2, 108, 58}, {3, 58, 108}, {4, 58, 58}};
    const juce::Image snapshot = Snapshot();
    for (const auto& point : expected)
    {
        EXPECT_EQ(Mixer().ValueToPixel(Mixer().GetPoints()[static_cast<std::size_t>(point.mPoint)]),
                  juce::Point<int>(point.mX, point.mY))
            << point.mPoint;
        EXPECT_TRUE(Near(snapshot.getPixelAt(point.mX, point.mY), PointColour(point.mPoint, false)))
            << point.mPoint << ": " << snapshot.getPixelAt(point.mX, point.mY).toDisplayString(true);
    }
}

TEST_F(EnvelopeMixerTest, OnlyTheDraggedPointLightsUp)
{
    WritePointImages();
    ASSERT_TRUE(BuildMixer("img-path=\"mixer/pt\"")) << BuildError();
    SetDiamond();
    ShowWindow();
    const juce::Point<float> press = MouseAt({0.5f, 0.5f});
    MouseDown(press.x, press.y, Button::Left);
    MouseDrag(press.x + 1.0f, press.y, Button::Left);
    const juce::Point<int> dragged = Mixer().ValueToPixel(Mixer().GetPoints()[4]);
    juce::Image snapshot = Snapshot();
    EXPECT_TRUE(Near(snapshot.getPixelAt(dragged.x, dragged.y), PointColour(4, true)));
    EXPECT_TRUE(Near(snapshot.getPixelAt(8, 58), PointColour(0, false)));
    MouseUp(press.x + 1.0f, press.y);
    snapshot = Snapshot();
    EXPECT_TRUE(Near(snapshot.getPixelAt(dragged.x, dragged.y), PointColour(4, false)));
}

struct MixerDragCase
{
    const char* mName;
    bool mRight;
    float mX;
    std::vector<float> mCoefficients;
};

void PrintTo(const MixerDragCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class EnvelopeMixerDragTest : public EnvelopeMixerTest, public testing::WithParamInterface<MixerDragCase>
{
};

// The centre point is dragged by the mouse movement that takes (0.5, 0.5) to (0.25, 0.5).
TEST_P(EnvelopeMixerDragTest, DragWritesThePointAndItsWeightsInOneGesture)
{
    ASSERT_TRUE(BuildMixer("compute-coeff=\"1\"", 14)) << BuildError();
    SetDiamond();
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> press = MouseAt({0.5f, 0.5f});
    const juce::Point<float> to = MouseAt({0.25f, 0.5f});
    const Button button = GetParam().mRight ? Button::Right : Button::Left;
    MouseDown(press.x, press.y, button);
    MouseDrag((press.x + to.x) / 2.0f, (press.y + to.y) / 2.0f, button);
    MouseDrag(to.x, to.y, button);
    MouseUp(to.x, to.y);
    FinishAction();
    EXPECT_NEAR(Value("E8"), GetParam().mX, 1e-3f);
    EXPECT_NEAR(Value("E9"), 0.5f, 1e-3f);
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_NEAR(Value("E" + std::to_string(10 + index)), GetParam().mCoefficients[index], 1e-3f) << index;
    // The weights the point gives are the user's edit too, each in a gesture as long as
    // the drag's.
    EXPECT_THAT(CallsOtherThanPerforms(),
                ElementsAre(Begin("E8"), Begin("E9"), Begin("E10"), Begin("E11"), Begin("E12"), Begin("E13"), End("E8"),
                            End("E9"), End("E10"), End("E11"), End("E12"), End("E13")));
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
}

INSTANTIATE_TEST_SUITE_P(Drags, EnvelopeMixerDragTest,
                         testing::Values(MixerDragCase{"OneToOne", false, 0.25f, {0.375f, 0.125f, 0.125f, 0.375f}},
                                         MixerDragCase{"RightButtonFineTunes", true, 0.45f,
                                                       {0.275f, 0.225f, 0.225f, 0.275f}}),
                         [](const testing::TestParamInfo<MixerDragCase>& inInfo) { return inInfo.param.mName; });

TEST_F(EnvelopeMixerTest, FirstHighlightedSegmentTakesTheHighlightColour)
{
    ASSERT_TRUE(BuildMixer("line-color=\"FF0000FF\" hl-line-color=\"FFFF0000\"", 10, 290)) << BuildError();
    SetDiamond();
    const auto middle = [this](std::size_t inSegment) {
        const auto& points = Mixer().GetPoints();
        return (Mixer().ValueToPixel(points[inSegment - 1]) + Mixer().ValueToPixel(points[inSegment])) / 2;
    };
    const auto isRed = [this](juce::Point<int> inPixel) {
        const juce::Colour seen = Snapshot().getPixelAt(inPixel.x, inPixel.y);
        return seen.getRed() > 100 && seen.getBlue() < seen.getRed() / 2;
    };
    const auto isBlue = [this](juce::Point<int> inPixel) {
        const juce::Colour seen = Snapshot().getPixelAt(inPixel.x, inPixel.y);
        return seen.getBlue() > 100 && seen.getRed() < seen.getBlue() / 2;
    };
    ASSERT_TRUE(CallSlot<void()>(Mixer(), "segment-3-hl"));
    ASSERT_TRUE(CallSlot<void()>(Mixer(), "segment-2-hl"));
    EXPECT_TRUE(isRed(middle(2)));
    EXPECT_TRUE(isBlue(middle(3)));
    ASSERT_TRUE(CallSlot<void()>(Mixer(), "segment-2-no-hl"));
    EXPECT_TRUE(isBlue(middle(2)));
    EXPECT_TRUE(isRed(middle(3)));
}

TEST_F(EnvelopeMixerTest, PressAwayFromThePointsOrOnADisabledMixerChangesNothing)
{
    ASSERT_TRUE(BuildMixer("")) << BuildError();
    SetDiamond();
    JuceBrevoniLib::DeclarativeUI::SmartComponent& component = Mixer();
    ASSERT_TRUE(component.RegisterSignalByName("MouseDownVoid"));
    SignalRecorder<void()> presses(component, "MouseDownVoid");
    ShowWindow();
    mHandler.mCalls.clear();
    // 0.12 from the centre point, and farther from every corner.
    const juce::Point<float> away = MouseAt({0.62f, 0.5f});
    MouseDown(away.x, away.y, Button::Left);
    MouseDrag(away.x + 20.0f, away.y, Button::Left);
    MouseUp(away.x + 20.0f, away.y);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_EQ(presses.Take().size(), 1u);

    Mixer().setEnabled(false);
    const juce::Point<float> centre = MouseAt({0.5f, 0.5f});
    MouseDown(centre.x, centre.y, Button::Left);
    MouseDrag(centre.x + 20.0f, centre.y, Button::Left);
    MouseUp(centre.x + 20.0f, centre.y);
    EXPECT_THAT(mHandler.mCalls, testing::IsEmpty());
    EXPECT_THAT(presses.Get(), testing::IsEmpty());
    EXPECT_FLOAT_EQ(Value("E8"), 0.5f);
}

TEST_F(EnvelopeMixerTest, BadDescriptionsEndTheBuild)
{
    const struct
    {
        const char* mAttributes;
        int mNbParams;
        const char* mError;
    } cases[] = {
        {"", 5, "EnvelopeMixer::Create : unable to find parameter attached to Y2"},
        {"compute-coeff=\"1\"", 12, "EnvelopeMixer::Create : unable to find parameter attached to coefficient 3"},
        {"compute-coeff=\"yes\"", 14, "compute-coeff"},
        {"mouse-precision-finetune=\"0\"", 10, "mix: attribute mouse-precision-finetune can't be 0"},
        {"img-path=\"mixer/none\"", 10, "Can't find image mixer/none0Off.png for envelopemixer mix"},
    };
    for (const auto& bad : cases)
    {
        EXPECT_FALSE(BuildMixer(bad.mAttributes, bad.mNbParams)) << bad.mAttributes;
        EXPECT_THAT(BuildError(), HasSubstr(bad.mError)) << bad.mAttributes;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
