// The voice group manager: voices gathered into groups edited together, its edit
// buttons and its "Assign To" menu.
#include "VoiceGroupsInstrumentTest.h"

#include "actions/GroupVoiceManager.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::GroupVoiceManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Voice k shows its group in combo box gk (its own parameter, "Choice" A to D) and
// has the edit button ek; both are opaque, so that clicks hit them.
std::string Voices(int inCount, const std::string& inFirstParam = "ChoiceA")
{
    std::string components;
    for (int voice = 0; voice < inCount; ++voice)
    {
        const std::string param = voice == 0 ? inFirstParam : std::string("Choice") + char('A' + voice);
        const std::string y = std::to_string(30 * voice);
        components += "<combobox title=\"g" + std::to_string(voice) + "\" x=\"0\" y=\"" + y
                      + "\" w=\"80\" h=\"20\" show-popup=\"0\" bg-color=\"0xFF303030\" param=\"" + param + "\"/>"
                      + "<button title=\"e" + std::to_string(voice) + "\" x=\"100\" y=\"" + y + "\" w=\"40\" h=\"20\" bg-color=\"0xFF303030\"/>";
    }
    return components;
}

std::string ManagerElement(int inVoices, const std::string& inAttributes = "")
{
    std::string element = "<groupvoicemanager title=\"gvm\" nb-voices=\"4\" param=\"EditedGroup\" " + inAttributes + ">";
    for (int voice = 0; voice < inVoices; ++voice)
        element += "<children group_component=\"g" + std::to_string(voice) + "\" edit_component=\"e"
                   + std::to_string(voice) + "\"/>";
    return element + "</groupvoicemanager>";
}

class GroupVoiceManagerTest : public VoiceGroupsInstrumentTest
{
protected:
    void BuildWithGroups(const std::vector<int>& inGroups, const std::string& inAttributes = "")
    {
        for (std::size_t voice = 0; voice < inGroups.size(); ++voice)
            SetIndex(std::string("Choice") + char('A' + voice), inGroups[voice], 4);
        ASSERT_TRUE(Build(Voices(4), ManagerElement(4, inAttributes))) << BuildError();
        mEdited = std::make_unique<SignalRecorder<void(int)>>(Manager(), "CurrentEditedGroupChanged");
    }

    GroupVoiceManager& Manager() const { return ActionAs<GroupVoiceManager>("gvm"); }

    // The menu as texts: the header, the items, "-" for a separator.
    std::vector<std::string> MenuTexts() const
    {
        std::vector<std::string> texts;
        const juce::PopupMenu menu = Manager().CreateAssignMenu();
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            texts.push_back(item.getItem().isSeparator ? "-" : item.getItem().text.toStdString());
        return texts;
    }

    std::string EditButtons() const
    {
        std::string flags;
        for (const char* title : {"e0", "e1", "e2", "e3"})
            flags += dynamic_cast<JuceBrevoniLib::Button&>(Component(title)).GetToggleState() ? '1' : '0';
        return flags;
    }

    void Click(const std::string& inTitle)
    {
        const juce::Point<float> centre = Component(inTitle).getBounds().getCentre().toFloat();
        MouseDown(centre.x, centre.y, Button::Left);
        MouseUp(centre.x, centre.y);
    }

    std::unique_ptr<SignalRecorder<void(int)>> mEdited;
};

TEST_F(GroupVoiceManagerTest, TheMenuOffersTheUsedGroupsAndANewOneThatStartsAsACopy)
{
    BuildWithGroups({0, 0, 2, 3});
    EXPECT_EQ(Manager().GetCurrentEditedGroup(), 0); // the first voice's group once built
    EXPECT_THAT(MenuTexts(), ElementsAre("Assign To", "G1", "G3", "G4", "-", "Create New group"));

    // A click on a voice's combo box opens the menu beside it.
    ShowWindow();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    Click("g1");
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    juce::PopupMenu::dismissAllActiveMenus();

    // The new group starts as a copy of the edited group's part.
    SetFromHost("PROG1_Cutoff", 0.7f);
    Manager().ApplyAssignChoice(1, 5);
    EXPECT_TRUE(Logged("gui", "Assign Voice 1 to NEW group 1"));
    EXPECT_NEAR(Value("PROG2_Cutoff"), 0.7f, 1e-6f);
    EXPECT_NEAR(Value("PROG1_Cutoff"), 0.7f, 1e-6f);
    EXPECT_NEAR(Value("ChoiceB"), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Manager().GetCurrentEditedGroup(), 1);
    EXPECT_THAT(mEdited->Take(), ElementsAre("1"));
    EXPECT_EQ(EditButtons(), "0100");

    // A dismissed menu changes nothing.
    Manager().ApplyAssignChoice(2, 0);
    EXPECT_NEAR(Value("ChoiceC"), 2.0f / 3.0f, 1e-6f);
    EXPECT_THAT(mEdited->Take(), IsEmpty());
}

