// The playlist editor over a real database: the rows made from the live list, the
// last row that makes playlists, layout and separators, clicks, names, deletion and
// renumbering, and the build failures.
#include "PlaylistEditorTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <chrono>

using namespace PlaylistEditorTestSupport;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(DeclarativeUI::Signals& ioOwner, const std::string& inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

std::vector<std::string> VisibleTexts(const PlaylistComponent& inEditor)
{
    std::vector<std::string> texts;
    for (size_t row = 0; row < inEditor.GetItemCount(); ++row)
        if (inEditor.GetItem(row)->isVisible())
            texts.push_back(dynamic_cast<EditableButton*>(inEditor.GetItem(row))->GetText());
    return texts;
}

PlaylistDetailComponent& NewRow(const PlaylistComponent& inEditor)
{
    return *inEditor.GetHeaderRow(static_cast<int32_t>(inEditor.GetItemCount()) - 1);
}
} // namespace

class PlaylistEditorRowsTest : public PlaylistEditorTest
{
};

// The keyboard focus belongs to one window of the whole display, and a window of any
// other process may take it: this suite runs alone on its display (see its
// registration) and types only once its window and then the name editor hold the focus.
class PlaylistEditorTypingTest : public PlaylistEditorTest
{
protected:
    void BuildFocusedEditor()
    {
        BuildEditor();
        juce::ComponentPeer* peer = mRoot.getPeer();
        ASSERT_NE(peer, nullptr);
        // The window takes the focus once it shows.
        ASSERT_TRUE(RunUntil([peer] {
            peer->grabFocus();
            return peer->isFocused();
        }));
    }

    static bool Typing(const EditableButton& inRow)
    {
        return inRow.GetTextBox() != nullptr && inRow.GetTextBox()->isVisible() && inRow.GetTextBox()->GetEditor().hasKeyboardFocus(false);
    }

    TestSupport::DisplayFocusLock mFocusLock;
};

TEST_F(PlaylistEditorTypingTest, TheLastRowShowsWhileAnIndexIsFreeAndNamesTheNextOne)
{
    struct Case
    {
        std::vector<int32_t> mIndices;
        bool mShown;
        std::string mCreatedIndex;
    };
    const Case cases[] = {{{}, true, "0"}, {{0, 1, 127}, false, ""}, {{0, 1, 126}, true, "127"}, {{0, 5}, true, "6"}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mIndices.size());
        mPlaylists->DeleteAllPlaylistsFromDatabase();
        std::vector<std::pair<int32_t, std::vector<std::string>>> playlists;
        for (const int32_t index : entry.mIndices)
            playlists.push_back({index, {}});
        MakePlaylists(playlists);
        BuildFocusedEditor();
        PlaylistDetailComponent& row = NewRow(*mEditor);
        EXPECT_EQ(row.isVisible(), entry.mShown);
        EXPECT_EQ(row.GetText(), "New playlist");
        if (entry.mIndices.empty())
            EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("New playlist"));
        if (!entry.mShown)
            continue;
        Click(row);
        ASSERT_TRUE(RunUntil([&] { return Typing(row); }));
        TestSupport::TypeText(mRoot, "Verse");
        TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(RunUntil([&] { return Indices().size() == entry.mIndices.size() + 1; }));
        EXPECT_EQ(Indices().back(), entry.mCreatedIndex + "|Verse");
        EXPECT_EQ(NewRow(*mEditor).GetText(), "New playlist") << "the rows were made again";
    }
}

