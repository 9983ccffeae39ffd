// The widgets that draw in the view's OpenGL pass, rendered by Mesa under the test
// display, read where the user sees them: on the screen, over an opaque panel fill,
// with the view shown as the editor shows it (a plain JUCE child of its host). The
// rings of the OpenGL knob, the trace of the OpenGL oscilloscope, and the blurred
// snapshot of the blurable container. Their state and layout are checked without a
// frame where they can be.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"
#include "ParameterStub.h"
#include "ScreenCapture.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/tabs/BlurableComponent.h"
#include "widgets/displays/OpenGLOscilloscope.h"
#include "widgets/opengl/OpenGLSlider.h"

#include "basictools/IScopeTap.h"
#include "basictools/ScopeTapRegistry.h"

#include <gtest/gtest.h>
#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::PumpUntil;

namespace
{
constexpr std::uint32_t kKnobId = 1;
constexpr std::uint32_t kTapId = 2;
constexpr std::uint32_t kFrequenciesId = 3;

// Mesa keeps per-thread state of JUCE's render thread past the tests.
class RenderThreadLeaks : public SmartComponent
{
public:
    RenderThreadLeaks() : SmartComponent("RenderThreadLeaks") {}
    void NewOpenGLContextCreated() override { TestSupport::IgnoreRenderThreadLeaks(); }
};

class LearnableController : public TestSupport::StubController
{
public:
    using StubController::StubController;
    bool IsMidiAssignable() const override { return true; }
};

// A data parameter holding a block of bytes.
class DataController : public TestSupport::StubController
{
public:
    DataController(TestSupport::StubParameter& ioParameter, std::uint32_t inId, std::vector<std::uint8_t>& ioBlock)
        : StubController(ioParameter, inId), mBlock(ioBlock)
    {
    }
    bool IsDataParam() const override { return true; }
    ParamDataRef GetDataValue() const override { return {mBlock.data(), std::int32_t(mBlock.size())}; }

private:
    std::vector<std::uint8_t>& mBlock;
};

class Generator : public TestSupport::StubGenerator
{
public:
    IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent*, IViewControlled*) override
    {
        TestSupport::StubParameter& parameter = mParameters[inId];
        if (inId == kKnobId)
            return new LearnableController(parameter, inId);
        return new DataController(parameter, inId, inId == kTapId ? mTapBlock : mFrequencyBlock);
    }

    std::vector<std::uint8_t> mTapBlock = std::vector<std::uint8_t>(8, 0);
    std::vector<std::uint8_t> mFrequencyBlock = std::vector<std::uint8_t>(16, 0);
};

// A tap that always has samples of one value waiting.
class ConstantTap : public Brevoni::IScopeTap
{
public:
    explicit ConstantTap(float inValue) : mValue(inValue) { Brevoni::ScopeTapRegistry::GetInstance().Add(this); }
    ~ConstantTap() override { Brevoni::ScopeTapRegistry::GetInstance().Remove(this); }
    float GetSampleRate() const override { return 44100.0f; }
    std::uint64_t Read(float* outSamples, std::uint64_t inCount) override
    {
        std::fill(outSamples, outSamples + inCount, mValue);
        return inCount;
    }
    std::uint64_t GetSampleCapacity() const override { return 4096; }

private:
    float mValue;
};

// A tap of a sine wave at 440 Hz, full scale.
class SineTap : public Brevoni::IScopeTap
{
public:
    SineTap() { Brevoni::ScopeTapRegistry::GetInstance().Add(this); }
    ~SineTap() override { Brevoni::ScopeTapRegistry::GetInstance().Remove(this); }
    float GetSampleRate() const override { return 44100.0f; }
    std::uint64_t Read(float* outSamples, std::uint64_t inCount) override
    {
        for (std::uint64_t index = 0; index < inCount; ++index, ++mPhase)
            outSamples[index] = 0.8f * std::sin(2.0f * juce::MathConstants<float>::pi * 440.0f * float(mPhase % 44100) / 44100.0f);
        return inCount;
    }
    std::uint64_t GetSampleCapacity() const override { return 4096; }

private:
    std::uint64_t mPhase = 0;
};

