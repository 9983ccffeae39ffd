// The local-preset combo browser over a local preset manager of the test instrument:
// the menu it builds, what each entry does, its save and delete popups, the name it
// shows and the block a parameter chooses.
#include "ActionPanelTest.h"

#include "actions/localpresets/LocalPresetManager.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "actions/localpresets/LocalPresetComboboxBrowser.h"
#include "widgets/text/TextBox.h"

#include "DeclarativeUI/signals/Signals.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::LocalPresetComboboxBrowser;
using JuceBrevoniLib::LocalPresetComboboxBrowserControlled;
using JuceBrevoniLib::LocalPresetManager;
using JuceBrevoniLib::LocalPresetMenu;
using JuceBrevoniLib::MessagePopup;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string kSavePopup =
    R"(<smartcomponent title="LocalPresetSavePopup" x="0" y="150" w="200" h="100">)"
    R"(<textbox title="Save LocalPreset Name Editor" x="0" y="0" w="200" h="30" editable="1"/>)"
    R"(<button title="LocalPreset Save Buttons Ok" x="0" y="50" w="50" h="30" bg-color="0xFF404040"/>)"
    R"(<button title="LocalPreset Save Buttons Cancel" x="60" y="50" w="50" h="30" bg-color="0xFF404040"/>)"
    R"(</smartcomponent>)";

const std::string kMessagePopup =
    R"(<message-popup title="MessagePopup" x="0" y="0" w="300" h="250" hide="1">)"
    R"(<button title="MessagePopup Title" x="20" y="16" w="260" h="32" monostable="1"/>)"
    R"(<smartcomponent title="MessagePopup Message" x="20" y="60" w="260" h="80" text-multiline="1"/>)"
    R"(<button title="MessagePopup Buttons 1" x="20" y="198" w="80" h="32" monostable="1"/>)"
    R"(<button title="MessagePopup Buttons 2" x="110" y="198" w="80" h="32" monostable="1"/>)"
    R"(<button title="MessagePopup Buttons 3" x="200" y="198" w="80" h="32" monostable="1"/>)"
    R"(</message-popup>)";

// Three blocks built alike, each named in a parameter of its own.
const std::string kBlocks = R"(<controlled-block preset-name-param="Blocks16"><controlled param="P1"/></controlled-block>)"
                            R"(<controlled-block preset-name-param="Blocks10"><controlled param="P2"/></controlled-block>)"
                            R"(<controlled-block preset-name-param="Blocks12"><controlled param="E0"/></controlled-block>)";

void WriteFile(const std::filesystem::path& inPath, const std::string& inText)
{
    std::filesystem::create_directories(inPath.parent_path());
    std::ofstream(inPath) << inText;
}

std::string PresetText(const std::string& inFlag, const std::string& inValue)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><protection flag=\"" + inFlag
           + "\"/><size nb-params=\"1\"/><param id=\"0\" value=\"" + inValue + "\"/></rootnode>";
}

// One line per menu item: "id text" (with " off" when disabled), "[header]" or "--".
std::vector<std::string> Describe(const juce::PopupMenu& inMenu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
    {
        const juce::PopupMenu::Item& item = items.getItem();
        if (item.isSeparator)
            lines.push_back("--");
        else if (item.isSectionHeader)
            lines.push_back("[" + item.text.toStdString() + "]");
        else
            lines.push_back(std::to_string(item.itemID) + " " + item.text.toStdString()
                            + (item.isEnabled ? "" : " off"));
    }
    return lines;
}

juce::MouseEvent PressAt(juce::Component& ioComponent, float inX)
{
    const juce::Point<float> position(inX, 5.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 1.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &ioComponent, &ioComponent, juce::Time::getCurrentTime(), position,
                            juce::Time::getCurrentTime(), 1, false);
}

class LocalPresetComboboxBrowserTest : public ActionPanelTest
{
protected:
    bool BuildBrowser(const std::string& inAttributes, const std::string& inExtraComponents = kSavePopup + kMessagePopup,
                      const std::string& inHandler = R"(handler="Combo")")
    {
        return Build(R"(<localpresetcombobrowser title="Combo" x="0" y="0" w="120" h="20" )" + inAttributes + "/>"
                         + inExtraComponents,
                     R"(<localpresetmanager title="Presets" extension="lp" path="lp" )" + inHandler + ">" + kBlocks
                         + "</localpresetmanager>");
    }

