// Snapshots of a panel taken in a frame of the view's OpenGL context hold what its
// OpenGL-rendered children draw, not only what JUCE paints.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"

#include "common/DescriptionTestSupport.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <gtest/gtest.h>
#include <juce_opengl/juce_opengl.h>


#include <atomic>
#include <functional>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::Adopt;
using TestSupport::PumpUntil;

namespace
{
const juce::Colour kPainted(0xFFC83214);
const juce::Colour kRendered(0xFF1464C8);
const juce::Colour kUntouched(0xFF00FF00);

// Fills its viewport through OpenGL alone; JUCE paints nothing of it.
class GLFill : public SmartComponent
{
public:
    GLFill() : SmartComponent("Fill") { mOpenGLRendered = true; }

    // Mesa keeps per-thread state of JUCE's render thread past the tests.
    void NewOpenGLContextCreated() override
    {
        TestSupport::IgnoreRenderThreadLeaks();
    }

    void RenderOpenGL() override
    {
        using namespace juce::gl;
        glClearColor(kRendered.getFloatRed(), kRendered.getFloatGreen(), kRendered.getFloatBlue(), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ++mFrames;
    }
    void paint(juce::Graphics&) override {}

    std::atomic<int> mFrames{0};
};

// Takes its snapshots in the next frame that holds the message lock, as animations do.
class SnapshotPanel : public SmartComponent
{
public:
    SnapshotPanel() : SmartComponent("Panel") {}

    void paint(juce::Graphics& inGraphics) override { inGraphics.fillAll(kPainted); }

    void RefreshSnapshotBeforeOpenGLPaint() override
    {
        if (mWanted && !mTaken)
        {
            mWhole = GetCreateSnapshot();
            mPart = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
            mPart.clear(mPart.getBounds(), kUntouched);
            CreateSnapshotImage(mPart, {15, 10, 20, 20});
            mTaken = true;
        }
        SmartComponent::RefreshSnapshotBeforeOpenGLPaint();
    }

    std::atomic<bool> mWanted{false};
    std::atomic<bool> mTaken{false};
    juce::Image mWhole;
    juce::Image mPart;
};

class OpenGLSnapshotTest : public TestSupport::InterfaceTest
{
protected:
    OpenGLSnapshotTest()
    {
        mHost.setBounds(50, 50, 120, 80);
        mView = new ViewComp("View Component");
        mView->setBounds(0, 0, 120, 80);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mPanel = new SnapshotPanel();
        Adopt(*mView, mPanel, {10, 10, 60, 50});
        mFill = new GLFill();
        Adopt(*mPanel, mFill, {20, 15, 20, 20});
        mPanel->InheritViewImageCache();
        mFill->InheritViewImageCache();
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }

    ~OpenGLSnapshotTest() override { mHost.removeFromDesktop(); }

    void AttachOpenGL() { TestSupport::AttachOpenGL(*mView); }

    BaseView mHost{"Host"};
    ViewComp* mView = nullptr;
    SnapshotPanel* mPanel = nullptr;
    GLFill* mFill = nullptr;
};
} // namespace

TEST_F(OpenGLSnapshotTest, SnapshotsHoldTheOpenGLRenderedChildren)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] {
        return mFill->mFrames > 2 && mView->GetViewImageCache() != nullptr
               && mView->GetViewImageCache()->GetReadbackImage().isValid();
    })) << "no OpenGL frame rendered";
    mPanel->mWanted = true;
    mPanel->repaint();
    ASSERT_TRUE(PumpUntil([this] {
        mPanel->repaint();
        return mPanel->mTaken.load();
    }));

    // The whole panel: painted around the child, rendered where the child is.
    ASSERT_EQ(mPanel->mWhole.getBounds(), juce::Rectangle<int>(0, 0, 60, 50));
    EXPECT_EQ(mPanel->mWhole.getPixelAt(2, 2), kPainted);
    EXPECT_EQ(mPanel->mWhole.getPixelAt(30, 25), kRendered);
    EXPECT_EQ(mPanel->mWhole.getPixelAt(21, 16), kRendered);
    EXPECT_EQ(mPanel->mWhole.getPixelAt(41, 25), kPainted);
    EXPECT_EQ(mPanel->mWhole.getPixelAt(30, 36), kPainted);

    // The area (15, 10, 20, 20) lands in the same place of the target, nothing else.
    EXPECT_EQ(mPanel->mPart.getPixelAt(5, 5), kUntouched);
    EXPECT_EQ(mPanel->mPart.getPixelAt(40, 40), kUntouched);
    EXPECT_EQ(mPanel->mPart.getPixelAt(16, 11), kPainted);
    EXPECT_EQ(mPanel->mPart.getPixelAt(25, 20), kRendered);
    EXPECT_EQ(mPanel->mPart.getPixelAt(33, 28), kRendered);
}

TEST_F(OpenGLSnapshotTest, AnAreaOutsideTheTargetIsRefusedWithALogLine)
{
    TestSupport::LogCapture log;
    juce::Image target(juce::Image::ARGB, 10, 10, true);
    target.clear(target.getBounds(), kUntouched);
    mPanel->CreateSnapshotImage(target, {5, 5, 20, 20});
    EXPECT_TRUE(log.Has("gui", "error", "Could not create snapshot for component Panel",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent::CreateSnapshotImage"));
    EXPECT_EQ(target.getPixelAt(7, 7), kUntouched);

    // Without an OpenGL frame the area holds what JUCE paints.
    mPanel->CreateSnapshotImage(target, {0, 0, 4, 4});
    EXPECT_EQ(target.getPixelAt(1, 1), kPainted);
    EXPECT_EQ(target.getPixelAt(6, 6), kUntouched);
}
