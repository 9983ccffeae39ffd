#pragma once

#include "PresetBrowser/browser/PresetResultRow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace juce
{
class Viewport;
}

namespace Brevoni::JuceBrevoniLib
{
class SmartFilledController;

// What the browser controller asks of the browser panel once it has attached. The
// panel is a component of the built interface; the controller never owns it.
class IPresetBrowserView
{
public:
    // The search-result dialog's group kinds the controller refreshes.
    enum GroupKind
    {
        kInstrumentGroup = 2,
        kTypeGroup = 3,
        kStyleGroup = 4,
        kUserBankGroup = 5,
        kBankGroup = 6
    };

    struct SearchResultGroup
    {
        SmartFilledController* mList = nullptr;
        GroupKind mKind = kTypeGroup;
    };

    virtual ~IPresetBrowserView() = default;

    // Builds the display rows from inRows and hands them to the result list. While
    // the sound store is open its header hides the favourites button.
    virtual void ShowResultRows(const std::vector<PresetResultRow>& inRows, bool inStoreOpen) = 0;
    virtual void SelectCurrentPresetInResults(int32_t inHint) = 0;
    // -1 selects none.
    virtual void SelectResultRow(int32_t inRow, bool inClearPlaylistSelection) = 0;
    // Empties the search bar, the search-result dialog and the text box, and
    // switches the favourites-first button off.
    virtual void ClearSearchAndFavourites() = 0;
    // Rebuilds the search-result dialog's groups from the lists, in order, and gives
    // it the category filter.
    virtual void RefreshSearchResultGroups(const std::vector<SearchResultGroup>& inGroups,
                                           int32_t inCategoryFilter) = 0;

    // ---- what selection and loading tell the panel; a panel that shows none of it
    // ignores them.
    // The panel's signals "SetInstrumentCategories" and "Hotswap" (with a number),
    // "OpenLiveView" and "CloseLiveView" (0), "NewPresetToDisplay" (empty text, 0).
    virtual void EmitBrowserSignal(const std::string&, int32_t) {}
    // The keyboard-active row of the result list, scrolled into view.
    virtual void SetActiveResultRow(int32_t) {}
    // Relocates the current preset in the results and clears the header's search.
    virtual void OnCurrentPresetChanged() {}
    virtual void ShowResultCounts(size_t /*inResults*/, size_t /*inSelected*/) {}
    // Marks the first display row of that name and repaints the list.
    virtual void SetDisplayedFavourite(const std::string& /*inPresetName*/, bool /*inFavourite*/) {}
    virtual void ScrollResultsToRow(int32_t) {}
    // The viewport that scrolls the result list; null when the panel has none.
    virtual juce::Viewport* GetResultViewport() const { return nullptr; }
    // The viewport that scrolls the filter lists; null when the panel has none.
    virtual juce::Viewport* GetFilterScrollArea() const { return nullptr; }
    // Empties the search bar and the search-result dialog's groups, resets both
    // configurable columns and makes the first column the active one.
    virtual void ResetSearchAndColumns() {}
};
} // namespace Brevoni::JuceBrevoniLib
