// The preset toolbar's main menu and what it starts: saving, export and import, and the
// sound designers' bank tools, built by the real builder over real preset files that a
// real browser controller registered, with files chosen by the test in place of the
// system's chooser and a Desktop folder of the test's own.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"
#include "PresetLibraryFixture.h"
#include "SaveFormTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
using Toolbar = BrowserToolbarPreset;

class CommandsManager : public TestSupport::PreferencesPresetManager
{
public:
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    bool Load(PresetData& ioPreset, unsigned inSlot) override
    {
        mLoaded.push_back(ioPreset.mId.mName);
        SetCurrentPreset(ioPreset, inSlot);
        return true;
    }
    bool Save(PresetData& ioPreset, unsigned inSlot) override
    {
        mSaved.push_back(ioPreset);
        if (mRefuseSave)
            return false;
        SetCurrentPreset(ioPreset, inSlot);
        return true;
    }
    bool CanImportSysex(const std::string&, std::vector<PresetData>&, const std::string&) override
    {
        return mSysexConverter;
    }
    void ImportSysex(const std::string&, std::vector<PresetData>& ioPresets, const std::string& inName) override
    {
        mSysexNames.push_back(inName);
        for (int program = 0; program < mSysexPrograms; ++program)
            ioPresets.push_back(TestSupport::MakeLibraryPreset({"0" + std::to_string(program + 1) + " " + inName}));
    }
    bool ExportInApp(const std::string& inBank, const std::vector<PresetDataId>& inIds,
                     std::vector<std::string>& ioFailures) override
    {
        mInApp.push_back(inBank + "#" + std::to_string(inIds.size()));
        ioFailures = mInAppFailures;
        return ioFailures.empty();
    }

    bool mSoundDesign = false;
    bool mRefuseSave = false;
    bool mSysexConverter = false;
    int mSysexPrograms = 0;
    std::vector<PresetData> mSaved;
    std::vector<std::string> mLoaded;
    std::vector<std::string> mSysexNames;
    std::vector<std::string> mInApp;
    std::vector<std::string> mInAppFailures;
};

class LivePlaylists : public TestSupport::RecordingPlaylistController
{
public:
    bool HasCurrentItem() const override { return mCurrent; }
    bool SelectItem(int32_t inItem, bool inLoad) override
    {
        mCalls.push_back("select " + std::to_string(inItem) + (inLoad ? " load" : ""));
        return true;
    }
    bool mCurrent = false;
};

class LogRecorder : public Brevoni::CLog::Output
{
public:
    void Write(const std::string& inLine) override { mLines.push_back(inLine); }
    bool Has(const std::string& inChannel, const std::string& inText) const
    {
        return std::any_of(mLines.begin(), mLines.end(), [&](const std::string& inLine) {
            return inLine.find("| " + inChannel + " ") != std::string::npos && inLine.find(inText) != std::string::npos;
        });
    }
    std::vector<std::string> mLines;
};

// The chooser keeps its callback: the test answers when it wants, as a user would.
struct ChooserStub
{
    void Answer(const juce::File& inFile)
    {
        ASSERT_TRUE(mPending != nullptr) << "no chooser is open";
        auto pending = std::move(mPending);
        mPending = nullptr;
        pending(inFile);
    }
    std::vector<Toolbar::FileRequest> mRequests;
    std::function<void(const juce::File&)> mPending;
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

struct MenuEntry
{
    int mId;
    std::string mPath;
    bool mEnabled;
    bool mTicked;
};

void CollectEntries(const juce::PopupMenu& inMenu, const std::string& inPrefix, std::vector<MenuEntry>& ioEntries)
{
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
    {
        const juce::PopupMenu::Item& item = items.getItem();
        if (item.isSeparator)
            continue;
        const std::string path = inPrefix + item.text.toStdString();
        ioEntries.push_back({item.itemID, path, item.isEnabled, item.isTicked});
        if (item.subMenu != nullptr)
            CollectEntries(*item.subMenu, path + "/", ioEntries);
    }
}

// Every item, sub-menus included (with id 0) and walked depth first, named by the
// sub-menus above it joined with "/".
std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    CollectEntries(inMenu, "", entries);
    return entries;
}

std::vector<std::string> TopLevel(const juce::PopupMenu& inMenu)
{
    std::vector<std::string> names;
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
        if (!items.getItem().isSeparator)
            names.push_back(items.getItem().text.toStdString());
    return names;
}

const MenuEntry* FindEntry(const std::vector<MenuEntry>& inEntries, const std::string& inPath)
{
    for (const MenuEntry& entry : inEntries)
        if (entry.mPath == inPath)
            return &entry;
    return nullptr;
}

int IdOf(const juce::PopupMenu& inMenu, const std::string& inPath)
{
    const std::vector<MenuEntry> entries = Entries(inMenu);
    const MenuEntry* entry = FindEntry(entries, inPath);
    EXPECT_NE(entry, nullptr) << inPath;
    return entry == nullptr ? -1 : entry->mId;
}

