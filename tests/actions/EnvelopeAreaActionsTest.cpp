// Auto-scroll of a zoomed envelope area while a point is dragged near an edge, and
// the auto-zoom question over several point editors, with a test editor that owns
// draggable points the way the envelope editors do.
#include "ActionPanelTest.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "actions/placement/MouseBoundsScroll.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/IMouseBoundsScrollComp.h"
#include "widgets/displays/TimeRuler.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DraggablePoint;
using JuceBrevoniLib::IMouseBoundsScrollComp;
using JuceBrevoniLib::MouseBoundsScroll;
using JuceBrevoniLib::TimeRuler;
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::HasSubstr;

// Element "test_point_editor": one movable point (index 1) of drawn size 10.4, which
// goes where it is dragged; "last" is its answer to the auto-zoom question.
class TestPointEditor : public SmartComponent, public DraggablePoint::Owner, public IMouseBoundsScrollComp
{
public:
    TestPointEditor(const std::string& inName, float inLast)
        : SmartComponent(inName)
        , mLast(inLast)
        , mPoint(std::make_unique<DraggablePoint>(inName + "_pt", this, 1, juce::Point<int>(0, 0)))
    {
        mPoint->mDrawnSize = 10.4f;
        addAndMakeVisible(*mPoint);
    }

    DraggablePoint* GetPoint(int inIndex) override { return inIndex == 1 ? mPoint.get() : nullptr; }
    float GetLastPointPosition() override { return mLast; }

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

private:
    float mLast;
    std::unique_ptr<DraggablePoint> mPoint;
};

void RegisterTestEditor()
{
    JuceBrevoniLib::DeclarativeUI::ComponentRegistry::GetInstance().Register(
        "test_point_editor",
        [](JuceBrevoniLib::DeclarativeUI::ComponentCreation& ioCreation) -> SmartComponent*
        {
            const XMLAttribute* last = ioCreation.mElement.first_attribute("last");
            return new TestPointEditor(ioCreation.mTitle, last != nullptr ? std::strtof(last->value(), nullptr) : 0.0f);
        });
}

// A ruler zoomed 4 times (1600 of its pixels, 400 visible) and an editor under it,
// 50 pixels lower, that the tests make as wide.
const std::string kZoomedArea
    = "<timeruler title=\"ruler\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" max_time=\"10\" ruler_height=\"20\""
      " default_zoom=\"4\"/>"
      "<test_point_editor title=\"editor\" x=\"0\" y=\"50\" w=\"400\" h=\"200\"/>";
const std::string kScroll = "<mouseboundsscroll title=\"m\" dragged-comp=\"editor\" time-ruler=\"ruler\"/>";
constexpr int kPointY = 100;

class MouseBoundsScrollTest : public ActionPanelTest
{
protected:
    void SetUp() override
    {
        RegisterTestEditor();
        ASSERT_TRUE(Build(kZoomedArea, kScroll)) << BuildError();
        mRuler = dynamic_cast<TimeRuler*>(&Component("ruler"));
        mEditor = dynamic_cast<TestPointEditor*>(&Component("editor"));
        ASSERT_NE(mRuler, nullptr);
        ASSERT_NE(mEditor, nullptr);
        ASSERT_EQ(mRuler->getWidth(), 1600);
        mEditor->setSize(1600, 200);
        ShowWindow();
    }

    // The ruler and the editor scrolled together to inRulerX.
    void ScrollTo(int inRulerX)
    {
        mRuler->ScrollBy(inRulerX - mRuler->getX());
        ASSERT_EQ(mRuler->getX(), inRulerX);
        mEditor->setTopLeftPosition(inRulerX, 50);
    }

    // Presses the point at inFromX of the window (its editor under the ruler) and
    // drags it to inToX.
    void DragPoint(int inFromX, int inToX)
    {
        mEditor->setTopLeftPosition(mRuler->getX(), 50);
        mEditor->GetPoint(1)->SetPosition(inFromX - mRuler->getX(), kPointY);
        MouseDown(float(inFromX), float(50 + kPointY), Button::Left);
        MouseDrag(float(inToX), float(50 + kPointY), Button::Left);
    }

    // Where the dragged point shows in the window, the ruler's scroll taken into account.
    int PointInWindow() const { return mEditor->GetDraggedX() + mRuler->getX(); }

    MouseBoundsScroll& Scroll() const { return ActionAs<MouseBoundsScroll>("m"); }

    TimeRuler* mRuler = nullptr;
    TestPointEditor* mEditor = nullptr;
};

TEST_F(MouseBoundsScrollTest, APointNearTheLeftEdgeScrollsTheRulerAndIsCarriedUntilTheStart)
{
    ScrollTo(-400);
    DragPoint(20, 2);

    EXPECT_EQ(Scroll().GetStep(), 3) << "margin 5 for a point of drawn size 10.4";
    EXPECT_TRUE(Scroll().isTimerRunning());
    EXPECT_EQ(mRuler->getX(), -397);
    for (int tick = 0; tick < 1000 && mRuler->getX() < 0; ++tick)
    {
        const int before = mRuler->getX();
        Scroll().timerCallback();
        ASSERT_GT(mRuler->getX(), before);
        // The point is under the mouse again once it follows the scroll just made.
        ASSERT_EQ(PointInWindow() - Scroll().GetStep(), 2) << "at ruler x " << before;
    }
    EXPECT_EQ(mRuler->getX(), 0);

    Scroll().timerCallback();
    EXPECT_EQ(Scroll().GetStep(), 0);
    EXPECT_EQ(mRuler->getX(), 0);
    EXPECT_EQ(PointInWindow(), 2);
}

