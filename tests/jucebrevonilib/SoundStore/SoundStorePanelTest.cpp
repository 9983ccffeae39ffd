// The store's root and pack page, built by the real builder from the shipped store
// description (with the shipped message popup) over a real store controller and a
// preset database of the test's own.
#include "BaselineSupport.h"
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"
#include "SoundStoreTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/search/SmartSearchBar.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "SoundStore/PackInfoViewer.h"
#include "SoundStore/SoundStore.h"
#include "SoundStore/StoreResultList.h"
#include "SoundStore/StoreResultListHeader.h"
#include "widgets/buttons/Button.h"
#include "widgets/status/IStatusBar.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>

using namespace SoundStoreTesting;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr const char* kStorePanel = R"(<xmlfile_component title="store" filename="gui_xml/gui-soundstore.xml"/>)"
                                    R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/>)";

// Runs the message loop until the condition holds, for 10 seconds at most.
template <typename Condition>
bool RunUntil(Condition inCondition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inCondition() && std::chrono::steady_clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return inCondition();
}

template <typename Signature, typename... Args>
void CallSlot(Slots& ioOwner, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

class SoundStorePanelTest : public SoundStoreFixture
{
protected:
    void SetUp() override
    {
        SoundStoreFixture::SetUp();
        mRoot.setSize(1200, 760);
    }

    void TearDown() override
    {
        ResetPanel();
        SoundStoreFixture::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        ALookAndFeel::DestroyInstance();
        AColour::DestroyInstance();
        AFont::DestroyInstance();
        BrevoniImageManager::DestroyInstance();
        Brevoni::Resources::GetInstance()->SetResourcesFolder("");
    }

    // The store stages in the system's temporary folder, the interface reads the
    // assembled resources.
    void MakeStoreForPanel()
    {
        Brevoni::Resources::GetInstance()->SetResourcesFolder("");
        MakeStore(false);
        Brevoni::Resources::GetInstance()->SetResourcesFolder(TARSINE_RESOURCES_DIR);
    }

    void ResetPanel()
    {
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
    }

    bool BuildPanel(const std::string& inComponents, const std::string& inActions = "",
                    const std::string& inConstants = "")
    {
        ResetPanel();
        const fs::path path = mFolder / "store_gui.xml";
        std::ofstream(path) << "<rootnode><constants>" << inConstants
                            << R"(</constants><components x="0" y="0" w="1200" h="760">)" << inComponents
                            << "</components><actions>" << inActions << "</actions></rootnode>";
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(mManager.get(), &mMidi, &mRoot, 0);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    void BuildStorePanel() { ASSERT_TRUE(BuildPanel(kStorePanel)) << mBuilder->GetLastError(); }

    template <typename Type>
    Type& Part(const std::string& inTitle) const
    {
        auto* part = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        EXPECT_NE(part, nullptr) << inTitle;
        if (part == nullptr)
            throw std::runtime_error("missing " + inTitle);
        return *part;
    }

    SoundStore& Store() const { return Part<SoundStore>("Sound Store"); }
    PackInfoViewer& Viewer() const { return Part<PackInfoViewer>("Pack Info Viewer"); }
    Button& NewPacksIcon() const { return Part<Button>("Toolbar_SoundStore_New_Icon"); }

    // Packs 101 ... 100 + inCount of this instrument.
    void AddPacks(int inCount)
    {
        for (int id = 101; id <= 100 + inCount; ++id)
            mStore->AddPackRecord(Pack(id, "Pack " + std::to_string(id)));
    }

    // Pack "Alpha" (201) with presets A1 by Ann and A2 by Bob, scanned by a new store.
    void MakeStoreWithAlpha()
    {
        MakeStoreForPanel();
        mStore->AddPackRecord(Pack(201, "Alpha"));
        WritePackPreset(mFolder, "Alpha", 201, "A2", "Bob");
        WritePackPreset(mFolder, "Alpha", 201, "A1", "Ann");
        std::ofstream(mFolder / "Alpha.json") << "{}";
        ResetPanel();
        DestroyStore();
        MakeStoreForPanel();
        ASSERT_EQ(mStore->GetDatabase()->execute("UPDATE Preset_Id SET comment = 'warm ' || name"), 0);
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        for (const StoreResultListRow& row : Store().GetPresetRows())
            names.push_back(row.mName + "/" + row.mDesigner);
        return names;
    }

    std::string LastLineWith(const std::string& inText) const
    {
        for (auto line = mLog.rbegin(); line != mLog.rend(); ++line)
            if (line->find(inText) != std::string::npos)
                return *line;
        return {};
    }

    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
};

TEST_F(SoundStorePanelTest, TheNewPacksIconShowsPacksAddedSinceTheStoreWasLastSeen)
{
    struct Case
    {
        const char* mWhat;
        std::optional<float> mStored;
        bool mShown;
    };
    const std::vector<Case> cases{{"first start records the count", std::nullopt, false},
                                  {"two packs more than seen", 10.0f, true},
                                  {"as many as seen", 12.0f, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        ResetPanel();
        DestroyStore();
        MakeStoreForPanel();
        AddPacks(12);
        mManager->mPreferences.clear();
        if (test.mStored)
            mManager->mPreferences[SoundStoreController::kPacksViewedPreference] = *test.mStored;
        BuildStorePanel();
        EXPECT_EQ(NewPacksIcon().isVisible(), test.mShown);
        EXPECT_EQ(mManager->mPreferences.at(SoundStoreController::kPacksViewedPreference),
                  test.mStored.value_or(12.0f));
    }

    // Two packs more than seen: closing leaves the icon, opening hides it.
    mManager->mPreferences[SoundStoreController::kPacksViewedPreference] = 10.0f;
    ResetPanel();
    DestroyStore();
    MakeStoreForPanel();
    BuildStorePanel();
    ASSERT_TRUE(NewPacksIcon().isVisible());
    CallSlot<void(int)>(Store(), "SoundStoreOpened", 0);
    EXPECT_TRUE(NewPacksIcon().isVisible());
    EXPECT_TRUE(mStore->isTimerRunning(SoundStoreController::kStoreClosedTimer));
    EXPECT_EQ(mStore->getTimerInterval(SoundStoreController::kStoreClosedTimer),
              SoundStoreController::kStoreClosedDelayMs);
    CallSlot<void(int)>(Store(), "SoundStoreOpened", 1);
    EXPECT_FALSE(NewPacksIcon().isVisible());
    EXPECT_TRUE(mStore->IsStoreOpened());
    CallSlot<void(int)>(Store(), "SoundStoreOpened", 0);
    EXPECT_TRUE(mStore->IsStoreOpened());
    EXPECT_TRUE(RunUntil([this] { return !mStore->IsStoreOpened(); }));
}

TEST_F(SoundStorePanelTest, AFailingPackCountIsLoggedAndLeavesTheIconHidden)
{
    MakeStoreForPanel();
    AddPacks(3);
    mManager->mPreferences[SoundStoreController::kPacksViewedPreference] = 1.0f;
    ASSERT_EQ(mStore->GetDatabase()->execute("ALTER TABLE Purchasable_Packs RENAME TO Gone_Packs"), 0);

    BuildStorePanel();

    EXPECT_FALSE(NewPacksIcon().isVisible());
    EXPECT_THAT(LastLineWith("SoundStore: the packs cannot be counted"), HasSubstr("Purchasable_Packs"));
    EXPECT_EQ(mManager->mPreferences.at(SoundStoreController::kPacksViewedPreference), 1.0f);
    // The rest of the store was still found.
    EXPECT_EQ(mStore->GetStoreView(), &Store());
    EXPECT_NE(Store().GetPresetList(), nullptr);
}

TEST_F(SoundStorePanelTest, GoingBackReturnsToThePageThePackWasOpenedFrom)
{
    MakeStoreForPanel();
    ASSERT_TRUE(BuildPanel(R"(<soundstore title="Bare Store" x="0" y="0" w="1200" h="700">)"
                           R"(<smartcomponent title="Store Home Page" x="0" y="0" w="10" h="10"/>)"
                           R"(<smartcomponent title="Store Browse Page" x="0" y="0" w="10" h="10"/>)"
                           R"(<smartcomponent title="Store Library Page" x="0" y="0" w="10" h="10"/>)"
                           R"(</soundstore><wired title="Home Count" x="0" y="0" w="1" h="1"/>)"
                           R"(<wired title="Library Count" x="0" y="0" w="1" h="1"/>)",
                           R"(<connect title="h" src="Bare Store" signal="ShowHomePage" dest="Home Count" )"
                           R"(slot="Count"/>)"
                           R"(<connect title="l" src="Bare Store" signal="ShowLibraryPage" dest="Library Count" )"
                           R"(slot="Count"/>)"))
        << mBuilder->GetLastError();
    auto& store = Part<SoundStore>("Bare Store");
    auto& home = Part<TestSupport::WiredComponent>("Home Count");
    auto& library = Part<TestSupport::WiredComponent>("Library Count");

    struct Case
    {
        const char* mOpenedFrom;
        IStoreView::StorePage mPreviousPage;
        int mHomeSignals;
        int mLibrarySignals;
    };
    // Without a visible page the page remembered before stays.
    const std::vector<Case> cases{{"Store Library Page", IStoreView::kLibraryPage, 0, 1},
                                  {"", IStoreView::kLibraryPage, 0, 1},
                                  {"Store Home Page", IStoreView::kHomePage, 1, 0},
                                  {"Store Browse Page", IStoreView::kBrowsePage, 0, 0}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mOpenedFrom);
        for (const char* page : {"Store Home Page", "Store Browse Page", "Store Library Page"})
            Part<SmartComponent>(page).setVisible(page == std::string(test.mOpenedFrom));
        home.mCount = library.mCount = 0;
        store.OpenPackPage();
        EXPECT_EQ(store.GetPreviousPage(), test.mPreviousPage);
        CallSlot<void()>(store, "GoBack");
        EXPECT_EQ(home.mCount, test.mHomeSignals);
        EXPECT_EQ(library.mCount, test.mLibrarySignals);
    }

    // Missing parts are skipped; only the viewport and the popup are reported, the
    // viewport once, when the parts are searched.
    EXPECT_EQ(CountLines("No ZoomableComponent named 'Sound Banks Viewport' found"), 1u);
    EXPECT_EQ(CountLines("SoundStore: message popup not found !"), 1u);
    store.InitAfterAllGUILoaded(&mRoot);
    EXPECT_EQ(CountLines("No ZoomableComponent named 'Sound Banks Viewport' found"), 1u);
    EXPECT_EQ(CountLines("SoundStore: message popup not found !"), 2u);
    store.SelectFirstPreset();
    store.CloseStore();
    EXPECT_TRUE(mStore->isTimerRunning(SoundStoreController::kStoreClosedTimer));
}

TEST_F(SoundStorePanelTest, TheShippedStoreFindsItsPartsAndSwitchesItsPages)
{
    MakeStoreForPanel();
    AddPacks(8);
    BuildStorePanel();
    SoundStore& store = Store();
    EXPECT_EQ(mStore->GetStoreView(), &store);
    EXPECT_NE(store.GetPresetList(), nullptr);
    EXPECT_NE(store.GetPresetListHeader(), nullptr);
    EXPECT_NE(store.GetPackViewport(), nullptr);
    EXPECT_NE(store.GetSearchBar(), nullptr);
    EXPECT_NE(store.GetMessagePopup(), nullptr);
    EXPECT_NE(store.GetToolbarButton(), nullptr);
    EXPECT_EQ(CountLines("No ZoomableComponent"), 0u);
    EXPECT_EQ(CountLines("message popup not found"), 0u);
    EXPECT_EQ(mStore->GetLatestPacks().GetGrid(), dynamic_cast<IPackGridView*>(mBuilder->GetComponent(
                                                      SoundStoreController::kLatestListName)));
    EXPECT_NE(mStore->GetLibraryPacks().GetGrid(), nullptr);

    // The toolbar's button opens the store on its home page.
    EXPECT_FALSE(store.isVisible());
    ASSERT_TRUE(store.OpenFromToolbarButton());
    EXPECT_TRUE(store.isVisible());
    EXPECT_TRUE(mStore->IsStoreOpened());
    EXPECT_EQ(store.GetCurrentPage(), IStoreView::kHomePage);
    store.EmitStoreSignal("ShowLibraryPage");
    EXPECT_EQ(store.GetCurrentPage(), IStoreView::kLibraryPage);
    store.OpenPackPage();
    EXPECT_EQ(store.GetCurrentPage(), IStoreView::kOtherPage);
    EXPECT_TRUE(Viewer().isVisible());
    CallSlot<void()>(store, "GoBack");
    EXPECT_EQ(store.GetCurrentPage(), IStoreView::kLibraryPage);
    EXPECT_FALSE(Viewer().isVisible());
    // Escape steps back from a pack page too, and answers the page that stays.
    store.OpenPackPage();
    EXPECT_NE(mBuilder->CloseSoundStoreOverlays(), nullptr);
    EXPECT_EQ(store.GetCurrentPage(), IStoreView::kLibraryPage);
    EXPECT_FALSE(Viewer().isVisible());

    // Closing through the button hides the store and, after the delay, closes it.
    store.CloseStore();
    EXPECT_FALSE(store.isVisible());
    EXPECT_TRUE(RunUntil([this] { return !mStore->IsStoreOpened(); }));
}

TEST_F(SoundStorePanelTest, AnEditorOpenedAgainGetsAStoreOfItsOwn)
{
    MakeStoreForPanel();
    AddPacks(2);
    BuildStorePanel();
    ResetPanel();
    EXPECT_EQ(mStore->GetStoreView(), nullptr);
    EXPECT_EQ(mStore->GetLibraryPacks().GetGrid(), nullptr);
    // Nothing of the closed editor is driven any more.
    mStore->SetStoreOpened(true);
    mStore->SelectSearchResult("Pack 101");

    BuildStorePanel();
    EXPECT_EQ(mStore->GetStoreView(), &Store());
    EXPECT_NE(mStore->GetLibraryPacks().GetGrid(), nullptr);
}

TEST_F(SoundStorePanelTest, ClicksOpenTheStoreAndPreviewAnAllowedRow)
{
    MakeStoreWithAlpha();
    BuildStorePanel();
    TestSupport::InjectedMouse mouse(mRoot);
    const auto click = [&](juce::Component& inTarget, juce::Point<int> inLocal) {
        const juce::Point<int> point = mRoot.getLocalPoint(&inTarget, inLocal);
        mouse.Pause();
        mouse.Click(static_cast<float>(point.x), static_cast<float>(point.y));
    };
    auto& toolbar = Part<Button>("Toolbar_SoundStore");
    click(toolbar, toolbar.getLocalBounds().getCentre());
    ASSERT_TRUE(Store().isVisible());
    ASSERT_TRUE(mStore->IsStoreOpened());
    SelectPack("Alpha");
    TestSupport::Settle();
    ASSERT_THAT(Rows(), ElementsAre("A1/Ann", "A2/Bob"));
    // The first row is previewed on opening; the second is clicked.
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "A1");

    StoreResultList& list = *Store().GetPresetList();
    click(list, {list.getWidth() / 4, list.GetRowY(1) + list.GetRowHeight() / 2});
    ASSERT_TRUE(RunUntil([this] { return mManager->GetCurrentPreset().mId.mName == "A2"; }));
    EXPECT_EQ(Part<SmartComponent>("Sound Store Preset Comments").GetText(), "warm A2");
    EXPECT_TRUE(Part<SmartComponent>("Sound Store Comments Container").isVisible());
}

TEST_F(SoundStorePanelTest, ThePackPageShowsInstrumentsIconAndInstallState)
{
    MakeStoreForPanel();
    BuildStorePanel();
    PackInfoViewer& viewer = Viewer();
    const std::string icons = std::string(TARSINE_RESOURCES_DIR) + "bitmap/store";
    PurchasablePackInfo pack = Pack(501, "Nebula", "Glowing pads");
    pack.mIconsFolder = icons;
    pack.mPresetCount = 42;
    pack.mDescription = "Long evolving textures.";
    pack.mParents = {{172, "Tarsine"}, {173, "Orbit"}, {174, "Delta"}};
    pack.mState = SoundStoreController::kPackNotInstalled;
    viewer.UpdatePackInfo(pack);

    EXPECT_EQ(Part<SmartComponent>("Pack Info Name").GetText(), "Nebula");
    EXPECT_EQ(Part<SmartComponent>("Pack Info Baseline").GetText(), "Glowing pads");
    EXPECT_EQ(Part<SmartComponent>("Pack Info Count").GetText(), "42 presets");
    EXPECT_EQ(Part<SmartComponent>("Pack Info Description").GetText(), "Long evolving textures.");
    EXPECT_EQ(Part<SmartComponent>("Pack Info Description Short").GetText(), "Long evolving textures.");
    EXPECT_EQ(Part<SmartComponent>("Pack Info Instruments").GetText(), "Tarsine, Orbit, Delta");
    auto& instrumentIcons = Part<SmartFilledComponent>("Pack Info Inst Icons");
    ASSERT_EQ(instrumentIcons.GetShownCount(), 2u);
    EXPECT_EQ(instrumentIcons.GetItem(0).GetText(), icons + "/173.png");
    EXPECT_EQ(instrumentIcons.GetItem(1).GetText(), icons + "/174.png");
    auto& icon = Part<SmartComponent>("Pack Info Icon");
    EXPECT_THAT(icon.GetBackgroundImagePath(), HasSubstr("default.png"));

    // A pack without pictures keeps the icon; a picture that is gone empties it.
    pack.mIconsFolder.clear();
    viewer.UpdatePackInfo(pack);
    EXPECT_THAT(icon.GetBackgroundImagePath(), HasSubstr("default.png"));
    fs::create_directories(mFolder / "no pictures");
    pack.mIconsFolder = (mFolder / "no pictures").string();
    viewer.UpdatePackInfo(pack);
    EXPECT_EQ(icon.GetBackgroundImagePath(), "");

    struct StateCase
    {
        int mState;
        bool mButtonShown;
        bool mButtonEnabled;
        const char* mText;
        bool mBusyShown;
    };
    auto& action = Part<Button>("Pack Action Button");
    auto& busy = Part<SmartComponent>("Pack Action Busy");
    for (const StateCase& test : std::vector<StateCase>{{2, true, true, "Install", false},
                                                        {3, true, false, "Installed", false},
                                                        {4, false, true, "Installed", true},
                                                        {2, true, true, "Install", false}})
    {
        SCOPED_TRACE(test.mState);
        viewer.SetActionState(test.mState);
        EXPECT_EQ(action.isVisible(), test.mButtonShown);
        EXPECT_EQ(action.isEnabled(), test.mButtonEnabled);
        EXPECT_EQ(action.GetText(), test.mText);
        EXPECT_EQ(busy.isVisible(), test.mBusyShown);
    }

    // The store controller drives the page's bar through an installation.
    IStatusBar* bar = viewer.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    viewer.ShowProgress(0.5f);
    EXPECT_TRUE(bar->IsProgressShown());
    EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.5);
    viewer.ShowProgress(0.0f);
    EXPECT_FALSE(bar->IsProgressShown());
}

