#pragma once

#include "Preset/SPlaylists.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/playlists/IPlaylistPresetRow.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class PlaylistController;

// A preset's row in the playlist editor: a toggle that is on while its preset is the
// selected one, dragged to move the preset ("DRAG_PRESETS") and renamed after a
// double click in the editor, never after a single click. Return renames the
// playlist's copy through the controller once the key has been handled, since the
// rebuild that follows deletes the row. Message thread only.
class PresetsDetailComponent : public EditableButton, public IPlaylistPresetRow, private juce::MessageListener
{
public:
    static constexpr int32_t kMaxNameLength = 32;
    static constexpr const char* kDragDescription = "DRAG_PRESETS";

    // inController is not owned and may be null: nothing is then renamed.
    PresetsDetailComponent(const std::string& inTitle, const SPresetInfo& inPreset, PlaylistController* inController,
                           int32_t inPlaylistPosition);
    ~PresetsDetailComponent() override;

    int32_t GetPlaylistPosition() const { return mPlaylistPosition; }
    const std::string& GetDisplayName() const { return mDisplayName; }
    // Opens the name editor on the preset's name, with the keyboard focus.
    void StartRenaming();
    // Where the label starts, in pixels from the row's left edge.
    void SetTextInset(int inPixels);

    // IPlaylistPresetRow
    SPresetInfo GetPresetInfo() const override { return mPreset; }
    // The playlist's stored index; -1 without controller or playlist.
    int32_t GetPlaylistIndex() const override;

    void OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inBox) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

protected:
    bool EditsOnClick() const override { return false; }

private:
    void handleMessage(const juce::Message& inMessage) override;
    void EndEditing();

    SPresetInfo mPreset;
    std::string mDisplayName;
    PlaylistController* mController;
    int32_t mPlaylistPosition;
    std::string mNewName;
};
} // namespace Brevoni::JuceBrevoniLib