class OpenGLWidgetsTest : public TestSupport::InterfaceTest
{
protected:
    OpenGLWidgetsTest()
    {
        mHost.setBounds(40, 40, kViewWidth, kViewHeight);
        mView = std::make_unique<ViewComp>("View Component");
        mView->setBounds(0, 0, kViewWidth, kViewHeight);
        // As the editor shows its view: a plain JUCE child of the host.
        mHost.addAndMakeVisible(mView.get());
        mHost.SetViewRoot(mView.get());
        Add(new RenderThreadLeaks(), {0, 0, 1, 1});
        auto& panel = Add(new SmartComponent("Panel"), {0, 0, kViewWidth, kViewHeight});
        panel.SetBackgroundColour(juce::Colour(kPanelFill));
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }

    ~OpenGLWidgetsTest() override
    {
        mView->DetachOpenGL();
        mHost.SetViewRoot(nullptr);
        mHost.removeFromDesktop();
    }

    template <typename Type>
    Type& Add(Type* inComponent, juce::Rectangle<int> inBounds)
    {
        TestSupport::Adopt(*mView, inComponent, inBounds);
        inComponent->InheritViewImageCache();
        return *inComponent;
    }

    using Shown = std::function<bool(const std::vector<juce::Colour>&)>;

    // The view's area of the screen once inShown holds for it (or after ten seconds):
    // frames reach the screen a while after the repaint that asked for them.
    juce::Image ShotWhen(const std::function<bool(const juce::Image&)>& inShown)
    {
        if (!mAttached)
        {
            TestSupport::AttachOpenGL(*mView);
            mAttached = true;
        }
        return TestSupport::CaptureScreenWhen(mHost.getScreenBounds(), inShown);
    }

    // The screen at points of the view, once inShown holds for them.
    std::vector<juce::Colour> Screen(const std::vector<juce::Point<int>>& inPoints, const Shown& inShown)
    {
        const auto at = [&inPoints](const juce::Image& inShot) {
            std::vector<juce::Colour> pixels;
            for (const juce::Point<int>& point : inPoints)
                pixels.push_back(inShot.isValid() ? inShot.getPixelAt(point.x, point.y) : juce::Colour());
            return pixels;
        };
        return at(ShotWhen([&](const juce::Image& inShot) { return inShown(at(inShot)); }));
    }

    static bool IsNear(juce::Colour inActual, juce::Colour inExpected)
    {
        return std::abs(inActual.getRed() - inExpected.getRed()) <= kTolerance
               && std::abs(inActual.getGreen() - inExpected.getGreen()) <= kTolerance
               && std::abs(inActual.getBlue() - inExpected.getBlue()) <= kTolerance;
    }

    // The screen once every point shows its colour.
    std::vector<juce::Colour> ScreenShowing(const std::vector<juce::Point<int>>& inPoints,
                                            const std::vector<juce::Colour>& inExpected)
    {
        return Screen(inPoints, [&inExpected](const std::vector<juce::Colour>& inPixels) {
            for (std::size_t index = 0; index < inPixels.size(); ++index)
                if (!IsNear(inPixels[index], inExpected[index]))
                    return false;
            return true;
        });
    }

    static void ExpectNear(juce::Colour inActual, juce::Colour inExpected, const std::string& inWhat)
    {
        EXPECT_TRUE(IsNear(inActual, inExpected)) << inWhat << " " << inActual.toString() << ", not "
                                                  << inExpected.toString();
    }

    OpenGLSlider& Knob(bool inBipolar, float inValue)
    {
        mGenerator.mParameters[kKnobId].mValue = inValue;
        SOpenGLSliderAttribute look;
        look.mDiscColour = juce::Colour(kDisc);
        look.mBipolar = inBipolar;
        auto& knob = Add(new OpenGLSlider("Knob", SliderAttributes(), look, &mGenerator, kKnobId),
                         {kKnobX, kKnobY, kKnobSize, kKnobSize});
        knob.ParamChanged(kKnobId);
        return knob;
    }

