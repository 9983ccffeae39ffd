// The preset save form: its checks in order, the overwrite confirmations, the identity
// it hands over, how it is set up from a preset and what a bad description does.
#include "SaveFormTestSupport.h"

#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/search/EditableSmartFilledComponent.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
std::string SaveFormDescription(const std::string& inSkipped = "")
{
    const std::vector<std::pair<std::string, std::string>> children{
        {"Toolbar_Save_Title", R"(<button title="Toolbar_Save_Title" x="0" y="0" w="500" h="30" bg-color="ff404040"/>)"},
        {"Save Preset Name Editor",
         R"(<textbox title="Save Preset Name Editor" x="10" y="40" w="300" h="24" editable="1"/>)"},
        {"Save Author Name Editor",
         R"(<textbox title="Save Author Name Editor" x="10" y="70" w="300" h="24" editable="1"/>)"},
        {"Save Pack Selector", SaveFormTest::Combobox("Save Pack Selector", R"(x="10" y="100")", R"(item-type="Packs")")},
        {"Save Type Selector", SaveFormTest::Combobox("Save Type Selector", R"(x="10" y="130")", R"(item-type="Types")")},
        {"Save Comment Name Editor",
         R"(<textbox title="Save Comment Name Editor" x="10" y="160" w="480" h="24" editable="1"/>)"},
        {"Save Viewer Characteristics",
         R"(<editablesmartfilledcomponent title="Save Viewer Characteristics" x="10" y="200" w="480" h="20" )"
         R"(item-h="20" elem-by-row="4"/>)"},
        {"Save Buttons Cancel",
         R"(<button title="Save Buttons Cancel" x="10" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"},
        {"Save Buttons Ok", R"(<button title="Save Buttons Ok" x="390" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"},
    };
    std::string text = R"(<preset-save-popup title="Save Popup" x="0" y="0" w="500" h="420" hide="1">)";
    for (const auto& [name, element] : children)
        if (name != inSkipped)
            text += element;
    return text + "</preset-save-popup>";
}

class PresetSavePopupTest : public SaveFormTest::Fixture
{
protected:
    using InjectedMouse = TestSupport::InjectedMouse;

    void BuildForm()
    {
        ASSERT_TRUE(Build(SaveFormDescription())) << mBuilder->GetLastError();
        mPopup = &Get<PresetSavePopup>("Save Popup");
        mMessages = &Get<MessagePopup>("MessagePopup");
    }

    void Open(const PresetDataId& inId, int32_t inPart = 0)
    {
        mPopup->SetupFromPreset(inId, &mOwner, inPart);
        mPopup->SwitchToVisible("");
    }

    // The fields as a user leaves them; empty texts are typed as empty.
    void Fill(const std::string& inName, const std::string& inAuthor, const std::string& inBank,
              const std::string& inType)
    {
        mPopup->GetNameField()->SetTextBoxText(inName);
        mPopup->GetAuthorField()->SetTextBoxText(inAuthor);
        mPopup->GetBankSelector()->GetTextBox()->SetTextBoxText(inBank);
        mPopup->GetTypeSelector()->GetTextBox()->SetTextBoxText(inType);
    }

    std::string MessageTitle() const { return mMessages->GetTitle()->GetText(); }
    std::string MessageText() const { return mMessages->GetMessage()->GetText(); }

    void ClickOn(InjectedMouse& ioMouse, juce::Component& inComponent)
    {
        const juce::Point<int> centre = mRoot.getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre();
        ioMouse.Pause();
        ioMouse.Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    }

    PresetSavePopup* mPopup = nullptr;
    MessagePopup* mMessages = nullptr;
    SaveFormTest::RecordingOwner mOwner;
};