    void WriteFactory(const std::string& inName, const std::string& inValue)
    {
        WriteFile(mResources / "lp" / "Factory" / (inName + ".lp"), PresetText("Factory", inValue));
    }
    void WriteUser(const std::string& inName, const std::string& inValue)
    {
        WriteFile(Manager().GetUserFolder() / (inName + ".lp"), PresetText("User", inValue));
    }

    LocalPresetComboboxBrowser& Browser() const { return dynamic_cast<LocalPresetComboboxBrowser&>(Component("Combo")); }
    LocalPresetManager& Manager() const { return ActionAs<LocalPresetManager>("Presets"); }
    MessagePopup& Popup() const { return dynamic_cast<MessagePopup&>(Component("MessagePopup")); }

    void ClickPopupButton(int inIndex)
    {
        JuceBrevoniLib::Button& button = *Popup().GetButton(inIndex);
        Popup().onSmartComponentClicked(&button, PressAt(button, 1.0f));
    }

    // Three factory presets, two user ones.
    void WriteFiveBrowsed()
    {
        WriteFactory("a", "0.1");
        WriteFactory("b", "0.2");
        WriteFactory("c", "0.3");
        WriteUser("d", "0.4");
        WriteUser("e", "0.5");
    }
};
} // namespace

TEST_F(LocalPresetComboboxBrowserTest, TheMenuListsFactoryThenDeletableUserPresetsThenItsOwnEntries)
{
    ASSERT_TRUE(BuildBrowser(R"(show-save="1" browser-header="Local" custom-item="More")")) << BuildError();
    WriteFiveBrowsed();
    LocalPresetComboboxBrowser& browser = Browser();

    std::shared_ptr<LocalPresetMenu> menu = browser.BuildMenu();
    EXPECT_THAT(Describe(menu->mMenu), ElementsAre("[Local]", "1 a", "2 b", "3 c", "--", "4 d", "5 e", "--",
                                                   "6 Save off", "7 Save As", "--", "8 More"));

    browser.HandleMenuResult(4, false);
    EXPECT_EQ(browser.GetCurrentIndex(), 3);
    EXPECT_FLOAT_EQ(Value("P1"), 0.4f);
    menu = browser.BuildMenu();
    EXPECT_THAT(Describe(menu->mMenu), ElementsAre("[Local]", "1 a", "2 b", "3 c", "--", "4 d", "5 e", "--",
                                                   "6 Save", "7 Save As", "--", "8 More"));
    ASSERT_EQ(menu->mEntries.size(), 5u);
    for (std::size_t entry = 0; entry < 5; ++entry)
    {
        SCOPED_TRACE(entry);
        EXPECT_EQ(menu->mEntries[entry]->IsDeletable(), entry >= 3);
        EXPECT_EQ(menu->mEntries[entry]->IsCurrent(), entry == 3);
    }
    EXPECT_EQ(menu->mSaveId, 6);
    EXPECT_EQ(menu->mSaveAsId, 7);
    EXPECT_EQ(menu->mCustomId, 8);

    // The custom entry only fires its signal; a dismissed menu changes nothing.
    int custom = 0;
    ASSERT_TRUE(browser.RegisterSignalByName("CustomItemClicked"));
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry signal;
    ASSERT_TRUE(browser.GetSignal("CustomItemClicked", signal));
    boost::any_cast<boost::signals2::signal<void()>*>(signal.mValue)->connect([&custom] { ++custom; });
    browser.HandleMenuResult(8, false);
    browser.HandleMenuResult(0, false);
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(browser.GetCurrentIndex(), 3);
    EXPECT_FLOAT_EQ(Value("P1"), 0.4f);
}

