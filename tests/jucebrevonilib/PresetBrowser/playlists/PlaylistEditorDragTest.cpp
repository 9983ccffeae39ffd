// Drags that end on the playlist editor, carried by the window's own drag machinery:
// result rows copied into playlists within their slots, with the warning about
// copies; presets and playlists moved; and the workflow enhancer that opens the
// playlist panel under a result row drag.
#include "PlaylistEditorTestSupport.h"

#include "PresetBrowser/playlists/PlaylistWorkflowEnhancer.h"

using namespace PlaylistEditorTestSupport;
using testing::ElementsAre;

namespace
{
class PlaylistEditorDragTest : public PlaylistEditorTest
{
protected:
    // "<slot>|<name>" of the playlist with that index.
    std::vector<std::string> Slots(int32_t inIndex)
    {
        return PresetDatabaseTestSupport::Rows(
            *mBrowser->GetDatabase(),
            "SELECT pp.idx, pi.name FROM Preset_Playlists pp JOIN Playlists pl ON pl.key_id = pp.playlist_key JOIN "
            "Preset_Id pi ON pi.key_id = pp.preset_key WHERE pl.idx = ? ORDER BY pp.idx",
            {int64_t{inIndex}});
    }

    // The result row of that preset.
    int32_t ResultRow(const std::string& inName) const
    {
        const auto& rows = mBrowser->GetModel().GetResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mId.mName == inName)
                return static_cast<int32_t>(row);
        ADD_FAILURE() << inName;
        return 0;
    }

    // A row of the editor pressed, carried over inTarget's point inY and released.
    void DragRow(const juce::Component& inRow, const juce::Component& inTarget, int inY)
    {
        const juce::Point<float> start = Centre(inRow);
        const juce::Point<float> end
            = mRoot.getLocalPoint(&inTarget, juce::Point<int>(inTarget.getWidth() / 2, inY)).toFloat();
        mMouse->Pause();
        mMouse->Down(start.x, start.y);
        mMouse->Drag(start.x, start.y + 8);
        mMouse->Drag(end.x, end.y - 1);
        mMouse->Drag(end.x, end.y);
        mMouse->Up(end.x, end.y);
        ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    }

    PlaylistWorkflowEnhancer& Enhancer()
    {
        return *dynamic_cast<PlaylistWorkflowEnhancer*>(mBuilder->GetComponent("PWE"));
    }
};
} // namespace

TEST_F(PlaylistEditorDragTest, ResultRowsGoOnlyIntoAPlaylistWithSlotsForAllOfThem)
{
    struct Case
    {
        int mUsed;
        bool mFlashes;
        bool mTakes;
    };
    for (const Case entry : {Case{124, true, true}, Case{125, false, true}, Case{126, false, false}})
    {
        SCOPED_TRACE(entry.mUsed);
        mPlaylists->DeleteAllPlaylistsFromDatabase();
        MakePlaylists({{0, {}}});
        FillSlots(0, entry.mUsed);
        BuildEditor();
        ASSERT_EQ(FilledSlots(0), entry.mUsed);
        mEditor->StartDraggingPresetList(3);
        ASSERT_EQ(mEditor->GetFlashFlags().size(), 1u);
        EXPECT_EQ(mEditor->GetFlashFlags()[0], entry.mFlashes);

        PlaylistDetailComponent* header = mEditor->GetHeaderRow(0);
        juce::Colour background;
        mBeforeRelease = [&] { background = header->GetBackgroundColour(); };
        DragResultRows({0, 1, 2}, *header, 20);
        EXPECT_EQ(background.getARGB(), entry.mTakes ? kHover : kBackground);
        EXPECT_EQ(FilledSlots(0), entry.mTakes ? entry.mUsed + 3 : entry.mUsed);
        EXPECT_EQ(Popup().isVisible(), entry.mTakes);
        if (entry.mTakes)
        {
            EXPECT_EQ(Popup().GetTitle()->GetText(), "Add to playlist");
            EXPECT_EQ(Popup().GetMessage()->GetText(),
                      "Adding a preset to a playlist will make a copy.\nAny change you make in the playlist won't "
                      "affect the original preset.");
            Click(*Popup().GetButton(0));
        }
    }
}

TEST_F(PlaylistEditorDragTest, TheCopyWarningGoesOnceOkIsClickedWithItsBoxTicked)
{
    MakePlaylists({{0, {}}});
    mManager.mPreferences[PlaylistComponent::kDuplicationPreference] = 0.0f;
    BuildEditor();
    DragResultRows({ResultRow("Alpha")}, *mEditor->GetHeaderRow(0), 20);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha"));
    EXPECT_FALSE(Popup().isVisible());

    mManager.mPreferences.clear();
    DragResultRows({ResultRow("Beta")}, *mEditor->GetHeaderRow(0), 20);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_FALSE(mManager.mPreferences.contains(PlaylistComponent::kDuplicationPreference));
    Click(*Popup().GetCheckbox());
    Click(*Popup().GetButton(0));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(mManager.mPreferences[PlaylistComponent::kDuplicationPreference], 0.0f);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha", "1|Beta"));
}

TEST_F(PlaylistEditorDragTest, ResultRowsLandBeforeAPresetsUpperHalfAfterTheLastOneOrInANewPlaylist)
{
    mManager.mPreferences[PlaylistComponent::kDuplicationPreference] = 0.0f;
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {}}});
    BuildEditor();
    DragResultRows({ResultRow("Gamma")}, *mEditor->GetPresetRow(2), 10);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha", "1|Gamma", "2|Beta"));
    DragResultRows({ResultRow("Delta")}, *mEditor->GetPresetRow(3), 60);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha", "1|Gamma", "2|Beta", "3|Delta"));
    EXPECT_TRUE(Slots(1).empty());

    DragResultRows({ResultRow("Beta")}, *mEditor->GetHeaderRow(static_cast<int32_t>(mEditor->GetItemCount()) - 1), 40);
    EXPECT_THAT(Indices(), ElementsAre("0|P0", "1|P1", "2|New playlist"));
    EXPECT_THAT(Slots(2), ElementsAre("0|Beta"));
}

