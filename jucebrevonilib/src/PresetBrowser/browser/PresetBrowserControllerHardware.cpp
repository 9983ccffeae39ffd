#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kVariationsGroup = 2;
constexpr int32_t kTypesGroup = 3;
constexpr int32_t kCharacteristicsGroup = 4;
constexpr int32_t kPacksGroup = 5;
constexpr const char* kEmptyPartText = "Browse to load";
constexpr int kScrollSpeed = 10000;

struct QuickCategory
{
    int32_t mCategory;
    // 0 none, 1 types, 2 variations.
    int mList;
    std::set<std::string> mSelection;
};

// The category buttons of the controller, by button number.
const std::array<QuickCategory, 10>& QuickCategories()
{
    static const std::array<QuickCategory, 10> sButtons{{
        {0, 0, {}},
        {2, 2, {"Grand", "Upright"}},
        {2, 2, {"Electric", "Stage", "Tine", "Reed"}},
        {3, 2, {}},
        {1, 1, {"Pad", "Strings"}},
        {1, 1, {"Bass"}},
        {1, 1, {"Lead"}},
        {1, 1, {"Sequence"}},
        {1, 1, {"Keys"}},
        {4, 0, {}},
    }};
    return sButtons;
}

std::string InstrumentName(int32_t inInstrument)
{
    if (inInstrument < 0 || static_cast<unsigned>(inInstrument) >= kNbInstruments)
        return {};
    return std::string(GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mBaseName);
}
} // namespace

bool PresetBrowserController::IsButtonHeld(int32_t inKind) const
{
    switch (inKind)
    {
    case 0:
        return mButtonHeld0;
    case 1:
        return mButtonHeld1;
    case 2:
        return mButtonHeld2;
    default:
        return false;
    }
}

void PresetBrowserController::SetHardwareButtonState(int32_t inKind, bool inHeld)
{
    if (inKind == 0)
        mButtonHeld0 = inHeld;
    else if (inKind == 1)
        mButtonHeld1 = inHeld;
    else if (inKind == 2)
        mButtonHeld2 = inHeld;
}

// Wraps around the rows in either direction, skipping rows of instruments the table
// does not name; the remainder is taken non-negative so that large backward steps
// never leave the rows. A current preset that the filters left out is no place in
// the rows: the first step lands on the first row.
std::pair<std::string, std::string> PresetBrowserController::BrowseResults(int32_t inStep)
{
    if (IsPopupShowing())
        return {};
    if (mLiveMode)
    {
        PlaylistController* playlists = GetLivePlaylists();
        if (playlists == nullptr)
            return {};
        playlists->StepHighlight(inStep);
        if (inStep != 0 && playlists->GetHighlightedItem() >= 0)
            playlists->NotifyItemSelected(playlists->GetHighlightedItem());
        return {playlists->GetHighlightedPlaylistName(), playlists->GetHighlightedRowText()};
    }
    const std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    const int64_t count = static_cast<int64_t>(rows.size());
    if (count == 0)
        return {};
    int64_t start = mModel.GetHighlightedRow();
    if (start < 0)
        start = CurrentResultRow();
    if (start < 0)
        start = inStep == 0 ? 0 : -inStep;
    const int64_t tries = inStep == 0 ? 1 : count;
    for (int64_t i = 1; i <= tries; ++i)
    {
        const int64_t row = ((start + i * inStep) % count + count) % count;
        mModel.SetHighlightedRow(static_cast<int32_t>(row));
        if (!InstrumentName(rows[static_cast<size_t>(row)].mId.mInstrumentId).empty())
            break;
    }
    const int32_t selected = mModel.GetHighlightedRow();
    if (mBrowserView != nullptr)
        mBrowserView->SetActiveResultRow(selected);
    return mModel.GetRowInstrumentAndName(selected);
}

std::vector<BrowseEntry> PresetBrowserController::GetQuickFilterEntries()
{
    std::vector<BrowseEntry> entries;
    for (QuickFilter& filter : mQuickFilters)
        if (filter.mShown)
            entries.push_back(BrowseEntry{&filter, nullptr, -1,
                                          filter.mCategory == 0 ? BrowseEntry::kAllSoundsGroup
                                                                : BrowseEntry::kCategoryGroup});
    return entries;
}

PlaylistController* PresetBrowserController::GetLivePlaylists() const
{
    return dynamic_cast<PlaylistController*>(mPlaylistController.get());
}

