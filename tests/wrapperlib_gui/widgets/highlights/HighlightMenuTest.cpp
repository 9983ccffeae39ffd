// The sound design tips menu built by the edit controller's UI builder over the three
// shared tip roles, pressed and hovered through the window's peer; its choices are
// handed to it as the menu's callback would.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"
#include "panel_support/SignalRecorder.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/highlights/HighlightMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Button;
using JuceBrevoniLib::HighlightMenu;
using JuceBrevoniLib::MessagePopup;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string kMessagePopup =
    R"(<message-popup title="MessagePopup" x="100" y="40" w="300" h="250" hide="1">
         <button title="MessagePopup Title" x="20" y="16" w="260" h="32" monostable="1" bg-color="0xFF404040"/>
         <smartcomponent title="MessagePopup Message" x="20" y="60" w="260" h="80" text-multiline="1"/>
         <button title="MessagePopup Buttons 1" x="20" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
         <button title="MessagePopup Buttons 2" x="110" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
         <button title="MessagePopup Buttons 3" x="200" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
       </message-popup>)";

const std::string kRoles = R"(<multiple_params param="Tips On" internal="1" title="highlight-on"/>)"
                           R"(<multiple_params param="Tips Edit" internal="1" title="highlight-edit"/>)"
                           R"(<multiple_params param="Tips Hover" internal="1" title="highlight-hover"/>)";

Description TipsInstrument()
{
    Description description;
    description.mInternal = R"(<param name="Tips On" defaultvalnorm="0" transmittedtoprocessor="0"/>)"
                            R"(<param name="Tips Edit" defaultvalnorm="0" transmittedtoprocessor="0"/>)"
                            R"(<param name="Tips Hover" defaultvalnorm="0" transmittedtoprocessor="0"/>)";
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

struct MenuEntry
{
    std::string mText;
    int mId = 0;
    bool mTicked = false;
    bool operator==(const MenuEntry&) const = default;
    friend void PrintTo(const MenuEntry& inEntry, std::ostream* outStream)
    {
        *outStream << inEntry.mText << " " << inEntry.mId << (inEntry.mTicked ? " ticked" : "");
    }
};

std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    juce::PopupMenu::MenuItemIterator items(inMenu);
    while (items.next())
    {
        const juce::PopupMenu::Item& item = items.getItem();
        entries.push_back({item.isSeparator ? "-" : item.text.toStdString(), item.itemID, item.isTicked});
    }
    return entries;
}

class HighlightMenuTest : public BuiltPanelTest
{
protected:
    HighlightMenuTest() : BuiltPanelTest(TipsInstrument(), "tips_gui.xml") {}

    bool BuildMenu(const std::string& inRoles = kRoles, const std::string& inPopup = kMessagePopup)
    {
        return BuildAfresh(R"(<highlightmenu title="Tips" x="10" y="10" w="80" h="30" bg-color="0xFF303030" )"
                           R"(button="Peek">)"
                           + inRoles + "</highlightmenu>"
                           + R"(<button title="Peek" x="100" y="10" w="30" h="30" bg-color="0xFF404040"/>)" + inPopup);
    }