TEST_F(PlaylistEditorRowsTest, RowsTakeTheirHeightsAndSeparatorsFromTheViewScale)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}});
    BuildEditor();
    EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("P0", "1 - Alpha", "2 - Beta", "New playlist"));
    DeclarativeUI::ViewCompImageCache cache;
    for (const int scale : {1, 2})
    {
        SCOPED_TRACE(scale);
        cache.SetScale(scale);
        mEditor->SetViewImageCache(&cache);
        mEditor->UpdateChildrenBounds();
        PlaylistDetailComponent& header = *mEditor->GetHeaderRow(0);
        PresetsDetailComponent& preset = *mEditor->GetPresetRow(1);
        EXPECT_EQ(header.getHeight(), 88 * scale);
        EXPECT_EQ(preset.getHeight(), 71 * scale);
        EXPECT_EQ(header.GetDeleteButton()->getHeight(), 71 * scale);
        EXPECT_EQ(preset.GetDeleteButton()->getHeight(), 71 * scale);
        EXPECT_EQ(preset.getY(), header.getBottom());
        EXPECT_EQ(mEditor->getHeight(), (88 * 2 + 71 * 2) * scale);
        const juce::Image snapshot = mEditor->createComponentSnapshot(mEditor->getLocalBounds(), true, 1.0f);
        for (const juce::Component* row : {static_cast<juce::Component*>(&header), static_cast<juce::Component*>(&preset)})
        {
            const int bottom = row->getBottom();
            for (int line = 1; line <= scale; ++line)
                EXPECT_EQ(snapshot.getPixelAt(200, bottom - line).getARGB(), kSeparator) << bottom - line;
            EXPECT_NE(snapshot.getPixelAt(200, bottom - scale - 1).getARGB(), kSeparator) << bottom - scale - 1;
        }
    }
    mEditor->SetViewImageCache(nullptr);
}

TEST_F(PlaylistEditorTypingTest, APresetLoadsAfterTheClickDelayADoubleClickRenamesAndAHeaderFolds)
{
    MakePlaylists({{0, {"Alpha", "Beta"}}, {1, {"Gamma"}}});
    BuildFocusedEditor();
    const auto start = std::chrono::steady_clock::now();
    Click(*mEditor->GetPresetRow(2));
    EXPECT_TRUE(mEditor->isTimerRunning(PlaylistComponent::kClickTimer));
    EXPECT_TRUE(mManager.mLoaded.empty()) << "a second click may still come";
    ASSERT_TRUE(RunUntil([this] { return !mManager.mLoaded.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
    EXPECT_THAT(mManager.mLoaded, ElementsAre("Beta"));
    EXPECT_EQ(mEditor->GetLastActiveIndex(), 2);
    EXPECT_TRUE(mEditor->GetPresetRow(2)->GetToggleState());
    EXPECT_EQ(mEditor->GetHeaderRow(0)->GetTextColour().getARGB(), kActiveText) << "the selected preset's playlist";

    mManager.mLoaded.clear();
    PresetsDetailComponent& gamma = *mEditor->GetPresetRow(4);
    const juce::Point<float> point = Centre(gamma);
    mMouse->Pause();
    mMouse->Click(point.x, point.y);
    mMouse->Click(point.x, point.y);
    EXPECT_FALSE(mEditor->isTimerRunning(PlaylistComponent::kClickTimer));
    Pump(600);
    EXPECT_TRUE(mManager.mLoaded.empty());
    ASSERT_TRUE(Typing(gamma));
    EXPECT_EQ(gamma.GetTextBox()->GetText(), "Gamma");
    TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::escapeKey));

    Click(*mEditor->GetHeaderRow(0));
    EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("P0", "P1", "1 - Gamma", "New playlist"));
    EXPECT_FALSE(mEditor->IsPlaylistUnfolded(0));
    EXPECT_FALSE(mEditor->GetHeaderRow(0)->GetExpandButton()->GetToggleState());
    mPlaylists->RefreshPlaylists();
    EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("P0", "P1", "1 - Gamma", "New playlist")) << "kept folded";
    Click(*mEditor->GetHeaderRow(0));
    EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("P0", "1 - Alpha", "2 - Beta", "P1", "1 - Gamma", "New playlist"));
}

TEST_F(PlaylistEditorRowsTest, AClickWaitingForItsDelayIsForgottenWhenTheRowsAreMadeAgain)
{
    MakePlaylists({{0, {"Alpha"}}});
    BuildEditor();
    Click(*mEditor->GetPresetRow(1));
    ASSERT_TRUE(mEditor->isTimerRunning(PlaylistComponent::kClickTimer));
    mPlaylists->RefreshPlaylists();
    EXPECT_FALSE(mEditor->isTimerRunning(PlaylistComponent::kClickTimer));
    Pump(600);
    EXPECT_TRUE(mManager.mLoaded.empty());
}