TEST_F(SoundStorePanelTest, ThePackPageShowsTheStateItMissedWhenItOpensAgain)
{
    MakeStoreForPanel();
    mStore->AddPackRecord(Pack(501, "Nebula"));
    BuildStorePanel();
    CallSlot<void(int)>(Store(), "SoundStoreOpened", 1);
    SelectPack("Nebula");
    ASSERT_TRUE(Viewer().isVisible());
    ASSERT_EQ(Part<Button>("Pack Action Button").GetText(), "Install");
    Store().EmitStoreSignal("ShowHomePage");
    ASSERT_FALSE(Viewer().isVisible());

    // The installation ends while the page is away.
    mStore->SetPackInfoView(nullptr);
    mStore->SetPackState(501, SoundStoreController::kPackInstalled);
    mStore->SetPackInfoView(&Viewer());
    Store().OpenPackPage();

    EXPECT_TRUE(Viewer().isVisible());
    EXPECT_EQ(Part<Button>("Pack Action Button").GetText(), "Installed");
    EXPECT_FALSE(Part<Button>("Pack Action Button").isEnabled());
}

TEST_F(SoundStorePanelTest, OpeningAPackSortsByNameAndRowsShowTheirComments)
{
    MakeStoreWithAlpha();
    BuildStorePanel();
    SoundStore& store = Store();
    CallSlot<void(int)>(store, "SoundStoreOpened", 1);
    SelectPack("Alpha");
    EXPECT_THAT(Rows(), ElementsAre("A1/Ann", "A2/Bob"));
    auto& header = Part<StoreResultListHeader>("Store PRL Header");
    header.SortBy(1, false);
    EXPECT_THAT(Rows(), ElementsAre("A2/Bob", "A1/Ann"));
    EXPECT_THAT(LastLineWith("[execute]"), HasSubstr("ORDER BY sd.name DESC, is_allowed.value DESC"));

    store.OpenPackPage();
    EXPECT_EQ(header.GetActiveColumn(), 0u);
    EXPECT_TRUE(header.GetColumn(0).mUp);
    ASSERT_NE(header.GetColumn(0).mSortButton, nullptr);
    EXPECT_EQ(header.GetColumn(0).mSortButton->GetIcon().mIconText, "\xEF\x83\x98");
    EXPECT_THAT(LastLineWith("[execute]"), HasSubstr("ORDER BY is_allowed.value DESC, pi.name ASC"));
    EXPECT_THAT(Rows(), ElementsAre("A1/Ann", "A2/Bob"));

    // A click on an allowed row previews its preset and shows its comment.
    auto& comment = Part<SmartComponent>("Sound Store Preset Comments");
    auto& comments = Part<SmartComponent>("Sound Store Comments Container");
    EXPECT_EQ(comment.GetText(), "");
    EXPECT_FALSE(comments.isVisible());
    store.OnRowClicked(1, true);
    EXPECT_EQ(mManager->GetCurrentPreset().mId.mName, "A2");
    EXPECT_EQ(comment.GetText(), "warm A2");
    EXPECT_TRUE(comments.isVisible());

    // Hovering shows the hovered row's comment; leaving goes back to the selected
    // row's, and to nothing without a selection.
    store.GetPresetList()->SetSelectedRows({0});
    store.OnHoveredRowChanged(1);
    EXPECT_EQ(comment.GetText(), "warm A2");
    store.OnHoveredRowChanged(ResultList::kNoRow);
    EXPECT_EQ(comment.GetText(), "warm A1");
    store.GetPresetList()->SetSelectedRows({});
    store.OnHoveredRowChanged(ResultList::kNoRow);
    EXPECT_EQ(comment.GetText(), "");
    EXPECT_FALSE(comments.isVisible());
}

