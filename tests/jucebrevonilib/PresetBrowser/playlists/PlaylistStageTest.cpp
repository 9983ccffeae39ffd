// On stage with the playlist editor built over a real database: program changes by
// slot number, the hardware encoder moving the highlight through the shown rows with
// loading left to "validate", the category buttons inside the current playlist, and
// the editor's fold button and the quick filters' highlight look.
#include "PlaylistEditorTestSupport.h"

#include "PresetBrowser/browser/BrowseEntry.h"
#include "PresetBrowser/browser/QuickFilter.h"

using namespace PlaylistEditorTestSupport;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class PlaylistStageTest : public PlaylistEditorTest
{
protected:
    bool Logged(const std::string& inText) const
    {
        return std::any_of(mLog.begin(), mLog.end(),
                           [&](const std::string& inLine) { return inLine.find(inText) != std::string::npos; });
    }

    // Whether the row lies inside the visible part of the editor's scrolling area.
    bool InView(int32_t inRow) const
    {
        const juce::Rectangle<int> row = mEditor->GetRowBounds(inRow);
        return mZoomable->GetViewport().getViewArea().contains(row.getTopLeft());
    }

    std::pair<std::string, std::string> Names(const BrowseInfo& inInfo) { return {inInfo.mGroup, inInfo.mValue}; }
};

// Five playlists fill far more than the editor's height; P4 holds Alpha in slot 0 and,
// as an import leaves it, Delta in slot 5.
TEST_F(PlaylistStageTest, AProgramNamesASlotAndUnfoldsItsPlaylistIntoView)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Alpha", "Beta"}}, {2, {"Alpha", "Beta"}}, {3, {"Alpha", "Beta"}},
                   {4, {"Alpha"}}});
    mPlaylists->SetPlaylistPreset(mPaths.at("Delta"), 4, 5, true);
    BuildEditor();
    const int32_t header = mPlaylists->GetHeaderItemOfPlaylist(4);
    ASSERT_EQ(header, 12);
    mEditor->TogglePlaylistFold(4);
    ASSERT_FALSE(InView(header));
    mBrowser->SetCurrentPlaylistIndex(4);

    EXPECT_TRUE(mBrowser->SelectPresetFromProgramChange(5));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Delta"));
    EXPECT_EQ(mEditor->GetRowText(mPlaylists->GetCurrentItem()), "6 - Delta");
    EXPECT_TRUE(mEditor->IsPlaylistUnfolded(4));
    EXPECT_TRUE(mEditor->IsRowShown(header + 2));
    EXPECT_TRUE(InView(header));

    mManager.mLoaded.clear();
    EXPECT_FALSE(mBrowser->SelectPresetFromProgramChange(1));
    Pump(50);
    EXPECT_TRUE(mManager.mLoaded.empty());
    EXPECT_EQ(mEditor->GetRowText(mPlaylists->GetCurrentItem()), "6 - Delta");
    EXPECT_TRUE(Logged("Program 1: no preset in that slot of playlist P4"));
}

