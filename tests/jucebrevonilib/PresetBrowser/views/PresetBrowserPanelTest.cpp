// The preset browser panel, its search field and the dropdown of matching filter
// values, built by the real builder over a small preset database with a real browser
// controller, and driven through the window's peer.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "FilterListFixtureDatabase.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/search/SearchChoiceList.h"
#include "PresetBrowser/search/SearchResultComponent.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"
#include "dialogs/MessagePopup.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace
{
class PanelManager : public TestSupport::PreferencesPresetManager
{
public:
    PresetData& Current() { return CurrentPreset(); }
};

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(Signals& ioOwner, const std::string& inName)
{
    SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

template <typename Signature, typename... Args>
void CallSlot(Slots& ioOwner, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

const std::string kLook = R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" )"
                          R"(header-color="0xFF00FF00" bar-color="0xFF00C000" font="Roboto" fontsize-title="14" )"
                          R"(fontsize="12" scrollbar-width="6" row-height="20" bg-hover-color="0xFF303030" )"
                          R"(bg-active-color="0xFF0000C0" text-hover-color="0xFFFFFF00" text-active-color="0xFFFFFFFF" )"
                          R"(text-color-grey="0xFF808080" padding-x="0.05")";

constexpr juce::uint32 kItemText = 0xFFC0C0C0;
constexpr juce::uint32 kActiveText = 0xFFFF8000;

struct Parts
{
    bool mResultList = true;
    bool mMessagePopup = true;
    bool mDialog = true;
    bool mAllZones = true;
    std::string mRefreshDelay;
};

std::string DialogDescription(const Parts& inParts)
{
    std::string text = R"(<search-result-dialog title="SearchResultDialog" x="0" y="30" w="300" h="300" )"
                       R"(item-bg-color="0xFF202020" item-text-color="0xFFC0C0C0" item-text-color-active="0xFFFF8000">)";
    int y = 0;
    for (const char* group : {"Instrument", "Type", "Style", "Banks", "SoundStore"})
    {
        const std::string zone = std::string(group) + " Filter Zone";
        if (inParts.mAllZones || std::string(group) != "SoundStore")
            text += R"(<smartcomponent title=")" + zone + R"(" x="0" y=")" + std::to_string(y) +
                    R"(" w="300" h="60">)";
        else
            text += R"(<smartcomponent title="Elsewhere" x="0" y=")" + std::to_string(y) + R"(" w="300" h="60">)";
        text += R"(<smartcomponent title=")" + std::string(group) +
                R"( Filter Result" x="0" y="0" w="300" h="60"/></smartcomponent>)";
        y += 60;
    }
    return text + "</search-result-dialog>";
}

std::string PopupDescription()
{
    std::string text = R"(<message-popup title="MessagePopup" x="300" y="200" w="400" h="200">)"
                       R"(<button title="MessagePopup Title" x="0" y="0" w="400" h="30"/>)"
                       R"(<smartcomponent title="MessagePopup Message" x="0" y="40" w="400" h="50"/>)";
    for (const int button : {0, 1, 2})
        text += R"(<button title="MessagePopup Buttons )" + std::to_string(button) + R"(" x=")" +
                std::to_string(button * 100) + R"(" y="160" w="80" h="30" monostable="1" bg-color="ff404040"/>)";
    return text + "</message-popup>";
}

std::string Description(const Parts& inParts)
{
    std::string text = R"(<rootnode><components x="0" y="0" w="1000" h="700">)"
                       R"(<presetbrowser title="Browser Panel" x="0" y="0" w="600" h="700" highlight-color="0xFF112233">)"
                       R"(<presetbrowserresultlistheader title="PRL Header" x="0" y="40" w="300" h="40")" +
                       kLook +
                       R"(><button title="PRL Header Fav Button" x="270" y="5" w="20" h="20"/>)"
                       R"(</presetbrowserresultlistheader>)";
    if (inParts.mResultList)
        text += R"(<presetbrowserresultlist title="PRL Body" x="0" y="80" w="300" h="400")" + kLook + "/>";
    text += R"(<smartsearchbarpresetbrowser title="searchbar" x="0" y="0" w="300" h="30" )" + inParts.mRefreshDelay +
            R"(/><button title="clear_searchbar_button" x="310" y="0" w="20" h="20"/></presetbrowser>)";
    if (inParts.mDialog)
        text += DialogDescription(inParts);
    if (inParts.mMessagePopup)
        text += PopupDescription();
    return text + R"(</components><actions>)"
                  R"(<connect title="search" src="searchbar" signal="SearchChanged" dest="Browser Panel" )"
                  R"(slot="UpdateSearchBar"/></actions></rootnode>)";
}

