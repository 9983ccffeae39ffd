#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The playlist editor as the playlist controller drives it: every change of the
// playlists ends in a rebuild of the editor, and selection, scrolling and the
// keyboard highlight are shown there. The editor links itself to the controller and
// unlinks before it dies; a controller that dies first says so. Message thread only.
class IPlaylistEditor
{
public:
    virtual ~IPlaylistEditor() = default;

    // Every row removed; a rename still waiting for its timer forgotten.
    virtual void ClearRows() = 0;
    // The live list was rebuilt: the rows are made again from it, folded playlists stay folded.
    virtual void ShowLiveList() = 0;
    // -1 clears the selection.
    virtual void ShowSelectedItem(int32_t inPosition) = 0;
    virtual void ScrollToItem(int32_t inRow) = 0;
    // -1 for no highlight.
    virtual void ShowHighlightedItem(int32_t inPosition) = 0;
    // The playlist at that live position shows its presets; an unfolded one stays so.
    virtual void UnfoldPlaylist(int32_t inPlaylist) = 0;
    // Whether the row of a live item is shown (not folded away); false past the rows.
    virtual bool IsRowShown(int32_t inPosition) const = 0;
    // The row's area inside the editor; empty past the rows.
    virtual juce::Rectangle<int> GetRowBounds(int32_t inPosition) const = 0;
    // The text the row shows; empty past the rows.
    virtual std::string GetRowText(int32_t inPosition) const = 0;
    // The fold button shows whether the rows' area is open.
    virtual void ShowFoldState() = 0;
    virtual void OnPlaylistControllerDeleted() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
