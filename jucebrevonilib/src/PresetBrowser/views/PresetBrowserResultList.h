#pragma once

#include "PresetBrowser/views/SBrowserRow.h"
#include "widgets/lists/ResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The preset browser's result list: rows of presets with a featured mark and a
// favourite mark of their own. Clicks on the favourite mark are the list's, not a
// row click: only listeners of the extended interface hear of them. Rows are dragged
// onto playlists and slot areas ("ROW_PRESET_DRAG"); a playlist's preset dropped here
// ("DRAG_PRESETS") leaves its playlist. Element "presetbrowserresultlist"; message
// thread only.
class PresetBrowserResultList : public ResultList, private ResultList::IRowSource, public juce::DragAndDropTarget
{
public:
    class IListener : public ResultList::IListener
    {
    public:
        // After a click on the favourite column toggled the row's mark.
        virtual void OnFavouriteToggled(int32_t inRow, const SBrowserRow& inRowRecord) = 0;
    };

    static constexpr const char* kRowDragDescription = "ROW_PRESET_DRAG";
    static constexpr const char* kPlaylistDragDescription = "DRAG_PRESETS";
    static constexpr int kDragThreshold = 7;
    static constexpr std::size_t kMaxDraggedRows = 128;
    static constexpr juce::juce_wchar kFeaturedGlyph = 0xE900;
    static constexpr juce::juce_wchar kFavouriteGlyph = 0xE961;
    static constexpr juce::juce_wchar kFavouriteHoverGlyph = 0xE970;
    static constexpr juce::uint8 kFavouriteHoverAlpha = 51;

    // The controller (not owned) keys, playlists and drops need; tests may leave it out.
    PresetBrowserResultList(const std::string& inName, const ResultListAttributes& inAttributes,
                            PresetBrowserController* inController = nullptr);
    ~PresetBrowserResultList() override;

    // "presetbrowserresultlist"; throws std::runtime_error without a browser controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void SetRows(std::vector<SBrowserRow> inRows);
    const std::vector<SBrowserRow>& GetRows() const { return mRows; }

    bool IsRowSelectable(int32_t inRow) override;
    // Flips the row's mark and tells the extended listeners, and no one else. A row
    // that no longer exists is ignored.
    void ToggleFavourite(int32_t inRow);

    // Resets the saved copy of a dragged row before a new drag starts.
    static void ClearDragInfo(SBrowserRow& ioRow);

    // While the sound store shows its packs no favourite marks are drawn.
    void SetStoreMode(bool inOn);
    bool IsStoreMode() const { return mStoreMode; }
    // The live playlist panel that takes the keys in live mode; null for none.
    void SetLivePanel(juce::Component* inPanel) { mLivePanel = inPanel; }
    PresetBrowserController* GetBrowserController() const { return mController; }

    // The rows of the drag under way, or of the last one, ascending.
    const std::vector<int32_t>& GetDraggedRows() const { return mDraggedRows; }
    bool IsDraggingRows() const { return mDraggingRows; }
    // The dragged rows side by side with a bar between the columns. outOffset places
    // the image against the pointer so that the row under it stays under it.
    juce::Image CreateDragImage(const std::vector<int32_t>& inRows, int32_t inPointerRow, float inPointerX,
                                juce::Point<int>& outOffset) const;

    // juce::Component and SmartComponent
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateAfterChildrenLoading() override;
    // Throws CException "[PresetBrowserResultList] cannot find searchbar".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void HandleClick(ClickKind inKind) override;

    // juce::DragAndDropTarget: a playlist's preset row dropped here.
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    int32_t GetRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    std::string GetRowText(int32_t inRow, int inColumn) const override;
    bool IsInFavouriteSquare(float inX) const;
    bool StartRowDrag(const juce::MouseEvent& inEvent, int32_t inRow);
    void AdjustSelectionForDrag(int32_t inRow, const juce::ModifierKeys& inModifiers);
    juce::Colour GetMarkColour(int32_t inRow) const;
    void PaintMarks(juce::Graphics& inGraphics, int32_t inRow, const juce::Font& inFont);

    std::vector<SBrowserRow> mRows;
    std::vector<int32_t> mDraggedRows;
    bool mDraggingRows = false;
    bool mDropEntered = false;
    bool mStoreMode = false;
    PresetBrowserController* mController = nullptr;
    juce::Component* mLivePanel = nullptr;
    DeclarativeUI::SmartComponent* mSearchBar = nullptr;
    DeclarativeUI::SmartComponent* mStoreBody = nullptr;
    DeclarativeUI::SmartComponent* mPreviewBody = nullptr;
    juce::Font mMarkFont;
    boost::signals2::signal<void(int)> mStartDraggingPreset;
    boost::signals2::signal<void(int)> mStartDraggingPresetList;
    boost::signals2::signal<void()> mPresetDropped;
    boost::signals2::signal<void()> mOpenRecommendation;
};
} // namespace Brevoni::JuceBrevoniLib