TEST_F(PresetSavePopupTest, TheFirstFailingCheckIsShownAndNothingIsSaved)
{
    BuildForm();
    struct Case
    {
        std::string mName, mAuthor, mBank, mType;
        std::string mTitle, mMessage;
    };
    const std::vector<Case> cases{
        {"   ", "", "", "", "Missing information", "Preset Name's name is mandatory."},
        {"Pad", "  ", "My Bank", "Pad", "Missing information", "Author's name is mandatory."},
        {"Pad", "Joe", " ", "Pad", "Missing information", "Bank's name is mandatory."},
        {"Pad", "Joe", "My Bank", "", "Missing information", "Type's name is mandatory."},
        {"con", "Joe", "FACTORY", "Pad", "Reserved bank name", "FACTORY is a reserved bank name"},
        {"con", "Joe", "Lpt7", "Pad", "Action canceled", "This bank name is not allowed"},
        {"con", "Joe", "My Bank", "Pad", "Action canceled", "This preset name is not allowed"},
        {" Pad", "Joe", "My Bank", "Pad", "Action canceled", "This preset name is not allowed"},
        {"Pad.", "Joe", "My Bank", "Pad", "Action canceled", "This preset name is not allowed"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mMessage + " for '" + entry.mName + "'");
        Open(FreshPreset());
        Fill(entry.mName, entry.mAuthor, entry.mBank, entry.mType);
        mPopup->OnOk();
        EXPECT_TRUE(mMessages->isVisible());
        EXPECT_EQ(MessageTitle(), entry.mTitle);
        EXPECT_EQ(MessageText(), entry.mMessage);
        // The form stays open with the values as typed.
        EXPECT_TRUE(mPopup->isVisible());
        EXPECT_EQ(mPopup->GetNameField()->GetText(), entry.mName);
        mMessages->SwitchToNotVisible("");
    }
    EXPECT_TRUE(mOwner.mSaved.empty());

    // A device name with a longer number is an ordinary name.
    Open(FreshPreset());
    Fill("COM10", "Joe", "My Bank", "Pad");
    mPopup->OnOk();
    ASSERT_EQ(mOwner.mSaved.size(), 1u);
    EXPECT_EQ(mOwner.mSaved[0].mName, "COM10");
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(PresetSavePopupTest, AnExistingPresetIsReplacedOnlyAfterConfirmationAndNeverByACaseVariant)
{
    BuildForm();
    InjectedMouse mouse(mRoot);
    for (const auto& [name, bank] : std::vector<std::pair<std::string, std::string>>{{"warm pad", "My Bank"},
                                                                                      {"Warm Pad", "my bank"}})
    {
        SCOPED_TRACE(bank + "/" + name);
        Open(FreshPreset());
        Fill(name, "Joe", bank, "Pad");
        mPopup->OnOk();
        EXPECT_EQ(MessageTitle(), "Overwriting (Case-Sensitive)");
        EXPECT_EQ(MessageText(), "You are trying to update to an existing preset.\nOperation not permitted.");
        EXPECT_FALSE(mMessages->GetButton(1)->isVisible());
        mMessages->SwitchToNotVisible("");
    }
    EXPECT_TRUE(mOwner.mSaved.empty());

    Open(FreshPreset());
    Fill("Warm Pad", "Joe", "My Bank", "Pad");
    // Shown again while open, the form stays above the panel that darkens the rest.
    Button& ok = Get<Button>("Save Buttons Ok");
    EXPECT_EQ(mRoot.getComponentAt(mRoot.getLocalArea(&ok, ok.getLocalBounds()).getCentre()), &ok);
    ClickOn(mouse, Get<Button>("Save Buttons Ok"));
    ASSERT_TRUE(mMessages->isVisible());
    EXPECT_EQ(MessageTitle(), "Overwrite existing file ?");
    EXPECT_EQ(MessageText(), "The preset you chose already exists. Are you sure you want to overwrite it ? This "
                             "operation can not be reverted.");

    // Cancel leaves the form open as it was, and nothing is saved.
    ClickOn(mouse, *mMessages->GetButton(1));
    EXPECT_FALSE(mMessages->isVisible());
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetNameField()->GetText(), "Warm Pad");
    EXPECT_EQ(mPopup->GetBankSelector()->GetTextBox()->GetText(), "My Bank");
    EXPECT_TRUE(mOwner.mSaved.empty());
    EXPECT_EQ(mOwner.mClosed, 0);

    ClickOn(mouse, Get<Button>("Save Buttons Ok"));
    ClickOn(mouse, *mMessages->GetButton(0));
    ASSERT_EQ(mOwner.mSaved.size(), 1u);
    EXPECT_EQ(mOwner.mSaved[0].mName, "Warm Pad");
    EXPECT_EQ(mOwner.mSaved[0].mPack, "My Bank");
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_FALSE(mMessages->isVisible());
    EXPECT_EQ(mOwner.mClosed, 1);
}