std::string ReadText(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

std::vector<std::string> BundleNames(const fs::path& inBundle)
{
    std::vector<PresetData> presets;
    EXPECT_TRUE(Brevoni::JuceBrevoniLib::Import(inBundle.string(), presets, nullptr, {}));
    std::vector<std::string> names;
    for (const PresetData& preset : presets)
        names.push_back(preset.mId.mPack + "/" + preset.mId.mName);
    std::sort(names.begin(), names.end());
    return names;
}

// Points a variable at a value of the test's for its life.
class ScopedVariable
{
public:
    ScopedVariable(const char* inName, const std::string& inValue) : mName(inName)
    {
        if (const char* previous = std::getenv(inName))
            mPrevious = previous;
        setenv(inName, inValue.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (mPrevious)
            setenv(mName, mPrevious->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* mName;
    std::optional<std::string> mPrevious;
};

constexpr const char* kFailuresHeader = "\n## FAILURES #####################################\n\n";
constexpr const char* kWarningsHeader = "\n## WARNINGS #####################################\n\n";

// "My Bank" is a user bank of Airy (Pad), Bright (Pad) and Low (Bass); "Factory" holds
// the factory preset Foxtrot (Pad). Sorted by name, the rows are in that order.
class PresetToolbarMenuTest : public TestSupport::InterfaceTest
{
protected:
    PresetToolbarMenuTest()
        : mFolder(TestSupport::UniqueTempPath("tarsine-toolbar-menu-"))
        , mConfigHome("XDG_CONFIG_HOME", (mFolder / "config").string())
    {
    }

    void SetUp() override
    {
        fs::create_directories(mFolder / "config");
        fs::create_directories(Desktop());
        std::ofstream(mFolder / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << Desktop().string() << "\"\n";
        for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
                 {"Airy", "Pad"}, {"Bright", "Pad"}, {"Low", "Bass"}})
            mPaths[name] = WritePreset(name, "My Bank", type, false);
        mPaths["Foxtrot"] = WritePreset("Foxtrot", "Factory", "Pad", true);
        mManager.SetPresetsRoot(mFolder.string());
        MakeController(false);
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

    // With inRealPlaylists the browser keeps the instrument's playlists in its database.
    void MakeController(bool inRealPlaylists)
    {
        mManager.SetPresetBrowserController(nullptr);
        std::unique_ptr<IPlaylistController> playlists;
        if (!inRealPlaylists)
        {
            auto live = std::make_unique<LivePlaylists>();
            mPlaylists = live.get();
            playlists = std::move(live);
        }
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, true, false,
            std::move(playlists)));
        mController = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        Refilter();
    }

    fs::path Desktop() const { return mFolder / "Desktop"; }

    std::string WritePreset(const std::string& inName, const std::string& inPack, const std::string& inType,
                            bool inFactory, const std::map<std::string, float>& inParams = {})
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mIsFactory = inFactory;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mParams = inParams;
        preset.mParams["Cutoff"] = 0.5f;
        const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
        return path;
    }

    // A preset written after the controller read the folders is registered by hand.
    void AddPreset(const PresetData& inPreset)
    {
        const std::string path = inPreset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(PresetData::SaveToFileFromFullPath(inPreset, path));
        mController->AddOrUpdatePreset(inPreset.mId, path, 0, true);
        Refilter();
    }

    void Refilter() { mController->filterPresetList("", false, 2, 1, false, 2, false); }

    void Sql(const std::string& inSql)
    {
        ASSERT_EQ(mController->GetDatabase()->execute(inSql), 0) << inSql;
        Refilter();
    }

    static std::string SavePopupDescription()
    {
        return R"(<preset-save-popup title="PresetSavePopup" x="0" y="50" w="500" h="420" hide="1">)"
               R"(<button title="Toolbar_Save_Title" x="0" y="0" w="500" h="30" bg-color="ff404040"/>)"
               R"(<textbox title="Save Preset Name Editor" x="10" y="40" w="300" h="24" editable="1"/>)"
               R"(<textbox title="Save Author Name Editor" x="10" y="70" w="300" h="24" editable="1"/>)"
               + SaveFormTest::Combobox("Save Pack Selector", R"(x="10" y="100")", R"(item-type="Packs")")
               + SaveFormTest::Combobox("Save Type Selector", R"(x="10" y="130")", R"(item-type="Types")")
               + R"(<textbox title="Save Comment Name Editor" x="10" y="160" w="480" h="24" editable="1"/>)"
                 R"(<editablesmartfilledcomponent title="Save Viewer Characteristics" x="10" y="200" w="480" )"
                 R"(h="20" item-h="20" elem-by-row="4"/>)"
                 R"(<button title="Save Buttons Cancel" x="10" y="380" w="100" h="30" monostable="1" )"
                 R"(bg-color="ff404040"/>)"
                 R"(<button title="Save Buttons Ok" x="390" y="380" w="100" h="30" monostable="1" )"
                 R"(bg-color="ff404040"/>)"
                 R"(</preset-save-popup>)";
    }

    std::string Description(const std::string& inAttributes) const
    {
        std::string toolbar = R"(<browser_toolbar_preset title="Toolbar" x="0" y="0" w="600" h="40" )" + inAttributes
                              + ">";
        int x = 0;
        for (const char* name : {"Toolbar_Preset_Type", "Toolbar_Preset_Preset", "Toolbar_Settings_Button",
                                 "Toolbar_Preset_Previous", "Toolbar_Preset_Next"})
        {
            toolbar += R"(<button title=")" + std::string(name) + R"(" x=")" + std::to_string(x)
                       + R"(" y="5" w="100" h="30" monostable="1" bg-color="ff404040"/>)";
            x += 110;
        }
        toolbar += "</browser_toolbar_preset>";
        return R"(<rootnode><constants><string name="PRESET_EXT" value="tsp"/></constants>)"
               R"(<resolutions><r name="50%" w="500" h="350"/><r name="100%" w="1000" h="700"/></resolutions>)"
               R"(<components x="0" y="0" w="1000" h="700">)"
               + toolbar + SavePopupDescription() + SaveFormTest::MessagePopupDescription()
               + "</components></rootnode>";
    }

    void Build(const std::string& inAttributes = R"(extension="PRESET_EXT")")
    {
        const fs::path path = mFolder / "toolbar_gui.xml";
        std::ofstream(path) << Description(inAttributes);
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI(path.string(), "", false)) << mBuilder->GetLastError();
        mToolbar = dynamic_cast<Toolbar*>(mBuilder->GetComponent("Toolbar"));
        mMessages = dynamic_cast<MessagePopup*>(mBuilder->GetComponent("MessagePopup"));
        mSavePopup = dynamic_cast<PresetSavePopup*>(mBuilder->GetComponent("PresetSavePopup"));
        ASSERT_NE(mToolbar, nullptr);
        ASSERT_NE(mMessages, nullptr);
        mToolbar->SetFileChooser([this](const Toolbar::FileRequest& inRequest,
                                        std::function<void(const juce::File&)> inDone) {
            mChooser.mRequests.push_back(inRequest);
            mChooser.mPending = std::move(inDone);
        });
        mToolbar->SetWebPageOpener([this](const std::string& inAddress) { mOpened.push_back(inAddress); });
        mToolbar->SetLastFolder(juce::File(mFolder.string()).getChildFile("exports"));
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        TestSupport::Settle();
    }

    int32_t RowOf(const std::string& inName) const
    {
        const std::vector<PresetResultRow>& rows = mController->GetModel().GetResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mId.mName == inName)
                return static_cast<int32_t>(row);
        return -1;
    }

    void LoadRow(const std::string& inName)
    {
        ASSERT_TRUE(mController->LoadPresetFromResultList(RowOf(inName))) << inName;
        TestSupport::Settle();
    }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mRoot.getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre();
        mMouse->Pause();
        mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    }

    void SelectBank(const std::string& inBank)
    {
        mController->GetPacks().SetSelection(inBank.empty() ? std::set<std::string>{} : std::set<std::string>{inBank},
                                             false);
    }

    std::string Title() const { return mMessages->GetTitle()->GetText(); }
    std::string Message() const { return mMessages->GetMessage()->GetText(); }
    juce::File Chosen(const std::string& inName) const { return juce::File((mFolder / inName).string()); }

    fs::path mFolder;
    ScopedVariable mConfigHome;
    std::map<std::string, std::string> mPaths;
    CommandsManager mManager;
    LivePlaylists* mPlaylists = nullptr;
    PresetBrowserController* mController = nullptr;
    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    Toolbar* mToolbar = nullptr;
    MessagePopup* mMessages = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    ChooserStub mChooser;
    std::vector<std::string> mOpened;
    LogRecorder mLog;
};

