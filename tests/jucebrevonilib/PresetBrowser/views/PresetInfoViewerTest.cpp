// The preset information panel built beside the browser panel: what it shows for the
// current preset and for selections, the checks before an edit is written, the
// favourite, deletion, and what a bad description does.
#include "PresetInfoTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>

using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;
using PresetInfoTest::Preset;
using testing::ElementsAre;

namespace
{
template <typename Signature, typename... Args>
void CallSlot(DeclarativeUI::Slots& ioOwner, const std::string& inName, Args... inArgs)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(DeclarativeUI::Signals& ioOwner, const std::string& inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

// A click as the widgets' listeners receive it.
juce::MouseEvent ClickOn(juce::Component& inComponent)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &inComponent, &inComponent, juce::Time(), {}, juce::Time(), 1, false);
}

class PresetInfoViewerTest : public PresetInfoTest::Fixture
{
protected:
    void BuildPanel()
    {
        // Thrown, so that the test ends here.
        if (!Build())
            throw std::runtime_error(mBuilder->GetLastError());
        // The results reach the list now that the browser panel is attached.
        mController->filterResultList(true, false);
        mMessages = &Get<MessagePopup>("MessagePopup");
        mName = &Get<TextBox>("Preset Name Editor");
        mPack = &Get<BrowserCombobox>("Preset Pack Selector");
        mSave = &Get<Button>("edit save preset view button");
        mDelete = &Get<Button>("delete cancel preset button");
        SignalOf<void()>(*mViewer, "DisableEdit").connect([this] { ++mDisableEdits; });
        SignalOf<void()>(*mViewer, "Save").connect([this] { ++mSaves; });
    }

    void Select(const std::vector<std::string>& inNames)
    {
        std::vector<int32_t> rows;
        for (const std::string& name : inNames)
            rows.push_back(RowOf(name));
        Get<PresetBrowserResultList>("PRL Body").SetSelectedRows(rows);
        CallSlot<void()>(*mViewer, "UpdateInfo");
    }

    void ShowCurrent(const Preset& inPreset)
    {
        MakeCurrent(inPreset);
        Get<PresetBrowserResultList>("PRL Body").SetSelectedRows({});
        CallSlot<void()>(*mViewer, "UpdateInfo");
    }

    std::string MessageTitle() const { return mMessages->GetTitle()->GetText(); }
    std::string MessageText() const { return mMessages->GetMessage()->GetText(); }

    // The popup's button as a click reaches it.
    void Press(int inButton)
    {
        mMessages->onSmartComponentClicked(mMessages->GetButton(inButton), ClickOn(*mMessages->GetButton(inButton)));
    }

    MessagePopup* mMessages = nullptr;
    TextBox* mName = nullptr;
    BrowserCombobox* mPack = nullptr;
    Button* mSave = nullptr;
    Button* mDelete = nullptr;
    int mDisableEdits = 0;
    int mSaves = 0;
};

TEST_F(PresetInfoViewerTest, SeveralSelectedPresetsShowTheirCommonValuesAndNoName)
{
    AddPresets({{"Bass 1"}, {"Bass 2"}, {"Bass 3"}});
    BuildPanel();
    ShowCurrent({"Bass 1"});
    EXPECT_EQ(mName->GetText(), "Bass 1");
    EXPECT_TRUE(mName->isEnabled());
    EXPECT_TRUE(mViewer->IsEditMode());

    Select({"Bass 1", "Bass 2", "Bass 3"});
    const PresetInfoRecord& record = mViewer->GetModel().GetRecord();
    EXPECT_EQ(record.mKeyIds.size(), 3u);
    EXPECT_TRUE(record.IsMixed(PresetInfoRecord::kName));
    EXPECT_EQ(mName->GetText(), "");
    EXPECT_EQ(mName->GetEditor().getTextToShowWhenEmpty(), PresetInfoViewer::kMultipleSelection);
    EXPECT_FALSE(mName->isEnabled());
    EXPECT_EQ(mPack->GetTextBox()->GetText(), "Mine");
    EXPECT_EQ(Get<TextBox>("Preset Comments Editor").GetEditor().getTextToShowWhenEmpty(),
              PresetInfoViewer::kMultipleSelection);
    EXPECT_TRUE(mSave->isVisible());
}