TEST_F(LocalPresetComboboxBrowserTest, NamesInAFolderAreListedUnderOneHeader)
{
    ASSERT_TRUE(Build(R"(<localpresetcombobrowser title="Combo" x="0" y="0" w="120" h="20"/>)" + kSavePopup
                          + kMessagePopup,
                      R"(<localpresetmanager title="Presets" extension="lp" path="lp" handler="Combo" )"
                      R"(show-subfolders="1">)"
                          + kBlocks + "</localpresetmanager>"))
        << BuildError();
    WriteFactory("z", "0.1");
    WriteFactory("Pads/Soft", "0.2");
    WriteFactory("Pads/Warm", "0.3");
    std::shared_ptr<LocalPresetMenu> menu = Browser().BuildMenu();
    EXPECT_THAT(Describe(menu->mMenu), ElementsAre("1 z", "[Pads]", "2 Soft", "3 Warm", "--"));
}

TEST_F(LocalPresetComboboxBrowserTest, SaveAsSaveAndDeleteGoThroughTheirPopups)
{
    ASSERT_TRUE(BuildBrowser(R"(show-save="1" show-preset-name="1")")) << BuildError();
    WriteFiveBrowsed();
    LocalPresetComboboxBrowser& browser = Browser();
    auto& savePopup = Component("LocalPresetSavePopup");
    auto& editor = dynamic_cast<JuceBrevoniLib::TextBox&>(Component("Save LocalPreset Name Editor"));
    auto& ok = Component("LocalPreset Save Buttons Ok");
    browser.BuildMenu();

    // "Save As" asks for a name, then saves the block under it as a user preset.
    SetFromHost("P1", 0.75f);
    browser.HandleMenuResult(7, false);
    EXPECT_TRUE(savePopup.isVisible());
    editor.SetTextBoxText("mine");
    browser.onSmartComponentClicked(&ok, PressAt(ok, 1.0f));
    EXPECT_FALSE(savePopup.isVisible());
    EXPECT_TRUE(std::filesystem::exists(Manager().GetUserFolder() / "mine.lp"));
    EXPECT_EQ(browser.GetCurrentIndex(), 3 + 2) << "after d and e";
    EXPECT_EQ(browser.GetText(), "mine");
    EXPECT_EQ(editor.GetText(), "");

    // "Save" writes the current preset again: ids 1-3 factory, 4-6 user, then 7 and 8.
    SetFromHost("P1", 0.25f);
    browser.BuildMenu();
    browser.HandleMenuResult(7, false);
    browser.HandleMenuResult(2, false);
    EXPECT_FLOAT_EQ(Value("P1"), 0.2f);
    browser.HandleMenuResult(6, false);
    EXPECT_FLOAT_EQ(Value("P1"), 0.25f);

    // A press on a user entry's delete glyph asks first; only Ok removes the file.
    std::shared_ptr<LocalPresetMenu> menu = browser.BuildMenu();
    JuceBrevoniLib::LocalPresetPopupItem& d = *menu->mEntries[3];
    d.setSize(200, 20);
    d.mouseDown(PressAt(d, 160.0f));
    EXPECT_FALSE(menu->mDeleteRequested) << "left of the glyph";
    d.mouseDown(PressAt(d, 175.0f));
    ASSERT_TRUE(menu->mDeleteRequested);
    browser.HandleMenuResult(4, true);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Delete Preset");
    EXPECT_EQ(Popup().GetMessage()->GetText(), "Are you sure you want to remove this preset ?");
    ClickPopupButton(1);
    EXPECT_TRUE(std::filesystem::exists(Manager().GetUserFolder() / "d.lp"));
    browser.HandleMenuResult(4, true);
    ClickPopupButton(0);
    EXPECT_FALSE(std::filesystem::exists(Manager().GetUserFolder() / "d.lp"));
    EXPECT_FLOAT_EQ(Value("P1"), 0.25f) << "a delete loads nothing";
}

TEST_F(LocalPresetComboboxBrowserTest, AFailedLoadShowsTheManagersErrorAndKeepsTheCurrentPreset)
{
    ASSERT_TRUE(BuildBrowser("")) << BuildError();
    WriteFactory("good", "0.3");
    WriteFile(mResources / "lp" / "Factory" / "bad.lp", "<rootnode><size nb-params=\"");
    LocalPresetComboboxBrowser& browser = Browser();
    browser.BuildMenu();
    browser.HandleMenuResult(2, false);
    ASSERT_EQ(browser.GetCurrentIndex(), 1);
    browser.HandleMenuResult(1, false);
    EXPECT_EQ(browser.GetCurrentIndex(), 1);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Error");
    EXPECT_EQ(Popup().GetMessage()->GetText(), Manager().GetErrorText());
    EXPECT_FALSE(Manager().GetErrorText().empty());
}

