// The preset toolbar and its menus, built by the real builder over a small library of
// real preset files that a real browser controller registered in its database, and
// driven through the window's peer where a user would click.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"
#include "PresetLibraryFixture.h"
#include "SaveFormTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>

#include <map>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
// Records what the loader hands over and makes it current, as the plug-in does.
class ToolbarManager : public TestSupport::PreferencesPresetManager
{
public:
    bool Load(PresetData& ioPreset, unsigned inSlot) override
    {
        mLoaded.push_back(ioPreset.mId.mName + (inSlot != 0 ? "@" + std::to_string(inSlot) : ""));
        SetCurrentPreset(ioPreset, inSlot);
        if (mTellBrowser)
            GetPresetBrowserController().OnCurrentPresetChanged(static_cast<int>(inSlot));
        return true;
    }
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    bool IsMidiAssignModeOn(int, int, int) override { return mMidiAssign; }
    // The part as a single preset in the "tmp" folder of the test's presets.
    bool SaveSlotToTemporaryFile(std::string& outPath, int inSlot) override
    {
        TestSupport::LibraryPreset part{"Part" + std::to_string(inSlot)};
        outPath = TestSupport::WriteLibraryPreset(mTmpRoot, part);
        return true;
    }

    std::vector<std::string> mLoaded;
    // As the plug-in's manager does after its load.
    bool mTellBrowser = false;
    bool mSoundDesign = false;
    bool mMidiAssign = false;
    fs::path mTmpRoot;
};

// A live playlist whose current item the test sets; it counts its steps.
class LivePlaylists : public TestSupport::RecordingPlaylistController
{
public:
    bool HasCurrentItem() const override { return mCurrent; }
    bool SelectNextPreset() override
    {
        mCalls.push_back("next");
        return true;
    }
    void SelectPreviousPreset() override { mCalls.push_back("previous"); }
    std::pair<std::string, std::string> GetCurrentPlaylistAndPresetNames() const override
    {
        return {mPlaylistName, "x"};
    }
    bool mCurrent = false;
    std::string mPlaylistName;
};

class LogRecorder : public Brevoni::CLog::Output
{
public:
    void Write(const std::string& inLine) override { mLines.push_back(inLine); }
    bool Has(const std::string& inText) const
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& inLine) { return inLine.find(inText) != std::string::npos; });
    }
    std::vector<std::string> mLines;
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

// Every item of a menu, sub-menus walked depth first, with the names of the sub-menus
// above it joined with "/".
struct MenuEntry
{
    int mId;
    std::string mPath;
    bool mTicked;
};

void CollectEntries(const juce::PopupMenu& inMenu, const std::string& inPrefix, std::vector<MenuEntry>& ioEntries)
{
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
    {
        const juce::PopupMenu::Item& item = items.getItem();
        const std::string path = inPrefix + item.text.toStdString();
        if (item.subMenu != nullptr)
            CollectEntries(*item.subMenu, path + "/", ioEntries);
        else if (!item.isSeparator)
            ioEntries.push_back({item.itemID, path, item.isTicked});
    }
}

std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    CollectEntries(inMenu, "", entries);
    return entries;
}

const MenuEntry* FindEntry(const std::vector<MenuEntry>& inEntries, const std::string& inPath)
{
    for (const MenuEntry& entry : inEntries)
        if (entry.mPath == inPath)
            return &entry;
    return nullptr;
}

struct Options
{
    std::string mElement = "browser_toolbar_preset";
    std::string mAttributes = R"(inline-delete="1")";
    std::string mSkippedButton;
};

std::string ToolbarDescription(const Options& inOptions)
{
    std::string text = "<" + inOptions.mElement + R"( title="Toolbar" x="0" y="0" w="600" h="40" )"
                       + inOptions.mAttributes + ">";
    int x = 0;
    for (const char* name : {"Toolbar_Preset_Type", "Toolbar_Preset_Preset", "Toolbar_Settings_Button",
                             "Toolbar_Preset_Previous", "Toolbar_Preset_Next"})
    {
        if (name != inOptions.mSkippedButton)
            text += R"(<button title=")" + std::string(name) + R"(" x=")" + std::to_string(x)
                    + R"(" y="5" w="100" h="30" monostable="1" bg-color="ff404040"/>)";
        x += 110;
    }
    return text + "</" + inOptions.mElement + ">";
}

std::string SavePopupDescription()
{
    return R"(<preset-save-popup title="PresetSavePopup" x="0" y="50" w="500" h="420" hide="1">)"
           R"(<button title="Toolbar_Save_Title" x="0" y="0" w="500" h="30" bg-color="ff404040"/>)"
           R"(<textbox title="Save Preset Name Editor" x="10" y="40" w="300" h="24" editable="1"/>)"
           R"(<textbox title="Save Author Name Editor" x="10" y="70" w="300" h="24" editable="1"/>)"
           + SaveFormTest::Combobox("Save Pack Selector", R"(x="10" y="100")", R"(item-type="Packs")")
           + SaveFormTest::Combobox("Save Type Selector", R"(x="10" y="130")", R"(item-type="Types")")
           + R"(<textbox title="Save Comment Name Editor" x="10" y="160" w="480" h="24" editable="1"/>)"
             R"(<editablesmartfilledcomponent title="Save Viewer Characteristics" x="10" y="200" w="480" h="20" )"
             R"(item-h="20" elem-by-row="4"/>)"
             R"(<button title="Save Buttons Cancel" x="10" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"
             R"(<button title="Save Buttons Ok" x="390" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"
             R"(</preset-save-popup>)";
}