class PresetBrowserPanelTest : public TestSupport::InterfaceTest
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-browserpanel-");
        fs::create_directories(mFolder);
        mPath = (mFolder / "db.db3").string();
        FilterListFixture::Build(mPath, mFolder);
        AddRows();
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            mPath, &mManager, std::vector<std::string>{"Tarsine"}, false, false,
            std::make_unique<TestSupport::RecordingPlaylistController>()));
        mController = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        mController->UpdateSmartFilledControllers(true);
        mRoot.setSize(1000, 700);
    }

    void TearDown() override
    {
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mManager.SetPresetBrowserController(nullptr);
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // Two spellings of a dark pad type, a preset whose comment names a pad, and the
    // store's catalogue of banks.
    void AddRows()
    {
        PresetBrowserModel model;
        model.InitDatabase(mPath, {"Tarsine"});
        Database& database = *model.GetDatabase();
        for (const std::string& sql : {
                 std::string("INSERT INTO Types (key_id, name) VALUES (10, 'DarkPad'), (11, 'Dark Pad')"),
                 std::string("INSERT INTO Preset_Id (key_id, name, type, instrument_key, sound_designer, pack, "
                             "comment, file_path, time_last_save) VALUES "
                             "(20, 'Night', 10, 7, 1, 2, '', '/p/Night', '0'), "
                             "(21, 'Shade', 11, 7, 1, 2, '', '/p/Shade', '0'), "
                             "(22, 'Airy Keys', 7, 7, 1, 2, 'soft PAD layer', '/p/Airy Keys', '0')"),
                 std::string("INSERT INTO Purchasable_Packs (product_id, name, buy_url, baseline, description) VALUES "
                             "(1, 'Strings', '', '', ''), (2, 'Factory', '', '', ''), (3, 'analog', '', '', ''), "
                             "(4, 'Pads', '', '', '')"),
                 // The result and value queries join every preset to its instrument's variation.
                 std::string("INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) VALUES "
                             "(1, 'Tarsine', 0, 7)"),
                 std::string("UPDATE Preset_Id SET instrument_variation_key_id = 1")})
            ASSERT_EQ(database.execute(sql), 0) << sql;
    }

    bool Build(const Parts& inParts = {}, int32_t inSlot = 0)
    {
        const fs::path path = mFolder / "browser_gui.xml";
        std::ofstream(path) << Description(inParts);
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, inSlot);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        mPanel = dynamic_cast<PresetBrowser*>(mBuilder->GetComponent("Browser Panel"));
        mBar = dynamic_cast<SmartSearchBarPresetBrowser*>(mBuilder->GetComponent("searchbar"));
        mDialog = dynamic_cast<SearchResultDialog*>(mBuilder->GetComponent("SearchResultDialog"));
        return true;
    }

    void BuildOnDesktop(const Parts& inParts = {})
    {
        ASSERT_TRUE(Build(inParts)) << mBuilder->GetLastError();
        ASSERT_NE(mPanel, nullptr);
        ASSERT_NE(mBar, nullptr);
        mController->Refilter();
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        mMouse->Click(150, 15);
        TestSupport::Settle();
        ASSERT_TRUE(mBar->GetEditor().hasKeyboardFocus(true));
    }

    // Counts both signals and keeps the texts.
    void Listen()
    {
        SignalOf<void()>(*mBar, "SearchChanged").connect([this] { ++mChanged; });
        SignalOf<void(const std::string&)>(*mBar, "SearchChangedString")
            .connect([this](const std::string& inText) { mTexts.push_back(inText); });
    }

    // The keys reach the peer one after the other with no message dispatched between
    // them, as a fast typist's do; the editor's changes then arrive together.
    void TypeAtOnce(const std::string& inText)
    {
        for (const char character : inText)
            mRoot.getPeer()->handleKeyPress(juce::KeyPress(character, {}, character));
        TestSupport::Settle();
    }

    void Press(const juce::KeyPress& inKey) { TestSupport::PressKey(mRoot, inKey); }

    std::vector<std::string> EntryNames() const
    {
        std::vector<std::string> names;
        for (const SearchResultComponent* entry : mDialog->GetEntries())
            names.push_back(entry->getName().toStdString());
        return names;
    }

    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        return names;
    }

    int32_t RowOf(const std::string& inName) const
    {
        const auto& rows = mController->GetModel().GetResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mId.mName == inName)
                return static_cast<int32_t>(row);
        return -1;
    }

    void MakeCurrent(const std::string& inName, const std::string& inPack, bool inFactory)
    {
        PresetDataId& id = mManager.Current().mId;
        id.mName = inName;
        id.mPack = inPack;
        id.mIsFactory = inFactory;
        id.mInstrumentId = 7;
    }

    TestSupport::DisplayFocusLock mFocusLock;
    fs::path mFolder;
    std::string mPath;
    PanelManager mManager;
    PresetBrowserController* mController = nullptr;
    TestSupport::MidiTableStub mMidi;
    SmartComponent mRoot{"View Component"};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    PresetBrowser* mPanel = nullptr;
    SmartSearchBarPresetBrowser* mBar = nullptr;
    SearchResultDialog* mDialog = nullptr;
    int mChanged = 0;
    std::vector<std::string> mTexts;
};
} // namespace