std::vector<BrowseEntry> PresetBrowserController::GetPlaylistEntries()
{
    std::vector<BrowseEntry> entries;
    PlaylistController* playlists = GetLivePlaylists();
    const IPlaylistEditor* editor = playlists != nullptr ? playlists->GetEditor() : nullptr;
    if (editor == nullptr)
        return entries;
    const int32_t count = static_cast<int32_t>(playlists->GetItems().size());
    for (int32_t position = 0; position < count; ++position)
        if (editor->IsRowShown(position))
            entries.push_back(BrowseEntry{nullptr, nullptr, position, BrowseEntry::kPlaylistGroup, playlists});
    return entries;
}

// The group and value the stage display shows for the highlighted live item.
BrowseInfo PresetBrowserController::GetLiveHighlightInfo() const
{
    const PlaylistController* playlists = GetLivePlaylists();
    if (playlists == nullptr)
        return {};
    return BrowseInfo{playlists->GetHighlightedPlaylistName(), playlists->GetHighlightedRowText(), false};
}

void PresetBrowserController::ScrollBrowseEntryIntoView(const BrowseEntry& inEntry)
{
    juce::Viewport* viewport = mBrowserView != nullptr ? mBrowserView->GetFilterScrollArea() : nullptr;
    const juce::Component* component = inEntry.GetComponent();
    if (viewport == nullptr || component == nullptr || !viewport->isParentOf(component))
        return;
    const int height = inEntry.GetHeight();
    const juce::Point<int> point = viewport->getLocalPoint(component, juce::Point<int>(0, inEntry.GetY()));
    viewport->autoScroll(point.x, point.y, 2 * height, kScrollSpeed);
}

std::vector<PresetBrowserController::BrowsableList> PresetBrowserController::GetBrowsableFilterLists()
{
    return {{&mVariations, kVariationsGroup}, {&mTypes, kTypesGroup}, {&mCharacteristics, kCharacteristicsGroup},
            {&mPacks, kPacksGroup}};
}

std::vector<BrowseEntry> PresetBrowserController::CollectBrowseEntries(bool inAvailableOnly, int32_t& outHighlighted)
{
    outHighlighted = 0;
    std::vector<BrowseEntry> entries;
    if (mLiveMode)
    {
        entries = GetPlaylistEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].mIndex == entries[i].mPlaylists->GetHighlightedItem())
                outHighlighted = static_cast<int32_t>(i);
        return entries;
    }
    bool found = false;
    for (const BrowseEntry& entry : GetQuickFilterEntries())
    {
        if (entry.mQuickFilter->mHighlighted)
        {
            outHighlighted = static_cast<int32_t>(entries.size());
            found = true;
        }
        entries.push_back(entry);
    }
    for (const auto& [list, group] : GetBrowsableFilterLists())
    {
        if (!list->IsActive())
            continue;
        for (const int32_t index : inAvailableOnly ? list->GetAvailableIndices() : list->GetShownIndices())
        {
            if (!found && list->GetHighlightedIndex() >= 0 && index >= list->GetHighlightedIndex())
            {
                outHighlighted = static_cast<int32_t>(entries.size());
                found = true;
            }
            entries.push_back(BrowseEntry{nullptr, list, index, group});
        }
    }
    return entries;
}

BrowseInfo PresetBrowserController::StepBrowseEntry(int32_t inStep)
{
    if (mLiveMode)
    {
        if (PlaylistController* playlists = GetLivePlaylists(); playlists != nullptr && inStep != 0)
        {
            inStep > 0 ? playlists->HighlightNextPlaylist() : playlists->HighlightPreviousPlaylist();
            if (playlists->GetHighlightedItem() >= 0)
                playlists->NotifyItemSelected(playlists->GetHighlightedItem());
        }
        return GetLiveHighlightInfo();
    }
    if (IsPopupShowing())
        return {};
    int32_t highlighted = 0;
    const std::vector<BrowseEntry> entries = CollectBrowseEntries(true, highlighted);
    if (entries.empty())
        return {};
    for (const BrowseEntry& entry : entries)
        entry.Unhighlight();
    if (SmartFilledController* list = entries[static_cast<size_t>(highlighted)].mList)
        list->SetExpanded(false);
    const int64_t last = static_cast<int64_t>(entries.size()) - 1;
    const BrowseEntry& target = entries[static_cast<size_t>(std::clamp<int64_t>(int64_t{highlighted} + inStep, 0, last))];
    target.Highlight();
    if (target.mList != nullptr)
        target.mList->SetExpanded(true);
    ScrollBrowseEntryIntoView(target);
    return target.GetBrowseInfo();
}