TEST_F(PresetInfoViewerTest, AnEditIsRefusedWithTheFirstFailingCheckAndTheShownValuesComeBack)
{
    AddPresets({{"Bass 1"}, {"Bass 2"}});
    BuildPanel();
    struct Case
    {
        std::string mName, mBank, mTitle, mMessage;
    };
    const std::vector<Case> cases{
        {"Lpt1", "Mine", "Action canceled", "This preset name is not allowed."},
        {"con", "Mine", "Action canceled", "This preset name is not allowed."},
        {"Bass.", "Mine", "Action canceled", "This preset name is not allowed."},
        {" Bass", "Mine", "Action canceled", "This preset name is not allowed."},
        {"Lpt1", "aux", "Action canceled", "This bank name is not allowed."},
        {"Bass 1", "Mine.", "Action canceled", "This bank name is not allowed."},
        {"Bass 2", "Mine", "Overwriting", "You are trying to update to an existing preset.\nOperation not permitted."},
    };
    const std::string before =
        Column("SELECT name || '|' || time_last_save FROM Preset_Id WHERE key_id = ?", {mKeys["Bass 1"]});
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mName + " in " + entry.mBank);
        ShowCurrent({"Bass 1"});
        mName->SetTextBoxText(entry.mName);
        mPack->GetTextBox()->SetTextBoxText(entry.mBank);
        EXPECT_FALSE(mViewer->SaveEdits());
        EXPECT_TRUE(mMessages->isVisible());
        EXPECT_EQ(MessageTitle(), entry.mTitle);
        EXPECT_EQ(MessageText(), entry.mMessage);
        EXPECT_EQ(mName->GetText(), "Bass 1");
        EXPECT_EQ(mPack->GetTextBox()->GetText(), "Mine");
        mMessages->SwitchToNotVisible("");
    }
    EXPECT_EQ(Column("SELECT name || '|' || time_last_save FROM Preset_Id WHERE key_id = ?", {mKeys["Bass 1"]}),
              before);
    EXPECT_TRUE(fs::exists(PresetPath({"Bass 1"})));
    // A refused edit registers no bank.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Packs WHERE name IN ('aux', 'Mine.')"), "0");

    // A device name with a longer number is an ordinary name; saving writes it.
    ShowCurrent({"Bass 1"});
    mName->SetTextBoxText("COM10");
    CallSlot<void(int)>(*mViewer, "SavePreset", 1);
    EXPECT_EQ(mSaves, 1);
    EXPECT_FALSE(mMessages->isVisible());
    EXPECT_TRUE(fs::exists(PresetPath({"COM10"})));
    EXPECT_FALSE(fs::exists(PresetPath({"Bass 1"})));
    EXPECT_EQ(Column("SELECT name FROM Preset_Id WHERE key_id = ?", {mKeys["Bass 1"]}), "COM10");
}

TEST_F(PresetInfoViewerTest, SavingUnchangedWritesAndATypedBankKeepsItsQuote)
{
    AddPresets({{"Bass 1"}});
    BuildPanel();
    ShowCurrent({"Bass 1"});
    Get<TextBox>("Preset Comments Editor").SetTextBoxText("Deep and round");
    EXPECT_TRUE(mViewer->SaveEdits());
    EXPECT_EQ(Column("SELECT comment FROM Preset_Id WHERE key_id = ?", {mKeys["Bass 1"]}), "Deep and round");

    ShowCurrent({"Bass 1"});
    mPack->GetTextBox()->SetTextBoxText("Rock'n'Roll");
    EXPECT_TRUE(mViewer->SaveEdits()) << MessageText();
    EXPECT_TRUE(fs::exists(PresetPath({"Bass 1", "Rock'n'Roll"})));
    EXPECT_EQ(Column("SELECT p.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id = ?",
                     {mKeys["Bass 1"]}),
              "Rock'n'Roll");
}

TEST_F(PresetInfoViewerTest, TheFavouriteOfThreeShownPresetsIsOneStatementThenThreeFileWrites)
{
    AddPresets({{"One"}, {"Two"}, {"Three"}});
    BuildPanel();
    Select({"One", "Two", "Three"});
    Button& favourite = Get<Button>("Preset Favorite Selector");
    mLog.clear();
    favourite.SetToggleState(true);
    mViewer->onSmartComponentClicked(&favourite, ClickOn(favourite));
    EXPECT_EQ(CountLines("UPDATE Preset_Id SET favorite = 1 WHERE key_id IN (?, ?, ?)"), 1u);
    for (const std::string name : {"One", "Two", "Three"})
    {
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(PresetPath({name}).string(), preset, false, false));
        EXPECT_TRUE(preset.mId.mIsFavorite) << name;
    }
}

