// The preset loader and the multi-part loader, built by the real builder over real
// preset files that a real browser controller registered in its database, with a
// parameter wrapper whose live values are a table: the two parts of this product,
// Upper and Lower, each hold one value.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"
#include "PresetManagerTestSupport.h"
#include "SaveFormTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetLoaderComponent.h"
#include "PresetBrowser/views/PresetMultiLoaderComponent.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>

#include <map>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
constexpr unsigned kUpperCutoff = 1;
constexpr unsigned kLowerCutoff = 2;
constexpr float kDefaultCutoff = 0.5f;

// Live values in a table, part loads recorded as "<preset> -> <part>".
class PartsManager : public TestSupport::PreferencesPresetManager
{
public:
    explicit PartsManager(bool inWithWrapper)
    {
        if (!inWithWrapper)
            return;
        auto wrapper = std::make_unique<PresetManagerTesting::TableWrapper>(this);
        mWrapper = wrapper.get();
        mWrapper->mParams = {{kUpperCutoff, {"PROG1_Cutoff", 0, 0.3f, kDefaultCutoff}},
                             {kLowerCutoff, {"PROG2_Cutoff", 1, 0.9f, kDefaultCutoff}}};
        SetParamWrapper(std::move(wrapper));
    }
    bool LoadPartFromPreset(const PresetDataId& inId, int inSourcePart, int inTargetPart) override
    {
        mPartLoads.push_back(inId.mName + "/" + std::to_string(inSourcePart) + " -> " + std::to_string(inTargetPart));
        return IPresetManager::LoadPartFromPreset(inId, inSourcePart, inTargetPart);
    }
    float Value(unsigned inId) const { return mWrapper->mParams.at(inId).mValue; }

    PresetManagerTesting::TableWrapper* mWrapper = nullptr;
    std::vector<std::string> mPartLoads;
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

struct MenuEntry
{
    int mId;
    std::string mText;
    bool mEnabled;
};

std::vector<MenuEntry> TopLevelEntries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
    {
        const juce::PopupMenu::Item& item = items.getItem();
        if (!item.isSeparator)
            entries.push_back({item.itemID, item.text.toStdString(), item.isEnabled});
    }
    return entries;
}

// What a part of the multi-part loader has, besides its loader.
struct PartChildren
{
    bool mButtons = true;
    bool mReset = true;
    bool mGroup = true;
    bool mLoader = true;
};

std::string PartDescription(int inPart, const PartChildren& inChildren)
{
    const std::string k = std::to_string(inPart);
    const std::string y = std::to_string((inPart - 1) * 50);
    std::string text;
    if (inChildren.mLoader)
        text += R"(<presetloader title="PresetMultiLoader_Preset_Single)" + k + R"(" x="0" y=")" + y
                + R"(" w="200" h="40" mode="single" bg-color="ff303030" disable-color="80000000"/>)";
    const auto button = [&](const std::string& inName, int inX) {
        return R"(<button title="PresetMultiLoader_Button_)" + inName + k + R"(" x=")" + std::to_string(inX)
               + R"(" y=")" + y + R"(" w="40" h="40" monostable="1" bg-color="ff404040"/>)";
    };
    if (inChildren.mButtons)
        text += button("previous", 210) + button("next", 260) + button("save", 310);
    if (inChildren.mReset)
        text += button("reset", 360);
    if (inChildren.mGroup)
        text += R"(<smartcomponent title="PresetMultiLoader_SC_Group)" + k + R"(" x="410" y=")" + y
                + R"(" w="40" h="40" bg-color="ff505050"/>)";
    return text;
}

struct MultiOptions
{
    std::string mAttributes = R"(nb-child="2")";
    PartChildren mSecondPart;
    bool mSavePopup = true;
    bool mMessagePopup = true;
};