// Alpha to Echo are the user bank "Mine" (Bass, Pad, Bass, Pad, Lead); Foxtrot, a Pad,
// is the factory bank "Factory". Sorted by name, the rows are in that order.
class PresetToolbarTest : public TestSupport::InterfaceTest
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-toolbar-");
        fs::create_directories(mFolder);
        mManager.mTmpRoot = mFolder / "tmp-parts";
        const std::vector<std::pair<std::string, std::string>> presets{
            {"Alpha", "Bass"}, {"Bravo", "Pad"}, {"Charlie", "Bass"}, {"Delta", "Pad"}, {"Echo", "Lead"}};
        for (const auto& [name, type] : presets)
            mPaths[name] = WritePreset(name, type, false);
        mPaths["Foxtrot"] = WritePreset("Foxtrot", "Pad", true);
        auto playlists = std::make_unique<LivePlaylists>();
        mPlaylists = playlists.get();
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, true, false,
            std::move(playlists)));
        mController = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        SortByName();
        mRoot.setSize(1000, 700);
        Brevoni::CLog::GetInstance()->mOutput = &mLog;
    }

    void TearDown() override
    {
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mManager.SetPresetBrowserController(nullptr);
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    std::string WritePreset(const std::string& inName, const std::string& inType, bool inFactory)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inFactory ? "Factory" : "Mine";
        preset.mId.mIsFactory = inFactory;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mParams["Cutoff"] = 0.5f;
        const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
        return path;
    }

    void SortByName() { mController->filterPresetList("", false, 2, 1, false, 2, false); }

    void Sql(const std::string& inSql)
    {
        ASSERT_EQ(mController->GetDatabase()->execute(inSql), 0) << inSql;
        SortByName();
    }

    std::string Description(const Options& inOptions) const
    {
        return R"(<rootnode><constants><string name="PRESET_EXT" value="tsp"/><double name="OFF" value="0"/></constants>)"
               R"(<components x="0" y="0" w="1000" h="700">)"
               + ToolbarDescription(inOptions) + SavePopupDescription() + SaveFormTest::MessagePopupDescription()
               + "</components></rootnode>";
    }

    bool Build(const Options& inOptions = {}, IPresetManager* inManager = nullptr)
    {
        const fs::path path = mFolder / "toolbar_gui.xml";
        std::ofstream(path) << Description(inOptions);
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(inManager != nullptr ? inManager : &mManager, &mMidi,
                                                                &mRoot, 0);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(mBuilder->GetComponent("Toolbar"));
        mMessages = dynamic_cast<MessagePopup*>(mBuilder->GetComponent("MessagePopup"));
        return mToolbar != nullptr && mMessages != nullptr;
    }

    void BuildOnDesktop(const Options& inOptions = {})
    {
        ASSERT_TRUE(Build(inOptions)) << mBuilder->GetLastError();
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        TestSupport::Settle();
    }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mRoot.getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre();
        mMouse->Pause();
        mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    }

    int32_t RowOf(const std::string& inName) const
    {
        const std::vector<PresetResultRow>& rows = mController->GetModel().GetResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mId.mName == inName)
                return static_cast<int32_t>(row);
        return -1;
    }

    // Loads the row as a click in the results would, and lets the notifications arrive.
    void LoadRow(const std::string& inName)
    {
        ASSERT_TRUE(mController->LoadPresetFromResultList(RowOf(inName))) << inName;
        TestSupport::Settle();
        mManager.mLoaded.clear();
    }

    std::string CurrentName() const { return mController->GetModel().GetCurrentPreset().mName; }
    std::string ShownName() const { return mToolbar->GetPresetNameButton()->GetText(); }
    std::string TypeText() const { return mToolbar->GetTypeButton()->GetText(); }

    // Runs the loop past the reload delay, twice over, so that a second load would show.
    void WaitPastReload()
    {
        RunUntil([&] { return !mManager.mLoaded.empty(); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    fs::path mFolder;
    std::map<std::string, std::string> mPaths;
    ToolbarManager mManager;
    LivePlaylists* mPlaylists = nullptr;
    PresetBrowserController* mController = nullptr;
    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    BrowserToolbarPreset* mToolbar = nullptr;
    MessagePopup* mMessages = nullptr;
    LogRecorder mLog;
};

// ---------------------------------------------------------------- navigation

TEST_F(PresetToolbarTest, AQuickSeriesOfNextClicksMovesTheNameAndLoadsOnlyTheLastPresetOnce)
{
    BuildOnDesktop();
    LoadRow("Alpha");
    EXPECT_EQ(ShownName(), "Alpha");

    for (int press = 0; press < 3; ++press)
        ClickOn(*mToolbar->GetNextButton());
    EXPECT_TRUE(mManager.mLoaded.empty()) << "nothing loads while the presses go on";
    EXPECT_EQ(ShownName(), "Delta");
    EXPECT_EQ(mToolbar->GetPendingPresetPath(), mPaths["Delta"]);
    EXPECT_TRUE(mToolbar->isTimerRunning());

    WaitPastReload();
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Delta"));
    EXPECT_EQ(ShownName(), "Delta");
}

TEST_F(PresetToolbarTest, NextAndPreviousStopAtTheEndsAndSkipRowsWithoutAFile)
{
    BuildOnDesktop();
    Sql("UPDATE Preset_Id SET file_path = '' WHERE name = 'Bravo'");
    struct Case
    {
        std::string mFrom;
        bool mNext;
        std::string mExpected;
        bool mReloads;
    };
    const std::vector<Case> cases{
        {"Foxtrot", true, "Foxtrot", false},
        {"Alpha", false, "Alpha", false},
        {"Alpha", true, "Charlie", true},
        {"Charlie", false, "Alpha", true},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mFrom + (entry.mNext ? " next" : " previous"));
        LoadRow(entry.mFrom);
        CallSlot<void(double)>(*mToolbar, entry.mNext ? "GetNext" : "GetPrevious", 1.0);
        EXPECT_EQ(CurrentName(), entry.mExpected);
        EXPECT_EQ(mToolbar->isTimerRunning(), entry.mReloads);
        mToolbar->stopTimer();
    }
}

TEST_F(PresetToolbarTest, WithoutACurrentPresetNextTakesTheFirstRowWithAFile)
{
    BuildOnDesktop();
    Sql("UPDATE Preset_Id SET file_path = '' WHERE name = 'Alpha'");
    ClickOn(*mToolbar->GetNextButton());
    EXPECT_EQ(CurrentName(), "Bravo");
    WaitPastReload();
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Bravo"));
}

TEST_F(PresetToolbarTest, ReleasesTheSavePopupAndMidiAssignModeKeepTheSelection)
{
    BuildOnDesktop();
    LoadRow("Bravo");
    CallSlot<void(double)>(*mToolbar, "GetNext", 0.0);
    EXPECT_EQ(CurrentName(), "Bravo") << "a release";

    auto& savePopup = *dynamic_cast<PresetSavePopup*>(mBuilder->GetComponent("PresetSavePopup"));
    savePopup.setVisible(true);
    EXPECT_TRUE(mToolbar->IsAnyPopupShowing());
    CallSlot<void(double)>(*mToolbar, "GetNext", 1.0);
    EXPECT_EQ(CurrentName(), "Bravo") << "the save popup shows";
    savePopup.setVisible(false);
    EXPECT_FALSE(mToolbar->IsAnyPopupShowing());

    mManager.mMidiAssign = true;
    CallSlot<void(double)>(*mToolbar, "GetNext", 1.0);
    EXPECT_EQ(CurrentName(), "Bravo") << "MIDI assign mode";
    mManager.mMidiAssign = false;

    mPlaylists->mCurrent = true;
    CallSlot<void(double)>(*mToolbar, "GetNext", 1.0);
    CallSlot<void(double)>(*mToolbar, "GetPrevious", 1.0);
    EXPECT_EQ(CurrentName(), "Bravo");
    EXPECT_THAT(mPlaylists->mCalls, testing::IsSupersetOf({"next", "previous"}));
    EXPECT_FALSE(mToolbar->isTimerRunning());
}

// ---------------------------------------------------------------- the preset popup menu

// Every item names what choosing it records: its own preset, or the part of the
// multi whose sub-menu holds it.
void ExpectIdsMatchItems(PresetPopupMenu& ioMenu)
{
    for (const MenuEntry& entry : Entries(ioMenu.GetMenu()))
    {
        SCOPED_TRACE(entry.mPath);
        ASSERT_EQ(ioMenu.TakeChoice(entry.mId), entry.mId);
        const std::string name = ioMenu.GetCurrentPreset().mName;
        const int32_t part = ioMenu.GetCurrentPart();
        const std::string last = entry.mPath.substr(entry.mPath.rfind('/') + 1);
        const bool partOfMulti = part >= 0 && entry.mPath.find("/" + name + "/") != std::string::npos
                                 && last == GetPartNames(part, 7).second;
        EXPECT_TRUE(last == name || partOfMulti) << name << " part " << part;
    }
}

TEST_F(PresetToolbarTest, TypesMenuIdsNeverShiftWhateverTheMenuShows)
{
    // Charlie becomes a multi; Echo loses its name but keeps its row.
    Sql("UPDATE Preset_Id SET mode = 1 WHERE name = 'Charlie'");
    Sql("UPDATE Preset_Id SET name = '' WHERE name = 'Echo'");
    const int32_t rows = static_cast<int32_t>(mController->GetModel().GetResultRows().size());
    struct Case
    {
        int32_t mMode;
        bool mMultiChildren;
        int32_t mAllTypes;
        bool mCharlieShown;
    };
    const std::vector<Case> cases{
        {PresetPopupMenu::kAll, true, 6, true},
        {PresetPopupMenu::kSingle, true, 7, true},
        {PresetPopupMenu::kSingle, false, 5, false},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(entry.mMode) + (entry.mMultiChildren ? " with parts" : ""));
        PresetPopupMenu menu(mManager, entry.mMode, entry.mMultiChildren);
        EXPECT_EQ(menu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false), -1);
        EXPECT_EQ(menu.GetFilterCount(), rows);
        EXPECT_EQ(menu.GetAllTypesCount(), entry.mAllTypes);
        const std::vector<MenuEntry> entries = Entries(menu.GetMenu());
        const MenuEntry* alpha = FindEntry(entries, "ALL TYPES/Alpha");
        ASSERT_NE(alpha, nullptr);
        // The nameless preset sorts first and takes the first id of its section.
        EXPECT_EQ(alpha->mId, rows + 2);
        EXPECT_EQ(FindEntry(entries, "FILTER/Alpha")->mId, RowOf("Alpha") + 1);
        const bool charlieShown = FindEntry(entries, "ALL TYPES/Charlie") != nullptr
                                  || FindEntry(entries, "ALL TYPES/Charlie/" + GetPartNames(1, 7).second) != nullptr;
        EXPECT_EQ(charlieShown, entry.mCharlieShown);
        ExpectIdsMatchItems(menu);
    }
}

