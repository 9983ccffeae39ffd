#include "BuilderTestSupport.h"

#include "DeclarativeUI/layouts/AnimatedLayout.h"
#include "DeclarativeUI/layouts/ComponentAnimator.h"
#include "DeclarativeUI/layouts/Easing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

TEST(EasingTest, CurvesByNameAndValue)
{
    EXPECT_EQ(ParseEasingType("backeasein"), Linear);
    EXPECT_EQ(ParseEasingType("BounceEaseInOut"), 30);
    EXPECT_EQ(ParseEasingType("OutQuad"), OutQuad);
    EXPECT_FLOAT_EQ(EvaluateEasing(0.5f, InOutQuad), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateEasing(1.0f, BackEaseIn), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateEasing(0.2f, BounceEaseOut), 0.3025f);
    EXPECT_FLOAT_EQ(EvaluateEasing(0.7f, 31), 0.7f);
    EXPECT_FLOAT_EQ(EvaluateEasing(0.25f, InOutCubic), 0.0625f);
    EXPECT_FLOAT_EQ(EvaluateEasing(0.75f, InOutQuint), 0.984375f);
    // The back curves overshoot on the way; every curve starts at 0 and ends at 1.
    EXPECT_LT(EvaluateEasing(0.3f, BackEaseIn), 0.0f);
    for (std::uint32_t type = 0; type <= 30; ++type)
    {
        EXPECT_NEAR(EvaluateEasing(0.0f, type), 0.0f, 1e-3f) << type;
        EXPECT_NEAR(EvaluateEasing(1.0f, type), 1.0f, 1e-3f) << type;
    }
}

namespace
{
// A column box holding a (30), b (40) and c (50) one under the other, with a clock
// the test moves.
class AnimatedLayoutTest : public TestSupport::BuilderTest
{
protected:
    static std::string Description(const std::string& inActions)
    {
        return R"(<rootnode><components x="0" y="0" w="PW" h="PH">
                    <wired title="box" x="0" y="0" w="100" h="120">
                      <wired title="a" x="0" y="0" w="100" h="30"/>
                      <wired title="b" x="0" y="30" w="100" h="40"/>
                      <wired title="c" x="0" y="70" w="100" h="50"/>
                    </wired></components><actions>)"
               + inActions + "</actions></rootnode>";
    }

    template <typename LayoutType>
    LayoutType& Use(const std::string& inTitle)
    {
        auto& layout = *Action<LayoutType>(inTitle);
        layout.SetClock([this] { return mNow; });
        return layout;
    }

    void Tick(TimedMoveLayout& ioLayout, std::int64_t inMilliseconds)
    {
        mNow += inMilliseconds * 1000000;
        ioLayout.timerCallback();
    }

    // Ticks past the duration until no move is left.
    void Settle(TimedMoveLayout& ioLayout)
    {
        Tick(ioLayout, 0);
        for (int tick = 0; tick < 20 && !ioLayout.GetMoves().empty(); ++tick)
            Tick(ioLayout, ioLayout.GetTimeMs() + 1);
        EXPECT_TRUE(ioLayout.GetMoves().empty());
    }

    SmartComponent& Get(const std::string& inTitle) const { return *Component<SmartComponent>(inTitle); }

    std::int64_t mNow = 1000000000;
};
} // namespace