TEST_F(PlaylistEditorDragTest, PresetsAndPlaylistsMoveWhereTheLineShowsAndNowhereOnTheirOwnPlace)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {}}, {2, {}}});
    BuildEditor();
    DragRow(*mEditor->GetPresetRow(1), *mEditor->GetPresetRow(1), 40);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha", "1|Beta")) << "onto its own row";
    DragRow(*mEditor->GetPresetRow(1), *mEditor->GetPresetRow(2), 60);
    EXPECT_THAT(Slots(0), ElementsAre("0|Beta", "1|Alpha")) << "onto the lower half of the last preset";

    DragRow(*mEditor->GetHeaderRow(0), *mEditor->GetHeaderRow(3), 20);
    EXPECT_THAT(Indices(), ElementsAre("0|P0", "1|P1", "2|P2")) << "onto the top third of the second header";
    DragRow(*mEditor->GetHeaderRow(0), *mEditor->GetHeaderRow(4), 80);
    EXPECT_THAT(Indices(), ElementsAre("0|P1", "1|P2", "2|P0")) << "onto the lower third of the last header";
    EXPECT_FALSE(mEditor->GetDraggingLine().isVisible());
}

// The drag's start sets off the flash of the playlists that can take the rows: leaving the
// editor ends it rather than letting its next step paint over the restored header.
TEST_F(PlaylistEditorDragTest, LeavingTheEditorRestoresTheHeadersAndWithoutControllerNothingHappens)
{
    MakePlaylists({{0, {}}});
    BuildEditor();
    PlaylistDetailComponent* header = mEditor->GetHeaderRow(0);
    juce::Colour over;
    mBeforeRelease = [&] {
        over = header->GetBackgroundColour();
        mMouse->Drag(50, 650);
        mMouse->Drag(50, 651);
        mReleaseAt = {50, 651};
    };
    DragResultRows({0}, *header, 20);
    EXPECT_EQ(over.getARGB(), kHover);
    EXPECT_EQ(header->GetBackgroundColour().getARGB(), kBackground);
    EXPECT_FALSE(mEditor->isTimerRunning(PlaylistComponent::kFlashTimer));
    Pump(150);
    EXPECT_EQ(header->GetBackgroundColour().getARGB(), kBackground) << "no flash step after the exit";
    EXPECT_FALSE(mEditor->GetDraggingLine().isVisible());
    EXPECT_EQ(FilledSlots(0), 0);

    // Once released, the pointer rests on the header, which then shows its own hover look:
    // the highlight is looked at while the rows are carried over it.
    mBeforeRelease = [&] { over = header->GetBackgroundColour(); };
    mEditor->SetPlaylistController(nullptr);
    DragResultRows({0}, *header, 20);
    EXPECT_EQ(over.getARGB(), kBackground);
    EXPECT_EQ(FilledSlots(0), 0);
    juce::DragAndDropTarget::SourceDetails foreign("OTHER", mList, {});
    EXPECT_FALSE(mEditor->isInterestedInDragSource(foreign));
    EXPECT_FALSE(Enhancer().isInterestedInDragSource(foreign));
}

TEST_F(PlaylistEditorDragTest, AResultRowDragOpensAClosedPanelUntilAfterItsDrop)
{
    mManager.mPreferences[PlaylistComponent::kDuplicationPreference] = 0.0f;
    MakePlaylists({{0, {}}});
    BuildEditor();
    mZoomable->setVisible(false);
    bool openDuringDrag = false;
    mBeforeRelease = [&] {
        openDuringDrag = mZoomable->isVisible();
        // Over the opened panel.
        const juce::Point<float> header = Centre(*mEditor->GetHeaderRow(0));
        mMouse->Drag(header.x, header.y);
        mMouse->Drag(header.x, header.y + 1);
        mReleaseAt = {header.x, header.y + 1};
    };
    DragResultRows({ResultRow("Alpha")}, *mOpenButton, 20);
    EXPECT_TRUE(openDuringDrag);
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha"));
    ASSERT_TRUE(RunUntil([this] { return !mOpenButton->GetToggleState(); }));
    EXPECT_FALSE(mZoomable->isVisible());

    // Open when the drag starts: left alone.
    Click(*mOpenButton);
    ASSERT_TRUE(mZoomable->isVisible());
    mBeforeRelease = nullptr;
    DragResultRows({ResultRow("Beta")}, *mEditor->GetHeaderRow(0), 20);
    Pump(100);
    EXPECT_TRUE(mOpenButton->GetToggleState());
    EXPECT_TRUE(mZoomable->isVisible());
    EXPECT_THAT(Slots(0), ElementsAre("0|Alpha", "1|Beta"));

    // Another description passes unnoticed.
    Click(*mOpenButton);
    ASSERT_FALSE(mZoomable->isVisible());
    const juce::Point<float> button = Centre(*mOpenButton);
    mMouse->Pause();
    mMouse->Down(button.x, button.y - 25);
    mRoot.startDragging("DRAG_PRESETS", mList);
    mMouse->Drag(button.x, button.y);
    mMouse->Drag(button.x, button.y + 1);
    mMouse->Up(button.x, button.y + 1);
    ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    Pump(100);
    EXPECT_FALSE(mOpenButton->GetToggleState());
}
