// The tabbed groups bound to a list parameter, sliding between their pages or
// resizing a frame around them, over the test instrument's live parameters.
#include "ActionPanelTest.h"

#include "widgets/buttons/Button.h"
#include "widgets/tabs/ResizableTabbedGroup.h"
#include "widgets/tabs/ResizableTabbedGroupControlled.h"
#include "widgets/tabs/BlurableComponent.h"
#include "widgets/tabs/SlidingTabbedGroupControlled.h"
#include "widgets/tabs/TabbedGroupControlled.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ResizableTabbedGroup;
using JuceBrevoniLib::ResizableTabbedGroupControlled;
using JuceBrevoniLib::SlidingTabbedGroupControlled;
using JuceBrevoniLib::TabbedGroup;
using JuceBrevoniLib::TabbedGroupControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TabbedGroupVariantsTest : public ActionPanelTest
{
protected:
    // Tab buttons in a row at the top, pages of the given heights stacked at (0, 0)
    // of a box below them; a probe hears the group's signals.
    static std::string Components(std::size_t inTabs, const std::vector<int>& inHeights = {},
                                  const std::string& inPage = "smartcomponent")
    {
        std::string components = R"(<slot_probe title="probe" x="300" y="0" w="10" h="10"/>)";
        std::string pages;
        for (std::size_t index = 0; index < inTabs; ++index)
        {
            const std::string number = std::to_string(index);
            const int height = index < inHeights.size() ? inHeights[index] : 100;
            components += "<button title=\"tab" + number + "\" x=\"" + std::to_string(50 * index)
                          + "\" y=\"0\" w=\"40\" h=\"20\" bg-color=\"0xFF303030\"/>";
            pages += "<" + inPage + " title=\"page" + number + "\" x=\"0\" y=\"0\" w=\"200\" h=\""
                     + std::to_string(height) + "\"/>";
        }
        // Behind the tab buttons, which must take the clicks.
        return R"(<smartcomponent title="box" x="0" y="30" w="400" h="270">)" + pages + "</smartcomponent>"
               + components;
    }

    // A group over the tabs, listened to by the probe.
    static std::string Group(const std::string& inElement, std::size_t inTabs, const std::string& inAttributes,
                             const std::string& inDefault)
    {
        std::string group = "<" + inElement + " title=\"tabs\" " + inAttributes + ">";
        for (std::size_t index = 0; index < inTabs; ++index)
            group += "<controller control=\"tab" + std::to_string(index) + "\" component=\"page"
                     + std::to_string(index) + "\"/>";
        group += inDefault + "</" + inElement + ">";
        for (const char* signal : {"SwitchVisible", "ChangeFinishedForComponent"})
            group += std::string("<connect title=\"c") + signal + "\" src=\"tabs\" signal=\"" + signal
                     + "\" slot=\"Int\" dest=\"probe\"/>";
        return group + R"(<connect title="cFinished" src="tabs" signal="ChangeFinished" slot="Void" dest="probe"/>)";
    }

    // "1" for each page shown, "0" for each hidden one.
    std::string Pages(std::size_t inTabs) const
    {
        std::string shown;
        for (std::size_t index = 0; index < inTabs; ++index)
            shown += Component("page" + std::to_string(index)).isVisible() ? "1" : "0";
        return shown;
    }

    void ClickTab(int inIndex)
    {
        MouseDown(float(50 * inIndex + 10), 10.0f, Button::Left);
        MouseUp(float(50 * inIndex + 10), 10.0f);
    }

    std::vector<std::string> Gesture(const std::string& inParam, const std::string& inValue) const
    {
        const std::string id = std::to_string(Id(inParam));
        return {"begin " + id, "perform " + id + " " + inValue, "end " + id};
    }
};