TEST_F(AnimatedLayoutTest, ItemsBelowAHiddenItemGlideUpAndTheBoxShrinksAtTheEnd)
{
    ASSERT_TRUE(BuildText(Description(R"(<animated-layout title="column" component="box">
        <smartcomponent title="a"/><smartcomponent title="b"/>
        <smartcomponent title="c" time-ms="200" nb-step="4"/></animated-layout>)")))
        << mBuilder->GetLastError();
    AnimatedLayout& layout = Use<AnimatedLayout>("column");
    EXPECT_EQ(layout.GetTimeMs(), 200);
    EXPECT_EQ(Get("box").getHeight(), 120);
    Get("b").setVisible(false);
    ASSERT_EQ(layout.GetMoves().size(), 1u);
    EXPECT_TRUE(layout.isTimerRunning());
    for (const auto& [milliseconds, y] : std::vector<std::pair<int, int>>{{0, 70}, {100, 50}, {100, 30}})
    {
        Tick(layout, milliseconds);
        EXPECT_EQ(Get("c").getY(), y) << milliseconds;
        EXPECT_EQ(Get("box").getHeight(), 120);
    }
    // The first tick beyond the duration ends the move and applies the smaller size.
    Tick(layout, 1);
    EXPECT_TRUE(layout.GetMoves().empty());
    EXPECT_FALSE(layout.isTimerRunning());
    EXPECT_EQ(Get("c").getY(), 30);
    EXPECT_EQ(Get("box").getHeight(), 80);

    // Showing it again grows the box at once; hiding the first item lets the others
    // glide up.
    Get("b").setVisible(true);
    EXPECT_EQ(Get("box").getHeight(), 120);
    Get("a").setVisible(false);
    EXPECT_EQ(Get("b").getY(), 30);
    Settle(layout);
    EXPECT_EQ(Get("b").getY(), 0);
    EXPECT_EQ(Get("c").getY(), 40);
    EXPECT_EQ(Get("box").getHeight(), 90);
}

TEST_F(AnimatedLayoutTest, DescriptionsThatLeaveNoTickAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<animated-layout title="l" component="box"><group/></animated-layout>)", "[LAYOUT] Unknown node group"},
        {R"(<animated-layout title="l" component="box"><smartcomponent title="a" time-ms="0" nb-step="4"/>
            </animated-layout>)",
         "l: time-ms must be above 0 and nb-step at least 1 (0, 4)"},
        {R"(<component-animator title="m" component="box"><smartcomponent title="a" time-ms="100" nb-step="0"/>
            </component-animator>)",
         "m: time-ms must be above 0 and nb-step at least 1 (100, 0)"},
        // The layout reader refuses other unknown children first.
        {R"(<component-animator title="m" component="box"><group/></component-animator>)",
         "[ComponentAnimator] Unknown node group"},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(actions))) << actions;
        EXPECT_EQ(Failure(), message) << actions;
    }
}

TEST_F(AnimatedLayoutTest, AnAnimateDuringAGlideTurnsItBack)
{
    ASSERT_TRUE(BuildText(Description(R"(<component-animator title="slide" component="box" horizontal="1" fixed-width="1">
        <smartcomponent title="a" time-ms="500" nb-step="10" final-pos-x="0.5"/></component-animator>)")))
        << mBuilder->GetLastError();
    Get("box").setSize(200, 120);
    ComponentAnimator& animator = Use<ComponentAnimator>("slide");
    animator.AnimateLayout();
    Tick(animator, 0);
    EXPECT_EQ(Get("a").getX(), 0);
    Tick(animator, 250);
    EXPECT_EQ(Get("a").getX(), 50);
    animator.AnimateLayout();
    ASSERT_EQ(animator.GetMoves().size(), 1u);
    Tick(animator, 100);
    EXPECT_EQ(Get("a").getX(), 30);
    Tick(animator, 300);
    EXPECT_EQ(Get("a").getX(), 0);
    EXPECT_TRUE(animator.GetMoves().empty());
    // From the initial place the next one glides out again, to 0.5 of 200.
    animator.AnimateLayout();
    Tick(animator, 0);
    Tick(animator, 501);
    EXPECT_EQ(Get("a").getX(), 100);
}

TEST_F(AnimatedLayoutTest, WithATabbedGroupAHiddenItemStaysUntilTheMovesEnd)
{
    ASSERT_TRUE(BuildText(Description(R"(<tabbed_group title="tabs"><controller component="a"/></tabbed_group>
        <component-animator title="stack" component="box" tabbed-group="tabs">
          <smartcomponent title="a"/><smartcomponent title="b"/><smartcomponent title="c"/>
        </component-animator>)")))
        << mBuilder->GetLastError();
    ComponentAnimator& animator = Use<ComponentAnimator>("stack");
    Get("b").setVisible(false);
    EXPECT_TRUE(Get("b").isVisible());
    animator.AnimateLayout();
    Tick(animator, 0);
    Tick(animator, 250);
    EXPECT_EQ(Get("c").getY(), 50);
    EXPECT_TRUE(Get("b").isVisible());
    Tick(animator, 251);
    EXPECT_EQ(Get("c").getY(), 30);
    EXPECT_FALSE(Get("b").isVisible());
}

// One glide on the real clock and the message loop's timer, waiting for its end.
TEST_F(AnimatedLayoutTest, AGlideEndsOnTheRealClock)
{
    ASSERT_TRUE(BuildText(Description(R"(<animated-layout title="column" component="box">
        <smartcomponent title="a"/><smartcomponent title="b"/><smartcomponent title="c" time-ms="40" nb-step="4"/>
        </animated-layout>)")))
        << mBuilder->GetLastError();
    auto& layout = *Action<AnimatedLayout>("column");
    Get("b").setVisible(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!layout.GetMoves().empty() && std::chrono::steady_clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_TRUE(layout.GetMoves().empty());
    EXPECT_EQ(Get("c").getY(), 30);
    EXPECT_EQ(Get("box").getHeight(), 80);
}