// Pad, Lead and Bass are user presets of the bank "Mine"; Init is a factory preset.
class LoaderFixture : public TestSupport::InterfaceTest
{
protected:
    explicit LoaderFixture(bool inWithWrapper = true) : mManager(inWithWrapper) {}

    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-loaders-");
        fs::create_directories(mFolder);
        WritePreset("Pad", "Pad", "Mine", 0.2f);
        WritePreset("Lead", "Lead", "Mine", 0.8f);
        WritePreset("Bass", "Bass", "Mine", 0.6f);
        WritePreset("Init", "Pad", "Factory", 0.1f);
        mManager.SetPresetsRoot(mFolder.string());
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, true, false,
            std::make_unique<TestSupport::RecordingPlaylistController>()));
        mController = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        mRoot.setSize(1000, 700);
        Brevoni::CLog::GetInstance()->mOutput = &mLog;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mManager.SetPresetBrowserController(nullptr);
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void WritePreset(const std::string& inName, const std::string& inType, const std::string& inPack, float inCutoff)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mIsFactory = inPack == "Factory";
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = inType;
        preset.mId.mSoundDesigner = "Ann";
        preset.mParams["PROG1_Cutoff"] = inCutoff;
        const std::string path = preset.mId.GetPresetPath((mFolder / "Tarsine Synth3").string());
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(PresetData::SaveToFileFromFullPath(preset, path));
    }

    // The identity the database gives for a preset of this instrument.
    PresetDataId Stored(const std::string& inName) const
    {
        for (const PresetDataId& id : mController->GetPresetsOfModeAndInstrument(2, 7))
            if (id.mName == inName)
                return id;
        ADD_FAILURE() << "no preset " << inName;
        return {};
    }

    // A multi of this product whose parts hold these presets; none makes it a single.
    void MakeCurrent(const std::vector<std::string>& inParts)
    {
        PresetData current;
        current.mId = Stored(inParts.empty() ? "Pad" : inParts.front());
        if (!inParts.empty())
        {
            current.mId.mName = "Duo";
            current.mId.mMode = 1;
            for (const std::string& part : inParts)
                current.mParts.push_back(Stored(part));
        }
        mManager.SetCurrentPreset(current, 0);
    }

    std::vector<std::string> PartNames() const
    {
        std::vector<std::string> names;
        for (const PresetDataId& part : mManager.GetCurrentPreset().mParts)
            names.push_back(part.mName);
        return names;
    }

    bool Build(const std::string& inComponents, bool inSavePopup = true, bool inMessagePopup = true)
    {
        const fs::path path = mFolder / "loaders_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1000" h="700">)" + inComponents
                                   + (inSavePopup ? SaveFormTest::SavePopupDescription() : "")
                                   + (inMessagePopup ? SaveFormTest::MessagePopupDescription() : "")
                                   + "</components></rootnode>";
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    bool BuildMulti(const MultiOptions& inOptions = {})
    {
        const std::string multi = R"(<presetmultiloader title="Multi" x="0" y="0" w="700" h="120" )"
                                  + inOptions.mAttributes + ">" + PartDescription(1, {})
                                  + PartDescription(2, inOptions.mSecondPart) + "</presetmultiloader>";
        if (!Build(multi, inOptions.mSavePopup, inOptions.mMessagePopup))
            return false;
        mMulti = Get<PresetMultiLoaderComponent>("Multi");
        return mMulti != nullptr;
    }

    void ShowOnDesktop()
    {
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        TestSupport::Settle();
    }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mRoot.getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre();
        mMouse->Pause();
        mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
        TestSupport::Settle();
    }

    static int OpenMenus() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    // Closes the open menus (a menu may also close itself when the window has no
    // focus) and waits until their answers have been handed over.
    static bool DismissMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        return RunUntil([] { return OpenMenus() == 0; });
    }

    template <typename Type>
    Type* Get(const std::string& inTitle) const
    {
        return dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
    }

    PresetLoaderComponent& Loader(int inPart) const
    {
        return *Get<PresetLoaderComponent>("PresetMultiLoader_Preset_Single" + std::to_string(inPart));
    }
    Button& PartButton(const std::string& inName, int inPart) const
    {
        return *Get<Button>("PresetMultiLoader_Button_" + inName + std::to_string(inPart));
    }
    SmartComponent& GroupLabel(int inPart) const
    {
        return *Get<SmartComponent>("PresetMultiLoader_SC_Group" + std::to_string(inPart));
    }

    // The id of the first item of the loader's menu that holds the preset.
    static int MenuIdOf(PresetLoaderComponent& ioLoader, const std::string& inName, int32_t inPart = 0)
    {
        PresetPopupMenu& menu = ioLoader.GetMenu();
        if (menu.GetItems().empty())
            menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
        const std::vector<PresetPopupMenu::MenuItemRecord>& items = menu.GetItems();
        for (size_t item = 0; item < items.size(); ++item)
            if (items[item].mId.mName == inName && items[item].mPart == inPart)
                return static_cast<int>(item) + 1;
        ADD_FAILURE() << "no menu item " << inName;
        return 0;
    }

    // Every change of the multi-part loader's signals, as "<signal>(<arguments>)".
    void RecordMultiSignals()
    {
        mSignals.clear();
        SignalOf<void(int, int)>(*mMulti, "Children_State_Changed").connect([this](int inPart, int inState) {
            mSignals.push_back("state(" + std::to_string(inPart) + "," + std::to_string(inState) + ")");
        });
        SignalOf<void(const std::string&)>(*mMulti, "CurrentGroupChanged_PresetName")
            .connect([this](const std::string& inName) { mSignals.push_back("name(" + inName + ")"); });
        SignalOf<void(const std::string&)>(*mMulti, "CurrentGroupChanged_Id")
            .connect([this](const std::string& inId) { mSignals.push_back("group(" + inId + ")"); });
        SignalOf<void(int)>(*mMulti, "SingleWasReset").connect([this](int inPart) {
            mSignals.push_back("reset(" + std::to_string(inPart) + ")");
        });
    }

    fs::path mFolder;
    PartsManager mManager;
    PresetBrowserController* mController = nullptr;
    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    PresetMultiLoaderComponent* mMulti = nullptr;
    std::vector<std::string> mSignals;
    LogRecorder mLog;
};