// ---------------------------------------------------------------- the field and its delay

TEST_F(PresetBrowserPanelTest, FastKeysFireBothSignalsOnceWithTheWholeTextAfterTheDelay)
{
    BuildOnDesktop();
    Listen();
    TypeAtOnce("abcd");
    ASSERT_TRUE(RunUntil([this] { return mChanged > 0; }));
    TestSupport::Settle();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(400);
    EXPECT_EQ(mChanged, 1);
    EXPECT_THAT(mTexts, ElementsAre("abcd"));
    EXPECT_FALSE(mBar->isTimerRunning());
}

TEST_F(PresetBrowserPanelTest, TheRefreshDelayComesFromTheDescription)
{
    const std::pair<std::string, int> cases[] = {
        {"", 250}, {R"(refresh-delay="1000")", 1000}, {R"(refresh-delay="x")", 0}};
    for (const auto& [attribute, delay] : cases)
    {
        Parts parts;
        parts.mRefreshDelay = attribute;
        ASSERT_TRUE(Build(parts)) << mBuilder->GetLastError();
        EXPECT_EQ(mBar->GetRefreshDelay(), delay) << attribute;
        CallSlot<void()>(*mBar, "ClearSearchBar");
        EXPECT_TRUE(mBar->isTimerRunning()) << attribute;
        EXPECT_EQ(mBar->getTimerInterval(), std::max(delay, 1)) << attribute;
    }
}

TEST_F(PresetBrowserPanelTest, TheFieldRefusesA33rdCharacterAndCharactersOutsideTheNameSet)
{
    BuildOnDesktop();
    TestSupport::TypeText(mRoot, "a/b#c");
    EXPECT_EQ(mBar->GetText(), "abc");
    TestSupport::TypeText(mRoot, std::string(40, 'x'));
    EXPECT_EQ(mBar->GetText(), "abc" + std::string(29, 'x'));
}

TEST_F(PresetBrowserPanelTest, EmptyingTheTextHidesTheDropdownAtOnceAndTheSignalsFollow)
{
    BuildOnDesktop();
    Listen();
    TestSupport::TypeText(mRoot, "bass");
    ASSERT_TRUE(mDialog->IsShown());
    EXPECT_TRUE(mDialog->isVisible());
    mTexts.clear();
    for (int key = 0; key < 4; ++key)
        Press(juce::KeyPress(juce::KeyPress::backspaceKey));
    EXPECT_EQ(mBar->GetText(), "");
    EXPECT_FALSE(mDialog->IsShown());
    EXPECT_FALSE(mDialog->isVisible());
    ASSERT_TRUE(RunUntil([this] { return !mTexts.empty(); }));
    EXPECT_EQ(mTexts.back(), "");
}

// ---------------------------------------------------------------- the dropdown