TEST_F(GroupVoiceManagerTest, WithEveryGroupUsedNoNewGroupIsOffered)
{
    BuildWithGroups({0, 1, 2, 3}, "group-prefix=\"Layer \"");
    EXPECT_THAT(MenuTexts(), ElementsAre("Assign To", "Layer 1", "Layer 2", "Layer 3", "Layer 4"));
}

TEST_F(GroupVoiceManagerTest, AnEditButtonEditsItsVoicesGroupAndLightsTheWholeGroup)
{
    BuildWithGroups({0, 3, 3, 1});
    ShowWindow();
    Click("e2");
    EXPECT_EQ(Manager().GetCurrentEditedGroup(), 3);
    EXPECT_EQ(EditButtons(), "0110");
    EXPECT_THAT(mEdited->Take(), ElementsAre("3"));

    // The followed parameter edits a group too; "EditGroup1" goes back to the first voice's.
    SetIndex("EditedGroup", 1, 4);
    EXPECT_EQ(EditButtons(), "0001");
    EXPECT_TRUE(CallSlot<void()>(Manager(), "EditGroup1"));
    EXPECT_EQ(EditButtons(), "1000");
    EXPECT_THAT(mEdited->Take(), ElementsAre("1", "0"));
}

TEST_F(GroupVoiceManagerTest, GroupsOutsideTheVoicesReadAsZeroAndAreLogged)
{
    SetIndex("Wide", 7, 12);
    ASSERT_TRUE(Build(Voices(2, "Wide"), ManagerElement(2))) << BuildError();
    EXPECT_EQ(Manager().GetVoiceGroupIdx(0), 0);
    EXPECT_TRUE(Logged("parameters", "GroupVoiceManager : Invalid Value for GroupID recorded for combobox g0 : 7"));
    // Below the voice count, yet no voice was registered there.
    EXPECT_EQ(Manager().GetVoiceGroupIdx(3), 0);
    EXPECT_TRUE(Logged("parameters", "GroupVoiceManager : Invalid Voice Idx : 3"));
}

TEST_F(GroupVoiceManagerTest, ADeletedVoiceComponentEndsTheVoicesForGood)
{
    BuildWithGroups({0, 0, 2, 3});
    delete Component("g1").GetParentSmartComponent()->RemoveChild("g1");
    Manager().ApplyAssignChoice(1, 3);
    EXPECT_NEAR(Value("ChoiceC"), 2.0f / 3.0f, 1e-6f);
    EXPECT_THAT(MenuTexts(), ElementsAre("Assign To", "-", "Create New group"));
}

TEST_F(GroupVoiceManagerTest, FaultsOfTheDescriptionEndTheBuild)
{
    struct Case
    {
        std::string mElement;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"<groupvoicemanager title=\"gvm\" param=\"EditedGroup\"/>", "Attribute (nb-voices) required not defined"},
        {"<groupvoicemanager title=\"gvm\" nb-voices=\"4\" param=\"EditedGroup\"><children edit_component=\"e0\"/>"
         "</groupvoicemanager>",
         "Attribute (group_component) required not defined"},
        {"<groupvoicemanager title=\"gvm\" nb-voices=\"4\" param=\"EditedGroup\"><children group_component=\"q\" "
         "edit_component=\"e0\"/></groupvoicemanager>",
         "Child component q not found for GroupVoiceManager gvm"},
        {"<groupvoicemanager title=\"gvm\" nb-voices=\"4\" param=\"EditedGroup\"><children group_component=\"e0\" "
         "edit_component=\"e0\"/></groupvoicemanager>",
         "Child component e0 should be a combobox for GroupVoiceManager gvm"},
        {"<groupvoicemanager title=\"gvm\" nb-voices=\"4\" param=\"EditedGroup\"><children group_component=\"g0\" "
         "edit_component=\"g1\"/></groupvoicemanager>",
         "Child component g1 should be a button for GroupVoiceManager gvm"},
        {ManagerElement(4).replace(ManagerElement(4).find("</groupvoicemanager>"), 20,
                            "<children group_component=\"g0\" edit_component=\"e0\"/></groupvoicemanager>"),
         "Too many children [5] for component gvm_Listener[Max=4]"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(Voices(4), check.mElement)) << check.mElement;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mElement;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