TEST_F(PresetSavePopupTest, SoundDesignSavesIntoFactoryAndTheConfirmationSaysWhichKindIsReplaced)
{
    SetSoundDesign(true);
    BuildForm();
    // The factory bank is no longer reserved.
    Open(FreshPreset());
    Fill("Night", "Joe", "FACTORY", "Pad");
    mPopup->OnOk();
    ASSERT_EQ(mOwner.mSaved.size(), 1u);
    EXPECT_TRUE(mOwner.mSaved[0].mIsFactory);

    // "Deep Bass" is a factory preset of the bank "Factory".
    struct Case
    {
        bool mStoredFactory;
        std::string mTitle, mMessage;
    };
    const std::vector<Case> cases{
        {false, "Overwrite Factory file ?",
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK name. "
         "This will erase the FACTORY preset. Are you sure you want to overwrite it ? This operation can not be "
         "reverted."},
        {true, "Overwrite existing file ?",
         "The preset you chose already exists (FACTORY). Are you sure you want to overwrite it ? This operation can "
         "not be reverted."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mTitle);
        PresetDataId id = FreshPreset();
        id.mName = "Deep Bass";
        id.mPack = "Factory";
        id.mIsFactory = entry.mStoredFactory;
        Open(id);
        EXPECT_EQ(mPopup->GetBankSelector()->GetTextBox()->GetText(), "Factory");
        mPopup->OnOk();
        EXPECT_EQ(MessageTitle(), entry.mTitle);
        EXPECT_EQ(MessageText(), entry.mMessage);
        mPopup->ConfirmOverwrite();
        EXPECT_FALSE(mPopup->isVisible());
        mMessages->SwitchToNotVisible("");
    }
    ASSERT_EQ(mOwner.mSaved.size(), 3u);
    EXPECT_EQ(mOwner.mSaved[2].mName, "Deep Bass");
}

TEST_F(PresetSavePopupTest, TheIdentityIsTheTrimmedFieldsOverThePresetGivenAtSetup)
{
    const std::filesystem::path conf = mFolder / "log.conf";
    std::ofstream(conf) << "preset\tdebug\n";
    Brevoni::CLog::GetInstance()->Configure(conf.string(), "");
    TestSupport::LogCapture log;
    BuildForm();

    PresetDataId stored = FreshPreset();
    stored.mPlaylistPreset = 3;
    stored.mVariation = 2;
    stored.mTags = {"Live"};
    stored.mCharacteristics = {"Warm"};
    Open(stored);
    Fill("Night Pad  ", "Joe  ", "My Bank ", "Keys ");
    mPopup->GetCommentField()->SetTextBoxText("wide, dark  ");
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    PresetDataId built = mPopup->BuildPresetId();
    EXPECT_EQ(built.mName, "Night Pad");
    EXPECT_EQ(built.mSoundDesigner, "Joe");
    EXPECT_EQ(built.mPack, "My Bank");
    EXPECT_EQ(built.mType, "Keys");
    EXPECT_EQ(built.mComment, "wide, dark  ");
    EXPECT_THAT(built.mCharacteristics, ElementsAre("Warm"));
    EXPECT_FALSE(built.mIsFactory);
    EXPECT_EQ(built.mPlaylistPreset, 0);
    EXPECT_EQ(built.mVariation, 2);
    EXPECT_THAT(built.mTags, ElementsAre("Live"));
    EXPECT_NEAR(static_cast<double>(built.mTime), static_cast<double>(now), 5.0);
    const auto logged = [&log] {
        return std::count_if(log.mEntries.begin(), log.mEntries.end(), [](const TestSupport::LogCapture::Entry& inEntry) {
            const std::string text = "] Sound Design Mode : save into Factory";
            return inEntry.mChannel == "preset" && inEntry.mLevel == "notice" && inEntry.mMessage.size() > text.size()
                   && inEntry.mMessage.compare(inEntry.mMessage.size() - text.size(), text.size(), text) == 0;
        });
    };
    EXPECT_EQ(logged(), 0);

    SetSoundDesign(true);
    built = mPopup->BuildPresetId();
    EXPECT_TRUE(built.mIsFactory);
    EXPECT_EQ(logged(), 1);
}

