// The live panel over a real database and the instrument's playlists: its cells and
// rows at the view scales, clicks that load the row's own preset also across empty
// slots, the arrow keys, the selection and highlight looks, and bad descriptions.
#include "PlaylistEditorTestSupport.h"

#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "PresetBrowser/playlists/PlaylistLiveComponent.h"
#include "PresetBrowser/playlists/PlaylistLivePanel.h"
#include "PresetBrowser/views/PresetLiveComponent.h"

using namespace PlaylistEditorTestSupport;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr juce::uint32 kPanelBackground = 0xFF202020u;
constexpr juce::uint32 kSelected = 0xFF0000C0u;
constexpr juce::uint32 kRowHover = 0xFF3060A0u;
constexpr juce::uint32 kLiveSeparator = 0xFF00FF00u;

class PlaylistLivePanelTest : public PlaylistEditorTest
{
protected:
    // The panel inside its viewport, linked to the controller as the browser view
    // links it, in a window on the desktop.
    bool BuildPanel(const std::string& inAttributes = "", bool inViewport = true)
    {
        const std::string panel = R"(<liveplaylistpanel title="Live Playlist Panel" x="0" y="0" w="1000" h="600" )"
                                  R"(bg-color="0xFF202020" font="Roboto" fontsize="14" )"
                                  R"(playlist-text-color="0xFFFFFFFF" preset-text-color-active="0xFFFFFF00" )"
                                  R"(preset-text-color-inactive="0xFFC0C0C0" preset-bg-color-active="0xFF0000C0" )"
                                  R"(preset-hover-color="0xFF3060A0" separator-color="0xFF00FF00" )" +
                                  inAttributes + "/>";
        std::string text = R"(<rootnode><components x="0" y="0" w="1000" h="600">)";
        text += inViewport ? R"(<zoomablecomponent title="Playlist Live Viewport" x="0" y="0" w="1000" h="600" )"
                             R"(attached_comp="Live Playlist Panel" zooming="0" show-scrollbar="0">)" +
                                 panel + "</zoomablecomponent>"
                           : panel;
        text += "</components></rootnode>";
        const fs::path path = mFolder / "live_gui.xml";
        std::ofstream(path) << text;
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        mPanel = dynamic_cast<PlaylistLivePanel*>(mBuilder->GetComponent("Live Playlist Panel"));
        EXPECT_NE(mPanel, nullptr);
        mPanel->SetPlaylistController(mPlaylists);
        mPanel->setSize(1000, mPanel->getHeight());
        mPlaylists->RefreshPlaylists();
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        // Left of the cells, so that no row shows its hover look.
        mMouse->Move(5.0f, 5.0f);
        return true;
    }

    PresetLiveComponent& Row(int32_t inCell, int32_t inRow) const { return *mPanel->GetCell(inCell)->GetRow(inRow); }

    std::vector<std::string> RowTexts(int32_t inCell) const
    {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < mPanel->GetCell(inCell)->GetNbPresets(); ++row)
            texts.push_back(Row(inCell, row).GetText());
        return texts;
    }

    // A pixel near the row's right end, away from its text.
    juce::uint32 RowPixel(int32_t inCell, int32_t inRow) const
    {
        PresetLiveComponent& row = Row(inCell, inRow);
        const juce::Image shot = row.createComponentSnapshot(row.getLocalBounds(), true, 1.0f);
        return shot.getPixelAt(row.getWidth() - 10, row.getHeight() / 2).getARGB();
    }

    void ClickRow(int32_t inCell, int32_t inRow)
    {
        mManager.mLoaded.clear();
        Click(Row(inCell, inRow));
        ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    }

    PlaylistLivePanel* mPanel = nullptr;
};

