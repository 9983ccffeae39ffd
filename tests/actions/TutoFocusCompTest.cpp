// The tutorial overlay built from its description: the uncovered areas, the clicks
// it lets through to the panel below, and the covered buttons of its text panel that
// it hovers and clicks itself.
#include "BlockInstrumentTest.h"

#include "widgets/help/ITutoRunner.h"
#include "widgets/help/TutoFocusComp.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::TutoFocusComp;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The text panel sits at the bottom right; its buttons lie under the overlay.
std::string Overlay(const std::string& inAttributes = "", const std::string& inWithout = "")
{
    const auto child = [&](const std::string& inElement, const std::string& inName, const std::string& inBounds)
    {
        return inName == inWithout ? std::string()
                                   : "<" + inElement + " title=\"" + inName + "\" " + inBounds + "/>";
    };
    return R"(<tuto_focus_component title="tuto" x="0" y="0" w="400" h="300" )" + inAttributes + ">"
           + R"(<label title="tuto_OpenGLSmartComp" x="200" y="150" w="200" h="150">)"
           + R"(<label title="tuto_TextBox" x="0" y="0" w="200" h="150">)"
           + child("label", "tuto_TextBox_Title", R"(x="0" y="0" w="200" h="20")")
           + child("label", "tuto_TextBox_Text", R"(x="0" y="20" w="200" h="60")")
           + child("label", "tuto_TextBox_Steps", R"(x="0" y="80" w="60" h="20")")
           + child("button", "tuto_TextBox_Restart", R"(x="0" y="110" w="60" h="30" text="Again" bg-color="0xFF404040")")
           + child("button", "tuto_TextBox_Close", R"(x="70" y="110" w="60" h="30" text="Quit" bg-color="0xFF404040")")
           + child("button", "tuto_TextBox_Next", R"(x="140" y="110" w="60" h="30" text="Next" bg-color="0xFF404040")")
           + "</label></label></tuto_focus_component>";
}

const std::string kBelow = R"(<button title="a" x="20" y="20" w="40" h="20" bg-color="0xFF806040"/>)"
                            R"(<button title="b" x="100" y="60" w="40" h="20" bg-color="0xFF806040"/>)";

class RecordingRunner : public JuceBrevoniLib::ITutoRunner
{
public:
    void RestartTuto() override { mCalls.push_back("restart"); }
    void StopTuto() override { mCalls.push_back("stop"); }
    void PressNext() override { mCalls.push_back("next"); }
    void ShowForcedFocus() override {}

    std::vector<std::string> mCalls;
};

class TutoFocusCompTest : public BlockInstrumentTest
{
protected:
    TutoFocusComp& Tuto() const { return dynamic_cast<TutoFocusComp&>(Component("tuto")); }

    void Click(float inX, float inY)
    {
        MouseDown(inX, inY, Button::Left);
        MouseUp(inX, inY);
    }

    RecordingRunner mRunner;
};

TEST_F(TutoFocusCompTest, WithoutFocusEveryClickIsBlocked)
{
    ASSERT_TRUE(Build(kBelow + Overlay(), "")) << BuildError();
    ShowWindow();
    Tuto().UpdateFocus();
    MouseRecorder below;
    below.Listen(Component("a"));
    Click(30.0f, 30.0f);
    EXPECT_THAT(below.mEvents, IsEmpty());
    EXPECT_TRUE(Tuto().GetGeometry().GetHoles().empty());
}

TEST_F(TutoFocusCompTest, ClicksInAHoleReachTheComponentBelow)
{
    ASSERT_TRUE(Build(kBelow + Overlay(), "")) << BuildError();
    ShowWindow();
    MouseRecorder below;
    below.Listen(Component("a"));
    below.Listen(Component("b"));
    Tuto().SetFocus(&Component("a"), {}, false, false);
    Tuto().UpdateFocus();
    Click(30.0f, 30.0f);
    Click(110.0f, 70.0f);
    EXPECT_THAT(below.mEvents, ElementsAre("down a", "up a"));

    // Two zones without splitting uncover their bounding box, the space between them too.
    Tuto().SetFocus(nullptr, {&Component("a"), &Component("b")}, false, false);
    Tuto().UpdateFocus();
    EXPECT_THAT(Tuto().GetGeometry().GetHoles(), ElementsAre(juce::Rectangle<int>(20, 20, 120, 60)));
    Tuto().SetFocus(nullptr, {&Component("a"), &Component("b")}, false, true);
    Tuto().UpdateFocus();
    EXPECT_EQ(Tuto().GetGeometry().GetHoles().size(), 2u);
    below.mEvents.clear();
    Click(110.0f, 70.0f);
    Click(80.0f, 50.0f);
    EXPECT_THAT(below.mEvents, ElementsAre("down b", "up b"));
}

TEST_F(TutoFocusCompTest, TheCoveredButtonsAreHoveredAndClickedByTheOverlay)
{
    ASSERT_TRUE(Build(kBelow + Overlay(), "")) << BuildError();
    ShowWindow();
    Tuto().SetRunner(&mRunner);
    Tuto().UpdateFocus();
    // Quit at (270, 260), Next at (340, 260), Again at (200, 260) on the panel.
    MouseUp(275.0f, 275.0f);
    EXPECT_TRUE(dynamic_cast<JuceBrevoniLib::DeclarativeUI::SmartComponent&>(Component("tuto_TextBox_Close")).IsHovered());
    EXPECT_FALSE(Tuto().GetNextButton().IsHovered());
    Click(275.0f, 275.0f);
    Click(345.0f, 275.0f);
    Click(205.0f, 275.0f);
    EXPECT_THAT(mRunner.mCalls, ElementsAre("stop", "next", "restart"));

    // A hidden Next button loses its hover and gets no more clicks.
    Tuto().ShowNextButton(false);
    mRunner.mCalls.clear();
    Click(345.0f, 275.0f);
    EXPECT_THAT(mRunner.mCalls, IsEmpty());
    EXPECT_FALSE(Tuto().GetNextButton().isVisible());

    Tuto().SetNextButtonAsLast(true);
    EXPECT_EQ(Tuto().GetNextButton().GetText(), "Close");
    Tuto().SetNextButtonAsLast(false);
    EXPECT_EQ(Tuto().GetNextButton().GetText(), "Next");
}

TEST_F(TutoFocusCompTest, FaultsOfTheOverlayEndTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Overlay("", "tuto_TextBox_Steps"), "tuto: the tutorial overlay needs a component tuto_TextBox_Steps"},
        {Overlay("", "tuto_TextBox_Next"), "tuto: the tutorial overlay needs a component tuto_TextBox_Next"},
        {kBelow + Overlay("viewport=\"a\""), "tuto: viewport comp a is not a ZoomableComponent."},
        {Overlay("viewport=\"v\""), "tuto: viewport comp v not found."},
    };
    for (const auto& [components, message] : cases)
    {
        EXPECT_FALSE(Build(components, "")) << components;
        EXPECT_THAT(BuildError(), HasSubstr(message)) << components;
    }
    // A tutorial may offer no restart.
    EXPECT_TRUE(Build(Overlay("", "tuto_TextBox_Restart"), "")) << BuildError();
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