class PresetLoaderComponentTest : public LoaderFixture
{
};

class PresetMultiLoaderTest : public LoaderFixture
{
};

class PresetMultiLoaderWithoutWrapperTest : public LoaderFixture
{
protected:
    PresetMultiLoaderWithoutWrapperTest() : LoaderFixture(false) {}
};
} // namespace

// ---------------------------------------------------------------- the loader

TEST_F(PresetLoaderComponentTest, ModeWordsAreComparedExactlyAndAnyOtherIsAll)
{
    const std::vector<std::pair<std::string, int32_t>> cases{
        {R"(mode="single")", 0}, {R"(mode="multi")", 1}, {R"(mode="all")", 2}, {R"(mode="Single")", 2}, {"", 2}};
    std::string loaders;
    for (size_t index = 0; index < cases.size(); ++index)
        loaders += R"(<presetloader title="Loader)" + std::to_string(index) + R"(" x="0" y=")"
                   + std::to_string(index * 50) + R"(" w="200" h="40" )" + cases[index].first + "/>";
    ASSERT_TRUE(Build(loaders)) << mBuilder->GetLastError();
    for (size_t index = 0; index < cases.size(); ++index)
    {
        SCOPED_TRACE(cases[index].first);
        const auto* loader = Get<PresetLoaderComponent>("Loader" + std::to_string(index));
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->GetMenu().GetMode(), cases[index].second);
        EXPECT_TRUE(loader->IsDisplayingPresetName());
        EXPECT_TRUE(loader->GetText().empty()) << "nothing is shown before a preset is set";
    }
}

TEST_F(PresetLoaderComponentTest, AFlagThatIsNeitherZeroNorOneFailsTheBuild)
{
    for (const char* flag : {"display-preset-name", "display-multi-child"})
    {
        SCOPED_TRACE(flag);
        EXPECT_FALSE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40" )" + std::string(flag)
                           + R"(="yes"/>)"));
        EXPECT_THAT(mBuilder->GetLastError(),
                    HasSubstr("Invalid argument for attribute " + std::string(flag) + " in node presetloader"));
    }
}

TEST_F(PresetLoaderComponentTest, APressOpensThePacksMenuAndADismissedMenuChangesNothing)
{
    MakeCurrent({});
    ASSERT_TRUE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40"/>)")) << mBuilder->GetLastError();
    ShowOnDesktop();
    auto& loader = *Get<PresetLoaderComponent>("Loader");
    loader.SetPreset(Stored("Pad"), false);
    std::vector<std::string> fired;
    SignalOf<void(const std::string&)>(loader, "PresetLoader_OpenPopup")
        .connect([&](const std::string& inName) { fired.push_back("open " + inName); });
    SignalOf<void(const std::string&)>(loader, "ComponentChanged")
        .connect([&](const std::string& inName) { fired.push_back("changed " + inName); });

    ClickOn(loader);
    EXPECT_THAT(fired, ElementsAre("open Loader"));
    EXPECT_FALSE(loader.GetMenu().GetItems().empty()) << "the packs menu was built to be shown";
    ASSERT_TRUE(DismissMenus());
    EXPECT_THAT(fired, ElementsAre("open Loader"));
    EXPECT_EQ(loader.GetText(), "Pad");
    EXPECT_EQ(loader.GetMenu().GetCurrentPreset().mName, "Pad");

    // The menu's answer for Lead: shown and announced.
    loader.OnMenuChoice(MenuIdOf(loader, "Lead"));
    EXPECT_EQ(loader.GetText(), "Lead");
    EXPECT_THAT(fired, ElementsAre("open Loader", "changed Loader"));
}