TEST_F(PlaylistLivePanelTest, CellsAndRowsFollowTheViewScaleAndTheWidth)
{
    MakePlaylists({{0, {"Alpha", "Beta", "Gamma"}}, {1, {"Delta"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    ASSERT_EQ(mPanel->GetNbCells(), 2);
    EXPECT_EQ(mPanel->GetCell(0)->GetText(), "P0");
    EXPECT_THAT(RowTexts(0), ElementsAre("1 - Alpha", "2 - Beta", "3 - Gamma"));
    DeclarativeUI::ViewCompImageCache cache;
    for (const int scale : {1, 2})
    {
        SCOPED_TRACE(scale);
        cache.SetScale(scale);
        mPanel->SetViewImageCache(&cache);
        mPanel->Rebuild();
        PlaylistLiveComponent& cell = *mPanel->GetCell(0);
        EXPECT_EQ(cell.getBounds(), juce::Rectangle<int>(15, 0, 970, 210 * scale));
        for (int32_t row = 0; row < 3; ++row)
            EXPECT_EQ(Row(0, row).getBounds(), juce::Rectangle<int>(0, (60 + 50 * row) * scale, 970, 50 * scale));
        EXPECT_EQ(mPanel->GetCell(1)->getY(), cell.getBottom());
        EXPECT_EQ(mPanel->getHeight(), (210 + 110) * scale);
        // Separators under every row and above the first, as thick as the scale.
        const juce::Image shot = cell.createComponentSnapshot(cell.getLocalBounds(), true, 1.0f);
        for (const int y : {60 * scale - 1, 110 * scale - 1, 160 * scale - scale, 210 * scale - 1})
            EXPECT_EQ(shot.getPixelAt(900, y).getARGB(), kLiveSeparator) << y;
        EXPECT_EQ(shot.getPixelAt(900, 60 * scale + 2 * scale).getARGB(), kPanelBackground);
    }
    mPanel->SetViewImageCache(nullptr);

    // Without a playlist the panel is one hidden pixel; a new playlist shows it again.
    mPlaylists->DeletePlaylist(1, true);
    mPlaylists->DeletePlaylist(0, true);
    EXPECT_EQ(mPanel->GetNbCells(), 0);
    EXPECT_FALSE(mPanel->isVisible());
    EXPECT_EQ(mPanel->getHeight(), 1);
    mPlaylists->AddOrRenamePlaylist("Encore", 3, true);
    EXPECT_EQ(mPanel->GetNbCells(), 1);
    EXPECT_TRUE(mPanel->isVisible());
    EXPECT_EQ(mPanel->getHeight(), 60);
}

TEST_F(PlaylistLivePanelTest, AClickLoadsTheRowsOwnPresetAlsoAcrossEmptySlots)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma"}}});
    // Slots 1 to 3 of the second playlist stay empty.
    mPlaylists->SetPlaylistPreset(mPaths.at("Delta"), 1, 4, true);
    ASSERT_TRUE(BuildPanel()) << Failure();
    ASSERT_THAT(RowTexts(1), ElementsAre("1 - Gamma", "5 - Delta"));

    ClickRow(1, 1);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Delta"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 5);
    EXPECT_TRUE(Row(1, 1).GetToggleState());
    EXPECT_EQ(RowPixel(1, 1), kSelected);

    ClickRow(0, 1);
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta"));
    EXPECT_FALSE(Row(1, 1).GetToggleState()) << "one row is on at a time";
    EXPECT_TRUE(Row(0, 1).GetToggleState());
    EXPECT_EQ(mPanel->GetSelection(), std::make_pair(0, 1));

    // The selection survives a rebuild.
    mPanel->Rebuild();
    EXPECT_TRUE(Row(0, 1).GetToggleState());
}

TEST_F(PlaylistLivePanelTest, ArrowsStepThePresetsAndAreLeftAloneWithModifiers)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    ClickRow(0, 0);
    struct Case
    {
        juce::KeyPress mKey;
        bool mUsed;
        int32_t mCurrent;
        std::string mLoaded;
    };
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    const Case cases[] = {{juce::KeyPress(juce::KeyPress::downKey), true, 2, "Beta"},
                          {juce::KeyPress(juce::KeyPress::downKey), true, 4, "Gamma"},
                          {juce::KeyPress(juce::KeyPress::downKey), true, 4, ""},
                          {juce::KeyPress(juce::KeyPress::upKey, shift, 0), false, 4, ""},
                          {juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0), false, 4, ""},
                          {juce::KeyPress(juce::KeyPress::upKey), true, 2, "Beta"},
                          {juce::KeyPress('a'), false, 2, ""}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mKey.getTextDescription().toStdString());
        mManager.mLoaded.clear();
        EXPECT_EQ(mPanel->keyPressed(entry.mKey), entry.mUsed);
        EXPECT_EQ(mPlaylists->GetCurrentItem(), entry.mCurrent);
        if (!entry.mLoaded.empty())
        {
            ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
            EXPECT_THAT(mManager.mLoaded, ElementsAre(entry.mLoaded));
        }
        else
            EXPECT_TRUE(mManager.mLoaded.empty());
    }
}

TEST_F(PlaylistLivePanelTest, TheHighlightShowsOnTheRowsAndMovingItRestoresThem)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    ClickRow(0, 0);
    mMouse->Move(5.0f, 5.0f);
    const juce::uint32 plain = RowPixel(0, 1);
    EXPECT_EQ(plain, kPanelBackground);

    mPlaylists->SetHighlightedItem(2, false);
    EXPECT_EQ(mPanel->GetHighlight(), std::make_pair(0, 1));
    EXPECT_EQ(RowPixel(0, 1), kRowHover) << "another row takes the hover colour";
    mPlaylists->SetHighlightedItem(1, false);
    EXPECT_EQ(RowPixel(0, 0), kSelected) << "the loaded row keeps its own";
    EXPECT_EQ(RowPixel(0, 1), plain);
    mPlaylists->SetHighlightedItem(0, false);
    EXPECT_EQ(mPanel->GetHighlight(), std::make_pair(0, -1));
    EXPECT_EQ(RowPixel(0, 0), kSelected);
}

