#pragma once

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// The stage view of the playlists as the playlist controller drives it: it shows the
// live list, the loaded item and the keyboard highlight, and scrolls to an item. Like
// the editor it links itself to the controller and unlinks before it dies; a
// controller that dies first says so. Message thread only.
class IPlaylistLivePanel
{
public:
    virtual ~IPlaylistLivePanel() = default;

    virtual void Rebuild() = 0;
    virtual void Clear() = 0;
    // The item became current (a header shows its cell only); -1 clears nothing.
    virtual void ShowSelectedItem(int32_t inPosition) = 0;
    // -1 for no highlight.
    virtual void SetHighlightedItem(int32_t inPosition) = 0;
    virtual void ScrollToItem(int32_t inPosition) = 0;
    virtual void OnPlaylistControllerDeleted() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