TEST_F(PresetLoaderComponentTest, PressesOnADisabledLoaderOrInsideADisabledParentFireNothing)
{
    ASSERT_TRUE(Build(R"(<smartcomponent title="Box" x="0" y="0" w="300" h="100">)"
                      R"(<presetloader title="Loader" x="0" y="0" w="200" h="40" disable-color="80000000"/>)"
                      R"(</smartcomponent>)"))
        << mBuilder->GetLastError();
    ShowOnDesktop();
    auto& loader = *Get<PresetLoaderComponent>("Loader");
    int opened = 0;
    SignalOf<void(const std::string&)>(loader, "PresetLoader_OpenPopup").connect([&](const std::string&) { ++opened; });
    for (juce::Component* disabled : {static_cast<juce::Component*>(&loader), loader.getParentComponent()})
    {
        disabled->setEnabled(false);
        EXPECT_EQ(loader.GetForegroundColour(), juce::Colour(0x80000000u)) << "the disabled look";
        ClickOn(loader);
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(loader.GetMenu().GetItems().empty()) << "no menu was built";
        disabled->setEnabled(true);
        EXPECT_EQ(loader.GetForegroundColour(), juce::Colour(kUnsetColour));
    }
}

TEST_F(PresetLoaderComponentTest, WithoutABrowserControllerAPressOpensNothingAndThrowsNothing)
{
    ASSERT_TRUE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40"/>)")) << mBuilder->GetLastError();
    ShowOnDesktop();
    mManager.SetPresetBrowserController(nullptr);
    ClickOn(*Get<PresetLoaderComponent>("Loader"));
    EXPECT_EQ(OpenMenus(), 0);
    EXPECT_TRUE(mLog.Has("The preset Browser Controller hasn't been created yet"));
}

TEST_F(PresetLoaderComponentTest, HoveringAMultiAtItsSecondPartNamesThePart)
{
    ASSERT_TRUE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40"/>)")) << mBuilder->GetLastError();
    ShowOnDesktop();
    auto& loader = *Get<PresetLoaderComponent>("Loader");
    std::vector<std::string> hovered;
    SignalOf<void(const std::string&)>(loader, "CurrentPresetNameHovered")
        .connect([&](const std::string& inText) { hovered.push_back(inText); });
    PresetDataId multi = Stored("Pad");
    multi.mName = "Duo";
    multi.mMode = 1;
    loader.SetPreset(multi, false);
    loader.GetMenu().SetCurrentPart(1);

    mMouse->Move(100, 20);
    mMouse->Move(500, 400);
    TestSupport::Settle();
    EXPECT_THAT(hovered, ElementsAre("Duo " + GetPartNames(1, 7).second, ""));
    EXPECT_EQ(GetPartNames(1, 7).second, "Lower");
}

TEST_F(PresetLoaderComponentTest, WithoutDisplayedNamesTheTextStaysWhileTheChoiceIsAnnounced)
{
    MakeCurrent({});
    ASSERT_TRUE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40" display-preset-name="0"/>)"))
        << mBuilder->GetLastError();
    auto& loader = *Get<PresetLoaderComponent>("Loader");
    std::vector<std::string> changed;
    SignalOf<void(const std::string&)>(loader, "ComponentChanged")
        .connect([&](const std::string& inName) { changed.push_back(inName); });
    loader.OnMenuChoice(MenuIdOf(loader, "Lead"));
    EXPECT_TRUE(loader.GetText().empty());
    EXPECT_EQ(loader.GetMenu().GetCurrentPreset().mName, "Lead");
    EXPECT_THAT(changed, ElementsAre("Loader"));
    mManager.SetCurrentPresetModified(true);
    loader.UpdateDisplayedName();
    EXPECT_TRUE(loader.GetText().empty()) << "no name is shown, so no marker either";
}