TEST_F(PlaylistEditorTypingTest, NamesRefuseForeignCharactersAndExtraLengthAndEscapeKeepsThePlaylistsName)
{
    MakePlaylists({{0, {"Alpha"}}});
    BuildFocusedEditor();
    PlaylistDetailComponent& header = *mEditor->GetHeaderRow(0);
    ClickChildButton(*header.GetEditButton());
    ASSERT_TRUE(RunUntil([&] { return Typing(header); }));
    EXPECT_EQ(header.GetTextBox()->GetText(), "P0");
    TestSupport::TypeText(mRoot, "/:a:b/" + std::string(40, 'x'));
    const std::string typed = header.GetTextBox()->GetText();
    EXPECT_EQ(typed.size(), 30u) << typed;
    EXPECT_EQ(typed.find_first_of("/:"), std::string::npos) << typed;
    EXPECT_NE(typed.find("ab"), std::string::npos) << typed;
    TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::escapeKey));
    Pump(300);
    EXPECT_FALSE(header.GetTextBox()->isVisible());
    EXPECT_FALSE(header.IsEditable());
    EXPECT_EQ(header.GetText(), "P0");
    EXPECT_THAT(Indices(), ElementsAre("0|P0"));

    PresetsDetailComponent& preset = *mEditor->GetPresetRow(1);
    preset.StartRenaming();
    ASSERT_TRUE(RunUntil([&] { return Typing(preset); }));
    TestSupport::TypeText(mRoot, std::string(40, 'y'));
    EXPECT_EQ(preset.GetTextBox()->GetText().size(), 32u);
}

TEST_F(PlaylistEditorTypingTest, ReturnOnAPresetRenamesItsCopyAfterTheKeyAndAnEmptyNameKeepsTheEditorOpen)
{
    MakePlaylists({{0, {"Alpha"}}});
    BuildFocusedEditor();
    PresetsDetailComponent* preset = mEditor->GetPresetRow(1);
    preset->StartRenaming();
    ASSERT_TRUE(RunUntil([&] { return Typing(*preset); }));
    EXPECT_EQ(preset->GetTextBox()->GetText(), "Alpha");
    preset->GetTextBox()->SetTextBoxText("");
    TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::returnKey));
    Pump(200);
    EXPECT_EQ(mEditor->GetPresetRow(1), preset);
    EXPECT_TRUE(Typing(*preset));

    TestSupport::TypeText(mRoot, "Solo");
    TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(RunUntil([this] { return mEditor->GetPresetRow(1)->GetDisplayName() == "Solo"; }));
    EXPECT_THAT(VisibleTexts(*mEditor), ElementsAre("P0", "1 - Solo", "New playlist"));
}

TEST_F(PlaylistEditorRowsTest, APressMovedSevenPixelsDragsTheHeaderAndItsReleaseFoldsNothing)
{
    MakePlaylists({{0, {"Alpha"}}, {1, {}}});
    BuildEditor();
    const juce::Point<float> point = Centre(*mEditor->GetHeaderRow(2));
    mMouse->Pause();
    mMouse->Down(point.x, point.y);
    mMouse->Drag(point.x, point.y + 6);
    EXPECT_FALSE(mRoot.isDragAndDropActive());
    mMouse->Up(point.x, point.y + 6);

    const juce::Point<float> first = Centre(*mEditor->GetHeaderRow(0));
    mMouse->Pause();
    mMouse->Down(first.x, first.y);
    mMouse->Drag(first.x, first.y + 7);
    EXPECT_TRUE(mRoot.isDragAndDropActive());
    EXPECT_EQ(mRoot.getCurrentDragDescription().toString(), "DRAG_PLAYLIST");
    mMouse->Up(first.x, first.y + 7);
    ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    Pump(500);
    EXPECT_TRUE(mEditor->IsPlaylistUnfolded(0));
    EXPECT_FALSE(mEditor->GetHeaderRow(0)->GetToggleState());
    EXPECT_THAT(Indices(), ElementsAre("0|P0", "1|P1"));
}

