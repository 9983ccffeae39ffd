// The preset result list, its header and the slot drop areas, built by the real
// builder over a preset library and its database, driven through the window's peer:
// JUCE's own drag machinery carries the rows.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "PresetLibraryFixture.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/views/DropPresetComponent.h"
#include "PresetBrowser/playlists/IPlaylistPresetRow.h"
#include "PresetBrowser/views/IPresetBrowserView.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"

#include <gmock/gmock.h>

#include <chrono>
#include <numeric>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
class BrowserManager : public TestSupport::PreferencesPresetManager
{
public:
    bool Load(PresetData& ioPreset, unsigned inSlot) override
    {
        mLoaded.push_back(ioPreset.mId.mName + "@" + std::to_string(inSlot));
        return true;
    }
    std::vector<std::string> mLoaded;
};

// Live stepping and removals from playlists, recorded.
class SteppingPlaylists : public TestSupport::RecordingPlaylistController
{
public:
    bool HasCurrentItem() const override { return mCurrent; }
    bool SelectNextPreset() override
    {
        mCalls.push_back("next");
        return true;
    }
    void SelectPreviousPreset() override { mCalls.push_back("previous"); }
    void RemovePresetFromPlaylist(const std::string& inPath, int32_t inPlaylist) override
    {
        mCalls.push_back("remove " + inPath + " from " + std::to_string(inPlaylist));
    }
    bool mCurrent = false;
};

// A preset row of a playlist, as a drag source.
class PlaylistRow : public juce::Component, public IPlaylistPresetRow
{
public:
    SPresetInfo GetPresetInfo() const override { return {3, "/copies/Alpha", "Alpha"}; }
    int32_t GetPlaylistIndex() const override { return 4; }
};

class LivePanel : public juce::Component
{
public:
    bool keyPressed(const juce::KeyPress&) override
    {
        ++mKeys;
        return true;
    }
    int mKeys = 0;
};

class DragRoot : public SmartComponent, public juce::DragAndDropContainer
{
public:
    using SmartComponent::SmartComponent;
};

// What the browser panel does for the list and its header.
class PanelStub : public SmartComponent, public IPresetBrowserView
{
public:
    PanelStub() : SmartComponent("Preset Browser") {}