// The live list: 0 P0, 1 Alpha, 2 Beta, 3 P1, 4 Gamma, 5 Delta, 6 P2 (empty).
TEST_F(PlaylistStageTest, TheEncoderMovesTheHighlightAndOnlyValidateLoads)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma", "Delta"}}, {2, {}}});
    BuildEditor();
    mBrowser->SetLiveMode(true);
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    mManager.mLoaded.clear();

    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(mBrowser->BrowseResults(1), Pair("P0", "1 - Alpha"));
    EXPECT_EQ(mBrowser->BrowseResults(1), Pair("P0", "2 - Beta"));
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 2);
    EXPECT_EQ(mEditor->GetHighlightedRow(), mEditor->GetPresetRow(2));
    EXPECT_EQ(mBrowser->BrowseResults(-1), Pair("P0", "1 - Alpha"));
    EXPECT_EQ(mBrowser->BrowseResults(1), Pair("P0", "2 - Beta"));
    Pump(50);
    EXPECT_TRUE(mManager.mLoaded.empty());

    mBrowser->LoadSelectedPreset();
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 2);

    // By playlists: the next one's first preset, then the empty one's header.
    mManager.mLoaded.clear();
    EXPECT_EQ(Names(mBrowser->StepBrowseEntry(1)), Pair("P1", "1 - Gamma"));
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 4);
    EXPECT_EQ(Names(mBrowser->StepBrowseEntry(1)), Pair("P2", "P2"));
    EXPECT_EQ(mPlaylists->GetHighlightedItem(), 6);
    EXPECT_EQ(Names(mBrowser->EnterFilterBrowsing()), Pair("P2", "P2"));
    Pump(50);
    EXPECT_TRUE(mManager.mLoaded.empty());
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 2);

    // Only the rows the editor shows are browsed.
    int32_t highlighted = -1;
    const std::vector<BrowseEntry> entries = mBrowser->CollectBrowseEntries(true, highlighted);
    EXPECT_EQ(entries.size(), 7u);
    EXPECT_EQ(highlighted, 6);
    EXPECT_EQ(Names(entries[6].GetBrowseInfo()), Pair("Playlist", "P2")) << "a header shows as the playlist";
    mEditor->TogglePlaylistFold(0);
    EXPECT_EQ(mBrowser->CollectBrowseEntries(true, highlighted).size(), 5u);
    EXPECT_EQ(highlighted, 4);

    // Back one playlist, then the hardware's validate in filter browsing.
    EXPECT_EQ(Names(mBrowser->StepBrowseEntry(-1)), Pair("P1", "1 - Gamma"));
    EXPECT_EQ(Names(mBrowser->ActivateBrowseEntry(true)), Pair("P1", "1 - Gamma"));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Gamma"));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 4);
}

TEST_F(PlaylistStageTest, CategoryButtonsPickFromTheCurrentItemsPlaylist)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma", "Delta"}}});
    BuildEditor();
    mBrowser->SetLiveMode(true);
    ASSERT_TRUE(mPlaylists->SelectItem(4, false));
    ASSERT_TRUE(RunUntil([this] { return mManager.mLoaded.size() == 2; }));
    mManager.mLoaded.clear();

    EXPECT_TRUE(mBrowser->SelectQuickCategory(2));
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Delta"));
    EXPECT_FALSE(mBrowser->SelectQuickCategory(3)) << "P1 holds two presets";
    EXPECT_FALSE(mBrowser->SelectQuickCategory(0));
    EXPECT_EQ(mPlaylists->GetCurrentItem(), 5);
}

TEST_F(PlaylistStageTest, TheFoldButtonFollowsTheEditorsArea)
{
    BuildEditor();
    Button& fold = *mEditor->GetFoldButton();
    ASSERT_TRUE(mZoomable->isVisible());
    ASSERT_FALSE(fold.GetToggleState());

    mBrowser->UpdateFilterPanels();
    EXPECT_TRUE(fold.GetToggleState());
    mZoomable->setVisible(false);
    mBrowser->UpdateFilterPanels();
    EXPECT_FALSE(fold.GetToggleState());
    EXPECT_FALSE(mZoomable->isVisible());
}

// The look every component has for being pointed at: a red frame over a red veil.
TEST_F(PlaylistStageTest, AHighlightedQuickFilterShowsTheHighlightLookUntilUnhighlighted)
{
    Button button("Category Synths", true);
    button.setSize(60, 20);
    QuickFilter filter;
    filter.mButton = &button;
    const BrowseEntry entry{&filter};
    const auto corner = [&] { return button.createComponentSnapshot(button.getLocalBounds()).getPixelAt(0, 0); };
    const juce::Colour plain = corner();

    entry.Highlight();
    EXPECT_TRUE(filter.mHighlighted);
    EXPECT_EQ(corner().getARGB(), 0xFFFF0000u);
    entry.Unhighlight();
    EXPECT_EQ(corner(), plain);
}
} // namespace
