#include "BuilderTestSupport.h"

#include "DeclarativeUI/layouts/Layout.h"
#include "actions/dispatch/DiscreteSignalConverter.h"
#include "widgets/tabs/TabbedGroup.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::WiredAction;
using TestSupport::WiredComponent;

namespace
{
class ActionsTest : public TestSupport::BuilderTest
{
protected:
    // Components "src", "OscA", "OscB", "Filter" around the given actions.
    static std::string Description(const std::string& inActions, const std::string& inMoreComponents = "")
    {
        return R"(<rootnode><components x="0" y="0" w="PW" h="PH">
                    <wired title="src" x="0" y="0" w="10" h="10"/>
                    <wired title="OscA" x="0" y="10" w="10" h="10"/>
                    <wired title="OscB" x="0" y="20" w="10" h="10"/>
                    <wired title="Filter" x="0" y="30" w="10" h="10"/>)"
               + inMoreComponents + "</components><actions>" + inActions + "</actions></rootnode>";
    }

    void Ping(const std::string& inTitle) { Component<WiredComponent>(inTitle)->mPing(); }
    int Count(const std::string& inTitle) const
    {
        if (auto* component = Component<WiredComponent>(inTitle))
            return component->mCount;
        return Action<WiredAction>(inTitle)->mCount;
    }
};
} // namespace