TEST_F(PresetToolbarTest, AChoiceRecordsItsPresetAndPartAndNothingElseDoes)
{
    Sql("UPDATE Preset_Id SET mode = 1 WHERE name = 'Charlie'");
    PresetPopupMenu menu(mManager, PresetPopupMenu::kSingle, true);
    menu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    const std::vector<MenuEntry> entries = Entries(menu.GetMenu());

    const MenuEntry* secondPart = FindEntry(entries, "ALL TYPES/Charlie/" + GetPartNames(1, 7).second);
    ASSERT_NE(secondPart, nullptr);
    EXPECT_EQ(menu.TakeChoice(secondPart->mId), secondPart->mId);
    EXPECT_EQ(menu.GetCurrentPreset().mName, "Charlie");
    EXPECT_EQ(menu.GetCurrentPart(), 1);

    EXPECT_EQ(menu.TakeChoice(FindEntry(entries, "FILTER/Delta")->mId), RowOf("Delta") + 1);
    EXPECT_EQ(menu.GetCurrentPreset().mName, "Delta");
    EXPECT_EQ(menu.GetCurrentPart(), PresetPopupMenu::kResultRowPart);

    const int outside = static_cast<int>(menu.GetItems().size()) + 1;
    EXPECT_EQ(menu.TakeChoice(outside), 0);
    EXPECT_TRUE(mLog.Has("could not find the preset from index " + std::to_string(outside)));
    EXPECT_EQ(menu.TakeChoice(0), 0);
    EXPECT_EQ(menu.GetCurrentPreset().mName, "Delta");

    mManager.BroadcastToListeners();
    EXPECT_TRUE(menu.GetItems().empty()) << "the manager's broadcast drops the item list";
}

