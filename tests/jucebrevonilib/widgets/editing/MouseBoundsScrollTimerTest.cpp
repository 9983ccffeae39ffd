// The auto-scroll of an envelope area on the real clock: the message loop's 33 ms
// timer keeps scrolling while the mouse rests near the edge, and mouse-up stops it.
#include "GuiTestSupport.h"
#include "InjectedMouse.h"

#include "actions/placement/MouseBoundsScroll.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/IMouseBoundsScrollComp.h"
#include "widgets/displays/TimeRuler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{
using namespace Brevoni::JuceBrevoniLib;
using DeclarativeUI::SmartComponent;

// One movable point (index 1) that goes where it is dragged.
class PointEditor : public SmartComponent, public DraggablePoint::Owner, public IMouseBoundsScrollComp
{
public:
    PointEditor() : SmartComponent("editor"), mPoint("point", this, 1, {0, 0}) { addAndMakeVisible(mPoint); }

    DraggablePoint* GetPoint(int inIndex) override { return inIndex == 1 ? &mPoint : nullptr; }
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override
    {
        inPoint->SetPosition(inCentre.x, inCentre.y);
        SetDraggedPoint(inPoint->GetCentre().x, inIndex, inEvent);
        SmartComponent::mouseDrag(inEvent);
    }
    void OnPointMouseUp(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent& inEvent) override
    {
        SmartComponent::mouseUp(inEvent);
    }

    DraggablePoint mPoint;
};

class MouseBoundsScrollTimerTest : public TestSupport::InterfaceTest
{
protected:
    MouseBoundsScrollTimerTest()
    {
        mWindow.setSize(400, 300);
        mWindow.addAndMakeVisible(mRuler);
        mWindow.addAndMakeVisible(mEditor);
        mRuler.setBounds(0, 0, 400, 40);
        mRuler.UpdateAfterChildrenLoading();
        mEditor.setBounds(0, 50, 1600, 200);
    }

    SmartComponent mWindow{"window"};
    // Zoomed 4 times: 1600 pixels, 400 visible.
    TimeRuler mRuler{"ruler", 10.0f, 20, 4.0f};
    PointEditor mEditor;
};

TEST_F(MouseBoundsScrollTimerTest, TheTimerScrollsToTheStartWhileTheMouseRestsAndMouseUpStopsIt)
{
    ASSERT_EQ(mRuler.getWidth(), 1600);
    mRuler.ScrollBy(-30);
    mEditor.setTopLeftPosition(-30, 50);
    mEditor.mPoint.SetPosition(50, 100);
    MouseBoundsScroll scroll("m", &mRuler, &mEditor, &mEditor);
    TestSupport::InjectedMouse mouse(mWindow);

    mouse.Down(20, 150);
    mouse.Drag(2, 150);
    EXPECT_TRUE(RunUntil([&] { return mRuler.getX() == 0; })) << "ruler stuck at " << mRuler.getX();
    EXPECT_TRUE(scroll.isTimerRunning()) << "the timer runs until the mouse is released";

    mouse.Up(2, 150);
    EXPECT_FALSE(scroll.isTimerRunning());
    mRuler.ScrollBy(-30);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(150);
    EXPECT_EQ(mRuler.getX(), -30) << "no tick after the release";
}
} // namespace