// ---------------------------------------------------------------- saving

TEST_F(PresetToolbarMenuTest, FactoryPresetsOpenThePopupOutsideSoundDesignAndSaveAsAlwaysDoes)
{
    Build();
    struct Case
    {
        std::string mPreset;
        bool mSoundDesign;
        std::string mSlot;
        bool mPopup;
    };
    const std::vector<Case> cases{
        {"Foxtrot", false, "Save", true},
        {"Foxtrot", true, "Save", false},
        {"Airy", false, "Save", false},
        {"Airy", false, "SaveAs", true},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mPreset + " " + entry.mSlot + (entry.mSoundDesign ? " in sound design" : ""));
        mManager.mSoundDesign = entry.mSoundDesign;
        LoadRow(entry.mPreset);
        mManager.mSaved.clear();
        mToolbar->GetNextButton()->SetToggleState(true);
        CallSlot<void()>(*mToolbar, entry.mSlot);
        EXPECT_EQ(mSavePopup->isVisible(), entry.mPopup);
        EXPECT_EQ(mManager.mSaved.size(), entry.mPopup ? 0u : 1u);
        if (!entry.mPopup)
        {
            EXPECT_EQ(mManager.mSaved[0].mId.mName, entry.mPreset);
            EXPECT_GT(mManager.mSaved[0].mId.mTime, 1700000000u) << "a direct save carries its time";
            continue;
        }
        mSavePopup->SwitchToNotVisible("");
        EXPECT_FALSE(mToolbar->GetNextButton()->GetToggleState()) << "closing the popup ends the step";
    }
}

TEST_F(PresetToolbarMenuTest, APlaylistPresetIsWrittenAtOnceWhileItsLiveItemIsSelected)
{
    Build();
    LoadRow("Airy");
    PresetData copy = mManager.GetCurrentPreset();
    copy.mId.mPlaylistPreset = 3;
    mManager.SetCurrentPreset(copy, 0);
    mPlaylists->mCurrent = true;
    mPlaylists->mCalls.clear();

    CallSlot<void()>(*mToolbar, "Save");
    ASSERT_EQ(mManager.mSaved.size(), 1u);
    EXPECT_EQ(mManager.mSaved[0].mId.mPlaylistPreset, 3);
    EXPECT_FALSE(mSavePopup->isVisible());
    EXPECT_THAT(mPlaylists->mCalls, testing::Not(testing::Contains("select -1"))) << "the live item is kept";

    mPlaylists->mCurrent = false;
    CallSlot<void()>(*mToolbar, "Save");
    EXPECT_TRUE(mSavePopup->isVisible()) << "without its live item the copy is saved as a new preset";
    EXPECT_EQ(mManager.mSaved.size(), 1u);
}

