#pragma once

#include "PresetBrowser/playlists/IPlaylistEditor.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/SCList.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class EditableButton;
class MessagePopup;
class PlaylistController;
class PlaylistDetailComponent;
class PresetBrowserController;
class PresetsDetailComponent;
class ZoomableComponent;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The playlist editor of the preset browser: one header row per playlist of the
// instrument, its presets below it, and a last row that makes a new playlist. The
// user folds, renames, deletes and renumbers playlists, renames and removes presets,
// moves both by dragging, and drops rows of the result list into a playlist (which
// then holds copies of them). It owns no playlist data: every change goes through the
// playlist controller, which rebuilds it afterwards. Questions go through the shared
// message popup. Element "playlistcomponent"; message thread only.
class PlaylistComponent : public SCList,
                          public juce::DragAndDropTarget,
                          public juce::MultiTimer,
                          public IPlaylistEditor
{
public:
    static constexpr int kFlashTimer = 0;
    static constexpr int kRenameTimer = 1;
    static constexpr int kRemovePresetTimer = 2;
    static constexpr int kClickTimer = 3;
    static constexpr int kFlashFirstMs = 10;
    static constexpr int kFlashStepMs = 100;
    static constexpr int kFlashSteps = 10;
    static constexpr int kRenameDelayMs = 100;
    static constexpr int kRemovePresetDelayMs = 200;
    static constexpr int kClickDelayMs = 400;
    static constexpr const char* kLoadingRowText = "Loading playlists...";
    static constexpr int kHeaderHeight = 88;
    static constexpr int kPresetHeight = 71;
    static constexpr double kSideButtonRatio = 0.8068182;
    static constexpr int kDraggingLineHeight = 5;
    static constexpr int32_t kHighestIndex = 127;
    static constexpr const char* kResultRowDrag = "ROW_PRESET_DRAG";
    static constexpr const char* kDuplicationPreference = "Pref_WarnAboutPresetDuplication";
    static constexpr const char* kRenumberSignal = "ShowOrHideRenumberPlaylists";
    static constexpr const char* kHeaderTooltip = "Drag & Drop presets from the presets list";

    struct Attributes
    {
        juce::Colour mHoverColour{0u};
        juce::Colour mActiveTextColour{0u};
        juce::Colour mDraggingLineColour{0u};
        juce::Colour mSeparatorColour{0u};
        IconAttributes mIcon;
    };

    // inBrowser (not owned) gives the preferences, the result rows and their files; it
    // may be null in tools. In hosted mode nothing is looked up once the interface is built.
    PlaylistComponent(const std::string& inName, PresetBrowserController* inBrowser, bool inHosted);
    ~PlaylistComponent() override;

    // "playlistcomponent": std::runtime_error without a browser controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    void ApplyAttributes(const Attributes& inAttributes);

    // Links the editor and the controller both ways; null unlinks.
    void SetPlaylistController(PlaylistController* inController);
    PlaylistController* GetPlaylistController() const { return mPlaylistController; }

    // ---- what the controller and the browser view call
    void RebuildList();
    void RestoreFoldState();
    void SetPendingDeletionNone();
    void TogglePlaylistFold(int32_t inPosition);
    bool IsPlaylistUnfolded(int32_t inPosition) const;
    // Null when there is no highlight or it is past the rows.
    DeclarativeUI::SmartComponent* GetHighlightedRow() const;
    void SetHighlightedRow(int32_t inRow) { mHighlightedRow = inRow; }
    // The fold button and the area of the rows it shows; null until the interface is built.
    Button* GetFoldButton() const { return mFoldButton; }
    ZoomableComponent* GetListBody() const { return mZoomable; }
    // One button "Ok" that only closes.
    void ShowMessage(const std::string& inTitle, const std::string& inMessage);
    // A header or the new row validated its name editor.
    void PlaylistButtonTextValidated(int32_t inPosition);

    // ---- the slots
    // Asks first; "Ok" gives the playlists the indices 0, 1, 2 ...
    void RenumberPlaylists();
    // inCount presets start being dragged from the result list: the playlists that can
    // take them flash.
    void StartDraggingPresetList(int inCount);

    // ---- rows and state, for the neighbours and the tests
    PlaylistDetailComponent* GetHeaderRow(int32_t inRow) const;
    PresetsDetailComponent* GetPresetRow(int32_t inRow) const;
    int32_t GetBaseTextSize() const { return mBaseTextSize; }
    int32_t GetBaseTextInset() const { return mBaseTextInset; }
    const std::vector<bool>& GetFlashFlags() const { return mFlashFlags; }
    int32_t GetFlashCounter() const { return mFlashCounter; }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return *mDraggingLine; }
    // The text of the last row: "New song" for the preset player.
    static std::string NewRowText();

    // ---- SCList: the selection display
    void SetLastActive(int32_t inRow, bool inNotify) override;
    void ResetSelection() override;

    // ---- IPlaylistEditor
    void ClearRows() override;
    void ShowLiveList() override;
    void ShowSelectedItem(int32_t inPosition) override { SetLastActive(inPosition, true); }
    void ScrollToItem(int32_t inRow) override;
    void ShowHighlightedItem(int32_t inPosition) override;
    void UnfoldPlaylist(int32_t inPlaylist) override;
    bool IsRowShown(int32_t inPosition) const override;
    juce::Rectangle<int> GetRowBounds(int32_t inPosition) const override;
    std::string GetRowText(int32_t inPosition) const override;
    void ShowFoldState() override;
    void OnPlaylistControllerDeleted() override;

    // ---- SmartComponent and juce::Component
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error "Mandatory component <name> not found".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void UpdateChildrenBounds() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void visibilityChanged() override;

    // ---- the rows' events
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // ---- juce::DragAndDropTarget
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    // ---- juce::MultiTimer: each tick first stops its own timer
    void timerCallback(int inTimerId) override;

