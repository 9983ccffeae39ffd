#include "PresetBrowser/search/SearchResultDialog.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/search/SearchChoiceList.h"
#include "PresetBrowser/search/SearchResultComponent.h"
#include "PresetBrowser/browser/SmartFilledController.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, kNbSearchResultGroups> kGroupNames{
    "Instrument Filter Result", "Type Filter Result", "Style Filter Result", "Banks Filter Result",
    "SoundStore Filter Result"};
constexpr std::array<const char*, kNbSearchResultGroups> kZoneNames{
    "Instrument Filter Zone", "Type Filter Zone", "Style Filter Zone", "Banks Filter Zone", "SoundStore Filter Zone"};
constexpr std::array<int, kNbSearchResultGroups> kGroupColumns{3, 3, 3, 2, 2};
constexpr std::array<FilterType, 4> kSearchedTypes{kFilterType, kFilterStyle, kFilterUserBank, kFilterBank};

// Case and spaces are ignored on both sides; what the user typed is matched literally.
std::string NameCondition(const std::string& inTable, const std::string& inColumn)
{
    return "REPLACE(LOWER(" + inTable + "." + inColumn + "), ' ', '') LIKE REPLACE(LOWER(?), ' ', '') ESCAPE '\\'";
}

int ReadNames(void* ioNames, int inColumns, char** inTexts, char**)
{
    auto& names = *static_cast<std::vector<std::string>*>(ioNames);
    for (int column = 0; column < inColumns; ++column)
        if (inTexts[column] != nullptr)
            names.emplace_back(inTexts[column]);
    return 0;
}

SmartFilledController* ListOfType(PresetBrowserController& ioController, FilterType inType)
{
    switch (inType)
    {
    case kFilterType:
        return &ioController.GetTypes();
    case kFilterStyle:
        return &ioController.GetCharacteristics();
    case kFilterUserBank:
    case kFilterBank:
        return &ioController.GetPacks();
    default:
        return nullptr;
    }
}

DeclarativeUI::SmartComponent* CreateDialog(DeclarativeUI::ComponentCreation& ioCreation)
{
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    auto* controller = manager != nullptr && manager->HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto dialog = std::make_unique<SearchResultDialog>(ioCreation.mTitle, controller);
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &ioCreation.mElement, nullptr),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto colour = [&](const char* inName, juce::Colour inDefault)
    {
        const XMLAttribute* attribute = GetAttributeNode(inName, &ioCreation.mElement, style);
        return attribute != nullptr ? GetColourFromAttribute(attribute, context) : inDefault;
    };
    dialog->SetItemColours(colour("item-bg-color", juce::Colour(0u)), colour("item-text-color", juce::Colour(0u)),
                           colour("item-text-color-active", juce::Colour(0u)));
    return dialog.release();
}
} // namespace

SearchResultDialog::SearchResultDialog(const std::string& inName, PresetBrowserController* inController)
    : SmartComponent(inName), mController(inController)
{
    setWantsKeyboardFocus(false);
    setAlwaysOnTop(true);
}

SearchResultDialog::~SearchResultDialog() = default;

void SearchResultDialog::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("search-result-dialog", CreateDialog);
}

void SearchResultDialog::SetSearchBar(SmartSearchBarPresetBrowser* inSearchBar, SearchChoiceList* inChoices)
{
    mSearchBar = inSearchBar;
    mChoices = inChoices;
}

void SearchResultDialog::SetItemColours(juce::Colour inBackground, juce::Colour inText, juce::Colour inActiveText)
{
    mItemBackground = inBackground;
    mItemText = inText;
    mItemActiveText = inActiveText;
}

DeclarativeUI::SmartComponent* SearchResultDialog::GetResultGroup(SearchResultGroupIndex inGroup) const
{
    return mGroups.at(static_cast<size_t>(inGroup));
}

DeclarativeUI::SmartComponent* SearchResultDialog::GetZone(SearchResultGroupIndex inGroup) const
{
    return mZones.at(static_cast<size_t>(inGroup));
}