    HighlightMenu& Menu() { return Get<HighlightMenu>("Tips"); }
    float Role(const std::string& inName) { return Menu().GetParameter(Id(inName)).GetNormalizedValue(); }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mView.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        mMouse.Pause();
        mMouse.Click(float(centre.x), float(centre.y));
    }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(HighlightMenuTest, TheMenuTicksTheRolesAndEditingShowsTheTipsFirst)
{
    ASSERT_TRUE(BuildMenu()) << mBuilder->GetLastError();
    EXPECT_THAT(Entries(Menu().CreateTipsMenu()),
                ElementsAre(MenuEntry{"Sound Design Tips", 0}, MenuEntry{"Show Tips", 1}, MenuEntry{"(Advanced) Edit Tips", 2},
                            MenuEntry{"-", 0}, MenuEntry{"Remove All", 3}));

    Menu().ApplyTipsMenuChoice(HighlightMenu::kEditTips);
    EXPECT_EQ(Role("Tips Edit"), 1.0f);
    EXPECT_EQ(Role("Tips On"), 1.0f);
    EXPECT_THAT(Entries(Menu().CreateTipsMenu()),
                ElementsAre(MenuEntry{"Sound Design Tips", 0}, MenuEntry{"Show Tips", 1, true},
                            MenuEntry{"(Advanced) Edit Tips", 2, true}, MenuEntry{"-", 0}, MenuEntry{"Remove All", 3}));
    Menu().ApplyTipsMenuChoice(HighlightMenu::kEditTips);
    EXPECT_EQ(Role("Tips Edit"), 0.0f);
    EXPECT_EQ(Role("Tips On"), 1.0f);
    Menu().ApplyTipsMenuChoice(HighlightMenu::kShowTips);
    EXPECT_EQ(Role("Tips On"), 0.0f);
    Menu().ApplyTipsMenuChoice(0);
    EXPECT_EQ(Role("Tips On"), 0.0f);
    EXPECT_EQ(Role("Tips Edit"), 0.0f);

    // A press opens the menu as a window of its own.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    mMouse.Pause();
    mMouse.Down(50.0f, 25.0f);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    mMouse.Up(50.0f, 25.0f);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F(HighlightMenuTest, RemoveAllAsksFirstAndOnlyOkRemoves)
{
    ASSERT_TRUE(BuildMenu()) << mBuilder->GetLastError();
    SignalRecorder<void()> removed(Menu(), "RemoveAll");
    auto& popup = Get<MessagePopup>("MessagePopup");

    Menu().ApplyTipsMenuChoice(HighlightMenu::kRemoveAll);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitle()->GetText(), "Remove Tips");
    EXPECT_EQ(Get<JuceBrevoniLib::DeclarativeUI::SmartComponent>("MessagePopup Message").GetText(),
              "Are you sure you want to remove all Sound Design Tips from this presets ?");
    EXPECT_EQ(popup.GetButton(1)->GetText(), "Cancel");
    ClickOn(*popup.GetButton(1));
    EXPECT_TRUE(removed.Get().empty());
    EXPECT_FALSE(popup.isVisible());

    Menu().ApplyTipsMenuChoice(HighlightMenu::kRemoveAll);
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
    ClickOn(*popup.GetButton(0));
    EXPECT_EQ(removed.Get().size(), 1u);
}

TEST_F(HighlightMenuTest, RestingOnTheWatchedComponentPreviewsTheTips)
{
    ASSERT_TRUE(BuildMenu()) << mBuilder->GetLastError();
    mMouse.Pause();
    mMouse.Move(300.0f, 280.0f);
    mMouse.Move(115.0f, 25.0f);
    EXPECT_EQ(Role("Tips Hover"), 1.0f);
    EXPECT_EQ(Role("Tips On"), 0.0f);
    mMouse.Move(300.0f, 280.0f);
    EXPECT_EQ(Role("Tips Hover"), 0.0f);

    // A click on it keeps the preview as the tips are.
    Menu().ApplyTipsMenuChoice(HighlightMenu::kShowTips);
    ClickOn(Get<Button>("Peek"));
    EXPECT_EQ(Role("Tips Hover"), 1.0f);
}

TEST_F(HighlightMenuTest, AMenuWithoutItsRolesButtonOrPopupIsRefused)
{
    std::string twoRoles = kRoles;
    twoRoles.erase(twoRoles.find("<multiple_params param=\"Tips Hover\""));
    EXPECT_FALSE(BuildMenu(twoRoles));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Tips: Missing required parameter ."));
    EXPECT_FALSE(BuildAfresh(R"(<highlightmenu title="Tips" x="10" y="10" w="80" h="30">)" + kRoles
                             + "</highlightmenu>" + kMessagePopup));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (button) required not defined"));
    EXPECT_FALSE(BuildMenu(kRoles, ""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Mandatory component MessagePopup not found"));
}
} // namespace Brevoni::WrapperLib::Testing