    void SetKnob(OpenGLSlider& ioKnob, float inValue)
    {
        mGenerator.mParameters[kKnobId].mValue = inValue;
        ioKnob.ParamChanged(kKnobId);
    }

    // A point of a knob in its own frame (y upwards, scaled by the width), in view pixels.
    static juce::Point<int> KnobPoint(float inX, float inY, int inSize = kKnobSize)
    {
        return {kKnobX + int(std::floor(inX * float(inSize))), kKnobY + inSize - 1 - int(std::floor(inY * float(inSize)))};
    }
    // At a radius (a fraction of the width) from the knob's centre, at an angle.
    static juce::Point<int> RingPoint(float inAngle, float inRadius, int inSize = kKnobSize)
    {
        return KnobPoint(0.5f + inRadius * std::cos(inAngle), 0.53515625f + inRadius * std::sin(inAngle), inSize);
    }
    // On the value arc's ring, at an angle.
    static juce::Point<int> ArcPoint(float inAngle) { return RingPoint(inAngle, 0.345f); }

    static constexpr int kViewWidth = 420;
    static constexpr int kViewHeight = 300;
    static constexpr int kKnobX = 20;
    static constexpr int kKnobY = 20;
    static constexpr int kKnobSize = 128;
    static constexpr int kTolerance = 6;
    static constexpr juce::uint32 kDisc = 0xFFE03010u;
    static constexpr juce::uint32 kPanelFill = 0xFF1E2A38u;

    Generator mGenerator;
    BaseView mHost{"Host"};
    std::unique_ptr<ViewComp> mView;
    bool mAttached = false;
};
} // namespace

TEST_F(OpenGLWidgetsTest, AUnipolarKnobAtZeroDrawsNoValueArc)
{
    OpenGLSlider& knob = Knob(false, 0.0f);
    const float pi = juce::MathConstants<float>::pi;
    std::vector<juce::Colour> pixels = ScreenShowing({ArcPoint(pi), KnobPoint(0.24609375f, 0.91796875f)},
                                                     {juce::Colour(OpenGLSlider::kTrackColour), juce::Colour(kDisc)});
    ExpectNear(pixels[0], juce::Colour(OpenGLSlider::kTrackColour), "track where the arc would be");
    ExpectNear(pixels[1], juce::Colour(kDisc), "upper dot");

    SetKnob(knob, 1.0f);
    pixels = ScreenShowing({ArcPoint(pi)}, {juce::Colour(kDisc)});
    ExpectNear(pixels[0], juce::Colour(kDisc), "the whole travel's arc");
}

TEST_F(OpenGLWidgetsTest, ABipolarKnobAtTheMiddleDrawsNoArcButTheCentreDot)
{
    Knob(true, 0.5f);
    const float pi = juce::MathConstants<float>::pi;
    const juce::Colour track(OpenGLSlider::kTrackColour);
    const std::vector<juce::Colour> pixels = ScreenShowing(
        {ArcPoint(pi), ArcPoint(0.0f), KnobPoint(0.5f, 0.0390625f)}, {track, track, juce::Colour(kDisc)});
    ExpectNear(pixels[0], juce::Colour(OpenGLSlider::kTrackColour), "left of the middle");
    ExpectNear(pixels[1], juce::Colour(OpenGLSlider::kTrackColour), "right of the middle");
    ExpectNear(pixels[2], juce::Colour(kDisc), "centre dot");
}