    void ShowResultRows(const std::vector<PresetResultRow>& inRows, bool inStoreOpen) override
    {
        std::vector<SBrowserRow> rows;
        for (const PresetResultRow& row : inRows)
        {
            SBrowserRow display;
            display.mFirstColumnText = row.mId.mName;
            display.mSecondColumnText = row.mId.mType;
            display.mPlayerMulti = row.mId.mMode == 1 && row.mId.mInstrumentId == 1 ? 1 : 0;
            display.mFavourite = row.mId.mIsFavorite ? 1 : 0;
            display.mFeatured = row.mFeatured ? 1 : 0;
            rows.push_back(display);
        }
        mList->SetRows(rows);
        mList->SetStoreMode(inStoreOpen);
    }
    void SelectCurrentPresetInResults(int32_t) override {}
    void SelectResultRow(int32_t inRow, bool) override
    {
        mList->SetSelectedRows(inRow < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{inRow});
    }
    void ClearSearchAndFavourites() override {}
    void RefreshSearchResultGroups(const std::vector<SearchResultGroup>&, int32_t) override {}
    void ShowResultCounts(size_t inResults, size_t inSelected) override
    {
        mHeader->SetPresetCountText(static_cast<int32_t>(inSelected), static_cast<int32_t>(inResults));
    }

    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
};

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(Signals& ioOwner, const std::string& inName)
{
    SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

const std::string kLook = R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" )"
                          R"(header-color="0xFF00FF00" bar-color="0xFF00C000" font="Roboto" fontsize-title="14" )"
                          R"(fontsize="12" scrollbar-width="6" row-height="20" bg-hover-color="0xFF303030" )"
                          R"(bg-active-color="0xFF0000C0" text-hover-color="0xFFFFFF00" text-active-color="0xFFFFFFFF" )"
                          R"(text-color-grey="0xFF808080" padding-x="0.05")";

struct Parts
{
    bool mSearchBar = true;
    bool mFavButton = true;
    bool mMessagePopup = true;
    std::string mSlot2 = "SLOT_TWO";
};

std::string Description(const Parts& inParts)
{
    std::string text = R"(<rootnode><constants><string name="SLOT_TWO" value="2"/></constants>)"
                       R"(<components x="0" y="0" w="600" h="400">)"
                       R"(<presetbrowserresultlistheader title="PRL Header" x="0" y="0" w="300" h="40")"
                       + kLook + ">";
    if (inParts.mFavButton)
        text += R"(<button title="PRL Header Fav Button" x="270" y="5" w="20" h="20"/>)";
    text += R"(</presetbrowserresultlistheader><presetbrowserresultlist title="PRL" x="0" y="40" w="300" h="200")"
            + kLook + "/>";
    if (inParts.mSearchBar)
        text += R"(<smartcomponent title="searchbar" x="300" y="0" w="100" h="20"/>)";
    if (inParts.mMessagePopup)
        text += R"(<smartcomponent title="MessagePopup" x="400" y="0" w="10" h="10"/>)";
    text += R"(<droppresetcomponent title="Slot 0" x="320" y="100" w="100" h="60" slot="0" fg_drag_color="0xFF00FF00"/>)"
            R"(<droppresetcomponent title="Slot 2" x="320" y="180" w="100" h="60" fg_drag_color="0xFF00FF00" slot=")"
            + inParts.mSlot2 + R"("/>)"
            R"(<droppresetcomponent title="Drag Only" x="450" y="100" w="100" h="60" drag_only="0" )"
            R"(fg-color="0x40FFFFFF" fg_drag_color="0xFFFF0000"/>)"
            R"(</components><actions>)"
            R"(<connect title="flash 0" src="PRL" signal="StartDraggingPreset" dest="Slot 0" slot="StartDraggingPreset"/>)"
            R"(<connect title="flash 2" src="PRL" signal="StartDraggingPreset" dest="Slot 2" slot="StartDraggingPreset"/>)"
            R"(</actions></rootnode>)";
    return text;
}

