// The widgets that draw in the view's OpenGL pass, rendered by Mesa under the test
// display and read back with glReadPixels: the rings of the OpenGL knob, the core
// line of the OpenGL oscilloscope, and the blurred snapshot of the blurable
// container. Their state and layout are checked without a frame where they can be.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"
#include "ParameterStub.h"

#include "DeclarativeUI/BaseView.h"
#include "DeclarativeUI/ViewComp.h"
#include "DeclarativeUI/ViewCompImageCache.h"
#include "widgets/BlurableComponent.h"
#include "widgets/OpenGLOscilloscope.h"
#include "widgets/OpenGLSlider.h"

#include "basictools/IScopeTap.h"
#include "basictools/ScopeTapRegistry.h"

#include <gtest/gtest.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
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

// Reads the frame buffer at points of the view (top-down, in pixels) once armed,
// from its own pass after the siblings before it have drawn.
class PixelProbe : public SmartComponent
{
public:
    PixelProbe() : SmartComponent("Probe") { mOpenGLRendered = true; }

    void NewOpenGLContextCreated() override { TestSupport::IgnoreRenderThreadLeaks(); }

    void Arm(std::vector<juce::Point<int>> inPoints, int inViewHeight)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mPoints = std::move(inPoints);
        mViewHeight = inViewHeight;
        mRead = false;
        mArmed = true;
    }

    bool IsRead() const { return mRead.load(); }
    std::vector<juce::Colour> GetPixels() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mPixels;
    }

    void RenderOpenGL() override
    {
        if (!mArmed.load())
            return;
        const std::lock_guard<std::mutex> lock(mMutex);
        juce::gl::glFinish();
        mPixels.clear();
        for (const juce::Point<int>& point : mPoints)
        {
            std::array<juce::uint8, 4> rgba{};
            juce::gl::glReadPixels(point.x, mViewHeight - 1 - point.y, 1, 1, juce::gl::GL_RGBA,
                                   juce::gl::GL_UNSIGNED_BYTE, rgba.data());
            mPixels.push_back(juce::Colour(rgba[0], rgba[1], rgba[2], rgba[3]));
        }
        mArmed = false;
        mRead = true;
    }

private:
    mutable std::mutex mMutex;
    std::vector<juce::Point<int>> mPoints;
    std::vector<juce::Colour> mPixels;
    int mViewHeight = 0;
    std::atomic<bool> mArmed{false};
    std::atomic<bool> mRead{false};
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

class OpenGLWidgetsTest : public TestSupport::InterfaceTest
{
protected:
    OpenGLWidgetsTest()
    {
        mHost.setBounds(40, 40, kViewWidth, kViewHeight);
        mView = new ViewComp("View Component");
        mView->setBounds(0, 0, kViewWidth, kViewHeight);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }

    ~OpenGLWidgetsTest() override
    {
        mView->DetachOpenGL();
        mHost.removeFromDesktop();
    }

    template <typename Type>
    Type& Add(Type* inComponent, juce::Rectangle<int> inBounds)
    {
        TestSupport::Adopt(*mView, inComponent, inBounds);
        inComponent->InheritViewImageCache();
        return *inComponent;
    }

    // The probe goes last, so that it reads what the others drew in the same pass.
    std::vector<juce::Colour> Read(const std::vector<juce::Point<int>>& inPoints)
    {
        if (mProbe == nullptr)
        {
            mProbe = &Add(new PixelProbe(), {0, 0, 1, 1});
            TestSupport::AttachOpenGL(*mView);
        }
        mProbe->Arm(inPoints, kViewHeight);
        mView->repaint();
        mView->WakeFrames();
        EXPECT_TRUE(PumpUntil([this] { return mProbe->IsRead(); })) << "no OpenGL frame rendered";
        return mProbe->GetPixels();
    }