TEST_F(OpenGLWidgetsTest, AVisibleLearnOverlayMovesTheColoursHalfwayToIt)
{
    OpenGLSlider& knob = Knob(false, 1.0f);
    MidiAssignable& overlay = knob.GetOverlay(0);
    overlay.Attach(nullptr, &knob);
    overlay.UpdateMidiLearnOverlay(*knob.GetController(0));
    overlay.SetLearnVisible(true);
    const juce::Colour tint = overlay.GetOverlayColour();
    ASSERT_NE(tint.getAlpha(), 0);
    knob.ParamChanged(kKnobId);
    const float pi = juce::MathConstants<float>::pi;
    const juce::Colour opaque = tint.withAlpha(1.0f);
    const std::vector<juce::Colour> pixels
        = ScreenShowing({ArcPoint(pi), ArcPoint(pi / 2.0f)}, {juce::Colour(kDisc).interpolatedWith(opaque, 0.5f),
                                                              juce::Colour(OpenGLSlider::kGapColour).interpolatedWith(opaque, 0.5f)});
    ExpectNear(pixels[0], juce::Colour(kDisc).interpolatedWith(opaque, 0.5f), "disc");
    ExpectNear(pixels[1], juce::Colour(OpenGLSlider::kGapColour).interpolatedWith(opaque, 0.5f), "gap");
    const OpenGLSlider::KnobFrame frame = knob.GetKnobFrame();
    EXPECT_EQ(frame.mOverlay.getARGB(), tint.getARGB());
    EXPECT_FALSE(frame.mLearnFrame) << "not the learn target";
}

// The pointer sits inside the value arc's inner radius at the value's angle, so it
// shows where the value is and only there; the arc's outer ring runs up to it.
TEST_F(OpenGLWidgetsTest, AKnobShowsItsValueOnTheScreenAtEverySize)
{
    const float pi = juce::MathConstants<float>::pi;
    const auto valueAngle = [pi](float inValue) { return 2.0f * pi / 3.0f + inValue * 5.0f * pi / 3.0f; };
    const auto pointerAngle = [&](float inValue) { return valueAngle(inValue) + 0.12566371f * (0.5f - inValue); };
    const juce::Colour disc(kDisc);
    const juce::Colour track(OpenGLSlider::kTrackColour);
    ASSERT_FALSE(IsNear(track, juce::Colour(kPanelFill)));
    OpenGLSlider& knob = Knob(false, 0.25f);
    for (const int size : {96, 128, 256})
    {
        knob.setBounds(kKnobX, kKnobY, size, size);
        for (const auto& [value, other] : {std::pair{0.25f, 0.75f}, std::pair{0.75f, 0.25f}})
        {
            SCOPED_TRACE(testing::Message() << size << " px at " << value);
            SetKnob(knob, value);
            const std::vector<juce::Point<int>> points{RingPoint(pointerAngle(value), 0.28f, size),
                                                       RingPoint(pointerAngle(other), 0.28f, size),
                                                       RingPoint(valueAngle(value) - 0.3f, 0.345f, size),
                                                       KnobPoint(0.5f, 0.53515625f, size)};
            const std::vector<juce::Colour> pixels = ScreenShowing(points, {disc, track, disc, juce::Colour(kPanelFill)});
            ExpectNear(pixels[0], disc, "pointer");
            ExpectNear(pixels[1], track, "where the other value's pointer would be");
            ExpectNear(pixels[2], disc, "value arc");
            ExpectNear(pixels[3], juce::Colour(kPanelFill), "the panel through the ring's hole");
        }
    }
}

// A knob at rest is not rendered again, nor when another part of the panel repaints:
// only its own repaint (a new value) renders its picture anew.
TEST_F(OpenGLWidgetsTest, AKnobIsRenderedAgainOnlyWhenItRepaints)
{
    OpenGLSlider& knob = Knob(false, 0.25f);
    auto& other = Add(new SmartComponent("Other"), {300, 20, 40, 40});
    other.SetBackgroundColour(juce::Colour(kDisc));
    ScreenShowing({ArcPoint(juce::MathConstants<float>::pi), {310, 30}},
                  {juce::Colour(kDisc), juce::Colour(kDisc)});
    const OpenGLPicture& picture = *OpenGLPicture::Of(knob);
    const int shown = picture.GetRenderCount();
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(picture.GetRenderCount(), shown) << "at rest";

    const int passes = mView->GetRenderedPassCount();
    other.repaint();
    ASSERT_TRUE(PumpUntil([&] { return mView->GetRenderedPassCount() > passes; })) << "no frame for the repaint";
    EXPECT_EQ(picture.GetRenderCount(), shown) << "another component repainted";

    SetKnob(knob, 0.75f);
    EXPECT_TRUE(PumpUntil([&] { return picture.GetRenderCount() > shown; })) << "its own repaint";
}

