#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/playlists/IPlaylistLivePanel.h"
#include "PresetBrowser/views/PresetLiveComponent.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PlaylistController;
class PlaylistLiveComponent;
class ZoomableComponent;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The stage view of the current concert: one large cell per playlist listing its
// presets, read from a distance and stepped through with the arrow keys while
// playing. A click on a preset loads it; the loaded preset shows switched on and the
// hardware highlight shows on the rows. It only shows what the playlist controller
// holds: selection and highlight go through the controller, which calls back. It is
// rebuilt on every resize and refresh. Element "liveplaylistpanel" (slot
// "UpdateLivePanel"); it needs "Playlist Live Viewport" to scroll. Message thread only.
class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistLivePanel
{
public:
    static constexpr const char* kViewportName = "Playlist Live Viewport";
    static constexpr int kDefaultBand = 60;
    static constexpr int kDefaultRow = 50;
    static constexpr double kCellInset = 0.015;

    struct Attributes
    {
        LiveLook mLook{kDefaultBand, kDefaultRow, 0, 1};
    };

    // inController (not owned) may be null in tools: the panel then shows nothing.
    PlaylistLivePanel(const std::string& inName, PlaylistController* inController);
    ~PlaylistLivePanel() override;

    // "liveplaylistpanel": std::runtime_error without a browser controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    void ApplyAttributes(const Attributes& inAttributes) { mAttributes = inAttributes; }
    const Attributes& GetAttributes() const { return mAttributes; }

    // Links the panel and the controller both ways; null unlinks.
    void SetPlaylistController(PlaylistController* inController);

    // ---- IPlaylistLivePanel
    void Rebuild() override;
    void Clear() override;
    void ShowSelectedItem(int32_t inPosition) override;
    void SetHighlightedItem(int32_t inPosition) override;
    void ScrollToItem(int32_t inPosition) override;
    void OnPlaylistControllerDeleted() override;

    // The cell and the preset inside it of a live-list item: -1 for a header's preset,
    // (-1, 0) without cells, the last cell for an item past the end.
    std::pair<int32_t, int32_t> MapItem(int32_t inPosition) const;
    int32_t GetNbCells() const { return static_cast<int32_t>(mCells.size()); }
    PlaylistLiveComponent* GetCell(int32_t inCell) const;
    std::pair<int32_t, int32_t> GetSelection() const { return {mSelectedCell, mSelectedPreset}; }
    std::pair<int32_t, int32_t> GetHighlight() const { return {mHighlightedCell, mHighlightedPreset}; }

    // ---- SmartComponent and juce::Component
    // Throws std::runtime_error without the viewport.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void UpdateChildrenBounds() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    LiveLook ScaledLook() const;
    int32_t HeaderItemOfCell(int32_t inCell) const;
    void ClearHighlight();

    PlaylistController* mController = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    Attributes mAttributes;
    std::vector<std::unique_ptr<PlaylistLiveComponent>> mCells;
    int32_t mSelectedCell = -1;
    int32_t mSelectedPreset = -1;
    int32_t mHighlightedCell = -1;
    int32_t mHighlightedPreset = -1;
    bool mRebuilding = false;
};
} // namespace Brevoni::JuceBrevoniLib