BrowseInfo PresetBrowserController::ActivateBrowseEntry(bool inConfirm)
{
    if (mLiveMode)
    {
        mPlaylistController->SelectHighlightedItem();
        return GetLiveHighlightInfo();
    }
    int32_t highlighted = 0;
    std::vector<BrowseEntry> entries = CollectBrowseEntries(false, highlighted);
    if (entries.empty())
        return {};
    const BrowseEntry entry = entries[static_cast<size_t>(highlighted)];
    BrowseInfo info = entry.GetBrowseInfo();
    if (!inConfirm)
        return info;
    const bool selected = !info.mSelected;
    // One value at a time in these lists; styles combine.
    if (selected && entry.mList != nullptr && entry.mList != &mCharacteristics)
        entry.mList->ClearSelection(false);
    entry.Toggle();
    entry.Highlight();
    Refilter();
    if (entry.mQuickFilter != nullptr)
    {
        if (entry.IsAllSounds())
        {
            mSearchText.clear();
            mPacks.ClearSelection(false);
        }
        SetFilterMode(selected ? entry.mQuickFilter->mCategory : 0);
        if (selected && highlighted != 0)
        {
            entries = CollectBrowseEntries(false, highlighted);
            const auto next = std::find_if(entries.begin() + highlighted, entries.end(),
                                           [](const BrowseEntry& inEntry) { return inEntry.mList != nullptr; });
            if (next != entries.end())
            {
                entry.Unhighlight();
                next->Highlight();
                return next->GetBrowseInfo();
            }
        }
    }
    info.mSelected = selected;
    return info;
}

std::pair<std::string, std::string> PresetBrowserController::EnterPresetBrowsing()
{
    mBrowseFilters = false;
    if (mLiveMode)
        return mPlaylistController->GetCurrentPlaylistAndPresetNames();
    return BrowseResults(0);
}

BrowseInfo PresetBrowserController::EnterFilterBrowsing()
{
    if (mLiveMode || !mBrowseFilters)
    {
        mBrowseFilters = true;
        return StepBrowseEntry(0);
    }
    int32_t highlighted = 0;
    const size_t count = CollectBrowseEntries(true, highlighted).size();
    return StepBrowseEntry(-static_cast<int32_t>(count));
}

// Walks back to the start of the group before the highlighted one.
BrowseInfo PresetBrowserController::PreviousBrowseGroup()
{
    int32_t highlighted = 0;
    const std::vector<BrowseEntry> entries = CollectBrowseEntries(true, highlighted);
    int changes = 0;
    int32_t target = highlighted;
    for (int32_t i = highlighted - 1; i >= 0 && changes < 2; --i)
    {
        if (entries[static_cast<size_t>(i)].mGroup == entries[static_cast<size_t>(i) + 1].mGroup)
            continue;
        ++changes;
        if (changes == 1 && i == 0)
            target = 0;
        else if (changes == 2)
            target = i + 1;
    }
    return StepBrowseEntry(target - highlighted);
}

// The next group's first entry, or no move when the highlight is in the last group.
void PresetBrowserController::StepFilterGroups(bool inNext)
{
    if (!inNext)
    {
        PreviousBrowseGroup();
        return;
    }
    int32_t highlighted = 0;
    const std::vector<BrowseEntry> entries = CollectBrowseEntries(true, highlighted);
    int32_t distance = 0;
    for (size_t i = static_cast<size_t>(highlighted); i < entries.size(); ++i)
        if (entries[i].mGroup != entries[static_cast<size_t>(highlighted)].mGroup)
        {
            distance = static_cast<int32_t>(i) - highlighted;
            break;
        }
    StepBrowseEntry(distance);
}

bool PresetBrowserController::SelectQuickCategory(int32_t inButton)
{
    if (mLiveMode)
    {
        PlaylistController* playlists = GetLivePlaylists();
        return playlists != nullptr && playlists->SelectPresetOfCurrentPlaylist(inButton);
    }
    ResetBrowser();
    ApplyQuickCategory(inButton);
    filterResultList(true, true);
    if (mCategoryFilter != 0)
        LoadPresetFromResultList(0);
    return true;
}