void SearchResultDialog::UpdateAfterChildrenLoading()
{
    for (size_t group = 0; group < mGroups.size(); ++group)
    {
        mGroups[group] = GetChild(kGroupNames[group], true);
        mZones[group] = GetChild(kZoneNames[group], true);
    }
    if (std::find(mGroups.begin(), mGroups.end(), nullptr) != mGroups.end())
        throw std::runtime_error("SearchResultDialog not all mandatory Results component have been found.");
    if (std::find(mZones.begin(), mZones.end(), nullptr) != mZones.end())
        throw std::runtime_error("SearchResultDialog not all mandatory Zones component have been found.");
    for (size_t group = 0; group < mGroups.size(); ++group)
    {
        mGroups[group]->setWantsKeyboardFocus(false);
        mZones[group]->setWantsKeyboardFocus(false);
        mGroups[group]->SetBackgroundColour(juce::Colours::transparentBlack);
        // The zones keep their described size: they are stacked by the search.
        mZones[group]->SetPositionMode(DeclarativeUI::kPositionFixed);
    }
    mReferenceGroup = mGroups[kInstrumentResults]->getBounds();
    mZoneHeight = mZones[kInstrumentResults]->getHeight();
    mFitted = false;
    mFittedMaxLines = 1;
    SetTextColour(mTextColour);
    setAlwaysOnTop(true);
    Hide();
}

void SearchResultDialog::UpdateChildrenBounds()
{
    Hide();
    SmartComponent::UpdateChildrenBounds();
}

void SearchResultDialog::focusLost(FocusChangeType inCause)
{
    if (inCause == focusChangedByMouseClick)
        Hide();
    mSelectedIndex = -1;
    RefreshHighlight();
}

void SearchResultDialog::Hide()
{
    if (mSelectedIndex >= 0 && static_cast<size_t>(mSelectedIndex) < mEntries.size())
        mEntries[static_cast<size_t>(mSelectedIndex)]->SetTextColour(mTextColour);
    setVisible(false);
    mShown = false;
}

// ---------------------------------------------------------------- search

void SearchResultDialog::RemoveEntries()
{
    for (SearchResultComponent* entry : mEntries)
        for (DeclarativeUI::SmartComponent* group : mGroups)
            if (group != nullptr && group->GetChild(entry->getName().toStdString(), false) == entry)
            {
                delete group->RemoveChild(entry->getName().toStdString());
                break;
            }
    mEntries.clear();
    mSelectedIndex = -1;
}

std::vector<std::string> SearchResultDialog::QueryNames(FilterType inType, const std::string& inText) const
{
    Database* database = mController != nullptr ? mController->GetDatabase() : nullptr;
    if (database == nullptr)
        return {};
    const std::string table = FilterTypeTable(inType);
    std::string sql = "SELECT DISTINCT name FROM " + table + " WHERE (" + NameCondition(table, "name");
    const std::string pattern = "%" + EscapeLikePattern(inText) + "%";
    SqlValues values{pattern};
    if (inType == kFilterBank)
        for (const char* column : {"baseline", "description"})
        {
            sql += " OR " + NameCondition(table, column);
            values.emplace_back(pattern);
        }
    sql += ")";
    if (inType == kFilterUserBank)
        sql += " AND factory = 0";
    std::vector<std::string> names;
    database->execute(sql, values, ReadNames, &names);
    return names;
}

std::vector<std::string> SearchResultDialog::KeptNames(FilterType inType, const std::string& inText) const
{
    SmartFilledController* list = mController != nullptr ? ListOfType(*mController, inType) : nullptr;
    std::vector<std::string> kept;
    if (list == nullptr)
        return kept;
    for (const std::string& name : QueryNames(inType, inText))
        if (list->HasValue(name))
            kept.push_back(name);
    if (inType == kFilterBank && kept.size() > kMaxBankEntries)
        kept.resize(kMaxBankEntries);
    return kept;
}