TEST_F(OpenGLWidgetsTest, TheOscilloscopesCoreLineIsItsBaseColourAtTheTrace)
{
    constexpr int kHeight = 60;
    // The trace then runs through the middle of the row above the centre line.
    ConstantTap tap(1.0f / float(kHeight));
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&tap));
    std::memcpy(mGenerator.mTapBlock.data(), &address, sizeof(address));
    auto& scope = Add(new OpenGLOscilloscope("Scope", &mGenerator, {kTapId, kFrequenciesId}), {20, 20, 90, kHeight});
    scope.UpdateAfterChildrenLoading();
    scope.ParamChanged(kTapId);
    ASSERT_TRUE(scope.IsBound());
    ASSERT_TRUE(PumpUntil([&scope] { return scope.GetDrawnFrames() > 0; })) << "no frame acquired";
    const int traceRow = 20 + kHeight - 1 - kHeight / 2;
    const std::vector<juce::Colour> pixels
        = ScreenShowing({{60, traceRow}}, {juce::Colour(OpenGLOscilloscope::kBaseColour)});
    ExpectNear(pixels[0], juce::Colour(OpenGLOscilloscope::kBaseColour), "core line");
}

// Each sampled column of the scope shows the trace's bright core somewhere, at rows that
// follow the wave, over the panel's fill.
TEST_F(OpenGLWidgetsTest, TheOscilloscopeShowsTheTraceOfATappedToneOnTheScreen)
{
    SineTap tap;
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&tap));
    std::memcpy(mGenerator.mTapBlock.data(), &address, sizeof(address));
    const juce::Rectangle<int> area(20, 20, 300, 120);
    auto& scope = Add(new OpenGLOscilloscope("Scope", &mGenerator, {kTapId, kFrequenciesId}), area);
    scope.UpdateAfterChildrenLoading();
    scope.ParamChanged(kTapId);
    ASSERT_TRUE(scope.IsBound());
    ASSERT_TRUE(PumpUntil([&scope] { return scope.GetDrawnFrames() > 0; })) << "no frame acquired";
    const juce::Colour core(OpenGLOscilloscope::kBaseColour);
    // The row of the brightest core pixel in a column, or -1 when none is near the core colour.
    const auto traceRow = [&](const juce::Image& inShot, int inX) {
        int best = -1;
        int bestDistance = 60;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const juce::Colour pixel = inShot.getPixelAt(inX, y);
            const int distance = std::abs(pixel.getRed() - core.getRed()) + std::abs(pixel.getGreen() - core.getGreen())
                                 + std::abs(pixel.getBlue() - core.getBlue());
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = y;
            }
        }
        return best;
    };
    std::vector<int> rows;
    ShotWhen([&](const juce::Image& inShot) {
        rows.clear();
        for (int x = area.getX() + 20; x < area.getRight() - 20; x += 20)
            rows.push_back(traceRow(inShot, x));
        return std::find(rows.begin(), rows.end(), -1) == rows.end();
    });
    ASSERT_FALSE(rows.empty());
    for (std::size_t index = 0; index < rows.size(); ++index)
        EXPECT_NE(rows[index], -1) << "no trace in sampled column " << index;
    const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
    EXPECT_GT(*highest - *lowest, 20) << "the trace follows the wave, not a line";
}