TEST_F(PresetLoaderComponentTest, TheModifiedMarkerIsAppendedOnceAndOnlyWhileModified)
{
    ASSERT_TRUE(Build(R"(<presetloader title="Loader" x="0" y="0" w="200" h="40"/>)")) << mBuilder->GetLastError();
    auto& loader = *Get<PresetLoaderComponent>("Loader");
    loader.SetPreset(Stored("Pad"), false);
    mManager.SetCurrentPresetModified(false);
    loader.UpdateDisplayedName();
    EXPECT_EQ(loader.GetText(), "Pad") << "an empty marker";
    mManager.SetCurrentPresetModified(true);
    loader.UpdateDisplayedName();
    loader.UpdateDisplayedName();
    EXPECT_EQ(loader.GetText(), "Pad*");
    mManager.SetCurrentPresetModified(false);
    loader.UpdateDisplayedName();
    EXPECT_EQ(loader.GetText(), "Pad*") << "only showing the name again drops it";
    loader.SetPreset(Stored("Pad"), false);
    EXPECT_EQ(loader.GetText(), "Pad");

    // An empty text takes the menu's preset name with the marker.
    loader.SetText("");
    mManager.SetCurrentPresetModified(true);
    loader.UpdateDisplayedName();
    EXPECT_EQ(loader.GetText(), "Pad*");
}

// ---------------------------------------------------------------- the multi-part loader

TEST_F(PresetMultiLoaderTest, ASingleCurrentPresetDisablesTheLoadersAndHidesThePartControls)
{
    MakeCurrent({});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    RecordMultiSignals();
    mManager.NotifyListeners();
    for (int part : {1, 2})
    {
        SCOPED_TRACE(part);
        EXPECT_FALSE(Loader(part).isEnabled());
        EXPECT_EQ(Loader(part).GetText(), "Pad");
        for (const char* button : {"previous", "next", "reset", "save"})
            EXPECT_FALSE(PartButton(button, part).isVisible()) << button;
        EXPECT_FALSE(GroupLabel(part).isVisible());
        EXPECT_EQ(mMulti->GetChildGroups()[static_cast<size_t>(part - 1)].mGroup, 0);
    }
    EXPECT_THAT(mSignals, ElementsAre("state(0,1)", "state(1,0)", "name(Pad)", "group(1)"));

    int opened = 0;
    SignalOf<void(const std::string&)>(Loader(1), "PresetLoader_OpenPopup").connect([&](const std::string&) { ++opened; });
    ClickOn(Loader(1));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Loader(1).GetMenu().GetItems().empty()) << "no menu was built";
}

TEST_F(PresetMultiLoaderTest, PartsHoldingTheSamePresetShareAGroupAndAPickLoadsIntoBoth)
{
    MakeCurrent({"Pad", "Pad"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    for (int part : {1, 2})
    {
        EXPECT_TRUE(Loader(part).isEnabled());
        EXPECT_TRUE(PartButton("next", part).isVisible());
        EXPECT_EQ(GroupLabel(part).GetText(), "1");
    }
    RecordMultiSignals();
    Loader(2).OnMenuChoice(MenuIdOf(Loader(2), "Lead"));

    EXPECT_THAT(mManager.mPartLoads, ElementsAre("Lead/0 -> 0", "Lead/0 -> 1"));
    EXPECT_THAT(PartNames(), ElementsAre("Lead", "Lead"));
    EXPECT_FLOAT_EQ(mManager.Value(kUpperCutoff), 0.8f);
    EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.8f);
    EXPECT_EQ(Loader(1).GetText(), "Lead");
    EXPECT_EQ(Loader(2).GetText(), "Lead");
    EXPECT_TRUE(mManager.IsCurrentPresetModified());
    EXPECT_THAT(mSignals, ElementsAre("state(0,1)", "state(1,1)", "name(Lead*)", "group(1)"));
}

TEST_F(PresetMultiLoaderTest, ANewGroupRenamesTheClashingPartAndAnExistingOneCopiesItsSound)
{
    MakeCurrent({"Pad", "Pad"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    ClickOn(GroupLabel(2));
    ASSERT_TRUE(DismissMenus());
    EXPECT_EQ(mMulti->GetChildGroups()[1].mGroup, 0) << "the group menu was dismissed";

    std::vector<MenuEntry> entries = TopLevelEntries(mMulti->BuildGroupMenu());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mText, "Assign To");
    EXPECT_EQ(entries[1].mText, "G1: Pad");
    EXPECT_EQ(entries[1].mId, 1);
    EXPECT_EQ(entries[2].mText, "Create New group");
    EXPECT_EQ(entries[2].mId, 2);

    mMulti->OnGroupMenuChoice(1, entries[2].mId);
    EXPECT_EQ(mMulti->GetChildGroups()[1].mGroup, 1);
    EXPECT_EQ(GroupLabel(2).GetText(), "2");
    EXPECT_EQ(Loader(2).GetText(), "Pad (1)");
    EXPECT_THAT(PartNames(), ElementsAre("Pad", "Pad (1)"));
    EXPECT_TRUE(mLog.Has("Update Preset Name on voice 1 to Pad (1)"));

    entries = TopLevelEntries(mMulti->BuildGroupMenu());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].mText, "G2: Pad (1)");
    EXPECT_EQ(entries[3].mText, "Create New group");
    EXPECT_EQ(entries[3].mId, 0) << "no free group number is left";
    EXPECT_FALSE(entries[3].mEnabled);

    // Back into the first group: the part takes the first part's preset and sound.
    mManager.mWrapper->mParams.at(kUpperCutoff).mValue = 0.25f;
    mMulti->OnGroupMenuChoice(1, 1);
    EXPECT_EQ(Loader(2).GetText(), "Pad");
    EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.25f);
    EXPECT_THAT(PartNames(), ElementsAre("Pad", "Pad"));
}