// Alpha, Beta, Delta, Gamma and Omega, in name order; Omega's row is a multi's.
class PresetResultListTest : public TestSupport::InterfaceTest, public Brevoni::CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-resultlist-");
        fs::create_directories(mFolder);
        std::ofstream(mFolder / "log.conf") << "gui\tnotice\npreset\tnotice\n";
        Brevoni::CLog::GetInstance()->Configure((mFolder / "log.conf").string(), "");
        Brevoni::CLog::GetInstance()->mOutput = this;
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Omega"})
            mPaths[name] = TestSupport::WriteLibraryPreset(mFolder, {name});
        auto playlists = std::make_unique<SteppingPlaylists>();
        mPlaylists = playlists.get();
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, true, false,
            std::move(playlists)));
        mController = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        mRoot.setSize(600, 400);
    }

    void TearDown() override
    {
        mManager.SetPresetBrowserController(nullptr);
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    size_t CountLines(const std::string& inText) const
    {
        return static_cast<size_t>(std::count_if(mLog.begin(), mLog.end(), [&](const std::string& inLine) {
            return inLine.find(inText) != std::string::npos;
        }));
    }

    bool Build(const Parts& inParts, IPresetManager* inManager = nullptr)
    {
        const fs::path path = mFolder / "browser_gui.xml";
        std::ofstream(path) << Description(inParts);
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(inManager != nullptr ? inManager : &mManager, &mMidi,
                                                               &mRoot, 0);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    // The panel's part: the controller listens to both views and fills the rows.
    // Off the desktop, nothing can take the keyboard focus from other tests.
    void BuildBrowser(bool inOnDesktop = true)
    {
        ASSERT_TRUE(Build({})) << mBuilder->GetLastError();
        mList = dynamic_cast<PresetBrowserResultList*>(mBuilder->GetComponent("PRL"));
        mHeader = dynamic_cast<PresetBrowserResultListHeader*>(mBuilder->GetComponent("PRL Header"));
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mHeader, nullptr);
        mPanel.mList = mList;
        mPanel.mHeader = mHeader;
        mList->AddListener(mController);
        mHeader->AddListener(mController);
        mController->filterPresetList("", false, 2, 1, false, 2, false);
        auto& rows = mController->GetModel().GetResultRows();
        ASSERT_EQ(rows.size(), 5u);
        // Omega's row as the preset player's multis have it.
        rows[4].mId.mInstrumentId = 1;
        rows[4].mId.mMode = 1;
        mController->AttachBrowserView(&mPanel);
        ASSERT_EQ(mList->GetRows().size(), 5u);
        ASSERT_EQ(mList->GetRows()[4].mPlayerMulti, 1);
        if (inOnDesktop)
            mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    }

    DropPresetComponent& Area(const std::string& inName)
    {
        return *dynamic_cast<DropPresetComponent*>(mBuilder->GetComponent(inName));
    }

    static float RowY(int32_t inRow) { return 40.0f + 20.0f * static_cast<float>(inRow) + 10.0f; }

    // A row pressed, dragged past the threshold, carried to a point and released.
    void DragRowTo(int32_t inRow, float inX, float inY)
    {
        mMouse->Pause();
        mMouse->Down(50, RowY(inRow));
        mMouse->Drag(50, RowY(inRow) + 8);
        mMouse->Drag((50 + inX) / 2, (RowY(inRow) + inY) / 2);
        mMouse->Drag(inX, inY);
        mMouse->Up(inX, inY);
        // The drag image goes away on its own timer; the next drag waits for it.
        ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    }

    static void Pump(int inMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(inMs);
    }

    // Pixels of the list's picture in the mark's colour (the text colour, 0xE0 grey),
    // far from the background (0x10) and from the hover mark's faint yellow.
    int MarkPixels(juce::Rectangle<int> inArea) const
    {
        const juce::Image picture = mList->createComponentSnapshot(mList->getLocalBounds());
        int count = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
                count += picture.getPixelAt(x, y).getBlue() >= 0xC0 ? 1 : 0;
        return count;
    }

    fs::path mFolder;
    std::map<std::string, std::string> mPaths;
    std::vector<std::string> mLog;
    BrowserManager mManager;
    PresetBrowserController* mController = nullptr;
    SteppingPlaylists* mPlaylists = nullptr;
    TestSupport::MidiTableStub mMidi;
    DragRoot mRoot{"View Component"};
    PanelStub mPanel;
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
};
} // namespace

TEST_F(PresetResultListTest, TheSubtitleCountsResultsAndSelectionsFromTwo)
{
    BuildBrowser();
    struct Case
    {
        int32_t mResults;
        int32_t mSelected;
        std::string mText;
    };
    const Case cases[] = {{0, 0, "0 preset"},
                          {1, 1, "1 preset"},
                          {2, 0, "2 presets"},
                          {12, 3, "12 presets ( 3 selected )"},
                          {5, 1, "5 presets"}};
    for (const Case& entry : cases)
    {
        mHeader->SetPresetCountText(entry.mSelected, entry.mResults);
        EXPECT_EQ(mHeader->GetCountText(), entry.mText);
    }
    EXPECT_THAT(mHeader->GetColumn(1).mOptions, ElementsAre("Type", "Designer", "Bank"));
}

TEST_F(PresetResultListTest, AClickLoadsItsRowOnceAfterTheClickDelay)
{
    BuildBrowser();
    const auto start = std::chrono::steady_clock::now();
    mMouse->Click(50, RowY(1));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
    Pump(500);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta@0"));
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(1));
    EXPECT_EQ(mHeader->GetCountText(), "5 presets");
}

