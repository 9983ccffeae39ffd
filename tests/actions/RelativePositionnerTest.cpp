// The relative positioner: a component glued to a reference by the first rule whose
// condition component is visible.
#include "ActionPanelTest.h"
#include "ScopedLocale.h"

#include "actions/placement/RelativePositionner.h"

#include <gmock/gmock.h>

#include <clocale>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::HasSubstr;

// P is 50 x 21; R1 and R2 are references, C1 a condition component. A filled list
// needs the panel's message popup.
const std::string kComponents = "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"40\" h=\"20\">"
                                "<button title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"40\" h=\"5\"/>"
                                "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"5\" w=\"40\" h=\"5\"/>"
                                "</message-popup>"
                                "<smartcomponent title=\"R1\" x=\"100\" y=\"50\" w=\"80\" h=\"30\"/>"
                                "<smartcomponent title=\"R2\" x=\"200\" y=\"150\" w=\"60\" h=\"40\"/>"
                                "<smartcomponent title=\"C1\" x=\"0\" y=\"280\" w=\"10\" h=\"10\"/>"
                                "<smartfilledcomponent title=\"List\" x=\"10\" y=\"200\" w=\"300\" h=\"20\" "
                                "item-h=\"20\" elem-by-row=\"3\" padding=\"10\"/>"
                                "<smartcomponent title=\"P\" x=\"5\" y=\"6\" w=\"50\" h=\"21\"/>";

std::string Positioner(const std::string& inBody)
{
    return "<relative-positionner title=\"rp\" comp=\"P\" " + inBody + "</relative-positionner>";
}

class RelativePositionnerTest : public ActionPanelTest
{
protected:
    juce::Rectangle<int> Placed() const { return Component("P").getBounds(); }
    void Reposition() { ASSERT_TRUE(CallSlot<void()>(ActionAs<JuceBrevoniLib::RelativePositionner>("rp"), "reposition")); }
};

TEST_F(RelativePositionnerTest, EachDirectionPlacesAgainstTheReference)
{
    struct Case
    {
        std::string mRule;
        juce::Rectangle<int> mExpected;
    };
    // R1 is (100, 50, 80, 30); P is 50 x 21 at (5, 6).
    const std::vector<Case> cases = {
        {"direction=\"bottom\" offset=\"0.5\"", {5, 50 + 30 + 11, 50, 21}},
        {"direction=\"top\"", {5, 50 - 21, 50, 21}},
        {"offset=\"0.5abc\"", {5, 50 - 21 + 11, 50, 21}}, // "top" by default; the number's leading part
        {"direction=\"top\" adapt_size=\"1\"", {100, 29, 80, 21}},
        {"direction=\"left\" offset=\"-0.1\"", {100 - 50 - 5, 6, 50, 21}},
        {"direction=\"right\" adapt_size=\"1\"", {180, 50, 50, 30}},
    };
    for (const Case& check : cases)
    {
        ASSERT_TRUE(Build(kComponents, Positioner("reference_comp=\"R1\" " + check.mRule + ">"))) << BuildError();
        EXPECT_EQ(Placed(), check.mExpected) << check.mRule; // placed once the panel is built
    }
}

// A host may run with a decimal comma; the description's numbers keep their point.
TEST_F(RelativePositionnerTest, TheOffsetReadsTheSameUnderADecimalCommaLocale)
{
    const ScopedLocale locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.IsSet()) << "tools/install-deps.sh generates the de_DE.UTF-8 locale";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    ASSERT_TRUE(Build(kComponents, Positioner("reference_comp=\"R1\" direction=\"bottom\" offset=\"0.5\">")))
        << BuildError();
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 50 + 30 + 11, 50, 21));
}