void PresetBrowserController::ResetBrowser()
{
    mPacks.ClearSelection(false);
    mSearchText.clear();
    mSoundDesignFilterText.clear();
    mColumn1Kind = kDefaultColumn1Kind;
    mColumn2Kind = kDefaultColumn2Kind;
    mColumn1Descending = false;
    mColumn2Descending = false;
    if (mBrowserView != nullptr)
        mBrowserView->ResetSearchAndColumns();
    ClearAllFilters(false);
}

void PresetBrowserController::ApplyQuickCategory(int32_t inButton)
{
    if (inButton < 0 || static_cast<size_t>(inButton) >= QuickCategories().size())
        return;
    const QuickCategory& button = QuickCategories()[static_cast<size_t>(inButton)];
    mCategoryFilter = button.mCategory;
    if (button.mList == 0)
        return;
    SmartFilledController& list = button.mList == 1 ? mTypes : mVariations;
    list.SetExpanded(true);
    if (!button.mSelection.empty())
        list.SetSelection(button.mSelection, false);
}

std::string PresetBrowserController::GetHardwareHeader(const std::string& inText) const
{
    std::string header = inText.empty() ? "Preset" : inText;
    if (mHotswapSlot != 0)
        header = "Part" + std::to_string(mHotswapSlot) + " " + header;
    return Utf8Prefix(header, kHeaderLength);
}

std::string PresetBrowserController::GetHardwareBrowseText(int32_t inPart)
{
    if (mLiveMode)
    {
        const auto [playlist, preset] = mPlaylistController->GetCurrentPlaylistAndPresetNames();
        return playlist + ":\n " + preset;
    }
    const PresetDataId* id = nullptr;
    if (mPresetManager != nullptr)
    {
        const PresetData& current = mPresetManager->GetCurrentPreset();
        if (inPart == 0)
            id = &current.mId;
        else if (inPart > 0 && static_cast<size_t>(inPart) <= current.mParts.size())
            id = &current.mParts[static_cast<size_t>(inPart) - 1];
    }
    const std::string header = GetHardwareHeader(id != nullptr ? InstrumentName(id->mInstrumentId) : "");
    const bool named = id != nullptr && !id->mName.empty();
    return header + ":\n" + (named ? "*" + id->mName : std::string(kEmptyPartText));
}

std::string PresetBrowserController::GetHardwareStepText(const std::string& inInstrumentName,
                                                         const std::string& inPresetName) const
{
    std::string loaded;
    if (mPresetManager != nullptr)
    {
        const PresetData& current = mPresetManager->GetCurrentPreset();
        const bool partLoaded = mHotswapSlot > 0 && static_cast<size_t>(mHotswapSlot) <= current.mParts.size();
        loaded = partLoaded ? current.mParts[static_cast<size_t>(mHotswapSlot) - 1].mName : current.mId.mName;
    }
    return GetHardwareHeader(inInstrumentName) + ":\n" + (inPresetName == loaded ? "*" : " ") + inPresetName;
}

std::string PresetBrowserController::GetHardwareDisplayText()
{
    if (mLiveMode)
    {
        const auto [playlist, preset] = mPlaylistController->GetCurrentPlaylistAndPresetNames();
        return mBrowseFilters ? "Playlist:\n" + playlist : playlist + ":\n" + preset;
    }
    if (!mBrowseFilters)
        return {};
    int32_t highlighted = 0;
    const std::vector<BrowseEntry> entries = CollectBrowseEntries(true, highlighted);
    return entries.empty() ? std::string() : entries[static_cast<size_t>(highlighted)].GetBrowseInfo().ToDisplayText();
}

// A single preset turns into a multi when its second part is chosen, outside the
// stage view only.
bool PresetBrowserController::SelectSlotFromHardware(int32_t inPart, std::string& outText)
{
    if (mPresetManager == nullptr)
        return false;
    const PresetData& current = mPresetManager->GetCurrentPreset();
    int32_t part = inPart;
    if (current.mId.mMode != 0)
    {
        const bool secondEmpty = current.mParts.size() < 2 || current.mParts[1].mInstrumentId == 0;
        if (mLiveMode && inPart == 2 && secondEmpty)
            return false;
        SetHotswapSlot(inPart);
    }
    else if (inPart == 1)
        part = 0;
    else if (inPart == 2 && !mLiveMode)
    {
        mPresetManager->ConvertSingleOnSlot1ToMulti();
        SetHotswapSlot(2);
    }
    else
        return false;
    outText = GetHardwareBrowseText(part);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