void SearchResultDialog::Search(const std::string& inText, int inX, int inY, int inWidth)
{
    RemoveEntries();
    std::vector<std::pair<FilterType, std::vector<std::string>>> found;
    std::array<bool, kNbSearchResultGroups> filled{};
    for (const FilterType type : kSearchedTypes)
    {
        found.emplace_back(type, KeptNames(type, inText));
        if (!found.back().second.empty())
            filled[static_cast<size_t>(FilterTypeGroup(type))] = true;
    }
    mVisibleGroups = static_cast<int32_t>(std::count(filled.begin(), filled.end(), true));
    // The height follows the groups this search shows.
    setBounds(inX, inY, inWidth, (mZoneHeight + kVerticalMargin) * mVisibleGroups);
    for (const auto& [type, names] : found)
        for (const std::string& name : names)
            AddEntry(type, name);
    PlaceZones();
    RefreshHighlight();
    mShown = mVisibleGroups > 0;
    setVisible(mShown);
    repaint();
}

// The shown zones are stacked from the top in group order.
void SearchResultDialog::PlaceZones()
{
    int y = kVerticalMargin / 2;
    for (size_t group = 0; group < mGroups.size(); ++group)
    {
        const bool shown = !mGroups[group]->GetChildren().empty();
        mZones[group]->setVisible(shown);
        if (!shown)
            continue;
        mZones[group]->setTopLeftPosition(mZones[group]->getX(), y);
        y += mZoneHeight + kVerticalMargin;
    }
}

SearchResultDialog::EntryLayout SearchResultDialog::ComputeLayout(int inColumns) const
{
    const double scale = GetScale();
    const int width = mReferenceGroup.getWidth();
    EntryLayout layout;
    layout.mWidth = static_cast<int>(static_cast<float>(width / inColumns)
                                     - static_cast<float>(scale) * kHorizontalGap * static_cast<float>(inColumns - 1));
    layout.mHeight = static_cast<int>(mReferenceGroup.getHeight() - kVerticalMargin * scale * 2);
    layout.mXOffset = (width - kHorizontalGap * (inColumns - 1) - inColumns * layout.mWidth) / 2;
    return layout;
}

void SearchResultDialog::AddEntry(FilterType inType, const std::string& inName)
{
    const auto groupIndex = static_cast<size_t>(FilterTypeGroup(inType));
    DeclarativeUI::SmartComponent& group = *mGroups[groupIndex];
    const int position = static_cast<int>(group.GetChildren().size());
    const EntryLayout layout = ComputeLayout(kGroupColumns[groupIndex]);
    auto* entry = new SearchResultComponent(MakeSearchChoice(inType, inName, mController),
                                            static_cast<int32_t>(mEntries.size()), mSearchBar);
    const int y = static_cast<int>(mZoneHeight / 2 - layout.mHeight / 2 - kVerticalMargin * GetScale());
    entry->setBounds((kHorizontalGap + layout.mWidth) * position + layout.mXOffset, std::max(0, y), layout.mWidth,
                     layout.mHeight);
    group.addAndMakeVisible(entry);
    group.AddChild(entry);
    entry->SetFont(group.GetScaledFont());
    entry->SetHoverColour(GetHoverColour());
    entry->SetShape(kEntryCornerRadius, mGradOutlineColour);
    entry->SetBorderColour(juce::Colours::transparentBlack);
    mEntries.push_back(entry);
}

// ---------------------------------------------------------------- highlight and keys

void SearchResultDialog::RefreshHighlight()
{
    for (size_t index = 0; index < mEntries.size(); ++index)
    {
        SearchResultComponent& entry = *mEntries[index];
        const SearchChoice& choice = entry.GetChoice();
        const bool active = mChoices != nullptr && mChoices->IsActive(choice.mFilterType, choice.mValueName);
        if (static_cast<int32_t>(index) == mSelectedIndex)
            entry.SetBackgroundColour(entry.GetHoverColour());
        else
        {
            entry.SetBackgroundColour(mItemBackground);
            entry.SetTextColour(active ? mItemActiveText : mItemText);
            entry.SetBorderColour(active ? mItemActiveText : juce::Colours::transparentBlack);
        }
        entry.repaint();
    }
}