TEST_F(PresetToolbarMenuTest, ASuccessfulSaveRefreshesAndSignalsOnceARefusedOneOnlyLogs)
{
    Build();
    LoadRow("Bright");
    int done = 0;
    SignalOf<void()>(*mToolbar, "SaveDone").connect([&] { ++done; });

    mController->SetHotswapSlot(2);
    mPlaylists->mCalls.clear();
    CallSlot<void()>(*mToolbar, "Save");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mController->GetHotswapSlot(), 0);
    EXPECT_THAT(mPlaylists->mCalls, testing::Contains("select -1"));

    mController->SetHotswapSlot(2);
    mManager.mRefuseSave = true;
    CallSlot<void()>(*mToolbar, "Save");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mController->GetHotswapSlot(), 2);
    EXPECT_TRUE(mLog.Has("preset", "could not save preset ... "));
}

TEST_F(PresetToolbarMenuTest, AMultiIsWrittenWithExactlyTwoSinglePartsOfThisInstrument)
{
    PresetData current = TestSupport::MakeLibraryPreset({"Duo", "3.4.1.2810", true});
    current.mParts.resize(3);
    current.mParts[0].mMode = 1;
    current.mParts[0].mInstrumentId = 1;
    PresetDataId id = current.mId;
    id.mName = "Duo Saved";
    id.mIsConvertedMulti = true;
    id.mCurrentSlot = 2;

    const PresetData saved = Toolbar::BuildPresetDataToSave(id, current, 0, 7);
    EXPECT_EQ(saved.mId.mName, "Duo Saved");
    EXPECT_EQ(saved.mId.mInstrumentId, 7);
    ASSERT_EQ(saved.mParts.size(), 2u);
    for (const PresetDataId& part : saved.mParts)
    {
        EXPECT_EQ(part.mMode, 0);
        EXPECT_EQ(part.mInstrumentId, 7);
    }
    EXPECT_FALSE(saved.mId.mIsConvertedMulti);
    EXPECT_EQ(saved.mId.mCurrentSlot, 0u);
    EXPECT_EQ(saved.mParams, current.mParams);
}

// ---------------------------------------------------------------- the main menu

TEST_F(PresetToolbarMenuTest, WithoutSavingTheMenuStartsWithTheNewPresetTemplate)
{
    Build(R"(enable-save="0")");
    LoadRow("Airy");
    const juce::PopupMenu menu = mToolbar->BuildMainMenu();
    const std::vector<std::string> top = TopLevel(menu);
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top[0], "New Preset");
    EXPECT_EQ(top[1], "Resize Window");
    for (const char* absent : {"Save Preset", "Save Preset As...", "Import...", "Export"})
        EXPECT_THAT(top, testing::Not(testing::Contains(absent)));
    EXPECT_EQ(IdOf(menu, "Resize Window/50%"), Toolbar::kFirstVariableMenuId);

    mToolbar->OnMainMenuChoice(Toolbar::kMenuNewPreset);
    EXPECT_THAT(mManager.mLoaded, testing::Contains("Default")) << "the factory template loads";
}

TEST_F(PresetToolbarMenuTest, BanksComeFirstAndWithoutAUserBankExportBankIsDisabled)
{
    Build();
    LoadRow("Airy");
    juce::PopupMenu menu = mToolbar->BuildMainMenu();
    EXPECT_EQ(IdOf(menu, "Export/Export Bank/My Bank"), Toolbar::kFirstVariableMenuId);
    EXPECT_EQ(IdOf(menu, "Resize Window/50%"), Toolbar::kFirstVariableMenuId + 1);
    EXPECT_EQ(IdOf(menu, "Save Preset"), Toolbar::kMenuSave);

    mToolbar->OnMainMenuChoice(Toolbar::kFirstVariableMenuId);
    ASSERT_EQ(mChooser.mRequests.size(), 1u);
    EXPECT_EQ(mChooser.mRequests[0].mTitle, "Export Bank User/My Bank");
    EXPECT_EQ(Title(), "Export Bank");
    EXPECT_EQ(Message(), "Exporting, please wait . . .");
    mChooser.Answer(juce::File());
    EXPECT_FALSE(mMessages->isVisible()) << "a dismissed chooser hides the wait popup";

    LoadRow("Foxtrot");
    Sql("DELETE FROM Preset_Id WHERE pack IN (SELECT key_id FROM Packs WHERE factory = 0)");
    menu = mToolbar->BuildMainMenu();
    const std::vector<MenuEntry> entries = Entries(menu);
    EXPECT_FALSE(FindEntry(entries, "Export/Export Bank")->mEnabled);
    EXPECT_FALSE(FindEntry(entries, "Save Preset")->mEnabled) << "a factory preset outside sound design";
    EXPECT_EQ(IdOf(menu, "Resize Window/50%"), Toolbar::kFirstVariableMenuId);
}

TEST_F(PresetToolbarMenuTest, SoundDesignModeSavesAsSDAndEndsWithTheBankToolsOfTheResultList)
{
    mManager.mSoundDesign = true;
    Build();
    LoadRow("Foxtrot");
    const juce::PopupMenu menu = mToolbar->BuildMainMenu();
    const std::vector<MenuEntry> entries = Entries(menu);
    ASSERT_NE(FindEntry(entries, "Save (SD)"), nullptr);
    EXPECT_TRUE(FindEntry(entries, "Save (SD)")->mEnabled);
    const std::vector<std::string> top = TopLevel(menu);
    ASSERT_GE(top.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(top.end() - 3, top.end()),
                ElementsAre("Export To Yaml Result List", "Validate Result List", "Export Result List to InApp format"));
    EXPECT_EQ(IdOf(menu, "Validate Result List"), Toolbar::kMenuValidateBank);
    EXPECT_NE(FindEntry(entries, "Export/Export Bank/Factory"), nullptr) << "every bank in sound design";

    SelectBank("My Bank");
    EXPECT_EQ(TopLevel(mToolbar->BuildMainMenu()).back(), "Export My Bank to InApp format");
}