struct StillCase
{
    const char* mName;
    int mRulerX;
    int mFromX;
    int mToX;
};

TEST_F(MouseBoundsScrollTest, NoScrollWhereTheRulerCannotGoOrThePointIsInside)
{
    const StillCase cases[] = {
        {"left edge at the start", 0, 20, 0},
        {"right edge at the end", -1200, 300, 399},
        {"inside the margins", -400, 100, 200},
    };
    for (const StillCase& still : cases)
    {
        ScrollTo(still.mRulerX);
        DragPoint(still.mFromX, still.mToX);
        for (int tick = 0; tick < 5; ++tick)
            Scroll().timerCallback();
        EXPECT_EQ(Scroll().GetStep(), 0) << still.mName;
        EXPECT_EQ(mRuler->getX(), still.mRulerX) << still.mName;
        EXPECT_EQ(PointInWindow(), still.mToX) << still.mName;
        MouseUp(float(still.mToX), float(50 + kPointY));
    }
}

TEST_F(MouseBoundsScrollTest, MouseUpStopsAtOnceAndTheNextDragStartsWithoutTheOldStep)
{
    ScrollTo(-400);
    DragPoint(20, 2);
    ASSERT_EQ(Scroll().GetStep(), 3);

    MouseUp(2, float(50 + kPointY));
    EXPECT_FALSE(Scroll().isTimerRunning());
    EXPECT_EQ(Scroll().GetStep(), 0);

    // A new drag inside the window: its first tick must not carry the point by the
    // scroll of the last drag.
    DragPoint(200, 210);
    EXPECT_EQ(PointInWindow(), 210);
    Scroll().timerCallback();
    EXPECT_EQ(PointInWindow(), 210);
    EXPECT_EQ(mRuler->getX(), -397);
}

TEST_F(MouseBoundsScrollTest, ADeletedEditorLeavesTheActionIdle)
{
    ScrollTo(-400);
    DragPoint(20, 2);
    ASSERT_TRUE(Scroll().isTimerRunning());

    delete Component("editor").GetParentSmartComponent()->RemoveChild("editor");
    mEditor = nullptr;
    Scroll().timerCallback();
    EXPECT_EQ(mRuler->getX(), -397);
    EXPECT_FALSE(Scroll().isTimerRunning());
}

class EnvelopeAreaBuildTest : public ActionPanelTest
{
protected:
    void SetUp() override { RegisterTestEditor(); }
};

TEST_F(EnvelopeAreaBuildTest, FaultsOfTheDescriptionEndTheBuild)
{
    const struct
    {
        std::string mActions;
        std::string mError;
    } cases[] = {
        {"<mouseboundsscroll title=\"m\" dragged-comp=\"nope\" time-ruler=\"ruler\"/>",
         "Dragged Comp nope not found for MouseBoundsScroll m"},
        {"<mouseboundsscroll title=\"m\" dragged-comp=\"ruler\" time-ruler=\"ruler\"/>",
         "Dragged Comp ruler is not a IMouseDragAutoComp "},
        {"<mouseboundsscroll title=\"m\" dragged-comp=\"editor\" time-ruler=\"editor\"/>",
         "TimerRuler editor is not a TimeRuler "},
        {"<mouseboundsscroll title=\"m\" dragged-comp=\"editor\" time-ruler=\"nope\"/>",
         "TimeRuler nope not found for MouseBoundsScroll m"},
        {"<mouseboundsscroll title=\"m\" dragged-comp=\"editor\"/>", "Attribute (time-ruler) required not defined"},
        {"<multienvautozoom title=\"z\"><comp name=\"ruler\"/></multienvautozoom>",
         "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
        {"<multienvautozoom title=\"z\"><comp/></multienvautozoom>",
         "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {"<multienvautozoom title=\"z\"><comp name=\"nope\"/></multienvautozoom>",
         "The component nope has not been found."},
    };
    for (const auto& fault : cases)
    {
        EXPECT_FALSE(Build(kZoomedArea, fault.mActions)) << fault.mActions;
        EXPECT_THAT(BuildError(), HasSubstr(fault.mError));
    }
}

TEST_F(EnvelopeAreaBuildTest, AutoZoomAnswersTheFarthestLastPointAndNeverLessThanZero)
{
    const struct
    {
        std::string mLasts[3];
        const char* mAnswer;
    } cases[] = {
        {{"0.2", "0.7", "0"}, "0.7"},
        {{"0", "-0.3", "0"}, "0"},
    };
    for (const auto& zoom : cases)
    {
        std::string editors;
        std::string comps;
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = "e" + std::to_string(i);
            editors += "<test_point_editor title=\"" + name + "\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" last=\""
                     + zoom.mLasts[i] + "\"/>";
            comps += "<comp name=\"" + name + "\"/>";
        }
        ASSERT_TRUE(Build(editors, "<multienvautozoom title=\"z\">" + comps + "</multienvautozoom>")) << BuildError();
        SignalRecorder<void(double)> answers(ActionAs<Signals>("z"), "SendLastPtPosition");
        ASSERT_TRUE(CallSlot<void()>(ActionAs<Slots>("z"), "LastPtPositionAsked"));
        EXPECT_THAT(answers.Take(), ElementsAre(zoom.mAnswer));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