TEST(OpenGLOscilloscopeStripsTest, FifteenColumnsMakeBlocksOfOneAndNarrowerNone)
{
    OpenGLOscilloscope::DisplayFrame frame;
    frame.mHeight = 40;
    frame.mWidth = 15;
    frame.mValues.assign(15, 0.5f);
    OpenGLOscilloscope::Strips strips = OpenGLOscilloscope::BuildStrips(frame);
    EXPECT_EQ(strips.mEnvelopeTop.size(), 15u) << "the start, one per column 1 to 13, the end";
    EXPECT_EQ(strips.mEnvelopeMiddle.size(), strips.mEnvelopeTop.size());
    EXPECT_EQ(strips.mCentre.size(), 14u);
    EXPECT_FLOAT_EQ(strips.mCentre[1].y, 30.0f);

    frame.mWidth = 14;
    frame.mValues.assign(14, 0.5f);
    strips = OpenGLOscilloscope::BuildStrips(frame);
    EXPECT_EQ(strips.mEnvelopeTop.size(), 1u);
    EXPECT_EQ(strips.mEnvelopeBottom.size(), 1u);
    EXPECT_EQ(strips.mCentre.size(), 13u);
}

class BlurableComponentTest : public OpenGLWidgetsTest
{
protected:
    BlurableComponentTest()
    {
        mBlurable = &Add(new BlurableComponent("Blur"), {10, 10, 400, 100});
        mChild = new SmartComponent("Child");
        mChild->SetBackgroundColour(juce::Colour(kChildColour));
        TestSupport::Adopt(*mBlurable, mChild, {0, 0, 400, 100});
        mChild->InheritViewImageCache();
    }

    static constexpr juce::uint32 kChildColour = 0xFF3264C8u;
    static constexpr juce::uint32 kRightColour = 0xFFF0E8D0u;
    BlurableComponent* mBlurable = nullptr;
    SmartComponent* mChild = nullptr;
};

TEST_F(BlurableComponentTest, ABlurShowsASnapshotUntilItStops)
{
    bool clicksBefore = false;
    bool childClicksBefore = false;
    mBlurable->setInterceptsMouseClicks(true, true);
    mBlurable->getInterceptsMouseClicks(clicksBefore, childClicksBefore);
    mBlurable->SetBlur(0.5f, true);
    EXPECT_FLOAT_EQ(mBlurable->GetBlurSize(), 8.0f);
    EXPECT_EQ(mBlurable->GetBlurMode(), BlurableComponent::kHorizontal);
    EXPECT_TRUE(mChild->isVisible()) << "until the snapshot is taken";
    bool self = true;
    bool children = true;
    mBlurable->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);

    mBlurable->RefreshSnapshotBeforeOpenGLPaint();
    EXPECT_FALSE(mChild->isVisible());
    EXPECT_EQ(mBlurable->GetSnapshotCount(), 1);
    EXPECT_EQ(juce::Colour(mBlurable->GetSnapshot().getPixelAt(5, 5)).getARGB(), kChildColour);

    mBlurable->SetBlur(0.5f, false);
    mBlurable->RefreshSnapshotBeforeOpenGLPaint();
    EXPECT_EQ(mBlurable->GetSnapshotCount(), 1) << "a new direction keeps the snapshot";
    EXPECT_EQ(mBlurable->GetBlurMode(), BlurableComponent::kVertical);
    EXPECT_FLOAT_EQ(mBlurable->GetBlurSize(), 2.0f);

    mBlurable->StopBlur();
    EXPECT_TRUE(mChild->isVisible());
    EXPECT_EQ(mBlurable->GetBlurMode(), BlurableComponent::kNoBlur);
    mBlurable->getInterceptsMouseClicks(self, children);
    EXPECT_EQ(self, clicksBefore);
    EXPECT_EQ(children, childClicksBefore);
}

TEST_F(BlurableComponentTest, StoppingWithoutABlurOnlyShowsTheChildren)
{
    mChild->setVisible(false);
    mBlurable->setInterceptsMouseClicks(false, true);
    mBlurable->StopBlur();
    EXPECT_TRUE(mChild->isVisible());
    EXPECT_EQ(mBlurable->GetSnapshotCount(), 0);
    bool self = true;
    bool children = false;
    mBlurable->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self) << "nothing was saved to give back";
    EXPECT_TRUE(children);
}