TEST_F(RelativePositionnerTest, TheFirstRuleWithAVisibleConditionWins)
{
    ASSERT_TRUE(Build(kComponents, Positioner(">"
                                              "<condition reference_comp=\"R1\" if_comp=\"C1\" direction=\"bottom\"/>"
                                              "<condition reference_comp=\"R2\" direction=\"bottom\"/>")))
        << BuildError();
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 80, 50, 21));

    Component("C1").setVisible(false);
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 190, 50, 21));
    Component("C1").setVisible(true);
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 80, 50, 21));
}

TEST_F(RelativePositionnerTest, AHiddenReferenceHidesWithoutMovingAndAResizeAloneMovesNothing)
{
    ASSERT_TRUE(Build(kComponents, Positioner("reference_comp=\"R1\" direction=\"bottom\">"))) << BuildError();
    const juce::Rectangle<int> placed = Placed();
    Component("R1").setVisible(false);
    EXPECT_FALSE(Component("P").isVisible());
    Component("R1").setTopLeftPosition(120, 60);
    EXPECT_EQ(Placed(), placed);

    Component("R1").setVisible(true);
    EXPECT_TRUE(Component("P").isVisible());
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 90, 50, 21));

    Component("R1").setSize(80, 100);
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 90, 50, 21));
    Reposition();
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 160, 50, 21));
}

TEST_F(RelativePositionnerTest, ReplaceLastAgainstAListWithoutItemsCollapsesAtTheOrigin)
{
    ASSERT_TRUE(Build(kComponents, Positioner("reference_comp=\"List\" direction=\"replacelast\">"))) << BuildError();
    ShowWindow();
    EXPECT_EQ(Placed(), juce::Rectangle<int>());
    EXPECT_EQ(Component("P").getParentComponent()->getChildren().getLast(), &Component("P"));
    EXPECT_FALSE(Component("P").hasKeyboardFocus(true));
}

TEST_F(RelativePositionnerTest, ARuleWithoutReferenceNeverAppliesAndADeletedReferenceStopsTheAction)
{
    ASSERT_TRUE(Build(kComponents, Positioner(">"))) << BuildError();
    Reposition();
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 6, 50, 21));

    ASSERT_TRUE(Build(kComponents, Positioner("><condition reference_comp=\"R1\" if_comp=\"C1\" direction=\"bottom\"/>"
                                              "<condition reference_comp=\"R2\" direction=\"right\"/>")))
        << BuildError();
    delete Component("C1").GetParentSmartComponent()->RemoveChild("C1");
    Component("R2").setTopLeftPosition(0, 0);
    Reposition();
    EXPECT_EQ(Placed(), juce::Rectangle<int>(5, 80, 50, 21));
}

TEST_F(RelativePositionnerTest, FaultsOfTheDescriptionEndTheBuild)
{
    struct Case
    {
        std::string mElement;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"<relative-positionner title=\"rp\" reference_comp=\"R1\"/>", "Attribute (comp) required not defined"},
        {"<relative-positionner title=\"rp\" comp=\"Q\" reference_comp=\"R1\"/>",
         "Component Q not found for Positionner rp"},
        {"<relative-positionner title=\"rp\" comp=\"P\" reference_comp=\"R1\" if_comp=\"Q\"/>",
         "Component Q not found for Positionner rp"},
        {"<relative-positionner title=\"rp\" comp=\"P\" reference_comp=\"R1\" direction=\"diagonal\"/>",
         "Direction diagonal unknown for Positionner rp"},
        {"<relative-positionner title=\"rp\" comp=\"P\"><condition direction=\"top\"/></relative-positionner>",
         "reference_comp is mandatory for repositionner rp"},
        {"<relative-positionner title=\"rp\" comp=\"P\" reference_comp=\"R1\" direction=\"replacelast\"/>",
         "Direction replacelast enabled only for smartfilledcomponent, but R1 is not a smartfilledcomponentrp"},
        {"<relative-positionner title=\"rp\" comp=\"P\" reference_comp=\"R1\" adapt_size=\"2\"/>", "required 0 or 1"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kComponents, check.mElement)) << check.mElement;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mElement;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