TEST_F(PresetBrowserPanelTest, TheDropdownListsWhatTheFilterListsOfferAndMatchesLiterally)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    struct Case
    {
        std::string mText;
        std::vector<std::string> mEntries;
    };
    const std::vector<Case> cases{
        {"bass", {"Type Bass Synth Filter Result", "Type Bass Filter Result", "Style BASS Filter Result"}},
        {"dark pad", {"Type DarkPad Filter Result", "Type Dark Pad Filter Result"}},
        // Strings is a factory bank: only the catalogue's bank of that name is listed.
        {"str", {"Bank Strings Filter Result"}},
        {"rock 'n", {"Style Rock 'n' Roll Filter Result"}},
        {"_", {}},
        {"%", {}},
    };
    for (const Case& entry : cases)
    {
        mDialog->Search(entry.mText, 0, 30, 300);
        EXPECT_THAT(EntryNames(), testing::UnorderedElementsAreArray(entry.mEntries)) << entry.mText;
        EXPECT_EQ(mDialog->IsShown(), !entry.mEntries.empty()) << entry.mText;
    }

    // "a" matches four catalogue banks that the banks list offers; two are shown.
    mDialog->Search("a", 0, 30, 300);
    const auto names = EntryNames();
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& inName)
                            { return inName.rfind("Bank ", 0) == 0; }),
              2);
    EXPECT_THAT(names, testing::Contains("User Bank Pads Filter Result"));
    EXPECT_THAT(names, testing::Contains("User Bank My Bank Filter Result"));
    EXPECT_EQ(mDialog->GetVisibleGroups(), 3);
    EXPECT_EQ(mDialog->getHeight(), (60 + 20) * 3);

    // Once no preset has the type Bass Synth, the types list no longer offers it.
    ASSERT_EQ(mController->GetDatabase()->execute("DELETE FROM Preset_Id WHERE name = 'User Bass'"), 0);
    mController->UpdateSmartFilledControllers(true);
    mDialog->Search("bass", 0, 30, 300);
    EXPECT_THAT(EntryNames(), UnorderedElementsAre("Type Bass Filter Result", "Style BASS Filter Result"));
}

TEST_F(PresetBrowserPanelTest, ArrowsWalkTheGroupsAndUpGivesTheFocusBackToTheField)
{
    BuildOnDesktop();
    TestSupport::TypeText(mRoot, "bass");
    ASSERT_EQ(mDialog->GetEntries().size(), 3u);
    const juce::KeyPress down(juce::KeyPress::downKey);
    const juce::KeyPress up(juce::KeyPress::upKey);
    Press(down);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 0);
    Press(down);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 2);
    // Past the last group with entries: nothing is highlighted.
    Press(down);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 3);
    Press(down);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 3);
    for (const SearchResultComponent* entry : mDialog->GetEntries())
        EXPECT_EQ(entry->GetBackgroundColour(), juce::Colour(0xFF202020));
    Press(up);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 2);
    Press(up);
    EXPECT_EQ(mDialog->GetSelectedIndex(), 0);
    Press(up);
    EXPECT_EQ(mDialog->GetSelectedIndex(), -1);
    EXPECT_TRUE(mBar->GetEditor().hasKeyboardFocus(true));
    EXPECT_EQ(mBar->GetText(), "bass");
}

TEST_F(PresetBrowserPanelTest, ReturnAppliesTheEntryAndAppliesItAgainToTakeItOff)
{
    BuildOnDesktop();
    Listen();
    TestSupport::TypeText(mRoot, "bass");
    ASSERT_TRUE(mDialog->IsShown());
    const std::string value = mDialog->GetEntries().front()->GetChoice().mValueName;
    Press(juce::KeyPress(juce::KeyPress::downKey));
    mChanged = 0;
    mTexts.clear();
    Press(juce::KeyPress(juce::KeyPress::returnKey));
    // Both signals at once, with the emptied field.
    EXPECT_EQ(mChanged, 1);
    EXPECT_THAT(mTexts, ElementsAre(""));
    EXPECT_EQ(mBar->GetText(), "");
    EXPECT_FALSE(mDialog->IsShown());
    EXPECT_THAT(mController->GetTypes().GetSelection(), ElementsAre(value));
    for (const PresetResultRow& row : mController->GetModel().GetResultRows())
        EXPECT_EQ(row.mId.mType, value);
    EXPECT_TRUE(mBar->GetSearchChoices()->IsActive(kFilterType, value));

    // Return closed the editor: the user clicks into the field again.
    mMouse->Click(150, 15);
    TestSupport::Settle();
    TestSupport::TypeText(mRoot, "bass");
    const SearchResultComponent& marked = *mDialog->GetEntries().front();
    EXPECT_EQ(marked.GetTextColour(), juce::Colour(kActiveText));
    EXPECT_EQ(marked.GetBorderColour(), juce::Colour(kActiveText));
    EXPECT_EQ(mDialog->GetEntries().back()->GetTextColour(), juce::Colour(kItemText));
    Press(juce::KeyPress(juce::KeyPress::downKey));
    Press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(mController->GetTypes().GetSelection().empty());
    EXPECT_FALSE(mBar->GetSearchChoices()->IsActive(kFilterType, value));
}