TEST_F(PresetToolbarMenuTest, TutorialsAreListedByNameAndTellTheirPositionWhenChosen)
{
    Build();
    const fs::path resources = mFolder / "resources";
    fs::create_directories(resources / "gui_xml" / "tutorials" / "Folder.xml");
    for (const char* file : {"Filters.xml", "Basics.xml", ".hidden"})
        std::ofstream(resources / "gui_xml" / "tutorials" / file) << "<rootnode/>";
    UseResources(resources.string() + "/");
    std::vector<int> clicked;
    SignalOf<void(int)>(*mToolbar, "CustomItemClicked").connect([&](int inIndex) { clicked.push_back(inIndex); });

    const juce::PopupMenu menu = mToolbar->BuildMainMenu();
    std::vector<std::string> tutorials;
    for (const MenuEntry& entry : Entries(menu))
        if (entry.mPath.rfind("Tutorials/", 0) == 0)
            tutorials.push_back(entry.mPath.substr(10));
    EXPECT_THAT(tutorials, ElementsAre("Basics", "Filters"));
    mToolbar->OnMainMenuChoice(IdOf(menu, "Tutorials/Filters"));
    EXPECT_THAT(clicked, ElementsAre(1));

    fs::remove_all(resources / "gui_xml" / "tutorials");
    const std::vector<MenuEntry> without = Entries(mToolbar->BuildMainMenu());
    EXPECT_EQ(FindEntry(without, "Tutorials"), nullptr);
}

TEST_F(PresetToolbarMenuTest, FixedEntriesSignalHelpOpensThePagesAndResolutionsSwitch)
{
    Build();
    LoadRow("Airy");
    mBuilder->SetResolution("100%");
    std::vector<std::string> heard;
    for (const char* name : {"OpenAbout", "OpenAudioSettings", "ZoomIn", "ZoomOut"})
        SignalOf<void()>(*mToolbar, name).connect([&heard, name] { heard.push_back(name); });
    SignalOf<void(int)>(*mToolbar, "Save").connect([&](int inValue) { heard.push_back("Save " + std::to_string(inValue)); });
    CallSlot<void(int)>(*mToolbar, "SetAudioSettingsEnabled", 1);

    juce::PopupMenu menu = mToolbar->BuildMainMenu();
    std::vector<MenuEntry> entries = Entries(menu);
    EXPECT_TRUE(FindEntry(entries, "Resize Window/100%")->mTicked);
    EXPECT_FALSE(FindEntry(entries, "Resize Window/50%")->mTicked);
    EXPECT_EQ(FindEntry(entries, "Audio Midi Settings")->mId, Toolbar::kMenuAudioSettings);
    for (const int id : std::vector<int>{Toolbar::kMenuSave, Toolbar::kMenuAbout, Toolbar::kMenuAudioSettings,
                                         Toolbar::kMenuZoomIn, Toolbar::kMenuZoomOut, 0, 999})
        mToolbar->OnMainMenuChoice(id);
    EXPECT_THAT(heard, ElementsAre("Save 1", "OpenAbout", "OpenAudioSettings", "ZoomIn", "ZoomOut"));
    EXPECT_TRUE(mManager.mSaved.empty()) << "the Save entry only signals";

    mToolbar->OnMainMenuChoice(IdOf(menu, "Help/User Manual"));
    mToolbar->OnMainMenuChoice(IdOf(menu, "Help/FAQ"));
    EXPECT_THAT(mOpened, ElementsAre(GetProductResourcesUrl(7), GetProductFaqUrl(7)));

    mToolbar->OnMainMenuChoice(IdOf(menu, "Resize Window/50%"));
    EXPECT_EQ(mBuilder->GetContext().mCurrentResolution, "50%");
    entries = Entries(mToolbar->BuildMainMenu());
    EXPECT_TRUE(FindEntry(entries, "Resize Window/50%")->mTicked);
}

// The Resize menu tells what the panel shows in its room: the sizes that room holds,
// the shown one ticked, and a panel scaled down to its room its own scale, ticked in
// its place, with no listed size ticked; the zoom entries go where there is a size.
TEST_F(PresetToolbarMenuTest, TheResizeMenuTicksTheScaleShownAndOffersTheSizesTheRoomHolds)
{
    Build();
    LoadRow("Airy");
    mBuilder->SetResolution("100%");
    struct Case
    {
        int mWidth;
        int mHeight;
        std::vector<std::string> mSizes;
        std::string mTicked;
        bool mZoomOut;
        bool mZoomIn;
    };
    const Case cases[] = {{1920, 1080, {"50%", "100%"}, "100%", true, false},
                          {900, 1080, {"50%", "90%"}, "90%", true, false},
                          {400, 280, {"40%"}, "40%", false, false},
                          {1000, 700, {"50%", "100%"}, "50%", false, true}};
    for (const Case& test : cases)
    {
        const std::string what = std::to_string(test.mWidth) + "x" + std::to_string(test.mHeight);
        if (test.mZoomIn)
            mBuilder->SetResolution("50%");
        mBuilder->ShrinkToFit(test.mWidth, test.mHeight);
        const std::vector<MenuEntry> entries = Entries(mToolbar->BuildMainMenu());
        std::vector<std::string> sizes;
        std::vector<std::string> ticked;
        for (const MenuEntry& entry : entries)
        {
            if (entry.mPath.rfind("Resize Window/", 0) != 0 || entry.mPath.find("Zoom") != std::string::npos)
                continue;
            sizes.push_back(entry.mPath.substr(14));
            if (entry.mTicked)
                ticked.push_back(entry.mPath.substr(14));
        }
        EXPECT_EQ(sizes, test.mSizes) << what;
        EXPECT_THAT(ticked, ElementsAre(test.mTicked)) << what;
        EXPECT_EQ(FindEntry(entries, "Resize Window/Zoom Out (Ctrl + Num-)")->mEnabled, test.mZoomOut) << what;
        EXPECT_EQ(FindEntry(entries, "Resize Window/Zoom In (Ctrl + Num+)")->mEnabled, test.mZoomIn) << what;
    }
}

