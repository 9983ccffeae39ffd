// The positioner: a discrete parameter switching components between named layouts
// kept as fractions of their parents' sizes.
#include "ActionPanelTest.h"

#include "actions/placement/Positionner.h"

#include "basictools/CException.h"
#include "basictools/XMLTools.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::HasSubstr;

// "host" holds the placed components; "watch" is a second component a positioner
// may follow instead.
const std::string kComponents = "<smartcomponent title=\"host\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
                                "<smartcomponent title=\"a\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                                "<smartcomponent title=\"b\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                                "</smartcomponent>"
                                "<smartcomponent title=\"watch\" x=\"0\" y=\"250\" w=\"50\" h=\"50\"/>";

// "Wave" has three items: the first and the last name layout A, the middle one B.
std::string Positioner(const std::string& inParent)
{
    return "<positionner title=\"p\" parent=\"" + inParent + "\" param=\"Wave\">"
           "<layout name=\"A\"><component name=\"a\" x=\"100\" y=\"40\"/>"
           "<component name=\"b\" x=\"300\" y=\"100\" hide=\"1\"/></layout>"
           "<layout name=\"B\"><component name=\"a\" x=\"200\" y=\"50*2\" hide=\"1\"/></layout>"
           "<layouts><item name=\"A\"/><item name=\"B\"/><item name=\"A\"/></layouts></positionner>";
}

using PositionnerTest = ActionPanelTest;

TEST_F(PositionnerTest, LayoutsKeepTheirProportionsWhenTheParentIsResized)
{
    ASSERT_TRUE(Build(kComponents, Positioner("host"))) << BuildError();
    // Placed once the panel is built.
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(100, 40));
    EXPECT_FALSE(Component("b").isVisible());
    EXPECT_EQ(Component("b").getPosition(), juce::Point<int>(300, 100));

    Component("host").setSize(200, 100);
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(50, 20));
    EXPECT_EQ(Component("b").getPosition(), juce::Point<int>(150, 50));
}

TEST_F(PositionnerTest, EachValueAppliesItsLayoutAndUnlistedComponentsStayPut)
{
    ASSERT_TRUE(Build(kComponents, Positioner("host"))) << BuildError();
    const juce::Rectangle<int> bAfterA = Component("b").getBounds();

    SetFromHost("Wave", 0.5f);
    // Hidden, and moved all the same.
    EXPECT_FALSE(Component("a").isVisible());
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(200, 100));
    // Layout B does not list b: A's place and visibility stay.
    EXPECT_EQ(Component("b").getBounds(), bAfterA);
    EXPECT_FALSE(Component("b").isVisible());

    // The third item names A again: the same placement as the first.
    SetFromHost("Wave", 1.0f);
    EXPECT_TRUE(Component("a").isVisible());
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(100, 40));
}

TEST_F(PositionnerTest, AfterItsParentIsDeletedParameterChangesStillPlace)
{
    ASSERT_TRUE(Build(kComponents, Positioner("watch"))) << BuildError();
    auto& watch = Component("watch");
    delete watch.GetParentSmartComponent()->RemoveChild("watch");
    SetFromHost("Wave", 0.5f);
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(200, 100));
    SetFromHost("Wave", 0.0f);
    EXPECT_EQ(Component("a").getPosition(), juce::Point<int>(100, 40));
}

TEST_F(PositionnerTest, FaultsOfTheDescriptionEndTheBuild)
{
    const std::string layoutA = "<layout name=\"A\"><component name=\"a\" x=\"1\" y=\"1\"/></layout>";
    const std::string threeItems = "<layouts><item name=\"A\"/><item name=\"A\"/><item name=\"A\"/></layouts>";
    struct Case
    {
        std::string mAttributes;
        std::string mChildren;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"parent=\"host\" param=\"Wave\"", layoutA + "<layouts><item name=\"A\"/><item name=\"A\"/></layouts>",
         "[Positionner] p : expected 3 layouts children"},
        {"parent=\"host\" param=\"Wave\"", layoutA + layoutA + threeItems, "[Positionner] p - layout A already found"},
        {"parent=\"host\" param=\"Wave\"",
         "<layout name=\"A\"><component name=\"a\" x=\"1\" y=\"1\"/><component name=\"a\" x=\"2\" y=\"2\"/></layout>"
             + threeItems,
         "[Positionner] p - layout A - component a already found"},
        {"parent=\"host\" param=\"Wave\"", "<layout name=\"A\"><component name=\"c\" x=\"1\" y=\"1\"/></layout>",
         "Component c not found for Positionner p"},
        {"parent=\"host\" param=\"Wave\"", layoutA, "Node (layouts) required not defined "},
        {"parent=\"host\" param=\"Level\"", layoutA + "<layouts><item name=\"A\"/></layouts>",
         "[Positionner] p : associated parameter should be discrete"},
        {"parent=\"host\" param=\"Wave\"", layoutA + "<layouts><item name=\"A\"/><item name=\"Q\"/><item name=\"A\"/></layouts>",
         "[Positionner] p - layout Q not found"},
        {"parent=\"nowhere\" param=\"Wave\"", layoutA + threeItems, "p: Component nowhere not found."},
        {"param=\"Wave\"", layoutA + threeItems, "Attribute (parent) required not defined"},
        {"parent=\"host\" param=\"Wave\"", "<layout name=\"A\"><component name=\"a\" x=\"1\"/></layout>" + threeItems,
         "Attribute (y) required not defined"},
        {"parent=\"host\" param=\"Wave\"", "<layout name=\"A\"><component name=\"a\" x=\"1q\" y=\"1\"/></layout>" + threeItems,
         "Unknown character in expression"},
        {"parent=\"host\" param=\"Wave\"",
         "<layout name=\"A\"><component name=\"a\" x=\"1\" y=\"1\" hide=\"yes\"/></layout>" + threeItems,
         "required 0 or 1"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kComponents, "<positionner title=\"p\" " + check.mAttributes + ">" + check.mChildren
                                            + "</positionner>"))
            << check.mError;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError));
    }
}
TEST_F(PositionnerTest, AComponentWhoseParentHasNoSizeEndsTheBuild)
{
    ASSERT_TRUE(Build(kComponents, "")) << BuildError();
    // Descriptions cannot give a size of 0, but a panel can be laid out to one.
    Component("host").setSize(0, 200);
    std::string text = Positioner("host");
    XMLDocument document;
    document.parse<0>(text.data());
    try
    {
        JuceBrevoniLib::Positionner::Create(*document.first_node(), "p", Builder());
        ADD_FAILURE() << "built without a size to place in";
    }
    catch (const CException& inError)
    {
        // Dividing by that size would make every later position garbage.
        EXPECT_THAT(inError.what(), HasSubstr("[Positionner] p - component a : its parent has no size to place it in"));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
