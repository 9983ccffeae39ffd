#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/browser/FilterType.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;
class SearchChoiceList;
class SearchResultComponent;
class SmartFilledController;
class SmartSearchBarPresetBrowser;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The dropdown under the preset browser's search field: the types, styles, user banks
// and catalogue banks whose names hold the search text, grouped by kind, among those
// the filter lists offer. Entries are chosen with the arrow keys or a press and marked
// while their choice is applied. Element "search-result-dialog"; message thread only.
class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kHorizontalGap = 6;
    static constexpr int kVerticalMargin = 20;
    static constexpr size_t kMaxBankEntries = 2;
    static constexpr float kEntryCornerRadius = 2.0f;

    SearchResultDialog(const std::string& inName, PresetBrowserController* inController);
    ~SearchResultDialog() override;

    // std::runtime_error without a browser controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Fills the groups for the text as typed, places the dialog at (x, y) with the
    // width, and shows it when anything matched.
    void Search(const std::string& inText, int inX, int inY, int inWidth);
    void Hide();
    void SelectNextVisible();
    void SelectPreviousVisible();
    void SelectNextGroup();
    void SelectPreviousGroup();
    void RefreshHighlight();
    // Brings the choices of inType in line with the list: values deselected there are
    // forgotten (or applied again after a change of filter mode), values selected
    // there become choices.
    void RefreshGroup(SearchChoiceList& ioChoices, SmartFilledController& ioList, FilterType inType);

    void SetSearchBar(SmartSearchBarPresetBrowser* inSearchBar, SearchChoiceList* inChoices);
    void SetItemColours(juce::Colour inBackground, juce::Colour inText, juce::Colour inActiveText);
    bool IsShown() const { return mShown; }
    int32_t GetSelectedIndex() const { return mSelectedIndex; }
    void SetSelectedIndex(int32_t inIndex) { mSelectedIndex = inIndex; }
    const std::vector<SearchResultComponent*>& GetEntries() const { return mEntries; }
    int32_t GetVisibleGroups() const { return mVisibleGroups; }
    DeclarativeUI::SmartComponent* GetResultGroup(SearchResultGroupIndex inGroup) const;
    DeclarativeUI::SmartComponent* GetZone(SearchResultGroupIndex inGroup) const;

    // Throws std::runtime_error when a result group or a zone is missing.
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void focusLost(FocusChangeType inCause) override;

private:
    struct EntryLayout
    {
        int mWidth = 0;
        int mHeight = 0;
        int mXOffset = 0;
    };

    void RemoveEntries();
    std::vector<std::string> QueryNames(FilterType inType, const std::string& inText) const;
    std::vector<std::string> KeptNames(FilterType inType, const std::string& inText) const;
    void PlaceZones();
    EntryLayout ComputeLayout(int inColumns) const;
    void AddEntry(FilterType inType, const std::string& inName);
    // The group of an entry index, in group order; kNbSearchResultGroups past the last.
    int32_t GroupOfIndex(int32_t inIndex) const;
    int32_t FirstIndexOfGroup(int32_t inGroup) const;
    bool FitsInDialog(const SearchResultComponent& inEntry) const;

    bool mShown = false;
    PresetBrowserController* mController;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    SearchChoiceList* mChoices = nullptr;
    std::array<DeclarativeUI::SmartComponent*, kNbSearchResultGroups> mGroups{};
    std::array<DeclarativeUI::SmartComponent*, kNbSearchResultGroups> mZones{};
    std::vector<SearchResultComponent*> mEntries;
    int32_t mSelectedIndex = -1;
    int32_t mVisibleGroups = 0;
    // The sizes the description gave, so that the dialog's own height never feeds back
    // into the layout.
    juce::Rectangle<int> mReferenceGroup;
    int mZoneHeight = 0;
    juce::Colour mItemBackground{0u};
    juce::Colour mItemText{0u};
    juce::Colour mItemActiveText{0u};
};
} // namespace Brevoni::JuceBrevoniLib