TEST_F(PresetToolbarMenuTest, ASettingsClickOpensTheMenuAndTheButtonStaysOnUntilItCloses)
{
    Build();
    LoadRow("Airy");
    ClickOn(*mToolbar->GetSettingsButton());
    EXPECT_NE(IdOf(mToolbar->GetMainMenu(), "Save Preset As..."), -1) << "the click built the menu";
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(RunUntil([&] { return !mToolbar->GetSettingsButton()->GetToggleState(); }));

    mToolbar->ShowMainMenu();
    EXPECT_TRUE(mToolbar->GetSettingsButton()->GetToggleState());
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE(RunUntil([&] { return !mToolbar->GetSettingsButton()->GetToggleState(); }));
}

// ---------------------------------------------------------------- import

TEST_F(PresetToolbarMenuTest, WildcardsOfferPlaylistsAndSysexOnlyWithAConverter)
{
    Build();
    EXPECT_EQ(mToolbar->GetImportWildcards("*.tsp"), "*.tsp;*.pdplaylist");
    EXPECT_EQ(mToolbar->GetImportWildcards("*"), "*;*.pdplaylist");
    mManager.mSysexConverter = true;
    EXPECT_EQ(mToolbar->GetImportWildcards("*.tsp"), "*.tsp;*.pdplaylist;*.syx");

    mToolbar->OnMainMenuChoice(Toolbar::kMenuImport);
    ASSERT_EQ(mChooser.mRequests.size(), 1u);
    EXPECT_EQ(mChooser.mRequests[0].mWildcards, "*.tsp;*.pdplaylist;*.syx");
    EXPECT_FALSE(mChooser.mRequests[0].mSave);
    EXPECT_TRUE(mMessages->isVisible()) << "the wait popup stays while the chooser is open";
    EXPECT_EQ(Message(), "Importing, please wait . . .");
    EXPECT_FALSE(mMessages->GetButton(0)->isVisible());
    mChooser.Answer(juce::File());
    EXPECT_FALSE(mMessages->isVisible());
}

TEST_F(PresetToolbarMenuTest, SysexFilesConvertWhateverTheCaseOfTheirExtension)
{
    Build();
    mManager.mSysexConverter = true;
    struct Case
    {
        std::string mFile;
        int mPrograms;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {"X.SYX", 2, "Presets imported successfully."},
        {"Y.syx", 0, "The Sysex file could not be converted."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mFile);
        std::ofstream(mFolder / entry.mFile) << "\xF0\xF7";
        mManager.mSysexPrograms = entry.mPrograms;
        mToolbar->Import("*.tsp");
        mChooser.Answer(Chosen(entry.mFile));
        EXPECT_EQ(Message(), entry.mMessage);
    }
    EXPECT_THAT(mManager.mSysexNames, ElementsAre("X", "Y"));
    EXPECT_EQ(mToolbar->GetLastFolder().getFullPathName().toStdString(), mFolder.string());
}

TEST_F(PresetToolbarMenuTest, ABundleImportSelectsItsBanksAndOkTellsTheImportSucceeded)
{
    Build();
    std::vector<PresetData> bundled{TestSupport::MakeLibraryPreset({"Warm"}), TestSupport::MakeLibraryPreset({"Cold"})};
    for (PresetData& preset : bundled)
    {
        preset.mId.mPack = "Arrivals";
        preset.mId.mInstrumentId = 7;
    }
    ASSERT_TRUE(Brevoni::JuceBrevoniLib::Export((mFolder / "In.tsp").string(), bundled, SPlaylists{}, {}));
    int succeeded = 0;
    SignalOf<void()>(*mToolbar, "ImportSuccessful").connect([&] { ++succeeded; });

    mToolbar->Import("*.tsp");
    mChooser.Answer(Chosen("In.tsp"));
    EXPECT_EQ(mController->GetPacks().GetSelection(), std::set<std::string>{"Arrivals"});
    EXPECT_EQ(RowOf("Warm") != -1 && RowOf("Cold") != -1, true) << "the results show the new bank";
    EXPECT_EQ(Title(), "Import");
    EXPECT_EQ(Message(), "Presets imported successfully.");
    EXPECT_EQ(succeeded, 0);
    ClickOn(*mMessages->GetButton(0));
    EXPECT_EQ(succeeded, 1);
    EXPECT_FALSE(mMessages->isVisible());
}

TEST_F(PresetToolbarMenuTest, AFailingImportShowsItsErrorAndLogsItOnItsChannel)
{
    MakeController(true);
    Build();
    std::ofstream(mFolder / "Broken.tsp") << "not a zip at all";
    std::ofstream(mFolder / "Broken.PDPLAYLIST") << "not an archive either";
    const std::vector<std::pair<std::string, std::string>> cases{{"Broken.tsp", "preset"},
                                                                 {"Broken.PDPLAYLIST", "playlist"}};
    for (const auto& [file, channel] : cases)
    {
        SCOPED_TRACE(file);
        mToolbar->Import("*.tsp");
        mChooser.Answer(Chosen(file));
        const std::string expected = "An error occured while importing " + (mFolder / file).string();
        EXPECT_EQ(Title(), "Error");
        EXPECT_EQ(Message(), expected);
        EXPECT_TRUE(mLog.Has(channel, expected));
    }
}