TEST_F(PresetSavePopupTest, SetupTitlesTheFormAndPicksTheBankAmongThoseTheUserMaySaveInto)
{
    BuildForm();
    struct Case
    {
        std::string mLabel;
        int32_t mInstrument;
        int32_t mMode;
        int32_t mPart;
        std::string mPack;
        bool mSoundDesign;
        std::string mTitle;
        std::string mBank;
        // A preset saved from the factory's is not credited to its designer.
        std::string mAuthor;
    };
    const int32_t own = static_cast<int32_t>(GetCurrentInstrumentIndex());
    const std::vector<Case> cases{
        {"whole preset", own, 0, 0, "Pads", false, "Save As", "Pads", "Joe"},
        {"part 2 of a multi", own, 0, 2, "My Bank", false, "Save As (Lower)", "My Bank", "Joe"},
        {"part 1 of a multi", own, 0, 1, "My Bank", false, "Save As (Upper)", "My Bank", "Joe"},
        {"a multi of the preset player", 1, 1, 0, "My Bank", false, "Save As Patchdeck Preset", "My Bank", "Joe"},
        {"a factory preset", own, 0, 0, "Factory", false, "Save As", "User", ""},
        {"a factory preset in sound design", own, 0, 0, "Factory", true, "Save As", "Factory", "Joe"},
        {"a factory bank of another name", own, 0, 0, "Strings", false, "Save As", "User", ""},
        {"a factory bank in sound design", own, 0, 0, "Strings", true, "Save As", "Strings", "Joe"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        SetSoundDesign(entry.mSoundDesign);
        PresetDataId id = FreshPreset();
        id.mInstrumentId = entry.mInstrument;
        id.mMode = entry.mMode;
        id.mPack = entry.mPack;
        mPopup->SetupFromPreset(id, &mOwner, entry.mPart);
        EXPECT_EQ(mPopup->GetTitle()->GetText(), entry.mTitle);
        EXPECT_EQ(mPopup->GetBankSelector()->GetTextBox()->GetText(), entry.mBank);
        EXPECT_EQ(mPopup->GetAuthorField()->GetText(), entry.mAuthor);
    }

    SetSoundDesign(false);
    PresetDataId id = FreshPreset();
    id.mCharacteristics = {"Warm", "Bright"};
    mPopup->SetupFromPreset(id, &mOwner, 0);
    EXPECT_EQ(mPopup->GetNameField()->GetText(), "Fresh");
    EXPECT_EQ(mPopup->GetAuthorField()->GetText(), "Joe");
    EXPECT_EQ(mPopup->GetTypeSelector()->GetTextBox()->GetText(), "Pad");
    EXPECT_EQ(mPopup->GetCommentField()->GetText(), "soft");
    // The instrument's characteristics, then the item that adds one.
    EditableSmartFilledComponent& characteristics = *mPopup->GetCharacteristics();
    ASSERT_GE(characteristics.GetShownCount(), 2u);
    EXPECT_EQ(characteristics.GetItem(characteristics.GetShownCount() - 1).GetText(), " + ");
    EXPECT_TRUE(characteristics.IsSelected("Warm"));
    EXPECT_TRUE(characteristics.IsSelected("Bright"));
    EXPECT_FALSE(characteristics.IsSelected("BASS"));
}

TEST_F(PresetSavePopupTest, FieldsTakeTheirLengthsAndCharacters)
{
    BuildForm();
    mPopup->SetupFromPreset(FreshPreset(), &mOwner, 0);
    const std::string longText(300, 'a');
    struct Case
    {
        TextBox* mField;
        size_t mLength;
    };
    for (const auto& [field, length] : std::vector<Case>{{mPopup->GetNameField(), 32},
                                                         {mPopup->GetAuthorField(), 21},
                                                         {mPopup->GetBankSelector()->GetTextBox(), 22},
                                                         {mPopup->GetTypeSelector()->GetTextBox(), 16},
                                                         {mPopup->GetCommentField(), 250}})
    {
        SCOPED_TRACE(field->getName().toStdString());
        field->SetTextBoxText(longText);
        EXPECT_EQ(field->GetText().size(), length);
        field->SetTextBoxText("a,b/c:d");
        EXPECT_EQ(field->GetText(), field == mPopup->GetCommentField() ? "a,b/c:d" : "abcd");
    }
}

TEST_F(PresetSavePopupTest, ABadDescriptionOrAMissingControllerStopsWithItsReason)
{
    for (const std::string skipped : {"Save Buttons Ok", "Save Viewer Characteristics", "Save Pack Selector"})
    {
        SCOPED_TRACE(skipped);
        EXPECT_FALSE(Build(SaveFormDescription(skipped)));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Missing mandatory button in PresetSavePopup"));
    }

    const std::filesystem::path path = mFolder / "alone_gui.xml";
    std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1000" h="700">)" + SaveFormDescription() +
                               "</components></rootnode>";
    mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
    EXPECT_FALSE(mBuilder->BuildUI(path.string(), "", false));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Mandatory component MessagePopup not found"));

    BuildForm();
    mManager.SetPresetBrowserController(nullptr);
    mController = nullptr;
    try
    {
        mPopup->SetupFromPreset(FreshPreset(), &mOwner, 0);
        ADD_FAILURE() << "set up without a browser controller";
    }
    catch (const std::runtime_error& inError)
    {
        EXPECT_STREQ(inError.what(), "The preset Browser Controller hasn't been created yet");
    }
}
} // namespace