    static void ExpectNear(juce::Colour inActual, juce::Colour inExpected, const std::string& inWhat)
    {
        EXPECT_NEAR(inActual.getRed(), inExpected.getRed(), 3) << inWhat << " " << inActual.toString();
        EXPECT_NEAR(inActual.getGreen(), inExpected.getGreen(), 3) << inWhat << " " << inActual.toString();
        EXPECT_NEAR(inActual.getBlue(), inExpected.getBlue(), 3) << inWhat << " " << inActual.toString();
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

    // A point of the knob in its own frame (y upwards, scaled by the width), in view pixels.
    static juce::Point<int> KnobPoint(float inX, float inY)
    {
        return {kKnobX + int(std::floor(inX * float(kKnobSize))),
                kKnobY + kKnobSize - 1 - int(std::floor(inY * float(kKnobSize)))};
    }
    // On the value arc's ring, at an angle.
    static juce::Point<int> ArcPoint(float inAngle)
    {
        return KnobPoint(0.5f + 0.345f * std::cos(inAngle), 0.53515625f + 0.345f * std::sin(inAngle));
    }

    static constexpr int kViewWidth = 240;
    static constexpr int kViewHeight = 180;
    static constexpr int kKnobX = 20;
    static constexpr int kKnobY = 20;
    static constexpr int kKnobSize = 128;
    static constexpr juce::uint32 kDisc = 0xFFE03010u;

    Generator mGenerator;
    BaseView mHost{"Host"};
    ViewComp* mView = nullptr;
    PixelProbe* mProbe = nullptr;
};
} // namespace

TEST_F(OpenGLWidgetsTest, AUnipolarKnobAtZeroDrawsNoValueArc)
{
    OpenGLSlider& knob = Knob(false, 0.0f);
    const float pi = juce::MathConstants<float>::pi;
    std::vector<juce::Colour> pixels = Read({ArcPoint(pi), KnobPoint(0.24609375f, 0.91796875f)});
    ExpectNear(pixels[0], juce::Colour(OpenGLSlider::kTrackColour), "track where the arc would be");
    ExpectNear(pixels[1], juce::Colour(kDisc), "upper dot");

    mGenerator.mParameters[kKnobId].mValue = 1.0f;
    knob.ParamChanged(kKnobId);
    pixels = Read({ArcPoint(pi)});
    ExpectNear(pixels[0], juce::Colour(kDisc), "the whole travel's arc");
}

TEST_F(OpenGLWidgetsTest, ABipolarKnobAtTheMiddleDrawsNoArcButTheCentreDot)
{
    Knob(true, 0.5f);
    const float pi = juce::MathConstants<float>::pi;
    const std::vector<juce::Colour> pixels
        = Read({ArcPoint(pi), ArcPoint(0.0f), KnobPoint(0.5f, 0.0390625f)});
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
    const std::vector<juce::Colour> pixels = Read({ArcPoint(pi), ArcPoint(pi / 2.0f), KnobPoint(0.5f, 0.2f)});
    const juce::Colour opaque = tint.withAlpha(1.0f);
    ExpectNear(pixels[0], juce::Colour(kDisc).interpolatedWith(opaque, 0.5f), "disc");
    ExpectNear(pixels[1], juce::Colour(OpenGLSlider::kGapColour).interpolatedWith(opaque, 0.5f), "gap");
    const OpenGLSlider::KnobFrame frame = knob.GetKnobFrame();
    EXPECT_EQ(frame.mOverlay.getARGB(), tint.getARGB());
    EXPECT_FALSE(frame.mLearnFrame) << "not the learn target";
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
    const std::vector<juce::Colour> pixels = Read({{60, traceRow}});
    ExpectNear(pixels[0], juce::Colour(OpenGLOscilloscope::kBaseColour), "core line");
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

// A blur of size 0 still goes through the program, with a radius of 1: no side
// samples, the snapshot at full bloom.
TEST_F(BlurableComponentTest, ABlurOfZeroStillRendersTheSnapshotThroughTheProgram)
{
    mBlurable->SetBlur(0.0f, true);
    std::vector<juce::Colour> pixels = Read({{110, 60}});
    ASSERT_TRUE(PumpUntil([this] { return !mBlurable->IsSnapshotRequested(); }));
    EXPECT_FALSE(mChild->isVisible());
    pixels = Read({{110, 60}});
    EXPECT_FLOAT_EQ(mBlurable->GetLastRenderedBlurSize(), 1.0f);
    ExpectNear(pixels[0], juce::Colour(kChildColour), "the snapshot");
}