// ---------------------------------------------------------------- export

TEST_F(PresetToolbarMenuTest, ExportsProposeNamesWithTheirDateStampAndWriteTheBundle)
{
    Build();
    LoadRow("Airy");
    EXPECT_THAT(mToolbar->GetPresetExportName(), testing::MatchesRegex("Tarsine Synth3_Preset_Airy_[0-9]{8}_[0-9]{2}h[0-9]{2}"));
    EXPECT_THAT(Toolbar::GetBankExportName("My Bank"),
                testing::MatchesRegex("Tarsine Synth3_Bank_My Bank_[0-9]{8}_[0-9]{2}h[0-9]{2}"));

    mToolbar->OnMainMenuChoice(Toolbar::kMenuExportPreset);
    ASSERT_EQ(mChooser.mRequests.size(), 1u);
    const Toolbar::FileRequest request = mChooser.mRequests[0];
    EXPECT_EQ(request.mTitle, "Export Preset User/My Bank/Airy");
    EXPECT_EQ(request.mWildcards, "*.tsp");
    EXPECT_TRUE(request.mSave);
    EXPECT_THAT(request.mStart.getFileName().toStdString(), testing::StartsWith("Tarsine Synth3_Preset_Airy_"));
    EXPECT_EQ(Message(), "Exporting , please wait . . .");
    mChooser.Answer(Chosen("Airy.tsp"));
    EXPECT_FALSE(mMessages->isVisible());
    EXPECT_THAT(BundleNames(mFolder / "Airy.tsp"), ElementsAre("My Bank/Airy"));

    mToolbar->ExportPreset();
    mChooser.Answer(Chosen("missing-folder/Airy.tsp"));
    EXPECT_EQ(Message(), "An error occured while exporting the preset(s).");
}

TEST_F(PresetToolbarMenuTest, ABankExportHoldsTheUserBankOutsideSoundDesignAndBothInIt)
{
    PresetData factory = TestSupport::MakeLibraryPreset({"Gamma"});
    factory.mId.mPack = "My Bank";
    factory.mId.mIsFactory = true;
    factory.mId.mInstrumentId = 7;
    AddPreset(factory);
    Build();
    LoadRow("Airy");
    for (const bool soundDesign : {false, true})
    {
        SCOPED_TRACE(soundDesign);
        mManager.mSoundDesign = soundDesign;
        const std::string file = soundDesign ? "Both.tsp" : "User.tsp";
        CallSlot<void(const std::string&)>(*mToolbar, "ExportPack", std::string("My Bank"));
        mChooser.Answer(Chosen(file));
        EXPECT_FALSE(mMessages->isVisible());
        const std::vector<std::string> expected = soundDesign
            ? std::vector<std::string>{"My Bank/Airy", "My Bank/Bright", "My Bank/Gamma", "My Bank/Low"}
            : std::vector<std::string>{"My Bank/Airy", "My Bank/Bright", "My Bank/Low"};
        EXPECT_EQ(BundleNames(mFolder / file), expected);
    }
}

TEST_F(PresetToolbarMenuTest, ABankPresetWithoutItsFileIsLeftOutAndTheExportSaysSo)
{
    Build();
    LoadRow("Airy");
    fs::remove(mPaths["Bright"]);
    mToolbar->ExportBank("My Bank");
    mChooser.Answer(Chosen("Bank.tsp"));
    EXPECT_EQ(Title(), "Error");
    EXPECT_EQ(Message(), "An error occured while exporting the bank.");
    EXPECT_THAT(BundleNames(mFolder / "Bank.tsp"), ElementsAre("My Bank/Airy", "My Bank/Low"));
    EXPECT_TRUE(mLog.Has("preset", "Bank export leaves out a preset without a readable file"));
}

TEST_F(PresetToolbarMenuTest, AFailingPlaylistExportShowsItsErrorAndACancelHidesThePopup)
{
    MakeController(true);
    Build();
    mMessages->SwitchToVisible("");
    mToolbar->ExportPlaylists();
    ASSERT_EQ(mChooser.mRequests.size(), 1u);
    EXPECT_EQ(mChooser.mRequests[0].mTitle, "Export Playlists: ");
    EXPECT_EQ(mChooser.mRequests[0].mWildcards, "*.pdplaylist");
    mChooser.Answer(juce::File());
    EXPECT_FALSE(mMessages->isVisible());

    mToolbar->ExportPlaylists();
    mChooser.Answer(Chosen("missing-folder/All.pdplaylist"));
    EXPECT_TRUE(mMessages->isVisible());
    EXPECT_EQ(Title(), "Error");
    EXPECT_EQ(Message(), "An error occured while exporting the playlists.");
}

// ---------------------------------------------------------------- the bank tools

TEST_F(PresetToolbarMenuTest, BankInfoOfTwoPadsAndABassMatchesTheCheckedInFile)
{
    Build();
    SelectBank("My Bank");
    mToolbar->OnMainMenuChoice(Toolbar::kMenuExportBankInfo);
    EXPECT_EQ(ReadText(Desktop() / "My Bank_info.yml"),
              ReadText(fs::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / "toolbar" / "My Bank_info.yml"));
    EXPECT_FALSE(mMessages->isVisible()) << "a written file shows nothing";
}