TEST_F(TabbedGroupVariantsTest, TheParameterChoosesThePageAndAClickWritesItInOneGesture)
{
    SetFromHost("Source", 0.5f);
    ASSERT_TRUE(Build(Components(4), Group("tabbed_group", 4, "", R"(<default param="Source"/>)"))) << BuildError();
    ASSERT_NE(dynamic_cast<TabbedGroupControlled*>(&Action("tabs")), nullptr);
    EXPECT_EQ(Pages(4), "0010");
    EXPECT_THAT(Probe("probe").Take(), testing::Contains("Int(2)"));

    ShowWindow();
    mHandler.mCalls.clear();
    ClickTab(3);
    EXPECT_FLOAT_EQ(Value("Source"), 1.0f);
    EXPECT_EQ(mHandler.mCalls, Gesture("Source", "1.000000"));
    EXPECT_EQ(Pages(4), "0001");
    mHandler.mCalls.clear();
    ClickTab(1);
    EXPECT_NEAR(Value("Source"), 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(mHandler.mCalls, Gesture("Source", "0.333333"));
    EXPECT_EQ(Pages(4), "0100");

    SetFromHost("Source", 0.0f);
    EXPECT_EQ(Pages(4), "1000");
    auto& group = ActionAs<TabbedGroupControlled>("tabs");
    mHandler.mCalls.clear();
    EXPECT_TRUE(CallSlot<void()>(group, "ActivateParameterIdx_2"));
    EXPECT_EQ(mHandler.mCalls, Gesture("Source", "0.666667"));
    EXPECT_EQ(Pages(4), "0010");
    SetFromHost("Source", 1.0f);
    EXPECT_TRUE(CallSlot<void()>(group, "ResetParameter"));
    EXPECT_EQ(Pages(4), "1000");
}

TEST_F(TabbedGroupVariantsTest, NoChangeAfterInitLeavesThePageToTheUser)
{
    SetFromHost("Source", 0.5f);
    ASSERT_TRUE(Build(Components(4), Group("tabbed_group", 4, R"(no-change-after-init="1")",
                                           R"(<default param="Source"/>)")))
        << BuildError();
    auto& group = ActionAs<TabbedGroupControlled>("tabs");
    SetFromHost("Source", 1.0f);
    EXPECT_TRUE(CallSlot<void()>(group, "SetActivePage_0"));
    EXPECT_EQ(Pages(4), "0010");

    ShowWindow();
    ClickTab(0);
    EXPECT_EQ(Pages(4), "1000");
    EXPECT_FLOAT_EQ(Value("Source"), 0.0f);
}

TEST_F(TabbedGroupVariantsTest, TheBuildChecksTheParameterAgainstTheTabs)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<tabbed_group title=\"G\"><controller control=\"tab0\" component=\"page0\"/>"
         "<default param=\"Wave\"/></tabbed_group>",
         "Parameter used for tabbed group 'G' with 2 elements should have 2 items instead of 3"},
        {"<tabbed_group title=\"G\"><controller control=\"tab0\" component=\"page0\"/>"
         "<controller control=\"tab1\" component=\"page1\"/><controller control=\"tab2\" component=\"page2\"/>"
         "<default param=\"Source\"/></tabbed_group>",
         "There is not as many parameter id as buttons in the tabbed group 'G'. comp: 3 param: 4"},
        {"<sliding_tabbed_group title=\"G\"><controller control=\"tab0\" component=\"page0\"/>"
         "</sliding_tabbed_group>",
         "No parameter attribute for node G"},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(Build(Components(3), actions)) << actions;
        EXPECT_THAT(BuildError(), HasSubstr(message)) << actions;
    }
}

TEST_F(TabbedGroupVariantsTest, ABadIndexFromASlotIsLoggedAndChangesNothing)
{
    ASSERT_TRUE(Build(Components(3), Group("tabbed_group", 3, "", R"(<default idx="1"/>)"))) << BuildError();
    auto& group = ActionAs<TabbedGroup>("tabs");
    EXPECT_TRUE(CallSlot<void(int)>(group, "SetActive", 7));
    EXPECT_EQ(Pages(3), "010");
    EXPECT_TRUE(Logged("gui", "Idx 7 not valid for tabbed button group tabs"));
    EXPECT_TRUE(CallSlot<void(int)>(group, "SetActive", 2));
    EXPECT_EQ(Pages(3), "001");
    // The build still refuses it.
    EXPECT_FALSE(Build(Components(3), Group("tabbed_group", 3, "", R"(<default idx="5"/>)")));
    EXPECT_THAT(BuildError(), HasSubstr("Idx 5 not valid for tabbed button group tabs"));
}

TEST_F(TabbedGroupVariantsTest, ASlideMovesBothPagesThenPlacesTheIncomingOne)
{
    ASSERT_TRUE(Build(Components(4), Group("sliding_tabbed_group", 4, R"(time-ms="300")",
                                           R"(<default param="Source"/>)")))
        << BuildError();
    auto& group = ActionAs<SlidingTabbedGroupControlled>("tabs");
    EXPECT_EQ(group.GetSteps(), 6);
    EXPECT_EQ(Pages(4), "1000");
    Probe("probe").Take();

    SetFromHost("Source", 0.34f); // tab 1: forward
    EXPECT_TRUE(group.IsSliding());
    EXPECT_FALSE(group.IsBackward());
    SmartComponent& outgoing = Component("page0");
    SmartComponent& incoming = Component("page1");
    for (int tick = 1; tick <= 5; ++tick)
    {
        group.timerCallback();
        const int x = int(200.0f - 200.0f * float(tick) / 6.0f);
        EXPECT_EQ(outgoing.getPosition(), juce::Point<int>(x - 200, 0)) << tick;
        EXPECT_EQ(incoming.getPosition(), juce::Point<int>(x, 0)) << tick;
        EXPECT_EQ(Pages(4), "1100") << tick;
    }
    EXPECT_THAT(Probe("probe").Take(), IsEmpty());
    group.timerCallback();
    EXPECT_EQ(Pages(4), "0100");
    // The outgoing page goes as the incoming one takes its place: no step shows the
    // group between them.
    EXPECT_EQ(incoming.getPosition(), juce::Point<int>(0, 0));
    EXPECT_THAT(Probe("probe").Take(), ElementsAre("Int(1)", "Int(1)"));
    group.timerCallback();
    EXPECT_FALSE(group.IsSliding());
    EXPECT_EQ(incoming.getPosition(), juce::Point<int>(0, 0));
    EXPECT_THAT(Probe("probe").Take(), ElementsAre("Void()"));
}

