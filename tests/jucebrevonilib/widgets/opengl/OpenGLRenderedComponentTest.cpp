// A component whose picture the view's OpenGL pass keeps: what reaches the screen is
// its software snapshot, laid into JUCE's component layer in its place among its
// siblings, and repainted whole only when its size or the view's scale changes.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"

#include "DeclarativeUI/painting/ACachedComponentImage.h"
#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/opengl/OpenGLRenderedSmartComponent.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <functional>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::PumpUntil;

namespace
{
// Four opaque quadrants, so that a flipped or shifted texture shows.
class Quadrants : public SmartComponent
{
public:
    Quadrants() : SmartComponent("Quadrants") {}

    void paint(juce::Graphics& inGraphics) override
    {
        const int halfWidth = getWidth() / 2;
        const int halfHeight = getHeight() / 2;
        const juce::uint32 colours[] = {0xFFC83214u, 0xFF1464C8u, 0xFF28B428u, 0xFFF0F0F0u};
        for (int quadrant = 0; quadrant < 4; ++quadrant)
        {
            inGraphics.setColour(juce::Colour(colours[quadrant]));
            inGraphics.fillRect((quadrant % 2) * halfWidth, (quadrant / 2) * halfHeight, halfWidth, halfHeight);
        }
    }
};

class RenderedComponent : public OpenGLRenderedSmartComponent
{
public:
    RenderedComponent() : OpenGLRenderedSmartComponent("Rendered") {}

    // Mesa keeps per-thread state of JUCE's render thread past the tests.
    void NewOpenGLContextCreated() override
    {
        TestSupport::IgnoreRenderThreadLeaks();
        OpenGLRenderedSmartComponent::NewOpenGLContextCreated();
    }
};

// Opaque, so that whatever lies under it is hidden.
class Cover : public SmartComponent
{
public:
    Cover() : SmartComponent("Cover") {}
    void paint(juce::Graphics& inGraphics) override { inGraphics.fillAll(juce::Colour(kColour)); }
    static constexpr juce::uint32 kColour = 0xFF7F007Fu;
};

class OpenGLRenderedComponentTest : public TestSupport::InterfaceTest
{
protected:
    OpenGLRenderedComponentTest()
    {
        mHost.setBounds(60, 60, 120, 80);
        mView = new ViewComp("View Component");
        mView->setBounds(0, 0, 120, 80);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mRendered = new RenderedComponent();
        Adopt(*mView, mRendered, {20, 10, 60, 40});
        Adopt(*mRendered, new Quadrants(), {0, 0, 60, 40});
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }

    ~OpenGLRenderedComponentTest() override { mHost.removeFromDesktop(); }

    static void Adopt(SmartComponent& ioParent, SmartComponent* inChild, juce::Rectangle<int> inBounds)
    {
        TestSupport::Adopt(ioParent, inChild, inBounds);
        inChild->InheritViewImageCache();
    }

    void AttachOpenGL() { TestSupport::AttachOpenGL(*mView); }

    // Some frames after the one that painted, so that the quad is on screen.
    void WaitForFrames(int inFrames)
    {
        const int passes = mView->GetRenderedPassCount();
        mView->repaint();
        mView->WakeFrames();
        ASSERT_TRUE(PumpUntil([this, passes, inFrames] { return mView->GetRenderedPassCount() >= passes + inFrames; }));
    }

    static int LargestDifference(const juce::Image& inFirst, const juce::Image& inSecond)
    {
        int largest = 0;
        for (int y = 0; y < inFirst.getHeight(); ++y)
            for (int x = 0; x < inFirst.getWidth(); ++x)
            {
                const juce::Colour first = inFirst.getPixelAt(x, y);
                const juce::Colour second = inSecond.getPixelAt(x, y);
                largest = std::max({largest, std::abs(first.getRed() - second.getRed()),
                                    std::abs(first.getGreen() - second.getGreen()),
                                    std::abs(first.getBlue() - second.getBlue())});
            }
        return largest;
    }

    BaseView mHost{"Host"};
    ViewComp* mView = nullptr;
    RenderedComponent* mRendered = nullptr;
};
} // namespace

// JUCE draws its component layer over the OpenGL pass: the picture is laid into that
// layer, over the view and under a sibling that comes after it.
TEST_F(OpenGLRenderedComponentTest, ThePictureTakesItsPlaceInTheComponentLayer)
{
    Adopt(*mView, new Cover(), {50, 10, 30, 40});
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mRendered->GetFullSnapshotCount() > 0; })) << "no snapshot rendered";
    WaitForFrames(2);
    const juce::Image expected = mRendered->createComponentSnapshot({0, 0, 30, 40});
    const juce::Image layer = mView->createComponentSnapshot({20, 10, 60, 40});
    EXPECT_LE(LargestDifference(layer.getClippedImage({0, 0, 30, 40}), expected), 8);
    const juce::Colour covered = layer.getPixelAt(45, 20);
    EXPECT_EQ(covered.getARGB(), Cover::kColour) << covered.toString();
}

TEST_F(OpenGLRenderedComponentTest, OnlyAScaleChangeOrANewSizeRendersAWholeSnapshot)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mRendered->GetFullSnapshotCount() > 0; })) << "no snapshot rendered";
    WaitForFrames(2);
    const int whole = mRendered->GetFullSnapshotCount();
    ACachedComponentImage* cachedImage = mRendered->GetCachedImage();
    mRendered->repaint(0, 0, 5, 5);
    ASSERT_TRUE(PumpUntil([cachedImage] { return cachedImage->GetInvalidArea().isEmpty(); }));
    EXPECT_EQ(mRendered->GetFullSnapshotCount(), whole);

    mView->GetViewImageCache()->SetViewScale(mView->GetViewImageCache()->GetViewScale() * 2.0);
    mRendered->repaint(0, 0, 5, 5);
    ASSERT_TRUE(PumpUntil([this, whole] { return mRendered->GetFullSnapshotCount() == whole + 1; }));
    EXPECT_NE(mRendered->GetCachedImage(), cachedImage);
    mView->GetViewImageCache()->SetViewScale(mView->GetViewImageCache()->GetViewScale() / 2.0);
}