TEST_F(PresetToolbarTest, PacksMenuListsBothOriginsAndTicksTheCurrentPack)
{
    PresetPopupMenu menu(mManager, PresetPopupMenu::kAll, true);
    PresetDataId current;
    current.mPack = "Factory";
    current.mIsFactory = true;
    menu.SetCurrentPreset(current);
    menu.SetFilterSection(false);
    menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    std::vector<std::string> topLevel;
    std::vector<bool> ticks;
    for (juce::PopupMenu::MenuItemIterator items(menu.GetMenu()); items.next();)
        if (!items.getItem().isSeparator)
        {
            topLevel.push_back(items.getItem().text.toStdString());
            ticks.push_back(items.getItem().isTicked);
        }
    EXPECT_THAT(topLevel, ElementsAre("ALL PACKS", "Factory", "Mine"));
    EXPECT_THAT(ticks, ElementsAre(false, true, false));
    ExpectIdsMatchItems(menu);
}

// ---------------------------------------------------------------- the types menu and the type button

TEST_F(PresetToolbarTest, TypesMenuChoicesSetTheFiltersAndTheTypeButton)
{
    BuildOnDesktop();
    EXPECT_EQ(TypeText(), "ALL TYPES");
    // The menu opens on the type button; dismissing it changes nothing.
    mToolbar->ShowTypeMenu();
    EXPECT_TRUE(mToolbar->GetTypeButton()->GetToggleState());
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(RunUntil([&] { return !mToolbar->GetTypeButton()->GetToggleState(); }));
    EXPECT_EQ(TypeText(), "ALL TYPES");
    EXPECT_FALSE(mToolbar->isTimerRunning());

    PresetPopupMenu& menu = mToolbar->GetPresetPopupMenu();
    const int32_t filterRows = menu.GetFilterCount();
    const int32_t allTypes = menu.GetAllTypesCount();
    const auto choose = [&](int inId) { mToolbar->OnTypeMenuChoice(menu.TakeChoice(inId)); };

    mController->GetPacks().SetSelection({"Mine"}, true);
    choose(filterRows);
    EXPECT_EQ(mController->GetPacks().GetSelection(), std::set<std::string>{"Mine"}) << "a FILTER row";
    EXPECT_TRUE(mToolbar->isTimerRunning());

    choose(filterRows + allTypes);
    EXPECT_TRUE(mController->GetPacks().GetSelection().empty()) << "an ALL TYPES preset";
    EXPECT_EQ(TypeText(), "ALL TYPES");
    EXPECT_EQ(CurrentName(), "Foxtrot");

    const std::vector<MenuEntry> entries = Entries(menu.GetMenu());
    const MenuEntry* pad = FindEntry(entries, "Pad/Bravo");
    ASSERT_NE(pad, nullptr);
    choose(pad->mId);
    EXPECT_EQ(mController->GetTypes().GetSelection(), std::set<std::string>{"Pad"});
    EXPECT_EQ(TypeText(), "Pad");
    EXPECT_EQ(CurrentName(), "Bravo");
    WaitPastReload();
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Bravo"));
}