TEST_F(ActionsTest, AWildcardReachesEveryComponentAndTheActionsThatHaveTheSlot)
{
    ASSERT_TRUE(BuildText(Description(R"(<counter title="OscCounter"/><deaf title="OscDeaf"/>
        <connect title="all" src="src" signal="Ping" slot="Count" dest="*"/>
        <counter title="later"/>)")))
        << mBuilder->GetLastError();
    Ping("src");
    for (const char* title : {"View Component", "src", "OscA", "OscB", "Filter", "OscCounter"})
        EXPECT_EQ(Count(title), 1) << title;
    // Built after the connection.
    EXPECT_EQ(Count("later"), 0);
    // A connection is registered under its title, with no action behind it.
    EXPECT_EQ(mBuilder->GetContext().mNamedActions.count("all"), 1u);
    EXPECT_EQ(mBuilder->GetAction("all"), nullptr);
}

TEST_F(ActionsTest, ASubnameReachesTheTitlesThatContainIt)
{
    ASSERT_TRUE(BuildText(Description(R"(<counter title="OscCounter"/><counter title="Other"/>
        <connect title="osc" src="src" signal="Ping" slot="Count" dest="Osc" subname="1"/>)")))
        << mBuilder->GetLastError();
    Ping("src");
    for (const char* title : {"OscA", "OscB", "OscCounter"})
        EXPECT_EQ(Count(title), 1) << title;
    for (const char* title : {"View Component", "Filter", "Other", "src"})
        EXPECT_EQ(Count(title), 0) << title;
}

TEST_F(ActionsTest, AWildcardFailsOnTheFirstComponentWithoutTheSlot)
{
    EXPECT_FALSE(BuildText(Description(R"(<connect title="all" src="src" signal="Ping" slot="Count" dest="*"/>)",
                                       R"(<mute title="Quiet" x="0" y="40" w="10" h="10"/>)")));
    EXPECT_EQ(Failure(), "Cannot connect signal Ping from component  (src) to slot Count for component (Quiet)");
}

TEST_F(ActionsTest, MultiConnectPairsEverySourceWithEveryDestination)
{
    ASSERT_TRUE(BuildText(Description(R"(
        <multi_connect title="apart" signal="Ping" slot="Count" self_connection="0">
          <src name="OscA"/><src name="OscB"/><dest name="OscA"/><dest name="OscB"/>
        </multi_connect>
        <multi_connect title="with-self" signal="Ping" slot="Count">
          <src name="Filter"/><dest name="Filter"/><dest name="src"/>
        </multi_connect>)")))
        << mBuilder->GetLastError();
    Ping("OscA");
    EXPECT_EQ(Count("OscA"), 0);
    EXPECT_EQ(Count("OscB"), 1);
    Ping("OscB");
    EXPECT_EQ(Count("OscA"), 1);
    EXPECT_EQ(Count("OscB"), 1);
    Ping("Filter");
    EXPECT_EQ(Count("Filter"), 1);
    EXPECT_EQ(Count("src"), 1);
}

TEST_F(ActionsTest, NestedActionsNeedNoTitleAndStructureElementsAreExpanded)
{
    ASSERT_TRUE(BuildText(Description(R"(<actions><counter title="inner"/></actions>
        <for src="Q" from="1" to="2"><counter title="loop_Q"/></for>)")))
        << mBuilder->GetLastError();
    for (const char* title : {"inner", "loop_1", "loop_2"})
        EXPECT_NE(Action<WiredAction>(title), nullptr) << title;
}

TEST_F(ActionsTest, FailuresOfActionsAndConnections)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<counter title="T"/><counter title="T"/>)", "ComponentListener T already found."},
        {R"(<connect title="c" src="src" signal="Ping" slot="Count" dest="OscA"/>
            <connect title="c" src="src" signal="Ping" slot="Count" dest="OscB"/>)",
         "ComponentListener c already found."},
        {R"(<connect title="OscA" src="src" signal="Ping" slot="Count" dest="OscB"/>)",
         "Name already used for component OscA."},
        {R"(<Layout title="l"/>)", "Actions - Node not existing Layout title = l"},
        {R"(<counter/>)", "Attribute (title) required not defined"},
        {R"(<connect title="c" src="src" signal="Ping" slot="Count"/>)", "Attribute (dest) required not defined"},
        {R"(<connect title="c" src="nobody" signal="Ping" slot="Count" dest="OscA"/>)",
         "Connector src (nobody) not found on component or listener"},
        {R"(<connect title="c" src="src" signal="Ping" slot="Count" dest="nobody"/>)",
         "Component dest (nobody) not found on component or listener"},
        {R"(<connect title="c" src="src" signal="Ping" slot="SetText" dest="OscA"/>)",
         "Cannot connect signal Ping from component  (src) to slot SetText for component (OscA)"},
        {R"(<multi_connect title="m" signal="Ping" slot="Count"><src name="src"/></multi_connect>)",
         "[multi_connect] Missing sources or destinations"},
        {R"(<multi_connect title="m" signal="Ping" slot="Count"><source name="src"/></multi_connect>)",
         "[multi_connect] Unknown node source, or missing name attribute"},
        {R"(<multi_connect title="m" signal="Ping" slot="Count"><src name="src"/><dest name="x"/></multi_connect>)",
         "[multi_connect] Component dest (x) not found on component or listener"},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(actions))) << actions;
        EXPECT_EQ(Failure(), message) << actions;
    }
}

TEST_F(ActionsTest, ASlotViewSkipsConnectionsFromPanelsTheHostReplaces)
{
    const std::string connect
        = R"(<connect title="c" src="Toolbar_Preset_Lib" signal="Ping" slot="Count" dest="nobody"/>)";
    const std::string multi = R"(<multi_connect title="m" signal="Ping" slot="Count">
        <src name="OscA"/><src name="Smart_preset_browser"/><dest name="OscB"/></multi_connect>)";
    const std::string toolbar = R"(<wired title="Toolbar_Preset_Lib" x="0" y="40" w="10" h="10"/>
        <wired title="Smart_preset_browser" x="0" y="50" w="10" h="10"/>)";
    EXPECT_FALSE(BuildText(Description(connect, toolbar), 0));
    EXPECT_EQ(Failure(), "Component dest (nobody) not found on component or listener");

    ASSERT_TRUE(BuildText(Description(connect + multi, toolbar), 1)) << mBuilder->GetLastError();
    // The pairs of the first source are made, then the host-replaced source ends the element.
    Ping("OscA");
    EXPECT_EQ(Count("OscB"), 1);
    Ping("Smart_preset_browser");
    EXPECT_EQ(Count("OscB"), 1);
}

namespace
{
class TabbedGroupTest : public ActionsTest
{
protected:
    // Three toggles and three pages; the group's element is given.
    bool BuildGroup(const std::string& inGroup)
    {
        std::string components;
        for (const char* index : {"0", "1", "2"})
            components += std::string(R"(<toggle title="tab)") + index + R"(" x="0" y="0" w="5" h="5"/>)"
                          + R"(<wired title="page)" + index + R"(" x="0" y="0" w="5" h="5"/>)";
        return BuildText(Description(inGroup, components));
    }

    static std::string Group(const std::string& inAttributes, const std::string& inDefault = "")
    {
        return R"(<tabbed_group title="tabs" )" + inAttributes + R"(>
                    <controller control="tab0" component="page0"/>
                    <for src="Q" from="1" to="2"><controller control="tabQ" component="pageQ"/></for>)"
               + inDefault + "</tabbed_group>";
    }