// Programs name slots, as the rows number them: Delta sits in slot 6 after a gap.
TEST_F(PlaylistLivePanelTest, AProgramChangeLoadsThatPresetOfTheCurrentPlaylistAndShowsIt)
{
    MakePlaylists({{0, {"Alpha", "Beta", "Gamma"}}});
    mPlaylists->SetPlaylistPreset(mPaths.at("Delta"), 0, 6, true);
    ASSERT_TRUE(BuildPanel()) << Failure();
    ASSERT_THAT(RowTexts(0), ElementsAre("1 - Alpha", "2 - Beta", "3 - Gamma", "7 - Delta"));
    struct Case
    {
        int32_t mProgram;
        std::string mName;
        int32_t mRow;
    };
    const std::vector<Case> cases{{2, "Gamma", 2}, {6, "Delta", 3}, {3, "", -1}, {7, "", -1}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mProgram);
        mManager.mLoaded.clear();
        EXPECT_EQ(mBrowser->SelectPresetFromProgramChange(entry.mProgram), !entry.mName.empty());
        if (entry.mName.empty())
        {
            Pump(50);
            EXPECT_TRUE(mManager.mLoaded.empty());
            continue;
        }
        ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
        EXPECT_THAT(mManager.mLoaded, ElementsAre(entry.mName));
        EXPECT_TRUE(Row(0, entry.mRow).GetToggleState());
    }
}

// The live list here: 0 P0, 1 Alpha, 2 Beta, 3 P1, 4 Gamma.
TEST_F(PlaylistLivePanelTest, EverySelectionShowsItsLivePositionOnTheHardware)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    mManager.mLivePositions.clear();

    ClickRow(1, 0);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    mBrowser->SetCurrentPlaylistIndex(0);
    EXPECT_TRUE(mBrowser->SelectPresetFromProgramChange(0));
    EXPECT_THAT(mManager.mLivePositions, ElementsAre(4.0f, 2.0f, 1.0f));
}

TEST_F(PlaylistLivePanelTest, SelectingAnItemBelowTheViewScrollsItIntoView)
{
    MakePlaylists({{0, {"Alpha", "Beta", "Gamma", "Delta"}},
                   {1, {"Alpha", "Beta", "Gamma", "Delta"}},
                   {2, {"Alpha", "Beta", "Gamma", "Delta"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(mBuilder->GetComponent("Playlist Live Viewport"));
    ASSERT_NE(zoomable, nullptr);
    ASSERT_GT(mPanel->getHeight(), zoomable->GetViewport().getViewHeight());
    EXPECT_EQ(zoomable->GetViewport().getViewPositionY(), 0);
    ASSERT_TRUE(mPlaylists->SelectItem(14, false));
    const juce::Rectangle<int> row = mPanel->getLocalArea(&Row(2, 3), Row(2, 3).getLocalBounds());
    EXPECT_TRUE(zoomable->GetViewport().getViewArea().contains(row.getTopLeft())) << row.toString();
}

TEST_F(PlaylistLivePanelTest, TheItemMappingCountsHeadersAndRows)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma"}}});
    ASSERT_TRUE(BuildPanel()) << Failure();
    const std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> cases{
        {0, {0, -1}}, {1, {0, 0}}, {2, {0, 1}}, {3, {1, -1}}, {4, {1, 0}}, {9, {1, 0}}};
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(mPanel->MapItem(item), expected) << item;
}

TEST_F(PlaylistLivePanelTest, BadDescriptionsAreRefusedOrKeepTheDefaults)
{
    EXPECT_FALSE(BuildPanel("", false));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Cannot find zoomable parent of PlaylistLivePanel."));
    EXPECT_THAT(mLog, testing::Contains(HasSubstr("Cannot find zoomable parent of PlaylistLivePanel.")));

    mLog.clear();
    MakePlaylists({{0, {"Alpha"}}});
    ASSERT_TRUE(BuildPanel(R"(playlist-height="0" preset-height="-5")")) << Failure();
    EXPECT_EQ(mPanel->GetAttributes().mLook.mBand, 60);
    EXPECT_EQ(mPanel->GetAttributes().mLook.mRow, 50);
    EXPECT_THAT(mLog, testing::Contains(HasSubstr("preset-height must be above 0")));
    EXPECT_EQ(mPanel->GetCell(0)->getHeight(), 110);

    ASSERT_TRUE(BuildPanel(R"(playlist-height="80" preset-height="40" playlist-margin="10")")) << Failure();
    EXPECT_EQ(mPanel->GetCell(0)->getHeight(), 120);

    // Without a browser controller there is nothing to show.
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_FALSE(BuildPanel());
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}
} // namespace