TEST_F(PresetToolbarTest, TypeButtonTextFollowsTheFiltersAndTheLivePlaylist)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    struct Case
    {
        std::set<std::string> mPacks;
        std::set<std::string> mTypes;
        std::string mText;
    };
    const std::vector<Case> cases{
        {{}, {}, "ALL TYPES"},
        {{"Mine"}, {}, "FILTER"},
        {{}, {"Pad"}, "Pad"},
        {{}, {"Pad", "Bass"}, "ALL TYPES"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mText);
        mController->GetPacks().SetSelection(entry.mPacks, false);
        mController->GetTypes().SetSelection(entry.mTypes, false);
        CallSlot<void()>(*mToolbar, "ResultListChanged");
        EXPECT_EQ(TypeText(), entry.mText);
        EXPECT_EQ(mToolbar->GetSelectedBank(), entry.mPacks.empty() ? "" : *entry.mPacks.begin());
    }
    mPlaylists->mCurrent = true;
    mPlaylists->mPlaylistName = "Gig";
    CallSlot<void()>(*mToolbar, "ResultListChanged");
    EXPECT_EQ(TypeText(), "Gig");
}

// ---------------------------------------------------------------- the result-row menu and deleting

TEST_F(PresetToolbarTest, ResultRowMenuTicksTheCurrentRowAndEndsWithDeleteWhenAsked)
{
    for (const bool inlineDelete : {true, false})
    {
        SCOPED_TRACE(inlineDelete);
        BuildOnDesktop({"browser_toolbar_preset", inlineDelete ? R"(inline-delete="1")" : ""});
        LoadRow("Charlie");
        mToolbar->ShowPresetListMenu();
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(RunUntil([&] { return !mToolbar->GetPresetNameButton()->GetToggleState(); }));
        const std::vector<MenuEntry> entries = Entries(mToolbar->GetPresetListMenu());
        ASSERT_EQ(entries.size(), inlineDelete ? 7u : 6u);
        EXPECT_EQ(entries[2].mPath, "Charlie");
        EXPECT_TRUE(entries[2].mTicked);
        EXPECT_EQ(entries.back().mPath == "Delete current", inlineDelete);
    }
    mToolbar->OnPresetListChoice(RowOf("Echo") + 1);
    EXPECT_EQ(CurrentName(), "Echo");
    WaitPastReload();
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Echo"));
}

TEST_F(PresetToolbarTest, DeleteCurrentRefusesFactoryPresetsAndDeletesUserPresetsOnConfirmation)
{
    BuildOnDesktop();
    LoadRow("Foxtrot");
    mToolbar->OnPresetListChoice(-1);
    ASSERT_TRUE(mMessages->isVisible());
    EXPECT_EQ(mMessages->GetTitle()->GetText(), "Delete Presets");
    EXPECT_EQ(mMessages->GetMessage()->GetText(), "You are not allowed to delete the selected preset");
    EXPECT_EQ(mMessages->GetButton(0)->GetText(), "Ok");
    EXPECT_FALSE(mMessages->GetButton(1)->isVisible());
    ClickOn(*mMessages->GetButton(0));
    EXPECT_FALSE(mMessages->isVisible());
    EXPECT_TRUE(fs::exists(mPaths["Foxtrot"]));
    EXPECT_NE(RowOf("Foxtrot"), -1);

    LoadRow("Delta");
    mToolbar->OnPresetListChoice(-1);
    EXPECT_EQ(mMessages->GetMessage()->GetText(), "Are you sure you want to delete preset Delta?");
    ClickOn(*mMessages->GetButton(0));
    EXPECT_FALSE(fs::exists(mPaths["Delta"]));
    EXPECT_EQ(RowOf("Delta"), -1) << "the list is refiltered";
    EXPECT_EQ(mController->GetModel().GetResultRows().size(), 5u);

    mToolbar->ShowMessage("Export", "Done");
    EXPECT_TRUE(mMessages->isVisible());
    EXPECT_EQ(mMessages->GetTitle()->GetText(), "Export");
    EXPECT_EQ(mMessages->GetMessage()->GetText(), "Done");
}

// ---------------------------------------------------------------- load messages

TEST_F(PresetToolbarTest, LoadCodesStartTheLoadSignalsOrShowTheirMessageWhileVisible)
{
    BuildOnDesktop();
    int single = 0;
    int multi = 0;
    SignalOf<void()>(*mToolbar, "StartLoadPreset").connect([&] { ++single; });
    SignalOf<void()>(*mToolbar, "StartLoadPresetMulti").connect([&] { ++multi; });
    mToolbar->GetNextButton()->SetToggleState(true);
    LoadRow("Alpha");
    EXPECT_EQ(single, 1);
    EXPECT_FALSE(mToolbar->GetNextButton()->GetToggleState());

    const std::string multiPath = TestSupport::WriteLibraryPreset(mFolder / "multis", {"Duo", "3.4.1.2810", true});
    ASSERT_TRUE(mController->LoadPresetFromFile(0, multiPath, true));
    EXPECT_EQ(multi, 1);
    EXPECT_EQ(single, 1);

    struct Case
    {
        std::string mPath;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {(mFolder / "nowhere" / "Gone").string(), "The preset can't be found."},
        {TestSupport::WriteLibraryPreset(mFolder / "future", {"Future", "9.0.0.1"}),
         "This preset can't be opened in this version of Tarsine Synth3.\nPlease update to the latest version."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mMessage);
        mMessages->SwitchToNotVisible("");
        mController->LoadPresetFromFile(0, entry.mPath, true);
        EXPECT_TRUE(mMessages->isVisible());
        EXPECT_EQ(mMessages->GetTitle()->GetText(), "Error");
        EXPECT_EQ(mMessages->GetMessage()->GetText(), entry.mMessage);

        mMessages->SwitchToNotVisible("");
        mToolbar->setVisible(false);
        mController->LoadPresetFromFile(0, entry.mPath, true);
        EXPECT_FALSE(mMessages->isVisible()) << "a hidden toolbar shows nothing";
        mToolbar->setVisible(true);
    }
}