    // Which tab buttons are on and which pages visible, as "1" and "0".
    std::string State() const
    {
        std::string state;
        for (const char* index : {"0", "1", "2"})
            state += std::string(Component<Button>(std::string("tab") + index)->GetToggleState() ? "1" : "0")
                     + (Component<SmartComponent>(std::string("page") + index)->isVisible() ? "1" : "0") + " ";
        return state;
    }

    TabbedGroup& Tabs() const { return *Action<TabbedGroup>("tabs"); }
};
} // namespace

TEST_F(TabbedGroupTest, TheFirstTabStartsAndAClickedTabTakesOver)
{
    ASSERT_TRUE(BuildGroup(Group(""))) << mBuilder->GetLastError();
    EXPECT_EQ(State(), "11 00 00 ");
    std::vector<std::string> heard;
    TabbedGroup& tabs = Tabs();
    for (const char* name : {"SwitchVisibleByClick", "SwitchVisible", "ChangeFinishedForComponent"})
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(tabs.GetSignal(name, entry));
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect(
            [&heard, name](int inIndex) { heard.push_back(name + std::to_string(inIndex)); });
    }
    Button& tab2 = *Component<Button>("tab2");
    tab2.SetToggleState(true);
    // A click has switched the button before the group hears of it.
    tabs.OnTabButtonActivated(&tab2);
    EXPECT_EQ(State(), "00 00 11 ");
    EXPECT_EQ(heard, (std::vector<std::string>{"SwitchVisibleByClick2", "SwitchVisible2", "ChangeFinishedForComponent2"}));
    try
    {
        tabs.SetActive(3, false);
        ADD_FAILURE() << "index 3 accepted";
    }
    catch (const Brevoni::CException& inError)
    {
        EXPECT_EQ(TestSupport::MessageOf(inError), "Idx 3 not valid for tabbed button group tabs");
    }
}

TEST_F(TabbedGroupTest, TheDefaultChildChoosesTheFirstTab)
{
    const std::pair<std::string, const char*> cases[] = {
        {Group("", R"(<default component="page1"/>)"), "00 11 00 "},
        {Group("", R"(<default idx="2"/>)"), "00 00 11 "},
        {Group(R"(set-active-on-show="0")", R"(<default component="page1"/>)"), "11 00 00 "},
    };
    for (const auto& [group, state] : cases)
    {
        ASSERT_TRUE(BuildGroup(group)) << mBuilder->GetLastError();
        EXPECT_EQ(State(), state) << group;
    }
    EXPECT_FALSE(BuildGroup(Group("", "<default/>")));
    EXPECT_EQ(Failure(), "Idx -1 not valid for tabbed button group tabs");
}

TEST_F(TabbedGroupTest, ControllersMustBeKnownToggleButtons)
{
    EXPECT_FALSE(BuildGroup(R"(<tabbed_group title="tabs"><controller control="page0"/></tabbed_group>)"));
    EXPECT_EQ(Failure(), "Controller (page0) on group tabs should be a toggle button");
    EXPECT_FALSE(BuildGroup(R"(<tabbed_group title="tabs"><controller component="nobody"/></tabbed_group>)"));
    EXPECT_EQ(Failure(), "Widget (nobody) not found on node tabs");
}

TEST_F(TabbedGroupTest, OneToggleSwitchesBetweenThePageAndTheOffComponent)
{
    ASSERT_TRUE(BuildGroup(R"(<tabbed_group title="tabs">
        <controller control="tab0" component="page0" component_off="page1"/></tabbed_group>)"))
        << mBuilder->GetLastError();
    TabbedGroup& tabs = Tabs();
    int finished = 0;
    SignalSlotEntry entry;
    ASSERT_TRUE(tabs.GetSignal("ChangeFinished", entry));
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&finished] { ++finished; });
    tabs.SetActive(0, false);
    EXPECT_FALSE(Component<Button>("tab0")->GetToggleState());
    EXPECT_FALSE(Component<SmartComponent>("page0")->isVisible());
    EXPECT_TRUE(Component<SmartComponent>("page1")->isVisible());
    tabs.SetActive(5, false);
    EXPECT_TRUE(Component<SmartComponent>("page0")->isVisible());
    EXPECT_FALSE(Component<SmartComponent>("page1")->isVisible());
    EXPECT_EQ(finished, 2);
}