TEST_F(PresetBrowserPanelTest, ShiftTabHandsTheKeyboardToTheResultListAndCtrlTabDoesNot)
{
    BuildOnDesktop();
    // The field leaves Ctrl+Tab alone (the toolkit's own focus traversal then has it).
    EXPECT_FALSE(mBar->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE(mBar->GetEditor().hasKeyboardFocus(true));
    Press(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE(mPanel->GetResultList()->hasKeyboardFocus(false));
}

TEST_F(PresetBrowserPanelTest, ASettledSearchListsNameMatchesFirstAndTheSubtitleCountsThem)
{
    BuildOnDesktop();
    TestSupport::TypeText(mRoot, "pad");
    ASSERT_TRUE(RunUntil([this] { return mController->GetSearchText() == "pad"; }));
    // Name matches first, then the preset whose comment holds the text.
    EXPECT_THAT(ResultNames(), testing::AnyOf(ElementsAre("Soft Pad", "User Pad", "Airy Keys"),
                                              ElementsAre("User Pad", "Soft Pad", "Airy Keys")));
    EXPECT_EQ(mPanel->GetResultList()->GetRows().size(), 3u);
    EXPECT_EQ(mPanel->GetHeader()->GetCountText(), "3 presets");
}

TEST_F(PresetBrowserPanelTest, AfterAChangeOfFilterModeADeselectedChoiceIsAppliedAgainInsteadOfDropped)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    SearchChoiceList& choices = *mBar->GetSearchChoices();
    SmartFilledController& types = mController->GetTypes();
    // The stamp the choices carry, and what becomes of "Pad" once the list lost it.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {3, true}};
    for (const auto& [stamp, kept] : cases)
    {
        choices.Clear();
        mDialog->Search("pad", 0, 30, 300);
        const auto entries = EntryNames();
        const auto pad = std::find(entries.begin(), entries.end(), "Type Pad Filter Result");
        ASSERT_NE(pad, entries.end());
        ASSERT_TRUE(mBar->ChooseResultAt(static_cast<int32_t>(pad - entries.begin())));
        ASSERT_THAT(types.GetSelection(), ElementsAre("Pad"));
        types.ToggleSelection("Pad", true, false, false);
        types.ToggleSelection("Bass", true, false, false);
        choices.SetFilterModeStamp(stamp);
        mDialog->RefreshGroup(choices, types, kFilterType);
        EXPECT_EQ(types.GetSelection().count("Pad"), kept ? 1u : 0u) << stamp;
        EXPECT_EQ(choices.Find(kFilterType, "Pad") >= 0, kept) << stamp;
        // A value selected in the list itself becomes a choice too.
        EXPECT_TRUE(choices.IsActive(kFilterType, "Bass")) << stamp;
        types.ClearSelection(false);
    }
}

// ---------------------------------------------------------------- the panel

TEST_F(PresetBrowserPanelTest, TheCurrentPresetIsFoundByItsExactPathOnly)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mController->Refilter();
    MakeCurrent("Soft Pad", "Pads", true);
    mPanel->ShowCurrentPreset();
    const int32_t softPad = RowOf("Soft Pad");
    ASSERT_GE(softPad, 0);
    EXPECT_THAT(mPanel->GetResultList()->GetSelectedRows(), ElementsAre(softPad));
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), softPad);

    // A second row with the same file: the first one is taken.
    std::vector<PresetResultRow>& rows = mController->GetModel().GetResultRows();
    const int32_t other = softPad > 0 ? 0 : 1;
    const int32_t first = std::min(other, softPad);
    rows[static_cast<size_t>(other)].mFilePath = rows[static_cast<size_t>(softPad)].mFilePath;
    mPanel->SelectCurrentPresetInResults(false);
    EXPECT_THAT(mPanel->GetResultList()->GetSelectedRows(), ElementsAre(first));
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), first);
    Database& database = *mController->GetDatabase();

    // The database now names the file in other letters than the rows do.
    const int32_t before = mController->GetModel().GetCurrentRow();
    ASSERT_EQ(database.execute("UPDATE Preset_Id SET file_path = UPPER(file_path) WHERE name = 'Soft Pad'"), 0);
    mPanel->SelectCurrentPresetInResults(false);
    EXPECT_TRUE(mPanel->GetResultList()->GetSelectedRows().empty());
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), before);
    EXPECT_EQ(mPanel->GetHeader()->GetCountText(),
              std::to_string(mController->GetModel().GetResultRows().size()) + " presets");
}