// ---------------------------------------------------------------- copying a part

TEST_F(PresetToolbarTest, CopyingAPartGoesToTheOtherPartAndRemovesOnlyWhatItWrote)
{
    BuildOnDesktop();
    struct Case
    {
        int mPart;
        bool mConfirm;
        int32_t mTarget;
        std::vector<std::string> mLoaded;
    };
    const std::vector<Case> cases{
        {1, true, 2, {"Part1@2"}},
        {2, true, 1, {"Part2@1"}},
        {2, false, 1, {}},
    };
    fs::path tmpFolder;
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(std::to_string(entry.mPart) + (entry.mConfirm ? " Ok" : " Cancel"));
        mManager.mLoaded.clear();
        CallSlot<void(int)>(*mToolbar, "CopySlot", entry.mPart);
        EXPECT_EQ(mToolbar->GetSavePart(), entry.mTarget);
        const std::string written = mToolbar->GetPartPresetPath();
        ASSERT_TRUE(fs::exists(written));
        tmpFolder = fs::path(written).parent_path();
        EXPECT_EQ(mMessages->GetMessage()->GetText(), "Are you sure you want to copy the preset Part"
                                                          + std::to_string(entry.mPart) + " to the other part ?");
        ClickOn(*mMessages->GetButton(entry.mConfirm ? 0 : 1));
        EXPECT_EQ(mManager.mLoaded, entry.mLoaded);
        EXPECT_FALSE(fs::exists(written));
        EXPECT_FALSE(fs::exists(tmpFolder)) << "the folder it emptied goes too";
    }

    // A file the copy did not write keeps the folder.
    fs::create_directories(tmpFolder);
    std::ofstream(tmpFolder / "Other") << "kept";
    CallSlot<void(int)>(*mToolbar, "CopySlot", 1);
    ClickOn(*mMessages->GetButton(1));
    EXPECT_TRUE(fs::exists(tmpFolder / "Other"));

    CallSlot<void(int)>(*mToolbar, "CopySlot", 0);
    EXPECT_EQ(mToolbar->GetPartPresetPath(), "") << "part 0 copies nothing";
}

// ---------------------------------------------------------------- notifications

TEST_F(PresetToolbarTest, NotificationsShowTheNameWithItsMarkerAndTellThePartsOfAMulti)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    std::vector<std::string> names;
    std::vector<int> part2;
    SignalOf<void(const std::string&)>(*mToolbar, "ChangeCurrentPresetName")
        .connect([&](const std::string& inName) { names.push_back(inName); });
    SignalOf<void(const std::string&, int)>(*mToolbar, "SlotX_PresetNameChanged")
        .connect([&](const std::string& inName, int inPart) { names.push_back(inName + "#" + std::to_string(inPart)); });
    SignalOf<void(int)>(*mToolbar, "Part2_Active").connect([&](int inActive) { part2.push_back(inActive); });

    LoadRow("Bravo");
    EXPECT_THAT(names, testing::Contains("Bravo"));
    mManager.MarkCurrentPresetModified(0);
    TestSupport::Settle();
    EXPECT_EQ(ShownName(), "Bravo*");

    PresetData multi = TestSupport::MakeLibraryPreset({"Duo", "3.4.1.2810", true});
    mManager.SetCurrentPreset(multi, 0);
    TestSupport::Settle();
    EXPECT_THAT(names, testing::IsSupersetOf({"Duo Left#0", "Duo Right#1"}));
    mToolbar->UpdatePart2Active();
    PresetData solo = TestSupport::MakeLibraryPreset({"Solo"});
    mManager.SetCurrentPreset(solo, 0);
    mToolbar->UpdatePart2Active();
    EXPECT_THAT(part2, ElementsAre(1, 0));

    // The broadcast refreshes the toolbar from the manager.
    mToolbar->GetPresetNameButton()->SetText("stale");
    mManager.BroadcastToListeners();
    EXPECT_EQ(ShownName(), "Solo");
}

// The plug-in's manager tells the browser of its load, then every listener: the
// toolbar's load signals still come once a load.
TEST_F(PresetToolbarTest, ALoadTellsLoadPresetAndStopLoadPresetOnce)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mManager.mTellBrowser = true;
    std::vector<std::string> signals;
    for (const char* name : {"LoadPreset", "StopLoadPreset"})
        SignalOf<void()>(*mToolbar, name).connect([&signals, name] { signals.push_back(name); });
    LoadRow("Bravo");
    EXPECT_THAT(signals, testing::UnorderedElementsAre("LoadPreset", "StopLoadPreset"));
    EXPECT_EQ(ShownName(), "Bravo");
}