TEST_F(PresetMultiLoaderTest, GroupStepsGoToTheOtherGroupOrLogThatThereIsNone)
{
    MakeCurrent({"Pad", "Pad"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    RecordMultiSignals();
    CallSlot<void(const std::string&)>(*mMulti, "EditNextGroup", std::string());
    EXPECT_TRUE(mLog.Has("PresetMultiLoaderComponent : No free group - dont change the active one's"));
    EXPECT_TRUE(mSignals.empty());
    EXPECT_EQ(mMulti->GetCurrentGroup(), 0);

    MakeCurrent({"Pad", "Lead"});
    EXPECT_EQ(GroupLabel(2).GetText(), "2");
    mSignals.clear();
    CallSlot<void(const std::string&)>(*mMulti, "EditPreviousGroup", std::string());
    EXPECT_EQ(mMulti->GetCurrentGroup(), 1);
    EXPECT_THAT(mSignals, ElementsAre("state(0,0)", "state(1,1)", "name(Lead)", "group(2)"));
}

TEST_F(PresetMultiLoaderTest, PreviousAndNextStepThroughTheMenuAndStopAtItsFirstItem)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    PresetPopupMenu& menu = Loader(1).GetMenu();
    MenuIdOf(Loader(1), "Pad");
    const std::vector<PresetPopupMenu::MenuItemRecord> items = menu.GetItems();
    ASSERT_GE(items.size(), 2u);

    // From the first item nothing goes back.
    Loader(1).OnMenuChoice(1);
    mManager.mPartLoads.clear();
    ClickOn(PartButton("previous", 1));
    EXPECT_TRUE(mManager.mPartLoads.empty());
    EXPECT_EQ(Loader(1).GetText(), items[0].mId.mName);

    ClickOn(PartButton("next", 1));
    EXPECT_EQ(Loader(1).GetText(), items[1].mId.mName);
    EXPECT_THAT(mManager.mPartLoads, ElementsAre(items[1].mId.mName + "/0 -> 0"));
    EXPECT_EQ(PartNames().front(), items[1].mId.mName);
    EXPECT_EQ(Loader(2).GetText(), "Lead") << "the other group is left alone";

    mManager.mPartLoads.clear();
    ClickOn(PartButton("previous", 1));
    EXPECT_EQ(Loader(1).GetText(), items[0].mId.mName);
    EXPECT_THAT(mManager.mPartLoads, ElementsAre(items[0].mId.mName + "/0 -> 0"));
}

TEST_F(PresetMultiLoaderTest, AWholeMultiPickedIntoAPartIsRefused)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    PresetDataId multi = Stored("Bass");
    multi.mName = "Duo";
    multi.mMode = 1;
    Loader(1).GetMenu().SetCurrentPart(PresetPopupMenu::kResultRowPart);
    Loader(1).SetPreset(multi, true);
    EXPECT_TRUE(mLog.Has("Cannot copy a complete multi into a part of a multi"));
    EXPECT_TRUE(mManager.mPartLoads.empty());
    EXPECT_THAT(PartNames(), ElementsAre("Pad", "Lead"));
    EXPECT_FLOAT_EQ(mManager.Value(kUpperCutoff), 0.3f);
}