TEST_F(LocalPresetComboboxBrowserTest, TheShownNameFitsTheWidthAndFollowsTheBlocksNameParameter)
{
    ASSERT_TRUE(BuildBrowser(R"x(show-preset-name="1" none-text="(none)")x")) << BuildError();
    WriteFactory("a", "0.1");
    WriteFactory("c", "0.3");
    LocalPresetComboboxBrowser& browser = Browser();
    EXPECT_EQ(browser.GetText(), "(none)");

    // A name from elsewhere (a restored state) selects its preset.
    Manager().RefreshPresetLists();
    SetDataFromProcessor("Blocks16", {'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(browser.GetCurrentIndex(), 1);
    EXPECT_EQ(browser.GetText(), "c");
    SetDataFromProcessor("Blocks10", {'a', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(browser.GetCurrentIndex(), 1) << "another block's name";

    const std::string longName = "A very long preset name that cannot fit";
    browser.SetDisplayText(longName);
    const std::string shown = browser.GetText();
    EXPECT_THAT(shown, testing::EndsWith("..."));
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_LE(browser.GetScaledFont().getStringWidthFloat(shown), 0.9f * float(browser.getWidth()));
    browser.SetDisplayText("");
    EXPECT_EQ(browser.GetText(), "(none)");

    // Unselecting clears the block's name.
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("UnselectPreset", slot));
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_EQ(browser.GetCurrentIndex(), -1);
    EXPECT_EQ(Data("Blocks16")[0], 0);
    EXPECT_EQ(browser.GetText(), "(none)");
}

TEST_F(LocalPresetComboboxBrowserTest, AControlledBrowserTakesItsBlockFromTheParameterLessTheOffset)
{
    ASSERT_TRUE(Build(R"(<localpresetcombobrowser_controlled title="Combo" x="0" y="0" w="120" h="20" )"
                      R"(param="Source" target-id-offset="1"/>)"
                          + kSavePopup + kMessagePopup,
                      R"(<localpresetmanager title="Presets" extension="lp" path="lp" handler="Combo">)" + kBlocks
                          + "</localpresetmanager>"))
        << BuildError();
    auto& browser = dynamic_cast<LocalPresetComboboxBrowserControlled&>(Component("Combo"));
    for (const auto& [value, target] : {std::pair{0.0f, 0}, std::pair{0.3f, 0}, std::pair{0.9f, 2}})
    {
        SetFromHost("Source", value);
        EXPECT_EQ(browser.GetTargetIndex(), target) << value;
    }
    WriteFactory("a", "0.6");
    const float first = Value("P1");
    browser.BuildMenu();
    browser.HandleMenuResult(1, false);
    EXPECT_FLOAT_EQ(Value("E0"), 0.6f) << "loaded into block 2";
    EXPECT_FLOAT_EQ(Value("P1"), first);
}

TEST_F(LocalPresetComboboxBrowserTest, AMissingLinkOrCompanionStopsTheBuild)
{
    struct Case
    {
        std::string mAttributesOrParam;
        std::string mComponents;
        std::string mHandler;
        std::string mError;
    };
    const std::vector<Case> cases{
        {"", kSavePopup + kMessagePopup, "", "Local Preset Combo Browser : no manager linked."},
        {"", kMessagePopup, R"(handler="Combo")", "Mandatory component local preset save popup not found"},
        {"", kSavePopup, R"(handler="Combo")", "Mandatory component MessagePopup not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildBrowser(c.mAttributesOrParam, c.mComponents, c.mHandler));
        EXPECT_THAT(BuildError(), HasSubstr(c.mError));
    }
    EXPECT_FALSE(Build(R"(<localpresetcombobrowser_controlled title="Combo" x="0" y="0" w="120" h="20" )"
                       R"(param="P1"/>)" + kSavePopup + kMessagePopup,
                       ""));
    EXPECT_THAT(BuildError(), HasSubstr("Local Preset Combo Browser Controlled: parameter must be discrete."));
}
} // namespace Brevoni::WrapperLib::Testing