TEST_F(PresetToolbarMenuTest, BankToolsWithoutABankOrPresetsSayWhyAndWriteNothing)
{
    Build();
    struct Case
    {
        std::function<void()> mCommand;
        std::string mBank;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {[this] { mToolbar->ExportBankInfo(); }, "", "NO BANK SELECTED"},
        {[this] { mToolbar->ConvertBankToInApp(); }, "", "NO BANK SELECTED"},
        {[this] { mToolbar->ExportBankInfo(); }, "Nothing", "NO PRESETS IN BANK Nothing"},
        {[this] { mToolbar->ValidateBank(); }, "Nothing", "NO PRESETS IN BANK Nothing"},
        {[this] { mToolbar->ConvertBankToInApp(); }, "Nothing", "NO PRESETS IN BANK Nothing"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mMessage);
        mMessages->SwitchToNotVisible("");
        SelectBank(entry.mBank);
        entry.mCommand();
        EXPECT_TRUE(mMessages->isVisible());
        EXPECT_EQ(Title(), "ERROR");
        EXPECT_EQ(Message(), entry.mMessage);
    }
    EXPECT_TRUE(fs::is_empty(Desktop()));
    EXPECT_TRUE(mManager.mInApp.empty());
}

TEST_F(PresetToolbarMenuTest, ValidationWithoutABankTitlesFactoryAndChecksTheResultList)
{
    Build();
    SelectBank("");
    mToolbar->ValidateBank();
    EXPECT_EQ(Title(), "Pack Factory INVALID");
    EXPECT_EQ(Message(), "See Result File //Desktop/Factory_TEST_RESULT_INVALID.txt");
    const std::string report = ReadText(Desktop() / "Factory_TEST_RESULT_INVALID.txt");
    EXPECT_EQ(report.rfind(kFailuresHeader, 0), 0u);
    for (const char* name : {"Airy", "Bright", "Low", "Foxtrot"})
        EXPECT_THAT(report, HasSubstr(name));
}

TEST_F(PresetToolbarMenuTest, WarningsAloneMakeTheBankInvalidWithAnEmptyFailuresSection)
{
    PresetData preset;
    preset.mId.mName = "Warm Lead";
    preset.mId.mPack = "Bank";
    preset.mId.mInstrumentId = 7;
    preset.mId.mType = "Lead";
    preset.mId.mIsFactory = true;
    preset.mId.mCharacteristics = {"Bright"};
    preset.mId.mComment = "A lead.";
    preset.mParams["VST3_CtrlModWheel"] = 0.25f;
    const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
    MakeController(false);
    Build();
    SelectBank("Bank");
    mToolbar->ValidateBank();
    EXPECT_EQ(Title(), "Pack Bank INVALID");
    const std::string report = ReadText(Desktop() / "Bank_TEST_RESULT_INVALID.txt");
    EXPECT_EQ(report.rfind(std::string(kFailuresHeader) + kWarningsHeader, 0), 0u) << report;
    EXPECT_THAT(report, HasSubstr("Mod Wheel activated"));

    preset.mParams["VST3_CtrlModWheel"] = 0.0f;
    ASSERT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
    fs::remove(Desktop() / "Bank_TEST_RESULT_INVALID.txt");
    mToolbar->ValidateBank();
    EXPECT_EQ(Title(), "Pack Bank OK");
    EXPECT_EQ(Message(), "WELL DONE !");
    EXPECT_TRUE(fs::is_empty(Desktop()));
}

TEST_F(PresetToolbarMenuTest, ConversionFailuresGoToTheirResultFile)
{
    Build();
    SelectBank("My Bank");
    mManager.mInAppFailures = {"Invalid Preset Data for file X", "Y - write failed"};
    mToolbar->ConvertBankToInApp();
    EXPECT_THAT(mManager.mInApp, ElementsAre("My Bank#3"));
    EXPECT_EQ(Title(), "Pack My Bank Conversion INVALID");
    EXPECT_EQ(Message(), "See Result File //Desktop/My Bank_CONVERSION_INVALID.txt");
    EXPECT_EQ(ReadText(Desktop() / "My Bank_CONVERSION_INVALID.txt"),
              std::string(kFailuresHeader) + "Invalid Preset Data for file X\nY - write failed\n");

    mManager.mInAppFailures.clear();
    mToolbar->ConvertBankToInApp();
    EXPECT_EQ(Title(), "Pack My Bank Conversion OK");
    EXPECT_EQ(Message(), "WELL DONE !");
}

// A bank named like a path still gets its popup, and no file leaves the Desktop.
TEST_F(PresetToolbarMenuTest, BankNamesThatArePathsNeverBecomeDesktopFiles)
{
    Build();
    mManager.mInAppFailures = {"failed"};
    std::string previous = "My Bank";
    for (const std::string bank : {"../Escaped", "Sub\\Escaped", "..", "."})
    {
        SCOPED_TRACE(bank);
        Sql("UPDATE Packs SET name = '" + QuoteSqlString(bank) + "' WHERE name = '" + QuoteSqlString(previous) + "'");
        previous = bank;
        SelectBank(bank);
        mToolbar->ExportBankInfo();
        mToolbar->ValidateBank();
        EXPECT_EQ(Title(), "Pack " + bank + " INVALID");
        mToolbar->ConvertBankToInApp();
        EXPECT_EQ(Title(), "Pack " + bank + " Conversion INVALID");
    }
    EXPECT_TRUE(fs::is_empty(Desktop()));
    for (const fs::directory_entry& entry : fs::directory_iterator(mFolder))
        EXPECT_THAT(entry.path().filename().string(), testing::Not(HasSubstr("Escaped"))) << entry.path();
}
} // namespace
