// Exclusive combo box values: an item one parameter holds is shown disabled in every
// target combo box, except the non-exclusive items.
#include "VoiceGroupsInstrumentTest.h"

#include "actions/ExclusiveComboboxValue.h"
#include "widgets/lists/Combobox.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Combobox;
using testing::HasSubstr;

const std::string kComponents = "<combobox title=\"ca\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" param=\"ChoiceA\"/>"
                                "<combobox title=\"cb\" x=\"0\" y=\"30\" w=\"80\" h=\"20\" param=\"ChoiceB\"/>"
                                "<combobox title=\"cc\" x=\"0\" y=\"60\" w=\"80\" h=\"20\" param=\"ChoiceC\"/>"
                                "<label title=\"lab\" x=\"0\" y=\"90\" w=\"80\" h=\"20\"/>";
const std::string kParams = "<multiple_params param=\"ChoiceA\"/><multiple_params param=\"ChoiceB\"/>"
                            "<multiple_params param=\"ChoiceC\"/>";
const std::string kTargets = "<combobox title=\"ca\"/><combobox title=\"cb\"/><combobox title=\"cc\"/>"
                             "<combobox title=\"lab\"/>";

class ExclusiveComboboxValueTest : public VoiceGroupsInstrumentTest
{
protected:
    bool BuildWith(const std::string& inAttributes)
    {
        return Build(kComponents, "<exclusive_combobox title=\"x\" " + inAttributes + ">" + kParams + kTargets
                                      + "</exclusive_combobox>");
    }

    Combobox& Box(const std::string& inTitle) const { return dynamic_cast<Combobox&>(Component(inTitle)); }

    // The disabled flags of one item in ca, cb and cc, as "111".
    std::string Disabled(int inItem) const
    {
        std::string flags;
        for (const char* title : {"ca", "cb", "cc"})
            flags += Box(title).IsItemDisabled(inItem) ? '1' : '0';
        return flags;
    }

    // Whether the menu of a combo box lets the item be chosen.
    bool Selectable(const std::string& inTitle, int inItem) const
    {
        const juce::PopupMenu menu = Box(inTitle).CreateMenu();
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().itemID == inItem + 1)
                return item.getItem().isEnabled;
        return false;
    }
};

TEST_F(ExclusiveComboboxValueTest, AChosenItemIsDisabledEverywhereButStaysSelectableWhereItIsCurrent)
{
    ASSERT_TRUE(BuildWith("")) << BuildError();
    EXPECT_EQ(Disabled(0), "000"); // nothing is marked at load time

    SetIndex("ChoiceA", 2, 4);
    EXPECT_EQ(Disabled(2), "111");
    EXPECT_TRUE(Selectable("ca", 2));
    EXPECT_FALSE(Selectable("cb", 2));

    SetIndex("ChoiceA", 3, 4);
    EXPECT_EQ(Disabled(2), "000");
    EXPECT_EQ(Disabled(3), "111");

    // B reaches A's item by automation; when A leaves it the item is free again.
    SetIndex("ChoiceB", 3, 4);
    SetIndex("ChoiceA", 1, 4);
    EXPECT_EQ(Disabled(3), "000");
    EXPECT_EQ(Disabled(1), "111");
}

TEST_F(ExclusiveComboboxValueTest, NonExclusiveItemsAreNeverDisabled)
{
    ASSERT_TRUE(BuildWith("non-excl-values=\"0, 3x\"")) << BuildError();
    SetIndex("ChoiceA", 1, 4);
    SetIndex("ChoiceA", 0, 4);
    EXPECT_EQ(Disabled(0), "000");
    EXPECT_EQ(Disabled(1), "000");
    SetIndex("ChoiceB", 3, 4);
    EXPECT_EQ(Disabled(3), "000");
}

TEST_F(ExclusiveComboboxValueTest, ADeletedComboboxIsSkipped)
{
    ASSERT_TRUE(BuildWith("")) << BuildError();
    delete Component("cb").GetParentSmartComponent()->RemoveChild("cb");
    SetIndex("ChoiceA", 2, 4);
    EXPECT_TRUE(Box("cc").IsItemDisabled(2));
}

TEST_F(ExclusiveComboboxValueTest, FaultsOfTheDescriptionEndTheBuild)
{
    struct Case
    {
        std::string mChildren;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {kParams + "<multiple_params param=\"Choice5\"/>",
         "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
        {kParams + "<combobox/>", "Attribute (title) required not defined"},
        {kParams + "<combobox title=\"q\"/>", "The ExclusiveComboboxValue target component q has not been found."},
        {kParams + "<label title=\"ca\"/>", "[ExclusiveComboboxValue] Unknown node label"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kComponents, "<exclusive_combobox title=\"x\">" + check.mChildren + "</exclusive_combobox>"))
            << check.mError;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