// A host state brings a whole multi at once: the toolbar tells whether its part 2
// plays, which a preset loaded from the browser leaves to the loads of its parts.
TEST_F(PresetToolbarTest, AHostStateWithPart2ActiveTellsPart2Active)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    std::vector<int> part2;
    SignalOf<void(int)>(*mToolbar, "Part2_Active").connect([&](int inActive) { part2.push_back(inActive); });
    PresetData multi = TestSupport::MakeLibraryPreset({"Duo", "3.4.1.2810", true});
    mManager.SetCurrentPreset(multi, 0);
    TestSupport::Settle();
    EXPECT_TRUE(part2.empty()) << "a multi from the browser";

    multi.mId.mBrowserFlag = true;
    ASSERT_TRUE(multi.mId.IsRestoredFromHostState());
    mManager.SetCurrentPreset(multi, 0);
    TestSupport::Settle();
    PresetData solo = TestSupport::MakeLibraryPreset({"Solo"});
    solo.mId.mBrowserFlag = true;
    mManager.SetCurrentPreset(solo, 0);
    TestSupport::Settle();
    EXPECT_THAT(part2, ElementsAre(1, 0));
}

class AnnouncementCounter : public IPresetManager::IListener
{
public:
    void OnCurrentPresetChanged() override {}
    void OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int) override
    {
        mAnnounced.push_back(inId.mName + "#" + std::to_string(inSlot));
    }
    std::vector<std::string> mAnnounced;
};

TEST_F(PresetToolbarTest, RenamingAPartMarksTheChangeOnlyWhenTheNameDiffers)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    PresetData multi = TestSupport::MakeLibraryPreset({"Duo", "3.4.1.2810", true});
    mManager.SetCurrentPreset(multi, 0);
    AnnouncementCounter counter;
    mManager.AddListener(&counter);

    CallSlot<void(const std::string&, int)>(*mToolbar, "SetPresetName", std::string("Duo Left"), 1);
    CallSlot<void(const std::string&, int)>(*mToolbar, "SetPresetName", std::string("Other"), 0);
    CallSlot<void(const std::string&, int)>(*mToolbar, "SetPresetName", std::string("Other"), 3);
    EXPECT_TRUE(counter.mAnnounced.empty());
    EXPECT_FALSE(mManager.IsCurrentPresetModified());

    CallSlot<void(const std::string&, int)>(*mToolbar, "SetPresetName", std::string(""), 2);
    EXPECT_FALSE(mManager.IsCurrentPresetModified()) << "an empty name only announces";
    CallSlot<void(const std::string&, int)>(*mToolbar, "SetPresetName", std::string("Bass Half"), 1);
    EXPECT_TRUE(mManager.IsCurrentPresetModified());
    EXPECT_EQ(mManager.GetCurrentPreset().mParts[0].mName, "Bass Half");
    EXPECT_THAT(counter.mAnnounced, ElementsAre("Duo Right#2", "Bass Half#1"));
    EXPECT_EQ(ShownName(), "Duo*");
    mManager.RemoveListener(&counter);
}

TEST_F(PresetToolbarTest, APartToolbarLoadsIntoItsOwnPart)
{
    const fs::path path = mFolder / "toolbar_gui.xml";
    std::ofstream(path) << Description({});
    mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 2);
    ASSERT_TRUE(mBuilder->BuildUI(path.string(), "", false)) << mBuilder->GetLastError();
    mToolbar = dynamic_cast<BrowserToolbarPreset*>(mBuilder->GetComponent("Toolbar"));
    ASSERT_NE(mToolbar, nullptr);
    EXPECT_EQ(mToolbar->GetSlot(), 2);
    EXPECT_EQ(mToolbar->GetNextButton(), nullptr) << "a part toolbar does not take the buttons";

    CallSlot<void(const std::string&, int)>(*mToolbar, "NewPresetToLoad", std::string(), 0);
    EXPECT_TRUE(mManager.mLoaded.empty());
    CallSlot<void(const std::string&, int)>(*mToolbar, "NewPresetToLoad", mPaths["Alpha"], 0);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Alpha@2"));
}

TEST_F(PresetToolbarTest, DateStampReadsAsDayThenHoursAndMinutes)
{
    EXPECT_THAT(BrowserToolbarPreset::GetDateStamp(), testing::MatchesRegex("[0-9]{8}_[0-9]{2}h[0-9]{2}"));
}

// ---------------------------------------------------------------- the simple toolbar

TEST_F(PresetToolbarTest, SimpleToolbarFiltersByOneBankOrOneTypeAndRemembersItsChoice)
{
    ASSERT_TRUE(Build({"simple_browser_toolbar_preset", ""})) << mBuilder->GetLastError();
    auto* simple = dynamic_cast<SimpleBrowserToolbarPreset*>(mToolbar);
    ASSERT_NE(simple, nullptr);
    std::vector<MenuEntry> entries = Entries(simple->BuildFilterMenu());
    ASSERT_NE(FindEntry(entries, "ALL"), nullptr);
    EXPECT_TRUE(FindEntry(entries, "ALL")->mTicked);
    ASSERT_FALSE(entries.size() < 2);
    EXPECT_EQ(entries[1].mId, SimpleBrowserToolbarPreset::kFirstBankId);
    EXPECT_EQ(entries[1].mPath.rfind("Banks/", 0), 0u);

    const MenuEntry mine = *FindEntry(entries, "Banks/Mine");
    simple->OnFilterMenuChoice(mine.mId);
    EXPECT_EQ(mController->GetPacks().GetSelection(), std::set<std::string>{"Mine"});
    EXPECT_EQ(mController->GetModel().GetResultRows().size(), 5u);
    entries = Entries(simple->BuildFilterMenu());
    EXPECT_TRUE(FindEntry(entries, "Banks/Mine")->mTicked);
    EXPECT_FALSE(FindEntry(entries, "ALL")->mTicked);

    simple->OnFilterMenuChoice(FindEntry(entries, "Types/Lead")->mId);
    EXPECT_TRUE(mController->GetPacks().GetSelection().empty());
    EXPECT_EQ(mController->GetTypes().GetSelection(), std::set<std::string>{"Lead"});
    EXPECT_EQ(simple->GetFilterMode(), SimpleBrowserToolbarPreset::kOneType);

    simple->OnFilterMenuChoice(SimpleBrowserToolbarPreset::kAllId);
    EXPECT_TRUE(mController->GetPacks().GetSelection().empty());
    EXPECT_TRUE(mController->GetTypes().GetSelection().empty());
    EXPECT_EQ(mController->GetModel().GetResultRows().size(), 6u);
    entries = Entries(simple->BuildFilterMenu());
    EXPECT_TRUE(FindEntry(entries, "ALL")->mTicked);
}

