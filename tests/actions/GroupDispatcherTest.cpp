// The group dispatcher: nodes joined to and removed from the current group by clicks
// in edit mode, highlighted while in it.
#include "VoiceGroupsInstrumentTest.h"

#include "actions/dispatch/GroupDispatcher.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::GroupDispatcher;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Node k is shown by component ck at x = 100 (k - 1); node 1 also by d1.
const std::string kComponents = "<smartcomponent title=\"c1\" x=\"0\" y=\"0\" w=\"80\" h=\"40\"/>"
                                "<smartcomponent title=\"c2\" x=\"100\" y=\"0\" w=\"80\" h=\"40\"/>"
                                "<smartcomponent title=\"c3\" x=\"200\" y=\"0\" w=\"80\" h=\"40\"/>"
                                "<smartcomponent title=\"d1\" x=\"0\" y=\"100\" w=\"80\" h=\"40\"/>"
                                "<smartcomponent title=\"other\" x=\"300\" y=\"0\" w=\"80\" h=\"40\"/>";
const std::string kDispatcher = "<group_dispatcher title=\"g\">"
                                "<node name=\"n1\" param=\"Node1\"><component name=\"c1\"/><component name=\"d1\"/></node>"
                                "<node name=\"n2\" param=\"Node2\"><component name=\"c2\"/></node>"
                                "<node name=\"n3\" param=\"Node3\"><component name=\"c3\"/></node>"
                                "</group_dispatcher>";

class GroupDispatcherTest : public VoiceGroupsInstrumentTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Build(kComponents, kDispatcher)) << BuildError();
        ShowWindow();
    }

    GroupDispatcher& Dispatcher() const { return ActionAs<GroupDispatcher>("g"); }

    void Click(const std::string& inComponent)
    {
        const juce::Point<float> centre = Component(inComponent).getBounds().getCentre().toFloat();
        MouseDown(centre.x, centre.y, Button::Left);
        MouseUp(centre.x, centre.y);
    }

    // Which of c1, c2, c3 are highlighted, as "110".
    std::string Highlights() const
    {
        std::string flags;
        for (const char* name : {"c1", "c2", "c3"})
            flags += Component(name).IsHighlighted() ? '1' : '0';
        return flags;
    }

    // Node k at group g (of 0..4).
    void SetGroup(int inNode, int inGroup) { SetIndex("Node" + std::to_string(inNode), inGroup, 5); }
};

TEST_F(GroupDispatcherTest, ClicksInEditModeMoveANodeIntoTheCurrentGroupAndOut)
{
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "CurrentGroupNumberChanged", 2));
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "EditModeChanged", 1));
    mHandler.mCalls.clear();

    Click("c1");
    EXPECT_FLOAT_EQ(Value("Node1"), 0.5f);
    const std::string id = std::to_string(Id("Node1"));
    EXPECT_THAT(mHandler.mCalls, ElementsAre("begin " + id, "perform " + id + " 0.500000", "end " + id));
    EXPECT_TRUE(Component("c1").IsHighlighted());
    EXPECT_TRUE(Component("d1").IsHighlighted());

    // The 76-alpha red veil over the node's component.
    const juce::Colour veil = Component("c1").createComponentSnapshot({0, 0, 80, 40}).getPixelAt(40, 20);
    EXPECT_NEAR(veil.getAlpha(), 76, 3);
    EXPECT_GT(veil.getRed(), 240);
    EXPECT_LT(veil.getGreen(), 16);
    EXPECT_EQ(Component("c2").createComponentSnapshot({0, 0, 80, 40}).getPixelAt(40, 20).getAlpha(), 0);

    Click("d1");
    EXPECT_FLOAT_EQ(Value("Node1"), 0.0f);
    EXPECT_FALSE(Component("c1").IsHighlighted());

    // Outside edit mode, or on a component of no node, a click writes nothing.
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "EditModeChanged", 0));
    mHandler.mCalls.clear();
    Click("c2");
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "EditModeChanged", 1));
    Click("other");
    EXPECT_THAT(mHandler.mCalls, IsEmpty());
    EXPECT_EQ(Highlights(), "000");
}

TEST_F(GroupDispatcherTest, TheCurrentGroupHighlightsExactlyItsNodes)
{
    SetGroup(1, 3);
    SetGroup(3, 3);
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "CurrentGroupNumberChanged", 3));
    EXPECT_EQ(Highlights(), "101");
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "CurrentGroupNumberChanged", 0));
    EXPECT_EQ(Highlights(), "000"); // nodes at group 0 included
}

TEST_F(GroupDispatcherTest, ClearingTheCurrentGroupEmptiesOnlyItAndSelectsNone)
{
    SetGroup(1, 3);
    SetGroup(2, 1);
    SetGroup(3, 3);
    SignalRecorder<void(int)> selected(Dispatcher(), "SelectGroup");
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "CurrentGroupNumberChanged", 3));
    EXPECT_TRUE(CallSlot<void()>(Dispatcher(), "ClearGroup"));
    EXPECT_FLOAT_EQ(Value("Node1"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Node2"), 0.25f);
    EXPECT_FLOAT_EQ(Value("Node3"), 0.0f);
    EXPECT_THAT(selected.Take(), ElementsAre("0"));
}

TEST_F(GroupDispatcherTest, AutomationAndRefreshReportGroupNumbers)
{
    SignalRecorder<void(int, int)> changed(Dispatcher(), "GroupChanged");
    SetGroup(2, 4);
    EXPECT_THAT(changed.Take(), ElementsAre("1,4"));

    for (int index : {-1, 3})
        EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "RefreshGroup", index));
    EXPECT_THAT(changed.Take(), IsEmpty());
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "RefreshGroup", 1));
    EXPECT_THAT(changed.Take(), ElementsAre("1,4"));
}

TEST_F(GroupDispatcherTest, NodesWithoutParameterOrWithUnknownComponentsEndTheBuild)
{
    EXPECT_FALSE(Build(kComponents, "<group_dispatcher title=\"g\"><node name=\"n\"/></group_dispatcher>"));
    EXPECT_THAT(BuildError(), HasSubstr("[Group Dispatcher] g : The node n does not have a parameter "));
    EXPECT_FALSE(Build(kComponents, "<group_dispatcher title=\"g\"><node name=\"n\" param=\"Node1\">"
                                    "<component name=\"c\"/></node></group_dispatcher>"));
    EXPECT_THAT(BuildError(), HasSubstr("[Group Dispatcher] g : Child component c of node n does not exist."));
}

TEST_F(GroupDispatcherTest, AComponentTakenDownBeforeTheActionIsForgotten)
{
    delete Component("c2").GetParentSmartComponent()->RemoveChild("c2");
    SetGroup(2, 3);
    EXPECT_TRUE(CallSlot<void(int)>(Dispatcher(), "CurrentGroupNumberChanged", 3));
    EXPECT_FALSE(Component("c1").IsHighlighted());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
