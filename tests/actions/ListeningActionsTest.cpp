// The mouse dispatcher, with mouse events through the window's peer, and the
// multi-component listener.
#include "ActionPanelTest.h"

#include "DeclarativeUI/signals/Signals.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Signals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Two targets under a mask that covers them.
const std::string kMaskedTargets = "<smartcomponent title=\"L1\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
                                   "<smartcomponent title=\"R1\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
                                   "<smartcomponent title=\"M\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>";
const std::string kMouseDispatcher = "<mouse_dispatcher title=\"md\" mask-name=\"M\">"
                                     "<smartcomponent title=\"L1\" event_type=\"left\"/>"
                                     "<smartcomponent title=\"R1\" event_type=\"right_click\"/></mouse_dispatcher>";

class MouseDispatcherTest : public ActionPanelTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BuildFixture("mouse_dispatcher_gui.xml")) << BuildError();
        mTargets.Listen(Component("L1"));
        mTargets.Listen(Component("R1"));
        ShowWindow();
    }

    bool MaskInFront() const { return Component("M").getParentComponent()->getChildren().getLast() == &Component("M"); }

    MouseRecorder mTargets;
};

TEST_F(MouseDispatcherTest, EachButtonReachesOnlyItsTargets)
{
    MouseDown(50, 50, Button::Left);
    MouseUp(50, 50);
    EXPECT_THAT(mTargets.mEvents, ElementsAre("down L1", "up L1"));

    mTargets.mEvents.clear();
    MouseDown(50, 50, Button::Right);
    MouseUp(50, 50);
    EXPECT_THAT(mTargets.mEvents, ElementsAre("down R1", "up R1"));
}

TEST_F(MouseDispatcherTest, ADraggedTargetIsInFrontForItsDragAndTheMaskRightAfter)
{
    MouseDown(50, 50, Button::Left);
    MouseDrag(60, 60, Button::Left);
    EXPECT_TRUE(MaskInFront());
    MouseDrag(70, 70, Button::Left);
    EXPECT_TRUE(MaskInFront());
    EXPECT_THAT(mTargets.mEvents, ElementsAre("drag L1 front", "drag L1 front"));
    MouseUp(70, 70);

    mTargets.mEvents.clear();
    MouseDown(50, 50, Button::Right);
    MouseDrag(40, 40, Button::Right);
    EXPECT_THAT(mTargets.mEvents, ElementsAre("drag R1 front"));
    EXPECT_TRUE(MaskInFront());
}

TEST_F(MouseDispatcherTest, AGoneMaskLeavesTheTargetsAlone)
{
    delete Component("M").GetParentSmartComponent()->RemoveChild("M");
    MouseDown(50, 50, Button::Left);
    MouseUp(50, 50);
    // The target on top gets the press by itself; the one below hears nothing.
    EXPECT_THAT(mTargets.mEvents, Contains("down R1"));
    EXPECT_THAT(mTargets.mEvents, Not(Contains(HasSubstr("L1"))));
}

class ListeningActionsTest : public ActionPanelTest
{
};

TEST_F(ListeningActionsTest, MaskAndTargetsMustBeKnownComponents)
{
    struct Case
    {
        std::string mAction;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"<mouse_dispatcher title=\"md\" mask-name=\"Z\"/>", "Maskcomponent Z not found for MouseDispatcher md"},
        {"<mouse_dispatcher title=\"md\"/>", "Attribute (mask-name) required not defined"},
        {"<mouse_dispatcher title=\"md\" mask-name=\"M\"><x title=\"L1\" event_type=\"left\"/></mouse_dispatcher>",
         "[MOUSE DISPATCHER] Unknown node x"},
        {"<mouse_dispatcher title=\"md\" mask-name=\"M\"><smartcomponent title=\"Z\" event_type=\"left\"/>"
         "</mouse_dispatcher>",
         "The MouseDispatcher target component Z has not been found."},
        {"<mouse_dispatcher title=\"md\" mask-name=\"M\"><smartcomponent title=\"L1\"/></mouse_dispatcher>",
         "Attribute (event_type) required not defined"},
        {"<multicomponentlistener title=\"lst\"><smartcomponent title=\"Z\"/></multicomponentlistener>",
         "The component Z has not been found."},
        {"<multicomponentlistener title=\"lst\"><x title=\"L1\"/></multicomponentlistener>",
         "[MultiComponentListener] Unknown node x"},
        {"<multicomponentlistener title=\"lst\"><smartcomponent/></multicomponentlistener>",
         "Attribute (title) required not defined"},
        // An action without slots cannot take a dispatcher's calls.
        {kMouseDispatcher
             + "<signal_dispatcher title=\"d\" slot_transfered=\"SignalAllVoid\">"
               "<target title=\"md\" slot=\"Void\"/></signal_dispatcher>",
         "The SignalDispatcher target component md has no slots."},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kMaskedTargets, check.mAction)) << check.mAction;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mAction;
    }
}

TEST_F(ListeningActionsTest, TheFirstVisibleOfTheListIsSentOnEveryShowOrHide)
{
    ASSERT_TRUE(BuildFixture("multicomponentlistener_gui.xml")) << BuildError();
    Component("A").setVisible(false);
    Component("C").setVisible(false);
    SignalRecorder<void(int)> firstVisible(ActionAs<Signals>("lst"), "sendfirstvisible");

    Component("A").setVisible(false);
    Component("C").setVisible(true);
    Component("C").setVisible(false);
    EXPECT_THAT(firstVisible.Take(), ElementsAre("1", "1", "1"));

    Component("B").setVisible(false);
    EXPECT_THAT(firstVisible.Take(), IsEmpty());
    Component("C").setVisible(true);
    EXPECT_THAT(firstVisible.Take(), ElementsAre("2"));
}
TEST_F(ListeningActionsTest, ListedNamesMayComeFromAnAlias)
{
    ASSERT_TRUE(BuildFixture("multicomponentlistener_aliases_gui.xml")) << BuildError();
    SignalRecorder<void(int)> firstVisible(ActionAs<Signals>("lst"), "sendfirstvisible");
    Component("Page1").setVisible(false);
    Component("Page2").setVisible(false);
    EXPECT_THAT(firstVisible.Take(), ElementsAre("1", "2"));
}

TEST_F(ListeningActionsTest, AfterAListedComponentIsDeletedTheListenerKeepsQuietAndLetsGoOfTheOthers)
{
    ASSERT_TRUE(BuildFixture("multicomponentlistener_gui.xml")) << BuildError();
    SignalRecorder<void(int)> firstVisible(ActionAs<Signals>("lst"), "sendfirstvisible");
    JuceBrevoniLib::DeclarativeUI::SmartComponent& b = Component("B");
    delete b.GetParentSmartComponent()->RemoveChild("B");

    Component("A").setVisible(false);
    Component("C").setVisible(false);
    EXPECT_THAT(firstVisible.Get(), IsEmpty());
    // The components left outlive the action at the end of the test: they must not
    // call it then.
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