TEST_F(PresetMultiLoaderTest, ResetAsksFirstThenRestoresDefaultsOrLoadsTheFactoryPreset)
{
    struct Case
    {
        std::string mAttributes;
        std::string mQuestion;
        float mLowerCutoff;
        std::string mShown;
    };
    const std::vector<Case> cases{
        {R"(nb-child="2")", "Are you sure you want to reset this single ?", kDefaultCutoff, ""},
        {R"(nb-child="2" single-type="voice" reset-preset-name="Init")", "Are you sure you want to reset this voice ?",
         0.1f, "Init"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mAttributes);
        MakeCurrent({"Pad", "Lead"});
        mManager.mWrapper->mParams.at(kLowerCutoff).mValue = 0.9f;
        mManager.mPartLoads.clear();
        ASSERT_TRUE(BuildMulti({entry.mAttributes})) << mBuilder->GetLastError();
        ShowOnDesktop();
        RecordMultiSignals();
        auto& messages = *Get<MessagePopup>("MessagePopup");
        ClickOn(PartButton("reset", 2));
        ASSERT_TRUE(messages.isVisible());
        EXPECT_EQ(messages.GetMessage()->GetText(), entry.mQuestion);
        EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.9f) << "nothing before the answer";

        ClickOn(*messages.GetButton(0));
        EXPECT_FALSE(messages.isVisible());
        EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), entry.mLowerCutoff);
        EXPECT_FLOAT_EQ(mManager.Value(kUpperCutoff), 0.3f) << "the other part keeps its sound";
        EXPECT_EQ(Loader(2).GetText(), entry.mShown);
        ASSERT_FALSE(mSignals.empty());
        EXPECT_EQ(mSignals.front(), "reset(1)");
        if (!entry.mShown.empty())
        {
            EXPECT_THAT(mManager.mPartLoads, ElementsAre("Init/0 -> 1"));
            EXPECT_THAT(PartNames(), ElementsAre("Pad", "Init"));
        }
    }
}

TEST_F(PresetMultiLoaderTest, CancellingTheResetQuestionKeepsThePart)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    RecordMultiSignals();
    auto& messages = *Get<MessagePopup>("MessagePopup");
    ClickOn(PartButton("reset", 2));
    ClickOn(*messages.GetButton(1));
    EXPECT_FALSE(messages.isVisible());
    EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.9f);
    EXPECT_EQ(Loader(2).GetText(), "Lead");
    EXPECT_TRUE(mSignals.empty());
}

TEST_F(PresetMultiLoaderTest, SavingAPartWritesASinglePresetAndLoadsItIntoTheGroup)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    auto& popup = *Get<PresetSavePopup>("PresetSavePopup");
    ClickOn(PartButton("save", 2));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(mMulti->GetSaveIndex(), 1);
    EXPECT_EQ(popup.GetTitle()->GetText(), "Save As (Lower)");
    EXPECT_EQ(popup.GetNameField()->GetText(), "Lead");
    popup.SwitchToNotVisible("");

    mManager.mWrapper->mParams.at(kLowerCutoff).mValue = 0.65f;
    mManager.mPartLoads.clear();
    PresetDataId entered = popup.GetStoredId();
    entered.mName = "Lower Lead";
    entered.mPack = "Mine";
    mMulti->PopupSaveOk(entered);

    const std::string path = mController->GetPresetFilePath(Stored("Lower Lead"));
    ASSERT_FALSE(path.empty()) << "the database knows the new preset";
    PresetData saved;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, saved, false, false));
    EXPECT_EQ(saved.mId.mMode, 0);
    EXPECT_TRUE(saved.mParts.empty());
    ASSERT_EQ(saved.mParams.count("PROG1_Cutoff"), 1u) << "the part's values moved to the first part";
    EXPECT_FLOAT_EQ(saved.mParams.at("PROG1_Cutoff"), 0.65f);
    EXPECT_THAT(mManager.mPartLoads, ElementsAre("Lower Lead/0 -> 1"));
    EXPECT_EQ(Loader(2).GetText(), "Lower Lead");
    EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.65f);
}