TEST_F(SoundStorePanelTest, TheStoreViewsRefuseAPanelWithoutTheStoreOrItsFonts)
{
    struct Case
    {
        const char* mWhat;
        bool mStoreController;
        const char* mConstants;
        const char* mComponents;
        const char* mError;
    };
    const char* fonts = R"(<string name="STORE_FONT" value="RobotoCondensed-Regular.ttf"/>)"
                        R"(<string name="STORE_BOLD_FONT" value="RobotoCondensed-Bold.ttf"/>)";
    const std::vector<Case> cases{
        {"root over the browser", false, "", R"(<soundstore title="s" x="0" y="0" w="10" h="10"/>)",
         "Can't use the SoundStore if there's no SoundStoreController !"},
        {"pack page over the browser", false, fonts, R"(<pack-info-viewer title="p" x="0" y="0" w="10" h="10"/>)",
         "Can't use PackInfoViewer if there's no SoundStoreController !"},
        {"pack page without its font", true, "", R"(<pack-info-viewer title="p" x="0" y="0" w="10" h="10"/>)",
         "String constant is missing : STORE_FONT"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        ResetPanel();
        DestroyStore();
        if (test.mStoreController)
            MakeStoreForPanel();
        else
            mManager->SetPresetBrowserController(std::make_unique<PresetBrowserController>(
                mPath, mManager.get(), std::vector<std::string>{"Tarsine"}, false, false,
                std::make_unique<TestSupport::RecordingPlaylistController>()));
        EXPECT_FALSE(BuildPanel(test.mComponents, "", test.mConstants));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}

TEST_F(SoundStorePanelTest, TheHomePageAndAPackPageLookAsDrawn)
{
    MakeStoreForPanel();
    for (int id = 101; id <= 108; ++id)
    {
        PurchasablePackInfo pack = Pack(id, "Pack " + std::to_string(id), "Baseline " + std::to_string(id));
        pack.mIconsFolder = std::string(TARSINE_RESOURCES_DIR) + "bitmap/store";
        pack.mPresetCount = id - 90;
        mStore->AddPackRecord(pack);
    }
    BuildStorePanel();
    SoundStore& store = Store();
    ASSERT_TRUE(store.OpenFromToolbarButton());
    TestSupport::Settle();
    TestSupport::ExpectLikeBaseline(store.createComponentSnapshot(store.getLocalBounds(), true, 1.0f),
                                    "soundstore-home");

    SelectPack("Pack 105");
    ASSERT_TRUE(Viewer().isVisible());
    TestSupport::Settle();
    TestSupport::ExpectLikeBaseline(store.createComponentSnapshot(store.getLocalBounds(), true, 1.0f),
                                    "soundstore-pack");
}

// Typing goes through the display's keyboard focus, which these tests share.
class SoundStoreTypingTest : public SoundStorePanelTest
{
protected:
    void TearDown() override
    {
        mMouse.reset();
        SoundStorePanelTest::TearDown();
    }

    TestSupport::DisplayFocusLock mFocusLock;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
};

TEST_F(SoundStoreTypingTest, SearchingPacksShowsTheResultsWithoutTheLatestSection)
{
    MakeStoreForPanel();
    AddPacks(6);
    mStore->AddPackRecord(Pack(120, "Nebula", "DarkPad layers"));
    BuildStorePanel();
    SoundStore& store = Store();
    ASSERT_TRUE(store.OpenFromToolbarButton());
    auto& latest = Part<SmartComponent>(SoundStoreController::kLatestListName);
    auto& title = Part<SmartComponent>("Store Collection Title");
    ASSERT_TRUE(latest.isVisible());
    ASSERT_EQ(title.GetText(), "COLLECTION");

    mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    SmartSearchBar& bar = *store.GetSearchBar();
    const juce::Point<int> centre = mRoot.getLocalPoint(&bar, bar.getLocalBounds().getCentre());
    mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    TestSupport::Settle();
    ASSERT_TRUE(bar.GetEditor().hasKeyboardFocus(true));
    TestSupport::TypeText(mRoot, "dark pad");

    ASSERT_TRUE(RunUntil([&] { return title.GetText() == SoundStore::kSearchTitle; }));
    EXPECT_FALSE(latest.isVisible());
    EXPECT_FALSE(Part<SmartComponent>("Store Latest Title").isVisible());
    EXPECT_THAT(mStore->GetAllPacks().GetValues(), ElementsAre("Nebula"));
}
} // namespace