TEST_F(PresetBrowserPanelTest, ThePlaylistCopyOfAResultIsSelected)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mController->Refilter();
    ASSERT_EQ(mController->GetDatabase()->execute(
                  "INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, comment, file_path, "
                  "time_last_save, hide_in_browser) SELECT name, type, instrument_key, sound_designer, pack, comment, "
                  "'/copies/User Pad', time_last_save, 1 FROM Preset_Id WHERE name = 'User Pad'"),
              0);
    // The playlist's copy among the results.
    mController->GetModel().GetResultRows()[static_cast<size_t>(RowOf("User Pad"))].mFilePath = "/copies/User Pad";
    MakeCurrent("User Pad", "Pads", false);
    mManager.Current().mId.mPlaylistPreset = 3;
    mPanel->ShowCurrentPreset();
    EXPECT_THAT(mPanel->GetResultList()->GetSelectedRows(), ElementsAre(RowOf("User Pad")));
}

TEST_F(PresetBrowserPanelTest, TheSecondColumnFollowsTheColumnTypes)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    struct Case
    {
        int32_t mFirst;
        int32_t mSecond;
        std::string mSoftPadText;
    };
    // A pair naming none of the four kinds still lists the presets, with their types.
    const Case cases[] = {{2, 3, "Someone"}, {1, 5, "Pads"}, {6, 2, "Pad"}, {1, 6, "Pad"}};
    for (const Case& entry : cases)
    {
        mController->filterPresetList("", false, 2, entry.mFirst, false, entry.mSecond, false);
        std::vector<SBrowserRow> rows;
        mPanel->BuildResultRows(rows);
        ASSERT_EQ(rows.size(), mController->GetModel().GetResultRows().size());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[static_cast<size_t>(RowOf("Soft Pad"))].mSecondColumnText, entry.mSoftPadText)
            << entry.mFirst << " " << entry.mSecond;
    }
}