TEST_F(PresetMultiLoaderTest, ASaveThatCannotBeWrittenKeepsThePart)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    ClickOn(PartButton("save", 2));
    mManager.mWrapper->mParams.at(kLowerCutoff).mValue = 0.65f;
    for (const std::pair<std::string, std::string>& bad :
         std::vector<std::pair<std::string, std::string>>{{"", "Mine"}, {"Lower Lead", ""}, {"../Escape", "Mine"}})
    {
        SCOPED_TRACE(bad.first + " in " + bad.second);
        PresetDataId entered = Stored("Lead");
        entered.mName = bad.first;
        entered.mPack = bad.second;
        mMulti->PopupSaveOk(entered);
        EXPECT_TRUE(mManager.mPartLoads.empty());
        EXPECT_EQ(Loader(2).GetText(), "Lead");
        EXPECT_FLOAT_EQ(mManager.Value(kLowerCutoff), 0.65f);
    }
    EXPECT_FALSE(fs::exists(mFolder / "Escape"));
}

TEST_F(PresetMultiLoaderWithoutWrapperTest, PartCommandsWithoutAParameterWrapperAreLoggedAndStop)
{
    MakeCurrent({"Pad", "Lead"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    ShowOnDesktop();
    ClickOn(PartButton("save", 1));
    PresetDataId entered = Stored("Pad");
    entered.mName = "Saved";
    EXPECT_NO_THROW(mMulti->PopupSaveOk(entered));
    Get<PresetSavePopup>("PresetSavePopup")->SwitchToNotVisible("");
    EXPECT_TRUE(mLog.Has("You need to define a mPresetParamWrapper to use this function"));
    EXPECT_TRUE(mController->GetPresetFilePath(entered).empty());

    mLog.mLines.clear();
    EXPECT_NO_THROW(Loader(1).OnMenuChoice(MenuIdOf(Loader(1), "Bass")));
    EXPECT_TRUE(mLog.Has("You need to define a mPresetParamWrapper to use this function"));

    mLog.mLines.clear();
    ClickOn(PartButton("reset", 2));
    ClickOn(*Get<MessagePopup>("MessagePopup")->GetButton(0));
    EXPECT_TRUE(mLog.Has("You need to define a mPresetParamWrapper to use this function"));
}

TEST_F(PresetMultiLoaderTest, MissingPartsOfTheDescriptionFailTheBuildWithTheirNames)
{
    struct Case
    {
        MultiOptions mOptions;
        std::string mError;
    };
    const std::vector<Case> cases{
        {{""}, "Multi: Attribute (nb-child) required not defined"},
        {{R"(nb-child="2")", {true, true, true, false}},
         "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single2"},
        {{R"(nb-child="2")", {}, false}, "Mandatory component preset save popup not found in PresetMultiLoaderComponent"},
        {{R"(nb-child="2")", {}, true, false},
         "PresetMultiLoaderComponent: Mandatory component MessagePopup not found. (Required if you have Reset buttons)"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mError);
        EXPECT_FALSE(BuildMulti(entry.mOptions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
}

TEST_F(PresetMultiLoaderTest, NamesAndMarkersFollowThePartsOfTheCurrentGroup)
{
    MakeCurrent({"Pad", "Pad"});
    ASSERT_TRUE(BuildMulti()) << mBuilder->GetLastError();
    RecordMultiSignals();
    CallSlot<void(const std::string&, int)>(*mMulti, "SetSingleName", std::string("Warm"), 1);
    EXPECT_THAT(PartNames(), ElementsAre("Warm", "Warm")) << "both parts of the group";
    EXPECT_EQ(Loader(1).GetText(), "Warm*");
    EXPECT_EQ(Loader(2).GetText(), "Warm*");
    EXPECT_TRUE(mManager.IsCurrentPresetModified());

    // The names stay when the parts are written back.
    Loader(1).OnMenuChoice(0);
    mMulti->WriteChildrenToPreset();
    EXPECT_THAT(PartNames(), ElementsAre("Warm", "Warm"));

    mManager.SetCurrentPresetModified(false);
    Loader(1).SetPreset(Loader(1).GetMenu().GetCurrentPreset(), false);
    mSignals.clear();
    CallSlot<void(int)>(*mMulti, "presetmodified", 0);
    EXPECT_EQ(Loader(1).GetText(), "Warm*");
    EXPECT_THAT(mSignals, ElementsAre("name(Warm*)"));
}