// ---------------------------------------------------------------- building

TEST_F(PresetToolbarTest, ElementAttributesReachTheToolbar)
{
    struct Case
    {
        std::string mAttributes;
        std::string mWildcard;
        bool mEnableSave;
        bool mSelectAfterImport;
        bool mShowPlaylistIO;
    };
    const std::vector<Case> cases{
        {"", "*", true, true, true},
        {R"(extension="PRESET_EXT" enable-save="OFF" select-after-import="0" show-playlist-io="OFF")", "*.tsp", false,
         false, false},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mAttributes);
        ASSERT_TRUE(Build({"browser_toolbar_preset", entry.mAttributes})) << mBuilder->GetLastError();
        EXPECT_EQ(mToolbar->GetPresetWildcard(), entry.mWildcard);
        EXPECT_EQ(mToolbar->IsSaveEnabled(), entry.mEnableSave);
        EXPECT_EQ(mToolbar->IsSelectAfterImport(), entry.mSelectAfterImport);
        EXPECT_EQ(mToolbar->IsShowPlaylistIO(), entry.mShowPlaylistIO);
        EXPECT_FALSE(mToolbar->IsInlineDelete());
        EXPECT_EQ(dynamic_cast<SimpleBrowserToolbarPreset*>(mToolbar), nullptr);
        for (const juce::Drawable* icon : mToolbar->GetMenuIcons())
            EXPECT_NE(icon, nullptr);
    }
}

TEST_F(PresetToolbarTest, BuildFailuresNameWhatIsWrong)
{
    struct Case
    {
        Options mOptions;
        std::string mFailure;
    };
    const std::vector<Case> cases{
        {{"browser_toolbar_preset", "", "Toolbar_Settings_Button"}, "Missing at least one mandatory button"},
        {{"browser_toolbar_preset", R"(enable-save="yes")"},
         "Invalid argument for attribute enable-save in node browser_toolbar_preset"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mFailure);
        EXPECT_FALSE(Build(entry.mOptions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mFailure));
    }
    TestSupport::NoPresetManager withoutBrowser;
    EXPECT_FALSE(Build({}, &withoutBrowser));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}

TEST_F(PresetToolbarTest, AMissingMenuIconFailsTheBuildWithItsName)
{
    const fs::path resources = mFolder / "resources";
    fs::copy(std::string(TARSINE_RESOURCES_DIR), resources, fs::copy_options::recursive);
    for (const auto& [file, failure] : std::vector<std::pair<std::string, std::string>>{
             {"Save.svg", "save_icon_path is undefined"}, {"Help.svg", "help_icon_path is undefined"}})
    {
        SCOPED_TRACE(file);
        const fs::path icon = resources / "bitmap" / "predefined" / file;
        const fs::path aside = mFolder / file;
        fs::rename(icon, aside);
        UseResources(resources.string() + "/");
        EXPECT_FALSE(Build());
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(failure));
        fs::rename(aside, icon);
    }
}

TEST_F(PresetToolbarTest, WithoutTheBrowserControllerCommandsAreLoggedAndStop)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    LoadRow("Alpha");
    mToolbar->StartPreviousNextReloadTimer();
    mToolbar->stopTimer();
    mManager.SetPresetBrowserController(nullptr);
    mController = nullptr;

    EXPECT_NO_THROW(CallSlot<void(double)>(*mToolbar, "GetNext", 1.0));
    EXPECT_NO_THROW(CallSlot<void()>(*mToolbar, "ResultListChanged"));
    EXPECT_NO_THROW(mToolbar->OnTypeMenuChoice(1));
    EXPECT_NO_THROW(mToolbar->OnPresetListChoice(1));
    EXPECT_NO_THROW(mToolbar->timerCallback());
    EXPECT_TRUE(mLog.Has("The preset Browser Controller hasn't been created yet"));
    EXPECT_TRUE(mManager.mLoaded.empty());
}
} // namespace

// Without the SQLite library the database is never ready.
TEST_F(PresetToolbarTest, WithoutSqliteTheToolbarAsksForAReinstall)
{
    mController->GetModel().InitDatabase(
        std::make_unique<Database>((mFolder / "none.db3").string(), std::vector<std::string>{"libsqlite-none.so.0"}),
        {"Tarsine"});
    ASSERT_FALSE(mController->GetDatabase()->IsReady());
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    EXPECT_TRUE(mMessages->isVisible());
    EXPECT_EQ(mMessages->GetMessage()->GetText(), "Some critical files are corrupted. Please reinstall your plugin.");
}
