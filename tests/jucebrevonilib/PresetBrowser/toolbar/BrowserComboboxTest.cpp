// The browser's combo box: the value it shows, the list it offers from the database,
// the end of an edit it tells, the room its text box takes and its bad descriptions.
#include "SaveFormTestSupport.h"

#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>

using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace
{
class EditRecorder : public DeclarativeUI::ISmartComponentListener
{
public:
    EditRecorder() : ISmartComponentListener("EditRecorder") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override
    {
        mEnds.emplace_back(inComponent, inValidated);
    }

    std::vector<std::pair<DeclarativeUI::SmartComponent*, bool>> mEnds;
};

void CallSlot(DeclarativeUI::Slots& ioOwner, const std::string& inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<void()>>(entry.mValue)();
}

std::vector<std::pair<std::string, bool>> MenuEntries(const juce::PopupMenu& inMenu)
{
    std::vector<std::pair<std::string, bool>> entries;
    for (juce::PopupMenu::MenuItemIterator item(inMenu); item.next();)
        entries.emplace_back(item.getItem().text.toStdString(), item.getItem().isTicked);
    return entries;
}

using Entry = std::pair<std::string, bool>;

class BrowserComboboxTest : public SaveFormTest::Fixture
{
protected:
    // Two combo boxes in a smart component "Form": banks and types.
    void BuildBoxes(const std::string& inTextAttributes = "")
    {
        ASSERT_TRUE(Build(R"(<smartcomponent title="Form" x="0" y="0" w="400" h="100">)" +
                          SaveFormTest::Combobox("Banks", R"(x="0" y="0")", R"(item-type="Packs")", inTextAttributes) +
                          SaveFormTest::Combobox("Types", R"(x="0" y="40")", R"(item-type="Types")", inTextAttributes) +
                          "</smartcomponent>"))
            << mBuilder->GetLastError();
    }

    BrowserCombobox& Banks() const { return Get<BrowserCombobox>("Banks"); }
};

TEST_F(BrowserComboboxTest, AValueOutsideTheListIsShownAndAChoiceEndsAValidatedEditOfTheComboBox)
{
    BuildBoxes();
    BrowserCombobox& banks = Banks();
    EditRecorder recorder;
    banks.AddListener(&recorder);

    banks.SetText("Pads");
    EXPECT_EQ(banks.GetSelectedIndex(), 1);
    banks.SetText("Nowhere");
    EXPECT_EQ(banks.GetTextBox()->GetText(), "Nowhere");
    EXPECT_EQ(banks.GetSelectedIndex(), 1);
    EXPECT_THAT(MenuEntries(banks.BuildMenu()), ElementsAre(Entry{"My Bank", false}, Entry{"Pads", true}));
    EXPECT_TRUE(recorder.mEnds.empty());

    banks.OnMenuChoice(0);
    EXPECT_EQ(banks.GetTextBox()->GetText(), "Nowhere");
    banks.OnMenuChoice(1);
    EXPECT_EQ(banks.GetTextBox()->GetText(), "My Bank");
    EXPECT_EQ(banks.GetSelectedIndex(), 0);
    EXPECT_THAT(recorder.mEnds, ElementsAre(std::pair<DeclarativeUI::SmartComponent*, bool>{&banks, true}));

    // A click on the button opens the list as a window of its own; the text box's
    // clicks open nothing.
    TestSupport::InjectedMouse mouse(mRoot);
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    mouse.Click(140, 12);
    EXPECT_EQ(desktop.getNumComponents(), windows);
    mouse.Pause();
    mouse.Click(288, 12);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    banks.RemoveListener(&recorder);
}

TEST_F(BrowserComboboxTest, BanksAreTheUserBanksOrEveryBankInSoundDesignAndTypesThoseOfTheCategory)
{
    BuildBoxes();
    Banks().RefreshItems();
    EXPECT_THAT(Banks().GetItems(), ElementsAre("My Bank", "Pads"));
    SetSoundDesign(true);
    Banks().RefreshItems();
    EXPECT_THAT(Banks().GetItems(), UnorderedElementsAre("My Bank", "Strings", "Pads", "Factory", "analog"));

    BrowserCombobox& types = Get<BrowserCombobox>("Types");
    // Category 0 stands for every instrument family.
    types.SetCategory(0);
    types.RefreshItems();
    for (const std::string type : {"Bass", "Bass Synth", "Keys", "Pad"})
        EXPECT_THAT(types.GetItems(), testing::Contains(type));
}

TEST_F(BrowserComboboxTest, EllipsisSlotsAndDisablingMoveTheTextBoxEdgeByTheComboBoxHeight)
{
    BuildBoxes(R"(ellipsize="1")");
    BrowserCombobox& banks = Banks();
    TextBox& text = *banks.GetTextBox();
    CallSlot(banks, "SetEllipsis");
    CallSlot(banks, "SetEllipsis");
    EXPECT_EQ(text.getWidth(), 270 - 24);
    EXPECT_EQ(banks.GetButton()->getWidth(), 24);
    CallSlot(banks, "SetNoEllipsis");
    CallSlot(banks, "SetNoEllipsis");
    EXPECT_EQ(text.getWidth(), 270);

    // Disabled, the button goes and the text box takes its place, once, even when the
    // form around it is disabled too.
    banks.setEnabled(false);
    Get<DeclarativeUI::SmartComponent>("Form").setEnabled(false);
    EXPECT_FALSE(banks.GetButton()->isVisible());
    EXPECT_FALSE(text.isEnabled());
    EXPECT_EQ(text.getWidth(), 270 + 24);
    Get<DeclarativeUI::SmartComponent>("Form").setEnabled(true);
    banks.setEnabled(true);
    EXPECT_TRUE(banks.GetButton()->isVisible());
    EXPECT_TRUE(text.isEnabled());
    EXPECT_EQ(text.getWidth(), 270);
}

TEST_F(BrowserComboboxTest, ATextBoxThatDoesNotEllipsizeKeepsItsWidth)
{
    BuildBoxes();
    BrowserCombobox& banks = Banks();
    CallSlot(banks, "SetEllipsis");
    EXPECT_EQ(banks.GetTextBox()->getWidth(), 270);
    banks.setEnabled(false);
    EXPECT_FALSE(banks.GetButton()->isVisible());
    EXPECT_EQ(banks.GetTextBox()->getWidth(), 270);
}

TEST_F(BrowserComboboxTest, ASlashCannotBeTyped)
{
    TestSupport::DisplayFocusLock focusLock;
    BuildBoxes();
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Click(140, 12);
    TestSupport::Settle();
    ASSERT_TRUE(Banks().GetTextBox()->GetEditor().hasKeyboardFocus(true));
    TestSupport::TypeText(mRoot, "a/b");
    EXPECT_EQ(Banks().GetTextBox()->GetText(), "ab");
}

TEST_F(BrowserComboboxTest, BadDescriptionsStopTheBuildWithTheirReason)
{
    struct Case
    {
        std::string mDescription;
        std::string mError;
    };
    const std::vector<Case> cases{
        {R"(<browsercombobox title="Box" x="0" y="0" w="300" h="24"/>)", "Attribute (item-type) required not defined"},
        {R"(<browsercombobox title="Box" x="0" y="0" w="300" h="24" item-type="Packs">)"
         R"(<button title="Box text" x="0" y="0" w="270" h="24"/></browsercombobox>)",
         "TextBox is nullptr"},
        {R"(<browsercombobox title="Box" x="0" y="0" w="300" h="24" item-type="Packs">)"
         R"(<textbox title="Box button" x="0" y="0" w="270" h="24"/></browsercombobox>)",
         "button is nullptr"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mError);
        EXPECT_FALSE(Build(entry.mDescription));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_FALSE(Build(SaveFormTest::Combobox("Box", R"(x="0" y="0")", R"(item-type="Packs")")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}
} // namespace