namespace
{
// Keys and clicks reach the form through the window's peer, with the display's
// keyboard focus: these cases run alone.
class PresetSaveTypingTest : public PresetSavePopupTest
{
protected:
    // The window takes the display's focus with a first click; then the form opens.
    // With inFocusNow the focus timer's work is done at once, so that it cannot take
    // the focus back halfway through a case.
    void ShowOnDesktop(bool inFocusNow)
    {
        BuildForm();
        mMouse = std::make_unique<InjectedMouse>(mRoot);
        mMouse->Click(5, 5);
        TestSupport::Settle();
        Open(FreshPreset());
        if (!inFocusNow)
            return;
        mPopup->timerCallback();
        TestSupport::Settle();
    }

    void TearDown() override
    {
        mMouse.reset();
        PresetSavePopupTest::TearDown();
    }

    void Press(int inKey) { TestSupport::PressKey(mRoot, juce::KeyPress(inKey)); }

    std::unique_ptr<InjectedMouse> mMouse;
};

TEST_F(PresetSaveTypingTest, HalfASecondAfterShowingTheNameFieldHasTheFocusWithTheCaretAtItsEnd)
{
    TestSupport::DisplayFocusLock focusLock;
    ShowOnDesktop(false);
    EXPECT_TRUE(mPopup->isTimerRunning());
    EXPECT_EQ(mPopup->getTimerInterval(), PresetSavePopup::kFocusDelayMs);
    TextBox& name = *mPopup->GetNameField();
    EXPECT_FALSE(name.GetEditor().hasKeyboardFocus(true));
    ASSERT_TRUE(RunUntil([&] { return !mPopup->isTimerRunning(); }));
    EXPECT_TRUE(name.GetEditor().hasKeyboardFocus(true));
    EXPECT_EQ(name.GetEditor().getCaretPosition(), 5);
    TestSupport::TypeText(mRoot, " Pad");
    EXPECT_EQ(name.GetText(), "Fresh Pad");

    // Hidden before its time, the form leaves the focus alone.
    mPopup->SwitchToNotVisible("");
    Open(FreshPreset());
    mPopup->SwitchToNotVisible("");
    EXPECT_FALSE(mPopup->isTimerRunning());
}

// A user quicker than the focus timer keeps what they chose: the field they clicked
// into, and the name they selected to type over.
TEST_F(PresetSaveTypingTest, WhatTheUserChoseBeforeTheFocusTimerKeepsTheFocusAndTheSelection)
{
    TestSupport::DisplayFocusLock focusLock;
    ShowOnDesktop(false);
    TextBox& author = *mPopup->GetAuthorField();
    ClickOn(*mMouse, author);
    TestSupport::Settle();
    ASSERT_TRUE(author.GetEditor().hasKeyboardFocus(true));
    mPopup->timerCallback();
    TestSupport::Settle();
    EXPECT_TRUE(author.GetEditor().hasKeyboardFocus(true));
    EXPECT_FALSE(mPopup->GetNameField()->GetEditor().hasKeyboardFocus(true));

    mPopup->SwitchToNotVisible("");
    Open(FreshPreset());
    TextBox& name = *mPopup->GetNameField();
    mMouse->Pause();
    ClickOn(*mMouse, name);
    TestSupport::Settle();
    ASSERT_TRUE(name.GetEditor().hasKeyboardFocus(true));
    TestSupport::PressKey(mRoot, juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
    mPopup->timerCallback();
    TestSupport::Settle();
    TestSupport::TypeText(mRoot, "Lead");
    EXPECT_EQ(name.GetText(), "Lead");
}

TEST_F(PresetSaveTypingTest, EscapeClosesTheFormButAClickBesideItDoesNot)
{
    TestSupport::DisplayFocusLock focusLock;
    ShowOnDesktop(true);
    mMouse->Pause();
    mMouse->Click(20, 20);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mOwner.mClosed, 0);

    mPopup->grabKeyboardFocus();
    Press(juce::KeyPress::escapeKey);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mOwner.mClosed, 1);
    EXPECT_TRUE(mOwner.mSaved.empty());
}

