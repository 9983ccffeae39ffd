// Shadowers and glowers around one child, built by the UI builder and painted.
#include "BuiltPanelTestSupport.h"

#include "widgets/buttons/Button.h"
#include "widgets/highlights/Glower.h"
#include "widgets/highlights/Shadower.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Button;
using JuceBrevoniLib::Glower;
using JuceBrevoniLib::Shadower;
using testing::HasSubstr;

const std::string kChildButton = R"(<button title="B" x="20" y="10" w="60" h="30" bg-color="0xFFFFFFFF"/>)";

class DecoratorsTest : public BuiltPanelTest
{
protected:
    DecoratorsTest() : BuiltPanelTest(Description(), "decorators_gui.xml") {}
};
} // namespace

TEST_F(DecoratorsTest, TheShadowUnderAButtonShowsWhileTheButtonIsOff)
{
    ASSERT_TRUE(Build(R"(<shadower title="Sh" x="0" y="0" w="100" h="50" alpha="1">)" + kChildButton + "</shadower>"))
        << mBuilder->GetLastError();
    Shadower& shadower = Get<Shadower>("Sh");
    // Below the button's bottom edge, inside the shadow moved 2 pixels down.
    EXPECT_TRUE(shadower.IsShadowShown());
    EXPECT_GT(Paint(shadower).getPixelAt(50, 41).getAlpha(), 0);

    Get<Button>("B").SetToggleState(true);
    EXPECT_FALSE(shadower.IsShadowShown());
    EXPECT_EQ(Paint(shadower).getPixelAt(50, 41).getAlpha(), 0);
    Get<Button>("B").SetToggleState(false);
    EXPECT_TRUE(shadower.IsShadowShown());
}

TEST_F(DecoratorsTest, DoublingTheHeightDoublesShadowAndGlow)
{
    ASSERT_TRUE(Build(R"(<shadower title="Sh" x="0" y="0" w="100" h="50" radius="4" off-x="2" off-y="3">)"
                      + kChildButton
                      + R"(</shadower><glower title="G" x="0" y="100" w="100" h="50" glow-thickness="6" )"
                        R"(glow-color="0xFFFF0000"><smartcomponent title="Box" x="20" y="10" w="60" h="30"/></glower>)"))
        << mBuilder->GetLastError();
    Shadower& shadower = Get<Shadower>("Sh");
    Glower& glower = Get<Glower>("G");
    EXPECT_EQ(shadower.GetShadow().radius, 4);
    EXPECT_EQ(shadower.GetShadow().offset, juce::Point<int>(2, 3));
    EXPECT_FLOAT_EQ(glower.GetGlowRadiusInPixels(), 6.0f);

    shadower.setSize(100, 100);
    glower.setSize(100, 100);
    EXPECT_EQ(shadower.GetShadow().radius, 8);
    EXPECT_EQ(shadower.GetShadow().offset, juce::Point<int>(4, 6));
    EXPECT_FLOAT_EQ(glower.GetGlowRadiusInPixels(), 12.0f);
}

TEST_F(DecoratorsTest, AGlowerRoundsOnlyTheCornersItsChildRounds)
{
    ASSERT_TRUE(Build(R"(<glower title="G" x="0" y="0" w="100" h="50" glow-thickness="2" glow-color="0xFFFF0000">)"
                      R"(<smartcomponent title="Box" x="20" y="10" w="60" h="30" rounded-corners="t" )"
                      R"(rounded-corners-size="10"/></glower>)"))
        << mBuilder->GetLastError();
    Glower& glower = Get<Glower>("G");
    const juce::Path outline = glower.GetChildOutline();
    EXPECT_FALSE(outline.contains(20.5f, 10.5f)) << "top left rounded";
    EXPECT_FALSE(outline.contains(79.5f, 10.5f)) << "top right rounded";
    EXPECT_TRUE(outline.contains(20.5f, 39.5f)) << "bottom left square";
    EXPECT_TRUE(outline.contains(79.5f, 39.5f)) << "bottom right square";

    // The red outline runs along the child's left edge at the bottom, not at the top.
    const juce::Image shown = Paint(glower);
    EXPECT_GT(shown.getPixelAt(19, 38).getRed(), shown.getPixelAt(19, 11).getRed() + 40);
    EXPECT_GT(shown.getPixelAt(80, 38).getRed(), shown.getPixelAt(80, 11).getRed() + 40);
}

TEST_F(DecoratorsTest, DecoratorsNeedExactlyOneChildAndAGlowColour)
{
    const struct
    {
        std::string mComponents;
        const char* mError;
    } kCases[] = {
        {R"(<shadower title="Sh" x="0" y="0" w="100" h="50">)" + kChildButton
             + R"(<button title="B2" x="0" y="0" w="10" h="10"/></shadower>)",
         "Shadower component Sh must have only one child."},
        {R"(<glower title="G" x="0" y="0" w="100" h="50" glow-thickness="2" glow-color="0xFFFF0000"/>)",
         "Glower component G must have only one child."},
        {R"(<glower title="G" x="0" y="0" w="100" h="50" glow-thickness="2">)" + kChildButton + "</glower>",
         "G: Attribute (glow-color) required not defined"},
        {R"(<glower title="G" x="0" y="0" w="100" h="50" glow-color="0xFFFF0000">)" + kChildButton + "</glower>",
         "G: Attribute (glow-thickness) required not defined"},
    };
    for (const auto& test : kCases)
    {
        EXPECT_FALSE(BuildAfresh(test.mComponents)) << test.mComponents;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}
} // namespace Brevoni::WrapperLib::Testing