TEST_F(TabbedGroupVariantsTest, BlurablePagesBlurByHowFarEachStepMovesThemUntilTheSlideEnds)
{
    using JuceBrevoniLib::BlurableComponent;
    ASSERT_TRUE(Build(Components(4, {}, "blurable-component"),
                      Group("sliding_tabbed_group", 4, R"(time-ms="300" easing="InQuad")",
                            R"(<default param="Source"/>)")))
        << BuildError();
    auto& group = ActionAs<SlidingTabbedGroupControlled>("tabs");
    ASSERT_EQ(group.GetSteps(), 6);
    // Eased progress (step / 6)^2 of the 200-pixel-wide pages; each step blurs by
    // |progress - progress of the step before| x 0.04 x 200, the same both ways.
    const float expected[] = {8.0f / 36.0f, 24.0f / 36.0f, 40.0f / 36.0f, 56.0f / 36.0f, 72.0f / 36.0f};
    const std::pair<float, const char*> slides[] = {{0.34f, "forward"}, {0.0f, "backward"}};
    for (const auto& [value, way] : slides)
    {
        SCOPED_TRACE(way);
        const std::size_t from = value > 0.0f ? 0 : 1;
        auto& outgoing = dynamic_cast<BlurableComponent&>(Component("page" + std::to_string(from)));
        auto& incoming = dynamic_cast<BlurableComponent&>(Component("page" + std::to_string(1 - from)));
        SetFromHost("Source", value);
        for (std::size_t step = 0; step < std::size(expected); ++step)
        {
            group.timerCallback();
            for (BlurableComponent* page : {&outgoing, &incoming})
            {
                EXPECT_EQ(page->GetBlurMode(), BlurableComponent::kHorizontal) << "step " << step + 1;
                EXPECT_NEAR(page->GetBlurSize(), expected[step], 1e-4f) << "step " << step + 1;
                EXPECT_TRUE(page->IsSnapshotRequested());
            }
        }
        for (int tick = 0; tick < 20 && group.IsSliding(); ++tick)
            group.timerCallback();
        EXPECT_FALSE(group.IsSliding());
        EXPECT_EQ(outgoing.GetBlurMode(), BlurableComponent::kNoBlur);
        EXPECT_EQ(incoming.GetBlurMode(), BlurableComponent::kNoBlur);
    }
}

TEST_F(TabbedGroupVariantsTest, ACircularSlideTakesTheShorterWayRound)
{
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.5f, false}, {0.26f, false}};
    for (const auto& [value, backward] : cases)
    {
        SetFromHost("Source", 0.0f);
        ASSERT_TRUE(Build(Components(4), Group("sliding_tabbed_group", 4, R"(time-ms="300" circular-order="1")",
                                               R"(<default param="Source"/>)")))
            << BuildError();
        auto& group = ActionAs<SlidingTabbedGroupControlled>("tabs");
        SetFromHost("Source", value);
        EXPECT_TRUE(group.IsSliding()) << value;
        EXPECT_EQ(group.IsBackward(), backward) << value;
    }
}

TEST_F(TabbedGroupVariantsTest, AResizableGroupSizesItsFrameAfterThePageShown)
{
    const std::string frame = R"(<smartcomponent title="frame" x="300" y="20" w="90" h="50"/>)";
    const std::string resize = R"(base-component="frame" resize-flags="2" base-h="40")";
    ASSERT_TRUE(Build(Components(2, {100, 250}) + frame, Group("resizable_tabbed_group", 2, resize, "")))
        << BuildError();
    auto& group = ActionAs<ResizableTabbedGroup>("tabs");
    SmartComponent& base = Component("frame");
    EXPECT_TRUE(CallSlot<void()>(group, "SetActivePage_1"));
    EXPECT_EQ(base.getBounds(), juce::Rectangle<int>(300, 20, 90, 290));
    Component("page1").setSize(200, 300);
    EXPECT_EQ(base.getHeight(), 340);
    ShowWindow();
    ClickTab(0);
    EXPECT_EQ(base.getBounds(), juce::Rectangle<int>(300, 20, 90, 140));

    ASSERT_TRUE(Build(Components(2, {100, 250}) + frame,
                      Group("resizable_tabbed_group", 2, resize, R"(<default param="EnvMode"/>)")))
        << BuildError();
    ASSERT_NE(dynamic_cast<ResizableTabbedGroupControlled*>(&Action("tabs")), nullptr);
    SetFromHost("EnvMode", 1.0f);
    EXPECT_EQ(Component("frame").getHeight(), 290);
    // A frame that goes is forgotten: later changes leave it alone.
    SmartComponent* panel = Component("frame").GetParentSmartComponent();
    delete panel->RemoveChild("frame");
    SetFromHost("EnvMode", 0.0f);
    EXPECT_EQ(Pages(2), "10");
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