TEST_F(PresetResultListTest, TheFavouriteSquareTogglesOnlyTheMarkAndShowsItOutsideTheStore)
{
    BuildBrowser();
    const int h = mList->GetRowHeight();
    // The row's square, above its separator line.
    const juce::Rectangle<int> square(mList->getWidth() - h, 2 * h, h, h - 1);
    ASSERT_EQ(MarkPixels(square), 0);
    mMouse->Click(mList->getWidth() - h / 2.0f, RowY(2));
    mMouse->Move(590, 390);
    ASSERT_TRUE(RunUntil([this] { return mList->GetRows()[2].mFavourite != 0; }));
    EXPECT_TRUE(mManager.mLoaded.empty());
    EXPECT_TRUE(mList->GetSelectedRows().empty());
    EXPECT_GE(MarkPixels(square), h * h / 4) << "the favourite mark fills much of its square";
    mList->SetStoreMode(true);
    EXPECT_EQ(MarkPixels(square), 0) << "no marks while the store is open";
    mList->SetStoreMode(false);

    // A double click in the square toggles once; a click left of it is a row click.
    mMouse->Pause();
    mMouse->Click(mList->getWidth() - 2.0f, RowY(2));
    mMouse->Click(mList->getWidth() - 2.0f, RowY(2));
    ASSERT_TRUE(RunUntil([this] { return mList->GetRows()[2].mFavourite == 0; }));
    Pump(500);
    EXPECT_EQ(mList->GetRows()[2].mFavourite, 0);
    EXPECT_TRUE(mManager.mLoaded.empty());
    mMouse->Pause();
    mMouse->Click(mList->getWidth() - h - 1.0f, RowY(2));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Delta@0"));
}

TEST_F(PresetResultListTest, AClickOnARowGoneInARefillDoesNothing)
{
    BuildBrowser();
    const std::vector<SBrowserRow> rows = mList->GetRows();
    // On the row's name, then on its favourite square.
    for (const float x : {50.0f, mList->getWidth() - 2.0f})
    {
        mList->SetRows(rows);
        mMouse->Pause();
        mMouse->Click(x, RowY(4));
        mList->SetRows({rows.front()});
        mList->timerCallback(ResultList::kClickTimer);
        EXPECT_EQ(mList->GetRows().front().mFavourite, 0) << x;
        EXPECT_TRUE(mList->GetSelectedRows().empty()) << x;
    }
    Pump(500);
    EXPECT_TRUE(mManager.mLoaded.empty());
}

TEST_F(PresetResultListTest, ARowDragStartsAtSevenPixelsAndItsReleaseClicksNothing)
{
    BuildBrowser();
    std::vector<std::string> signals;
    SignalOf<void(int)>(*mList, "StartDraggingPresetList").connect([&](int inCount) {
        signals.push_back("list " + std::to_string(inCount));
    });
    SignalOf<void(int)>(*mList, "StartDraggingPreset").connect([&](int inMulti) {
        signals.push_back("preset " + std::to_string(inMulti));
    });
    SignalOf<void()>(*mList, "PresetDropped").connect([&] { signals.push_back("dropped"); });
    mList->SetSelectedRows({2});

    mMouse->Down(50, RowY(0));
    mMouse->Drag(50, RowY(0) + 6);
    EXPECT_FALSE(mList->IsDraggingRows());
    mMouse->Drag(50, RowY(0) + 7);
    EXPECT_TRUE(mList->IsDraggingRows());
    EXPECT_THAT(mList->GetDraggedRows(), ElementsAre(0));
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(2)) << "the visible selection stays";
    mMouse->Drag(60, RowY(0) + 20);
    mMouse->Up(60, RowY(0) + 20);
    ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    Pump(500);
    EXPECT_THAT(signals, ElementsAre("list 1", "preset 0", "dropped"));
    EXPECT_TRUE(mManager.mLoaded.empty());
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(2));

    signals.clear();
    DragRowTo(4, 150, RowY(4) + 40);
    EXPECT_THAT(signals, ElementsAre("list 1", "preset 1", "dropped")) << "the multi's flag";
}

// A row without a name carries nothing: pressing and dragging it starts no drag, and
// the next click is a click.
TEST_F(PresetResultListTest, ADragFromAnUnnamedRowLeavesTheNextClickAClick)
{
    BuildBrowser();
    mController->GetModel().GetResultRows()[1].mId.mName.clear();
    mController->AttachBrowserView(&mPanel);
    ASSERT_TRUE(mList->GetRows()[1].mFirstColumnText.empty());
    int dropped = 0;
    SignalOf<void()>(*mList, "PresetDropped").connect([&] { ++dropped; });

    DragRowTo(1, 60, RowY(1) + 30);
    EXPECT_FALSE(mList->IsDraggingRows());
    mMouse->Pause();
    mMouse->Click(50, RowY(3));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(3));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Gamma@0"));
    EXPECT_EQ(dropped, 0);
}

