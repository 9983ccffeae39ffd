// A component drawn as one textured quad of the view's OpenGL pass: what reaches the
// screen is its software snapshot, repainted whole only when its size or the view's
// scale changes.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"

#include "DeclarativeUI/ACachedComponentImage.h"
#include "DeclarativeUI/BaseView.h"
#include "DeclarativeUI/ViewComp.h"
#include "DeclarativeUI/ViewCompImageCache.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <functional>
#include <vector>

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

// Reads back what its quad left in the frame buffer, in the frame that drew it.
class RenderedComponent : public OpenGLRenderedSmartComponent
{
public:
    RenderedComponent() : OpenGLRenderedSmartComponent("Rendered") {}

    void RenderOpenGL() override
    {
        OpenGLRenderedSmartComponent::RenderOpenGL();
        if (GetFullSnapshotCount() == 0 || mReadBack || GetViewImageCache() == nullptr)
            return;
        using namespace juce::gl;
        const juce::Rectangle<int> area = GetViewImageCache()->GetCurrentViewport();
        std::vector<juce::uint8> pixels(std::size_t(area.getWidth() * area.getHeight() * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(area.getX(), area.getY(), area.getWidth(), area.getHeight(), GL_BGRA, GL_UNSIGNED_BYTE,
                     pixels.data());
        // Rows run upwards in the frame buffer.
        mFrame = juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const juce::uint8* pixel = &pixels[std::size_t(((area.getHeight() - 1 - y) * area.getWidth() + x) * 4)];
                mFrame.setPixelAt(x, y, juce::Colour(pixel[2], pixel[1], pixel[0]));
            }
        mReadBack = true;
    }

    // Mesa keeps per-thread state of JUCE's render thread past the tests.
    void NewOpenGLContextCreated() override
    {
        TestSupport::IgnoreRenderThreadLeaks();
        OpenGLRenderedSmartComponent::NewOpenGLContextCreated();
    }

    std::atomic<bool> mReadBack{false};
    juce::Image mFrame;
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

TEST_F(OpenGLRenderedComponentTest, TheQuadShowsTheSoftwareSnapshot)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mRendered->mReadBack.load(); })) << "no snapshot rendered";
    const juce::Image expected = mRendered->createComponentSnapshot(mRendered->getLocalBounds());
    EXPECT_LE(LargestDifference(mRendered->mFrame, expected), 8);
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