bool SearchResultDialog::FitsInDialog(const SearchResultComponent& inEntry) const
{
    return inEntry.getRight() <= getWidth();
}

void SearchResultDialog::SelectNextVisible()
{
    const auto count = static_cast<int32_t>(mEntries.size());
    if (mSelectedIndex < count - 1)
    {
        int32_t next = mSelectedIndex + 1;
        while (next < count - 1 && !FitsInDialog(*mEntries[static_cast<size_t>(next)]))
            ++next;
        mSelectedIndex = next;
    }
    RefreshHighlight();
}

void SearchResultDialog::SelectPreviousVisible()
{
    int32_t previous = mSelectedIndex - 1;
    while (previous > 0 && !FitsInDialog(*mEntries[static_cast<size_t>(previous)]))
        --previous;
    mSelectedIndex = std::max<int32_t>(previous, 0);
    RefreshHighlight();
}

int32_t SearchResultDialog::GroupOfIndex(int32_t inIndex) const
{
    int32_t end = 0;
    for (size_t group = 0; group < mGroups.size(); ++group)
    {
        end += static_cast<int32_t>(mGroups[group]->GetChildren().size());
        if (inIndex < end)
            return static_cast<int32_t>(group);
    }
    return kNbSearchResultGroups;
}

int32_t SearchResultDialog::FirstIndexOfGroup(int32_t inGroup) const
{
    int32_t first = 0;
    for (int32_t group = 0; group < inGroup; ++group)
        first += static_cast<int32_t>(mGroups[static_cast<size_t>(group)]->GetChildren().size());
    return first;
}

void SearchResultDialog::SelectNextGroup()
{
    if (mSelectedIndex < 0)
    {
        if (mEntries.empty())
            return;
        mSelectedIndex = 0;
        return RefreshHighlight();
    }
    const int32_t group = GroupOfIndex(mSelectedIndex);
    if (group >= kStoreResults)
        return;
    // The first entry of the next group with entries, or past the last entry.
    mSelectedIndex = FirstIndexOfGroup(group + 1);
    RefreshHighlight();
}

void SearchResultDialog::SelectPreviousGroup()
{
    const int32_t group = mSelectedIndex < 0 ? -1 : GroupOfIndex(mSelectedIndex);
    const int32_t firstGroupWithEntries = mEntries.empty() ? -1 : GroupOfIndex(0);
    int32_t target = -1;
    if (group > firstGroupWithEntries)
    {
        const int32_t before = FirstIndexOfGroup(group) - 1;
        target = before >= 0 ? FirstIndexOfGroup(GroupOfIndex(before)) : -1;
    }
    mSelectedIndex = target;
    if (target < 0 && mSearchBar != nullptr)
        mSearchBar->TakeFocusBack();
    RefreshHighlight();
}

// ---------------------------------------------------------------- synchronisation

void SearchResultDialog::RefreshGroup(SearchChoiceList& ioChoices, SmartFilledController& ioList, FilterType inType)
{
    const std::set<std::string> selected = ioList.GetSelection();
    const int32_t mode = mController != nullptr ? mController->GetCategoryFilter() : 0;
    std::vector<size_t> forgotten;
    for (size_t index = 0; index < ioChoices.GetChoices().size(); ++index)
    {
        const SearchChoice choice = ioChoices.GetChoices()[index];
        if (choice.mFilterType != inType || !ioList.HasValue(choice.mValueName))
            continue;
        if (selected.count(choice.mValueName) != 0)
        {
            // A value the list no longer offers stays selected only through the search.
            if (ioList.GetAvailableValues().count(choice.mValueName) == 0)
                choice.Apply();
        }
        else if (mode == ioChoices.GetFilterModeStamp())
            forgotten.push_back(index);
        else
            choice.Apply();
    }
    for (auto index = forgotten.rbegin(); index != forgotten.rend(); ++index)
        ioChoices.Remove(*index);
    for (const std::string& value : selected)
        if (ioChoices.Find(inType, value) < 0)
            ioChoices.Add(MakeSearchChoice(inType, value, mController));
}
} // namespace Brevoni::JuceBrevoniLib