TEST_F(PresetInfoViewerTest, TwoSelectedPresetsAreDeletedAfterConfirmationAndRowZeroIsLoaded)
{
    AddPresets({{"Alpha"}, {"Bass 1"}, {"Bass 2"}});
    BuildPanel();
    Select({"Bass 1", "Bass 2"});
    CallSlot<void(int)>(*mViewer, "delete-preset", 1);
    ASSERT_TRUE(mMessages->isVisible());
    EXPECT_EQ(MessageTitle(), "Delete Presets");
    EXPECT_EQ(MessageText(), "Are you sure you want to delete 2 presets ?");
    Press(0);
    EXPECT_FALSE(fs::exists(PresetPath({"Bass 1"})));
    EXPECT_FALSE(fs::exists(PresetPath({"Bass 2"})));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Preset_Id"), "1");
    EXPECT_EQ(mController->GetModel().GetResultRows().size(), 1u);
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 0);
    EXPECT_EQ(mController->GetModel().GetCurrentPreset().mName, "Alpha");
}

TEST_F(PresetInfoViewerTest, FactoryPresetsOutsideSoundDesignModeCannotBeEditedNorDeleted)
{
    AddPresets({{"Organ", "Factory Bank", true}, {"Bass 1"}});
    BuildPanel();
    ShowCurrent({"Organ", "Factory Bank", true});
    EXPECT_FALSE(mViewer->IsEditableSelection());
    EXPECT_FALSE(mName->isEnabled());
    EXPECT_FALSE(Get<TextBox>("Preset Comments Editor").isEnabled());
    EXPECT_FALSE(mPack->isEnabled());
    EXPECT_FALSE(mSave->isEnabled());
    EXPECT_FALSE(mSave->isVisible());
    EXPECT_FALSE(mDelete->isVisible());
    EXPECT_GT(mDisableEdits, 0);
    CallSlot<void(int)>(*mViewer, "delete-preset", 1);
    EXPECT_EQ(MessageText(), "You are not allowed to delete the selected presets");
    Press(0);
    EXPECT_TRUE(fs::exists(PresetPath({"Organ", "Factory Bank", true})));

    // In sound-design mode the same preset is editable.
    SetSoundDesign(true);
    CallSlot<void()>(*mViewer, "UpdateInfo");
    EXPECT_TRUE(mSave->isVisible());
    EXPECT_TRUE(mName->isEnabled());
}

TEST_F(PresetInfoViewerTest, AHotswapSlotFreezesThePanelAndARenameNotificationAllowsTheMarker)
{
    AddPresets({{"Bass 1"}, {"Bass 2"}});
    BuildPanel();
    ShowCurrent({"Bass 1"});
    mController->SetHotswapSlot(1);
    MakeCurrent({"Bass 2"});
    CallSlot<void()>(*mViewer, "UpdateInfo");
    EXPECT_EQ(mName->GetText(), "Bass 1");
    mController->SetHotswapSlot(0);

    const std::string longName(40, 'a');
    mName->GetEditor().setText("");
    mName->GetEditor().insertTextAtCaret(longName + "*");
    EXPECT_EQ(mName->GetEditor().getText().toStdString(), std::string(32, 'a'));

    mManager.SetCurrentPresetModified(true);
    mViewer->OnPresetToDisplayChanged(mManager.GetCurrentPreset().mId, 0, -1);
    EXPECT_EQ(mName->GetText(), "Bass 2*");
    mName->GetEditor().setText("");
    mName->GetEditor().insertTextAtCaret(longName + "*");
    EXPECT_EQ(mName->GetEditor().getText().toStdString(), std::string(33, 'a'));
}

TEST_F(PresetInfoViewerTest, MissingMandatoryChildrenFailTheBuildWithTheirNames)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"preset_viewer_characteristics",
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {"Characteristics Set", "Mandatory component Characteristics Set for the characteristics not found"},
        {"Preset Name Editor", "Mandatory component Preset Name Editor not found"},
        {"Preset Pack Selector", "Mandatory component Preset Pack Selector not found"},
        {"Preset Favorite Selector", "Mandatory component Preset Favorite Selector for the favorite button not found"},
        {"delete cancel preset button", "Mandatory component delete cancel preset button not found"},
    };
    for (const auto& [skipped, message] : cases)
    {
        SCOPED_TRACE(skipped);
        EXPECT_FALSE(Build(skipped));
        EXPECT_THAT(mBuilder->GetLastError(), testing::HasSubstr(message));
    }
    // The tags lists may be left out.
    mLog.clear();
    EXPECT_TRUE(Build("Tags Set")) << mBuilder->GetLastError();
}
} // namespace