// At rest the page is its children: a repaint inside it renders and reads back no
// picture of the page; a blur does.
TEST_F(BlurableComponentTest, AtRestARepaintInsideThePageRendersNoPictureOfIt)
{
    ScreenShowing({{110, 60}}, {juce::Colour(kChildColour)});
    const OpenGLPicture& picture = *OpenGLPicture::Of(*mBlurable);
    const int renders = picture.GetRenderCount();
    for (int repaint = 0; repaint < 3; ++repaint)
    {
        const int passes = mView->GetRenderedPassCount();
        mChild->repaint();
        ASSERT_TRUE(PumpUntil([&] { return mView->GetRenderedPassCount() > passes; })) << "no frame for the repaint";
    }
    EXPECT_EQ(picture.GetRenderCount(), renders) << "the child's repaints";
    ExpectNear(ScreenShowing({{110, 60}}, {juce::Colour(kChildColour)})[0], juce::Colour(kChildColour), "the child");

    mBlurable->SetBlur(0.5f, true);
    EXPECT_TRUE(PumpUntil([&] { return picture.GetRenderCount() > renders; })) << "the blur";
}

// A blur of size 0 still goes through the program, with a radius of 1: no side
// samples, the snapshot at full bloom.
TEST_F(BlurableComponentTest, ABlurOfZeroStillRendersTheSnapshotThroughTheProgram)
{
    mBlurable->SetBlur(0.0f, true);
    ScreenShowing({{110, 60}}, {juce::Colour(kChildColour)});
    ASSERT_TRUE(PumpUntil([this] { return mBlurable->GetLastRenderedBlurSize() > 0.0f; })) << "no blurred frame";
    EXPECT_FALSE(mChild->isVisible()) << "the snapshot stands in for it";
    EXPECT_FLOAT_EQ(mBlurable->GetLastRenderedBlurSize(), 1.0f);
    // The hidden child shows through the picture of its snapshot alone.
    const int renders = OpenGLPicture::Of(*mBlurable)->GetRenderCount();
    mBlurable->repaint();
    ASSERT_TRUE(PumpUntil([&] { return OpenGLPicture::Of(*mBlurable)->GetRenderCount() > renders; }));
    TestSupport::PumpUntil([] { return false; }, 300);
    const std::vector<juce::Colour> pixels = ScreenShowing({{110, 60}}, {juce::Colour(kChildColour)});
    ExpectNear(pixels[0], juce::Colour(kChildColour), "the snapshot");
}

// The page's edge between its two halves, three pixels to each side: at rest the
// full step between their colours, blurred far less, sharp again once stopped.
TEST_F(BlurableComponentTest, ABlurSoftensThePagesEdgesOnTheScreenAndAStoppedPageIsSharp)
{
    auto* right = new SmartComponent("Right");
    right->SetBackgroundColour(juce::Colour(kRightColour));
    TestSupport::Adopt(*mBlurable, right, {200, 0, 200, 100});
    right->InheritViewImageCache();
    const std::vector<juce::Point<int>> edge{{207, 60}, {213, 60}};
    const std::vector<juce::Colour> sharp{juce::Colour(kChildColour), juce::Colour(kRightColour)};
    const auto contrast = [](const std::vector<juce::Colour>& inPixels) {
        return std::abs(inPixels[1].getPerceivedBrightness() - inPixels[0].getPerceivedBrightness());
    };
    const float atRest = contrast(ScreenShowing(edge, sharp));
    ASSERT_GT(atRest, 0.3f);

    mBlurable->SetBlur(1.0f, true);
    const std::vector<juce::Colour> blurred
        = Screen(edge, [&](const std::vector<juce::Colour>& inPixels) { return contrast(inPixels) < atRest / 2.0f; });
    EXPECT_LT(contrast(blurred), atRest / 2.0f) << blurred[0].toString() << " " << blurred[1].toString();
    EXPECT_FALSE(right->isVisible());

    mBlurable->StopBlur();
    const std::vector<juce::Colour> stopped = ScreenShowing(edge, sharp);
    EXPECT_NEAR(contrast(stopped), atRest, 0.02f);
}