TEST_F(PresetResultListTest, AtMost128SelectedRowsAreDragged)
{
    BuildBrowser();
    mList->SetRows(std::vector<SBrowserRow>(140, mList->GetRows().front()));
    std::vector<int> counts;
    SignalOf<void(int)>(*mList, "StartDraggingPresetList").connect([&](int inCount) { counts.push_back(inCount); });
    for (const int32_t selected : {129, 128})
    {
        std::vector<int32_t> rows(static_cast<size_t>(selected));
        std::iota(rows.begin(), rows.end(), 0);
        mList->SetSelectedRows(rows);
        DragRowTo(0, 150, 300);
    }
    EXPECT_THAT(counts, ElementsAre(128));
    EXPECT_EQ(mList->GetDraggedRows().size(), 128u);
}

TEST_F(PresetResultListTest, ADragWithoutAContainerDoesNothing)
{
    BuildBrowser();
    juce::Component plain;
    mRoot.removeChildComponent(mList);
    plain.addAndMakeVisible(mList);
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent drag(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, 40.0f},
                                juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, mList, mList,
                                now, {50.0f, 10.0f}, now, 1, true);
    mList->mouseDrag(drag);
    EXPECT_FALSE(mList->IsDraggingRows());
    plain.removeChildComponent(mList);
    mRoot.addAndMakeVisible(mList);
}

TEST_F(PresetResultListTest, ASlotAreaLoadsOneDroppedSinglePresetIntoItsSlot)
{
    BuildBrowser();
    std::vector<std::string> loads;
    for (const char* name : {"Slot 0", "Slot 2", "Drag Only"})
        SignalOf<void(const std::string&, int)>(Area(name), "SlotToLoad")
            .connect([&loads](const std::string& inPath, int inSlot) {
                loads.push_back(fs::path(inPath).stem().string() + "@" + std::to_string(inSlot));
            });
    std::vector<int> entered;
    SignalOf<void(int)>(Area("Drag Only"), "DragEnteredOnDragOnly").connect([&](int inValue) {
        entered.push_back(inValue);
    });
    const juce::Colour dragOnlyColour = Area("Drag Only").GetForegroundColour();

    DragRowTo(1, 370, 210);
    EXPECT_THAT(loads, ElementsAre("Beta@2"));
    EXPECT_EQ(CountLines("drop on slot 2 preset "), 1u);
    EXPECT_EQ(Area("Slot 2").GetForegroundColour(), juce::Colour(0x00FFFFFFu)) << "back to its own colour";

    mList->SetSelectedRows({0, 1});
    DragRowTo(0, 370, 210);
    mList->SetSelectedRows({});
    DragRowTo(4, 370, 210);
    EXPECT_THAT(loads, ElementsAre("Beta@2")) << "two rows, and a multi on a part, are refused";
    DragRowTo(0, 370, 130);
    EXPECT_THAT(loads, ElementsAre("Beta@2", "Alpha@0"));
    DragRowTo(4, 370, 130);
    ASSERT_EQ(loads.size(), 3u) << "the whole preset takes a multi";
    EXPECT_THAT(loads.back(), testing::EndsWith("@0"));

    DragRowTo(3, 500, 130);
    EXPECT_THAT(entered, ElementsAre(1));
    EXPECT_EQ(Area("Drag Only").GetForegroundColour(), dragOnlyColour);
    EXPECT_EQ(loads.size(), 3u);
    const juce::DragAndDropTarget::SourceDetails playlistDrag(PresetBrowserResultList::kPlaylistDragDescription, mList, {});
    EXPECT_FALSE(Area("Slot 0").isInterestedInDragSource(playlistDrag));
    EXPECT_FALSE(Area("Drag Only").isInterestedInDragSource(playlistDrag));
}

TEST_F(PresetResultListTest, ADraggedRowGoneFromTheControllersRowsIsRefused)
{
    BuildBrowser();
    mList->SetRows(std::vector<SBrowserRow>(8, mList->GetRows().front()));
    mList->SetSelectedRows({7});
    std::vector<std::string> loads;
    SignalOf<void(const std::string&, int)>(Area("Slot 0"), "SlotToLoad")
        .connect([&loads](const std::string& inPath, int) { loads.push_back(inPath); });
    DragRowTo(7, 370, 130);
    EXPECT_TRUE(loads.empty());
}

