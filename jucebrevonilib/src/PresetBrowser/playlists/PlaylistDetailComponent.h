#pragma once

#include "Preset/SPlaylists.h"
#include "PresetBrowser/toolbar/EditableButton.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class PlaylistComponent;

// A playlist's header row in the playlist editor, or the editor's last row, which
// makes a new playlist from the name typed into it. A header is renamed once its
// edit button opened its name editor; it is dragged to move its playlist
// ("DRAG_PLAYLIST"). The editor creates, styles and deletes the rows; a row never
// outlives a rebuild of the editor. Message thread only.
class PlaylistDetailComponent : public EditableButton
{
public:
    static constexpr int32_t kMaxNameLength = 30;
    static constexpr const char* kDragDescription = "DRAG_PLAYLIST";

    // inPlaylist's index is the playlist's position; for the new row, the number of playlists.
    PlaylistDetailComponent(const std::string& inTitle, const SPlaylistInfo& inPlaylist, PlaylistComponent* inOwner,
                            bool inNewRow);

    int32_t GetPosition() const { return mPlaylist.mIndex; }
    const SPlaylistInfo& GetPlaylist() const { return mPlaylist; }
    bool IsNewRow() const { return mNewRow; }
    // Where the label starts, in pixels from the row's left edge.
    void SetTextInset(int inPixels);

    // Escape leaves a header not editable; the new row stays ready for a name.
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated) override;

protected:
    void OnEditValidated() override;

private:
    SPlaylistInfo mPlaylist;
    PlaylistComponent* mOwner;
    bool mNewRow;
};
} // namespace Brevoni::JuceBrevoniLib