TEST_F(PresetBrowserPanelTest, TheSlotsClearFiltersExpandListsAndAskBeforeGoingOnStage)
{
    BuildOnDesktop();
    mController->GetTypes().ToggleSelection("Pad", true, true, false);
    mController->SetSearchTexts("soft", "");
    CallSlot<void()>(*mPanel, "ClearAllFilters");
    EXPECT_TRUE(mController->GetTypes().GetSelection().empty());
    EXPECT_EQ(mController->GetSearchText(), "");

    CallSlot<void(int)>(*mPanel, "ExpandFilterPacks", 1);
    EXPECT_TRUE(mController->GetPacks().IsExpanded());
    CallSlot<void(int)>(*mPanel, "ExpandFilterPacks", -1);
    EXPECT_FALSE(mController->GetPacks().IsExpanded());

    mManager.SetCurrentPresetModified(false);
    CallSlot<void()>(*mPanel, "SetLiveModeOn");
    EXPECT_TRUE(mController->IsLiveMode());
    CallSlot<void()>(*mPanel, "SetLiveModeOff");
    EXPECT_FALSE(mController->IsLiveMode());

    mManager.SetCurrentPresetModified(true);
    CallSlot<void()>(*mPanel, "SetLiveModeOn");
    auto* popup = dynamic_cast<MessagePopup*>(mBuilder->GetComponent("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitle()->GetText(), "Go On Stage");
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Go On Stage");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "Cancel");
    EXPECT_FALSE(mController->IsLiveMode());
    const juce::Point<int> cancel =
        mRoot.getLocalPoint(popup->GetButton(1), popup->GetButton(1)->getLocalBounds().getCentre());
    mMouse->Click(float(cancel.x), float(cancel.y));
    TestSupport::Settle();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(mController->IsLiveMode());
}

// ---------------------------------------------------------------- bad descriptions and input

TEST_F(PresetBrowserPanelTest, MissingPartsFailTheBuildWithTheirNames)
{
    struct Case
    {
        Parts mParts;
        std::string mError;
    };
    Parts noList;
    noList.mResultList = false;
    Parts noPopup;
    noPopup.mMessagePopup = false;
    Parts noDialog;
    noDialog.mDialog = false;
    Parts noZone;
    noZone.mAllZones = false;
    const Case cases[] = {{noList, "Failed to load mandatory component PRL Body"},
                          {noPopup, "Mandatory component MessagePopup not found  in PresetBrowser"},
                          {noDialog, "Mandatory component SearchResultDialog not found."},
                          {noZone, "SearchResultDialog not all mandatory Zones component have been found."}};
    for (const Case& entry : cases)
    {
        EXPECT_FALSE(Build(entry.mParts)) << entry.mError;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
}

TEST_F(PresetBrowserPanelTest, APanelWithoutFilterViewportWarnsAndOtherSlotsGetAPlainComponent)
{
    TestSupport::LogCapture log;
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    EXPECT_TRUE(std::any_of(log.mEntries.begin(), log.mEntries.end(),
                            [](const TestSupport::LogCapture::Entry& inEntry)
                            {
                                return inEntry.mChannel == "browser" && inEntry.mLevel == "warning" &&
                                       inEntry.mMessage.find("No ZoomableComponent named 'Filter Viewport' found") !=
                                           std::string::npos;
                            }));
    mBuilder.reset();
    TestSupport::DeleteChildren(mRoot);
    EXPECT_EQ(mController->GetBrowserView(), nullptr);

    mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 1);
    const fs::path path = mFolder / "slot_gui.xml";
    std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1000" h="700">)"
                           R"(<presetbrowser title="Browser Panel" x="0" y="0" w="600" h="700"/>)"
                           R"(</components></rootnode>)";
    ASSERT_TRUE(mBuilder->BuildUI(path.string(), "", false)) << mBuilder->GetLastError();
    SmartComponent* plain = mBuilder->GetComponent("Browser Panel");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<PresetBrowser*>(plain), nullptr);
}

TEST(SearchChoiceTest, FilterTypesNameTheirTablesAndRefuseValuesAbove8)
{
    EXPECT_EQ(FilterTypeName(kFilterType), "Type");
    EXPECT_EQ(FilterTypeName(kFilterStorePreset), "Store (Preset)");
    EXPECT_EQ(FilterTypeTable(kFilterUserBank), "Packs");
    EXPECT_EQ(FilterTypeTable(kFilterCategory), "");
    EXPECT_THAT([] { FilterTypeName(9); }, testing::ThrowsMessage<std::runtime_error>("Invalid filter type conversion."));
    EXPECT_THAT([] { FilterTypeTable(9); },
                testing::ThrowsMessage<std::runtime_error>("Invalid filter table conversion."));
    EXPECT_THAT([] { MakeSearchChoice(9, "x", nullptr); },
                testing::ThrowsMessage<std::runtime_error>("Filter callback not found"));
    EXPECT_EQ(JoinIntSet(", ", {}), "");
    EXPECT_EQ(JoinIntSet(", ", {12, -3, 7}), "-3, 7, 12");

    SearchChoiceList choices(nullptr);
    EXPECT_TRUE(choices.Add(MakeSearchChoice(kFilterType, "Pad", nullptr)));
    EXPECT_FALSE(choices.Add(MakeSearchChoice(kFilterType, "Pad", nullptr)));
    EXPECT_FALSE(choices.IsActive(kFilterType, "Pad"));
    EXPECT_TRUE(choices.Add(MakeSearchChoice(kFilterStyle, "Pad", nullptr)));
    choices.Remove(0);
    EXPECT_EQ(choices.GetChoices().size(), 1u);
    EXPECT_TRUE(choices.IsActive(kFilterStyle, "Pad"));
}