TEST_F(PlaylistEditorRowsTest, DeletingAPlaylistRenumbersAndGapsShowTheRenumberControlUntilReset)
{
    MakePlaylists({{0, {}}, {1, {}}, {2, {}}});
    BuildEditor();
    std::vector<int> shown;
    SignalOf<void(int)>(*mEditor, "ShowOrHideRenumberPlaylists").connect([&](int inShow) { shown.push_back(inShow); });
    ClickChildButton(*mEditor->GetHeaderRow(1)->GetDeleteButton());
    ASSERT_TRUE(RunUntil([this] { return Popup().isVisible(); }));
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Delete Playlist");
    EXPECT_EQ(Popup().GetMessage()->GetText(), "Are you sure you want to delete the playlist P1 ?");
    Click(*Popup().GetButton(0));
    ASSERT_TRUE(RunUntil([this] { return Indices().size() == 2; }));
    EXPECT_THAT(Indices(), ElementsAre("0|P0", "1|P2"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 0);

    mPlaylists->DeleteAllPlaylistsFromDatabase();
    MakePlaylists({{0, {}}, {2, {}}, {5, {}}});
    EXPECT_EQ(shown.back(), 1);
    mEditor->RenumberPlaylists();
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Reset playlists indexes");
    Click(*Popup().GetButton(0));
    ASSERT_TRUE(RunUntil([this] { return Indices().size() == 3 && Indices().back() == "2|P5"; }));
    EXPECT_THAT(Indices(), ElementsAre("0|P0", "1|P2", "2|P5"));
    EXPECT_EQ(shown.back(), 0);
}

TEST_F(PlaylistEditorRowsTest, AMissingMandatoryComponentAbortsTheBuild)
{
    struct Case
    {
        Parts mParts;
        std::string mError;
    };
    Parts noPopup;
    noPopup.mPopup = false;
    Parts noZoomable;
    noZoomable.mZoomable = false;
    Parts noFold;
    noFold.mFoldButton = false;
    Parts noOpenButton;
    noOpenButton.mOpenButton = "Nothing";
    const Case cases[] = {{noPopup, "Mandatory component MessagePopup not found"},
                          {noZoomable, "Mandatory component Playlists Zoomable not found"},
                          {noFold, "Mandatory component Fold Playlists Filter not found"},
                          {noOpenButton, "[PlaylistWorkflowEnhancer] cannot find open button Nothing"}};
    for (const Case& entry : cases)
    {
        EXPECT_FALSE(Build(entry.mParts)) << entry.mError;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
    mBuilder.reset();
    TestSupport::DeleteChildren(mRoot);
    TestSupport::NoPresetManager noBrowser;
    TestSupport::WiredBuilder builder(&noBrowser, &mMidi, &mRoot, 0);
    const fs::path path = mFolder / "playlists_gui.xml";
    EXPECT_FALSE(builder.BuildUI(path.string(), "", false));
    EXPECT_THAT(builder.GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}

TEST_F(PlaylistEditorRowsTest, TheBrowsersLibraryDescriptionBuildsTheEditorFoldedAwayAndTheEnhancer)
{
    const fs::path path = mFolder / "shipped_gui.xml";
    std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1200" h="760">)"
                           R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/>)"
                           R"(<xmlfile_component title="browser" filename="gui_xml/gui-preset-browser-common-generated.xml"/>)"
                           R"(</components></rootnode>)";
    mRoot.setSize(1200, 760);
    mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
    ASSERT_TRUE(mBuilder->BuildUI(path.string(), "", false)) << mBuilder->GetLastError();
    auto* editor = dynamic_cast<PlaylistComponent*>(mBuilder->GetComponent("Playlists Filter"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(mBuilder->GetComponent("Playlists Zoomable")->isVisible());
    EXPECT_NE(mBuilder->GetComponent("Playlists Filter Label"), nullptr);
    editor->SetPlaylistController(mPlaylists);
    MakePlaylists({{0, {"Alpha"}}});
    EXPECT_THAT(VisibleTexts(*editor), ElementsAre("P0", "1 - Alpha", "New playlist"));
    auto* open = dynamic_cast<Button*>(mBuilder->GetComponent("Open Playlists Button"));
    ASSERT_NE(open, nullptr);
    open->SetToggleState(true);
    EXPECT_TRUE(mBuilder->GetComponent("Playlists Panel")->isVisible());
}
