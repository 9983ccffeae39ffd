// The resizable corner built by the real builder inside a panel, dragged through the
// window's peer.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/windows/ResizableCornerComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brevoni::JuceBrevoniLib;
using DeclarativeUI::SmartComponent;

namespace
{
class ResizableCornerTest : public TestSupport::BuilderTest
{
protected:
    // A 400x200 panel at the window's top left with a 20-pixel corner.
    bool BuildCorner(const std::string& inAttributes)
    {
        return BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                         "<smartcomponent title=\"Panel\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
                         "<resizablecornercomponent title=\"Corner\" x=\"380\" y=\"180\" w=\"20\" h=\"20\" "
                         + inAttributes + "/></smartcomponent></components></rootnode>");
    }

    SmartComponent& Panel() { return *Component<SmartComponent>("Panel"); }
    ResizableCornerComponent& Corner() { return *Component<ResizableCornerComponent>("Corner"); }

    // Presses the corner's middle and drags it by the offset.
    void DragCorner(TestSupport::InjectedMouse& ioMouse, float inDx, float inDy)
    {
        ioMouse.Pause();
        const juce::Point<float> start = Corner().getBounds().getCentre().toFloat();
        ioMouse.Down(start.x, start.y);
        ioMouse.Drag(start.x + inDx / 2, start.y + inDy / 2);
        ioMouse.Drag(start.x + inDx, start.y + inDy);
        ioMouse.Up(start.x + inDx, start.y + inDy);
    }
};
} // namespace

TEST_F(ResizableCornerTest, TheModeSelectsWhatADragResizes)
{
    const struct
    {
        const char* mMode;
        float mDx;
        float mDy;
        juce::Rectangle<int> mPanel;
    } cases[] = {
        {"vertical", 50, 30, {0, 0, 400, 230}},
        {"horizontal", 50, 30, {0, 0, 450, 200}},
        {"free", 50, 30, {0, 0, 450, 230}},
        // The 2:1 of 400x200 is wider than 500x300 asks for: the width follows the height.
        {"uniform", 100, 100, {0, 0, 600, 300}},
        {"uniform", 100, 10, {0, 0, 500, 250}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.mMode);
        ASSERT_TRUE(BuildCorner(std::string("mode=\"") + testCase.mMode + "\"")) << mBuilder->GetLastError();
        TestSupport::InjectedMouse mouse(mRoot);
        DragCorner(mouse, testCase.mDx, testCase.mDy);
        EXPECT_EQ(Panel().getBounds(), testCase.mPanel);
        // The corner follows its parent's corner.
        EXPECT_EQ(Corner().getRight(), testCase.mPanel.getWidth());
        EXPECT_EQ(Corner().getBottom(), testCase.mPanel.getHeight());
    }
}

TEST_F(ResizableCornerTest, HeightLimitsFollowTheViewScaleAndTheScreenBelow)
{
    ASSERT_TRUE(BuildCorner("min-height=\"200\" min-width=\"100\"")) << mBuilder->GetLastError();
    DeclarativeUI::ViewCompImageCache cache;
    cache.SetScale(1.5);
    Corner().SetViewImageCache(&cache);
    TestSupport::InjectedMouse mouse(mRoot);
    DragCorner(mouse, -300, -150);
    EXPECT_EQ(Panel().getHeight(), 300);
    EXPECT_EQ(Panel().getWidth(), 150);

    juce::Rectangle<int> screen;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        screen = screen.getUnion(display.userArea);
    DragCorner(mouse, 0, float(screen.getHeight() * 2));
    EXPECT_EQ(Panel().getHeight(), screen.getBottom() - Panel().getScreenY());
    Corner().SetViewImageCache(nullptr);
}

TEST_F(ResizableCornerTest, ResizingTheParentElsewhereKeepsTheCornerInItsCorner)
{
    ASSERT_TRUE(BuildCorner("")) << mBuilder->GetLastError();
    Panel().setSize(300, 150);
    EXPECT_EQ(Corner().getRight(), 300);
    EXPECT_EQ(Corner().getBottom(), 150);
    Panel().setSize(390, 260);
    EXPECT_EQ(Corner().getRight(), 390);
    EXPECT_EQ(Corner().getBottom(), 260);
}