TEST_F(PresetResultListTest, AStartedDragFlashesTheAreasThatCanTakeIt)
{
    BuildBrowser();
    DropPresetComponent& slot0 = Area("Slot 0");
    DropPresetComponent& slot2 = Area("Slot 2");
    auto& start = SignalOf<void(int)>(*mList, "StartDraggingPreset");
    start(1);
    EXPECT_TRUE(slot0.isTimerRunning());
    EXPECT_FALSE(slot2.isTimerRunning()) << "a part takes no multi";
    start(0);
    EXPECT_EQ(slot2.getTimerInterval(), DropPresetComponent::kFirstFlashMs);
    std::vector<int> alphas;
    for (int tick = 0; tick < 12; ++tick)
    {
        slot2.timerCallback();
        alphas.push_back(slot2.GetForegroundColour().getAlpha());
    }
    EXPECT_THAT(alphas, ElementsAre(255, 230, 204, 179, 153, 127, 102, 76, 51, 25, 25, 25));
    EXPECT_FALSE(slot2.isTimerRunning());
    EXPECT_EQ(slot0.getTimerInterval(), DropPresetComponent::kFirstFlashMs);
    slot0.timerCallback();
    EXPECT_EQ(slot0.getTimerInterval(), DropPresetComponent::kFlashStepMs);
    EXPECT_FALSE(Area("Drag Only").isTimerRunning());
}

TEST_F(PresetResultListTest, MissingPartsAndBadSlotsFailTheBuild)
{
    struct Case
    {
        Parts mParts;
        std::string mError;
    };
    const Case cases[] = {
        {{false, true, true, "2"}, "[PresetBrowserResultList] cannot find searchbar"},
        {{true, false, true, "2"}, "PRL component is missing : PRL Header Fav Button"},
        {{true, true, false, "2"}, "Mandatory component MessagePopup not found"},
        {{true, true, true, "two"}, "stoi"},
    };
    for (const Case& entry : cases)
    {
        EXPECT_FALSE(Build(entry.mParts)) << entry.mError;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
    TestSupport::NoPresetManager noBrowser;
    EXPECT_FALSE(Build({}, &noBrowser));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}

TEST_F(PresetResultListTest, KeysGoToTheSearchBarThenThePlaylistThenTheList)
{
    BuildBrowser(false);
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(mList->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(0));

    mPlaylists->mCurrent = true;
    mPlaylists->mCalls.clear();
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(mList->keyPressed(juce::KeyPress('a')));
    EXPECT_THAT(mPlaylists->mCalls, ElementsAre("next", "previous"));
    EXPECT_THAT(mList->GetSelectedRows(), ElementsAre(0));

    LivePanel live;
    mList->SetLivePanel(&live);
    mController->SetLiveMode(true);
    mPlaylists->mCalls.clear();
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(live.mKeys, 2);
    EXPECT_TRUE(mPlaylists->mCalls.empty());
    mList->SetLivePanel(nullptr);
}

TEST_F(PresetResultListTest, APlaylistsPresetDroppedOnTheListLeavesItsPlaylist)
{
    BuildBrowser(false);
    PlaylistRow row;
    const juce::DragAndDropTarget::SourceDetails playlistDrag(PresetBrowserResultList::kPlaylistDragDescription, &row, {});
    const juce::DragAndDropTarget::SourceDetails ownRows(PresetBrowserResultList::kRowDragDescription, mList, {});
    EXPECT_FALSE(mList->isInterestedInDragSource(ownRows));
    ASSERT_TRUE(mList->isInterestedInDragSource(playlistDrag));
    mPlaylists->mCalls.clear();
    mList->itemDropped(playlistDrag);
    EXPECT_TRUE(mPlaylists->mCalls.empty()) << "a drop that never entered";
    mList->itemDragEnter(playlistDrag);
    mList->itemDropped(playlistDrag);
    mList->itemDropped(playlistDrag);
    EXPECT_THAT(mPlaylists->mCalls, ElementsAre("remove /copies/Alpha from 4"));
}