TEST_F(TabbedGroupTest, ALayoutFollowsItsTabbedGroup)
{
    ASSERT_TRUE(BuildText(Description(Group("") + R"(
        <layout title="column" component="box" tabbed-group="tabs">
          <smartcomponent title="a"/><smartcomponent title="b"/>
        </layout>)",
                                      R"(<toggle title="tab0" x="0" y="0" w="5" h="5"/>
        <toggle title="tab1" x="0" y="0" w="5" h="5"/><toggle title="tab2" x="0" y="0" w="5" h="5"/>
        <wired title="page0" x="0" y="0" w="5" h="5"/><wired title="page1" x="0" y="0" w="5" h="5"/>
        <wired title="page2" x="0" y="0" w="5" h="5"/>
        <wired title="box" x="100" y="0" w="50" h="100">
          <wired title="a" x="0" y="0" w="50" h="30"/><wired title="b" x="0" y="30" w="50" h="20"/>
        </wired>)")))
        << mBuilder->GetLastError();
    SmartComponent& box = *Component<SmartComponent>("box");
    EXPECT_EQ(box.getHeight(), 50);
    Component<SmartComponent>("a")->setSize(50, 60);
    EXPECT_EQ(Component<SmartComponent>("b")->getY(), 60);
    EXPECT_EQ(box.getHeight(), 80);
    // With a tabbed group the layout waits for the group's signal to re-stack; an
    // index that names no item is ignored.
    Component<SmartComponent>("b")->setVisible(false);
    EXPECT_EQ(box.getHeight(), 80);
    Tabs().SetActive(2, false);
    EXPECT_EQ(box.getHeight(), 80);
    Tabs().SetActive(1, false);
    EXPECT_EQ(box.getHeight(), 60);
}

TEST_F(ActionsTest, DiscreteConvertersSendTheValueOfTheIndexTheyReceive)
{
    ASSERT_TRUE(BuildText(Description(R"(
        <discrete_signal_converter title="colours" type="color" dest="OscA" slot="SetText">
          <child color="FF20A0FF"/><child ignore="1"/><child color="00FF00"/>
        </discrete_signal_converter>
        <discrete_signal_converter title="names" type="string" src="src" signal="HeightChanged"
                                   dest="OscB" slot="SetText"/>)")))
        << mBuilder->GetLastError();
    auto& colours = *Action<DiscreteSignalConverter>("colours");
    EXPECT_EQ(colours.GetItems()[2].mText, "FF00FF00");
    colours.Convert(0);
    EXPECT_EQ(Component<SmartComponent>("OscA")->GetText(), "FF20A0FF");
    // Ignored items and indexes outside the table send nothing.
    colours.Convert(1);
    colours.Convert(7);
    EXPECT_EQ(Component<SmartComponent>("OscA")->GetText(), "FF20A0FF");
    // A text converter without items sends the index itself.
    Component<SmartComponent>("src")->SetHeight(42);
    EXPECT_EQ(Component<SmartComponent>("OscB")->GetText(), "42");

    const std::pair<const char*, const char*> failures[] = {
        {R"(<discrete_signal_converter title="c" type="color" slot="SetText"/>)",
         "[discrete converter] can't have attribute dest without attribute slot."},
        {R"(<discrete_signal_converter title="c" type="int" src="src"/>)",
         "[discrete converter] can't have attribute src without attribute signal."},
        {R"(<discrete_signal_converter title="c" type="float"/>)", "[discrete_signal_converter] Unknown type float"},
        {R"(<discrete_signal_converter title="c" type="int"><item int="1"/></discrete_signal_converter>)",
         "[discrete_signal_converter] Unknown node item"},
        {R"(<discrete_signal_converter title="c" type="int"><child ignore="1" int="1"/></discrete_signal_converter>)",
         "[discrete_signal_converter] ignored child can't have a value."},
        {R"(<discrete_signal_converter title="c" type="int" src="src" signal="Ping"/>)",
         "Cannot connect signal Ping from component  (src) to discrete converter (c)"},
        {R"(<discrete_signal_converter title="c" type="int" dest="OscA" slot="SetText"/>)",
         "Cannot connect discrete converter (c) to slot SetText for component (OscA)"},
    };
    for (const auto& [actions, message] : failures)
    {
        EXPECT_FALSE(BuildText(Description(actions))) << actions;
        EXPECT_EQ(Failure(), message) << actions;
    }
}