TEST_F(PresetSaveTypingTest, ReturnInTheNameSavesAsOkDoesWhileReturnInTheBankOnlyEndsItsEditing)
{
    TestSupport::DisplayFocusLock focusLock;
    ShowOnDesktop(true);
    ClickOn(*mMouse, *mPopup->GetBankSelector()->GetTextBox());
    TestSupport::Settle();
    ASSERT_TRUE(mPopup->GetBankSelector()->GetTextBox()->GetEditor().hasKeyboardFocus(true));
    TestSupport::TypeText(mRoot, "s");
    Press(juce::KeyPress::returnKey);
    EXPECT_EQ(mPopup->GetBankSelector()->GetTextBox()->GetText(), "My Banks");
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_TRUE(mOwner.mSaved.empty());

    ClickOn(*mMouse, *mPopup->GetNameField());
    TestSupport::Settle();
    ASSERT_TRUE(mPopup->GetNameField()->GetEditor().hasKeyboardFocus(true));
    TestSupport::TypeText(mRoot, "2");
    Press(juce::KeyPress::returnKey);
    ASSERT_EQ(mOwner.mSaved.size(), 1u);
    EXPECT_EQ(mOwner.mSaved[0].mName, "Fresh2");
    EXPECT_EQ(mOwner.mSaved[0].mPack, "My Banks");
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mOwner.mClosed, 1);
}
} // namespace