private:
    struct PendingDeletion
    {
        int32_t mPosition = -1;
        int32_t mIndex = -1;
        std::string mPath;
    };
    struct PendingRename
    {
        int32_t mPosition = -1;
        int32_t mIndex = -1;
        std::string mName;
    };
    // A place between rows: the row, and whether before or after it.
    struct DropPlace
    {
        int32_t mRow = -1;
        bool mAfter = false;
    };

    // ---- rows
    int32_t RowCount() const { return static_cast<int32_t>(GetItemCount()); }
    DeclarativeUI::SmartComponent* Row(int32_t inRow) const;
    int32_t FindRow(const juce::Component* inComponent) const;
    int32_t HeaderRowOfPlaylist(int32_t inPosition) const;
    void SetUpHeaderRow(PlaylistDetailComponent& ioRow);
    void SetUpPresetRow(PresetsDetailComponent& ioRow);
    void SetUpNewRow(PlaylistDetailComponent& ioRow);
    void StyleRow(EditableButton& ioRow, bool inPreset);
    juce::Colour RowTextColour(bool inPreset) const;
    std::unique_ptr<Button> MakeSideButton(EditableButton& ioRow, const std::string& inName, const char* inGlyph,
                                           const char* inActiveGlyph, float inScale, bool inToggle);
    void ListenToSideButton(Button* inButton);
    void StopListeningToSideButtons();
    void ShowHeaderTextColours();
    std::string DisplayName(int32_t inPosition) const;
    int32_t NewPlaylistIndex() const;
    void UpdateRenumberSignal();
    void FireTooltipText(const std::string& inText);
    double ViewScale() const { return GetScale(); }

    // ---- clicks, questions and timers
    void ForgetPendingClick();
    void HandleClick(DeclarativeUI::SmartComponent* inComponent);
    void HandleHeaderClick(PlaylistDetailComponent& ioRow);
    void HandleSideButtonClick(DeclarativeUI::SmartComponent* inComponent);
    void AskToDeletePlaylist(const PlaylistDetailComponent& inRow);
    void OnDeletePlaylistOk();
    void EditPlaylistName(PlaylistDetailComponent& ioRow);
    void RunPendingRename();
    void RunPendingPresetRemoval();
    void ConfirmRenumber();
    void FlashStep();
    void EndFlash();
    template <typename... Buttons>
    void Ask(const std::string& inTitle, const std::string& inMessage, Buttons&&... inButtons);

    // ---- drag and drop
    int32_t RowAt(int inY) const;
    std::optional<DropPlace> DropPlaceAt(int inY) const;
    std::optional<DropPlace> PresetMovePlace(int32_t inSource, int inY) const;
    std::optional<int32_t> PlaylistTarget(int32_t inSource, int inY) const;
    void PresetFeedback(const SourceDetails& inDetails);
    void PlaylistFeedback(const SourceDetails& inDetails);
    void ShowDraggingLine(int32_t inRow);
    void HideDraggingLine();
    void RestoreHeaderBackgrounds();
    void DropResultRows(const SourceDetails& inDetails);
    void DropPreset(const SourceDetails& inDetails);
    void DropPlaylist(const SourceDetails& inDetails);
    std::vector<std::string> DraggedPresetPaths(const std::vector<int32_t>& inRows) const;
    void ShowDuplicationWarning();
    void AutoScrollTo(const SourceDetails& inDetails);

    PresetBrowserController* mBrowser;
    bool mHosted;
    PlaylistController* mPlaylistController = nullptr;
    PendingDeletion mPendingDeletion;
    PendingRename mPendingRename;
    bool mDoubleClick = false;
    DeclarativeUI::SmartComponent* mClickedComponent = nullptr;
    int32_t mFlashCounter = kFlashSteps;
    std::vector<bool> mFlashFlags;
    Attributes mAttributes;
    int32_t mBaseTextInset = 0;
    int32_t mBaseTextSize = 0;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    MessagePopup* mMessagePopup = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    Button* mFoldButton = nullptr;
    std::vector<bool> mUnfolded;
    int32_t mHighlightedRow = -1;
    std::vector<Button*> mSideButtons;
    bool mLayingOut = false;
    boost::signals2::signal<void(int)> mRenumberSignal;
};
} // namespace Brevoni::JuceBrevoniLib
