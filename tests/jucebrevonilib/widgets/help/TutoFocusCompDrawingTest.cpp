// What the tutorial overlay draws in the component layer, which the view's OpenGL
// context lays over its OpenGL pass: the panel darkened at 125/255 but over the focus
// component, and a yellow glow fading out around it; without OpenGL, the same.
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "widgets/help/TutoFocusComp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace Brevoni::JuceBrevoniLib;
using DeclarativeUI::SmartComponent;

namespace
{
// Mesa keeps per-thread state of JUCE's render thread past the tests.
class ProbedOverlay : public TutoFocusComp
{
public:
    ProbedOverlay() : TutoFocusComp("tuto", nullptr) {}
    void NewOpenGLContextCreated() override { TestSupport::IgnoreRenderThreadLeaks(); }
};

// A white panel that takes its snapshot, OpenGL children included, when asked.
class WhitePanel : public SmartComponent
{
public:
    WhitePanel() : SmartComponent("Panel") {}
    void paint(juce::Graphics& inGraphics) override { inGraphics.fillAll(juce::Colours::white); }
    void RefreshSnapshotBeforeOpenGLPaint() override
    {
        if (mWanted && !mTaken)
        {
            mSnapshot = GetCreateSnapshot();
            mTaken = true;
        }
        SmartComponent::RefreshSnapshotBeforeOpenGLPaint();
    }

    std::atomic<bool> mWanted{false};
    std::atomic<bool> mTaken{false};
    juce::Image mSnapshot;
};

SmartComponent* Child(SmartComponent& ioParent, const std::string& inName, juce::Rectangle<int> inBounds)
{
    auto* child = new SmartComponent(inName);
    TestSupport::Adopt(ioParent, child, inBounds);
    return child;
}

class TutoFocusCompDrawingTest : public TestSupport::InterfaceTest
{
protected:
    TutoFocusCompDrawingTest()
    {
        mHost.setBounds(50, 50, 240, 140);
        mView = new DeclarativeUI::ViewComp("View Component");
        mView->setBounds(0, 0, 240, 140);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mPanel = new WhitePanel();
        TestSupport::Adopt(*mView, mPanel, {10, 10, 200, 100});
        mFocus = Child(*mPanel, "focus", {40, 30, 40, 20});
        mOverlay = new ProbedOverlay();
        TestSupport::Adopt(*mPanel, mOverlay, {0, 0, 200, 100});
        // The text panel is kept out of the probed area.
        SmartComponent* textPanel = Child(*mOverlay, TutoFocusComp::kPanel, {150, 70, 50, 30});
        SmartComponent* box = Child(*textPanel, TutoFocusComp::kTextBox, {0, 0, 50, 30});
        for (const char* suffix : {"_Title", "_Text", "_Steps", "_Next", "_Close"})
            Child(*box, std::string(TutoFocusComp::kTextBox) + suffix, {0, 0, 5, 5});
        mOverlay->UpdateAfterChildrenLoading();
        for (SmartComponent* component : {static_cast<SmartComponent*>(mPanel), static_cast<SmartComponent*>(mOverlay)})
            component->InheritViewImageCache();
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }
    ~TutoFocusCompDrawingTest() override { mHost.removeFromDesktop(); }

    juce::Image Snapshot()
    {
        mPanel->mTaken = false;
        mPanel->mWanted = true;
        EXPECT_TRUE(TestSupport::PumpUntil([this] {
            mPanel->repaint();
            return mPanel->mTaken.load();
        }));
        mPanel->mWanted = false;
        return mPanel->mSnapshot;
    }

    DeclarativeUI::BaseView mHost{"Host"};
    DeclarativeUI::ViewComp* mView = nullptr;
    WhitePanel* mPanel = nullptr;
    SmartComponent* mFocus = nullptr;
    ProbedOverlay* mOverlay = nullptr;
};
} // namespace

TEST_F(TutoFocusCompDrawingTest, ThePanelIsDarkenedButOverTheFocusWhichGlows)
{
    mOverlay->SetFocus(mFocus, {}, false, false);
    mOverlay->UpdateFocus();
    TestSupport::AttachOpenGL(*mView);
    const juce::Image shot = Snapshot();
    ASSERT_TRUE(shot.isValid());
    // White under black at 125/255 keeps 130/255 of its light.
    const juce::Colour darkened = shot.getPixelAt(10, 80);
    EXPECT_NEAR(darkened.getRed(), 130, 4);
    EXPECT_NEAR(darkened.getBlue(), 130, 4);
    EXPECT_EQ(shot.getPixelAt(60, 40), juce::Colours::white);
    // Just outside the hole the glow is yellow: blue darkened more than red.
    const juce::Colour glow = shot.getPixelAt(60, 28);
    EXPECT_GT(int(glow.getRed()) - int(glow.getBlue()), 60);
    // Five units out the glow has faded to the plain darkening.
    EXPECT_NEAR(shot.getPixelAt(60, 22).getRed(), 130, 8);
}

TEST_F(TutoFocusCompDrawingTest, WithoutFocusTheWholePanelIsDarkened)
{
    mOverlay->UpdateFocus();
    TestSupport::AttachOpenGL(*mView);
    const juce::Image shot = Snapshot();
    ASSERT_TRUE(shot.isValid());
    for (const juce::Point<int> point : {juce::Point<int>(5, 5), juce::Point<int>(60, 40), juce::Point<int>(120, 60)})
        EXPECT_NEAR(shot.getPixelAt(point.x, point.y).getGreen(), 130, 4) << point.toString();
}

TEST_F(TutoFocusCompDrawingTest, WithoutOpenGLThePanelIsDarkenedAsWell)
{
    mOverlay->SetFocus(mFocus, {}, false, false);
    mOverlay->UpdateFocus();
    const juce::Image shot = mPanel->GetCreateSnapshot();
    ASSERT_TRUE(shot.isValid());
    EXPECT_NEAR(shot.getPixelAt(10, 80).getGreen(), 130, 4);
    EXPECT_EQ(shot.getPixelAt(60, 40), juce::Colours::white);
    const juce::Colour glow = shot.getPixelAt(60, 28);
    EXPECT_GT(int(glow.getRed()) - int(glow.getBlue()), 60);
}
