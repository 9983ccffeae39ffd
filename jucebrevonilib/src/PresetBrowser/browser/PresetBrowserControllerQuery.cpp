#include "PresetBrowser/browser/PresetBrowserController.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/DescendantLookup.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "DeclarativeUI/signals/ScopedFlag.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";
constexpr const char* kPresetChannel = "preset";
constexpr int kTimingLevel = 2;
constexpr int kFirstResultColumns = 16;
constexpr int kResultColumns = 18;

// Columns 1 to 16 of the result query; the row reader takes them by position.
constexpr const char* kResultSelectList =
    " pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
    "sd.name AS sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, "
    "pi.instrument_key, pi.favorite, p.factory, pi.mode, pi.featured_idx, v.variation_idx";

// inFirstColumn + the result columns + search_found + " FROM Preset_Id pi ".
SqlFragment ResultSelect(const std::string& inFirstColumn, const SqlFragment& inRelevance)
{
    SqlFragment select{"SELECT " + inFirstColumn + "," + kResultSelectList + ", ", {}};
    select.Append(inRelevance);
    select.mSql += " FROM Preset_Id pi ";
    return select;
}

int64_t LeadingInteger(const char* inText)
{
    return inText != nullptr ? std::strtoll(inText, nullptr, 10) : 0;
}

// The relevance column follows the name: only the names are values.
int ReadFirstColumn(void* ioTexts, int inColumns, char** inTexts, char**)
{
    if (inColumns >= 1 && inTexts[0] != nullptr)
        static_cast<std::vector<std::string>*>(ioTexts)->emplace_back(inTexts[0]);
    return 0;
}

std::string TrimBlanks(const std::string& inText)
{
    const size_t first = inText.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return inText.substr(first, inText.find_last_not_of(" \t\r\n") - first + 1);
}

bool ParseFloat(const std::string& inText, float& outValue)
{
    const char* end = inText.data() + inText.size();
    const auto [last, error] = std::from_chars(inText.data(), end, outValue);
    return !inText.empty() && error == std::errc() && last == end;
}

bool Meets(char inOperator, float inStored, float inValue)
{
    switch (inOperator)
    {
    case '<':
        return inStored < inValue;
    case '>':
        return inStored > inValue;
    default:
        return inStored == inValue;
    }
}

bool HasFamily(const std::vector<std::string>& inInstrumentIds, int32_t inFamily)
{
    return std::any_of(inInstrumentIds.begin(), inInstrumentIds.end(),
                       [inFamily](const std::string& inId)
                       {
                           const int64_t id = LeadingInteger(inId.c_str());
                           return id >= 0 && id < static_cast<int64_t>(kNbInstruments) &&
                                  GetInstrumentFamily(static_cast<int32_t>(id)) == inFamily;
                       });
}
} // namespace

// A row of an unexpected width is not a result row: it is skipped, never misread.
int PresetBrowserController::ReadResultRow(void* ioRows, int inColumns, char** inTexts, char**)
{
    if (inColumns < kFirstResultColumns || inColumns > kResultColumns)
        return 0;
    const auto text = [&](int inColumn) -> std::string
    { return inColumn < inColumns && inTexts[inColumn] != nullptr ? inTexts[inColumn] : ""; };
    PresetResultRow& row = static_cast<std::vector<PresetResultRow>*>(ioRows)->emplace_back();
    row.mId.mName = text(1);
    row.mId.mType = text(2);
    row.mId.mPack = text(3);
    row.mKey = LeadingInteger(inTexts[4]);
    row.mFilePath = text(5);
    row.mId.mSoundDesigner = text(6);
    row.mId.mInstrumentId = static_cast<int32_t>(LeadingInteger(inTexts[11]));
    row.mId.mIsFavorite = text(12) == "1";
    row.mId.mIsFactory = text(13) == "1";
    row.mId.mMode = static_cast<int32_t>(LeadingInteger(inTexts[14]));
    row.mFeatured = inTexts[15] != nullptr && text(15) != "10000";
    row.mId.mVariation = inColumns > kFirstResultColumns ? static_cast<int32_t>(LeadingInteger(inTexts[16])) : 0;
    return 0;
}

void PresetBrowserController::filterResultList(bool inRefilter, bool inSelectCurrent)
{
    if (mRefilterBusy)
        return;
    ScopedFlag guard(mRefilterBusy);
    CTiming timing("filterResultList", kTimingLevel);
    const bool storeOpen = IsStoreOpen();
    if (inRefilter)
        filterPresetList(mSearchText, storeOpen ? false : mFavoritesFirst, mHotswapSlot == 0 ? 2 : 0, mColumn1Kind,
                         mColumn1Descending, mColumn2Kind, mColumn2Descending);
    if (mBrowserView != nullptr)
    {
        mBrowserView->ShowResultRows(mModel.GetResultRows(), IsStoreOpen());
        if (inSelectCurrent)
            mBrowserView->SelectCurrentPresetInResults(0);
    }
    ShowFilterPanels();
    ShowQuickFilterButtons();
}

// The favourites-first argument is this query's only: the stored choice survives
// the sound store forcing it off.
void PresetBrowserController::filterPresetList(const std::string& inSearch, bool inFavoritesFirst,
                                               int32_t inInstrumentMode, int32_t inColumn1Kind,
                                               bool inColumn1Descending, int32_t inColumn2Kind,
                                               bool inColumn2Descending)
{
    mSearchText = inSearch;
    mQueryMode = inInstrumentMode;
    mColumn1Kind = inColumn1Kind;
    mColumn1Descending = inColumn1Descending;
    mColumn2Kind = inColumn2Kind;
    mColumn2Descending = inColumn2Descending;
    mLastQueryMarker = -1;
    CTiming timing("Time to filterPresetList", kTimingLevel);
    SqlFragment base;
    FilterClauses clauses;
    BuildFilterClauses(inSearch, inInstrumentMode, base, clauses, false);
    RunResultQuery(inSearch, inFavoritesFirst, base, clauses);
}

void PresetBrowserController::RunResultQuery(const std::string& inSearch, bool inFavoritesFirst,
                                             const SqlFragment& inBase, const FilterClauses& inClauses)
{
    SqlFragment mainWhere = inBase;
    for (const SqlFragment* clause : {&inClauses.mPacks, &inClauses.mTypes, &inClauses.mCharacteristics,
                                      &inClauses.mInstruments, &inClauses.mVariations, &inClauses.mSearch})
        AppendWhereClause(mainWhere, *clause);
    // The style clause takes a preset once per selected style it carries.
    const size_t styles = mCharacteristics.IsActive() ? mCharacteristics.GetSelection().size() : 0;
    if (styles > 0)
        mainWhere.mSql += " GROUP BY pi.key_id  HAVING COUNT(pi.key_id) = " + std::to_string(styles) + " ";

    const SqlFragment relevance = PresetBrowserModel::BuildSearchFoundColumn(inSearch);
    const std::string joins = kResultJoins + inClauses.mJoins;
    SqlFragment query = ResultSelect("DISTINCT(pi.key_id)", relevance);
    query.mSql += joins;
    query.Append(mainWhere);
    query.mSql += BuildOrderByClause(inFavoritesFirst, mColumn1Kind, mColumn1Descending, mColumn2Kind,
                                     mColumn2Descending, !inSearch.empty());
    BREVONI_LOG(kChannel, CLog::kDebug, "[Filter Query] " << query.mSql);

    std::vector<PresetResultRow>& rows = mModel.GetResultRows();
    rows.clear();
    mModel.ClearHighlightedRow();
    if (Database* database = mModel.GetDatabase())
        database->execute(query.mSql, query.mValues, ReadResultRow, &rows);
    if (mShuffleResults)
        mModel.ShuffleResultRows(inFavoritesFirst);

    SqlFragment relevanceArgument{", ", {}};
    relevanceArgument.Append(relevance);
    UpdateAvailableValues(inBase, inClauses, mainWhere, joins, relevanceArgument);
    UpdateQuickFilterAvailability(inBase, inClauses, joins, relevance);
    if (mSoundDesignMode)
        ApplySoundDesignFilter();
}

// Each list offers what the other lists leave; the style list follows the whole
// query, its own grouping included.
void PresetBrowserController::UpdateAvailableValues(const SqlFragment& inBase, const FilterClauses& inClauses,
                                                    const SqlFragment& inMainWhere, const std::string& inJoins,
                                                    const SqlFragment& inRelevance)
{
    Database* database = mModel.GetDatabase();
    const auto whereWithout = [&](const SqlFragment& inOwn)
    {
        SqlFragment where = inBase;
        for (const SqlFragment* clause : {&inClauses.mPacks, &inClauses.mTypes, &inClauses.mCharacteristics,
                                          &inClauses.mInstruments, &inClauses.mVariations, &inClauses.mSearch})
            if (clause != &inOwn)
                AppendWhereClause(where, *clause);
        return where;
    };
    const auto offer = [&](SmartFilledController& ioList, const SqlFragment& inQuery)
    {
        std::vector<std::string> names;
        if (database != nullptr)
            database->execute(inQuery.mSql, inQuery.mValues, ReadFirstColumn, &names);
        ioList.SetAvailableValues(names);
    };
    if (mCharacteristics.IsActive())
        offer(mCharacteristics, mCharacteristics.GetValuesQuery(inJoins, inMainWhere, "c", inRelevance));
    if (mVariations.IsActive())
        offer(mVariations, mVariations.GetValuesQuery(inJoins, whereWithout(inClauses.mVariations), "v", inRelevance));
    if (mTypes.IsActive())
        offer(mTypes, mTypes.GetValuesQuery(inJoins, whereWithout(inClauses.mTypes), "t", inRelevance));
    if (mPacks.IsActive())
        offer(mPacks, mPacks.GetValuesQueryFactoryFirst(inJoins, whereWithout(inClauses.mPacks), "p", inRelevance));
}

// The instrument of a variation row decides its family; ids outside the instrument
// table belong to none.
void PresetBrowserController::UpdateQuickFilterAvailability(const SqlFragment& inBase,
                                                            const FilterClauses& inClauses,
                                                            const std::string& inJoins,
                                                            const SqlFragment& inRelevance)
{
    SqlFragment where = inBase;
    for (const SqlFragment* clause : {&inClauses.mPacks, &inClauses.mTypes, &inClauses.mCharacteristics,
                                      &inClauses.mVariations, &inClauses.mSearch})
        AppendWhereClause(where, *clause);
    SqlFragment query = ResultSelect("DISTINCT(v.instrument_id)", inRelevance);
    query.mSql += inJoins;
    query.Append(where);
    std::vector<std::string> ids;
    if (Database* database = mModel.GetDatabase())
        database->execute(query.mSql, query.mValues, ReadFirstColumn, &ids);
    for (size_t family = 1; family < mQuickFilters.size(); ++family)
        mQuickFilters[family].mShown = HasFamily(ids, static_cast<int32_t>(family));
}

// Every failure is one log line and leaves the rows as they are; a preset file that
// cannot be read drops its row.
void PresetBrowserController::ApplySoundDesignFilter()
{
    if (mBrowserView == nullptr || mSoundDesignFilterText.empty())
        return;
    const std::string prefix = "Sound Design Mode Specific Filtering " + mSoundDesignFilterText;
    BREVONI_LOG(kPresetChannel, CLog::kWarning, prefix);
    const size_t position = mSoundDesignFilterText.find_first_of("=<>");
    if (position == std::string::npos)
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, prefix << ". Delimiters not found");
        return;
    }
    if (position + 1 == mSoundDesignFilterText.size())
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, prefix << ". No value found");
        return;
    }
    const std::string typedName = TrimBlanks(mSoundDesignFilterText.substr(0, position));
    const std::string name = mPresetManager != nullptr ? mPresetManager->GetParamNameFromKey(typedName) : std::string();
    if (name.empty())
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, prefix << ". Invalid param name conversion");
        return;
    }
    const std::string valueText = TrimBlanks(mSoundDesignFilterText.substr(position + 1));
    float value = 0.0f;
    if (!ParseFloat(valueText, value))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, prefix << ". Invalid param value " << valueText);
        return;
    }
    const char op = mSoundDesignFilterText[position];
    std::vector<PresetResultRow> kept;
    for (const PresetResultRow& row : mModel.GetResultRows())
    {
        PresetData preset;
        if (!PresetData::ReadPresetFile(row.mFilePath, preset, false, true))
            continue;
        const auto found = preset.mParams.find(name);
        if (found == preset.mParams.end() || !Meets(op, found->second, value))
            continue;
        BREVONI_LOG(kPresetChannel, CLog::kNotice, prefix << ". Added param " << name << " value " << found->second);
        kept.push_back(row);
    }
    mModel.GetResultRows() = std::move(kept);
    mModel.ClearHighlightedRow();
}

void PresetBrowserController::ClearAllFilters(bool inRefilter)
{
    mSearchText.clear();
    mSoundDesignFilterText.clear();
    for (SmartFilledController* list : std::initializer_list<SmartFilledController*>{
             &mPacks, &mTypes, &mCharacteristics, &mVariations})
        list->ClearSelection(false);
    // Through the setters: the view hears of both, and leaving part loading first
    // takes back a suspended "Multi" category, which the category reset then clears.
    if (mHotswapSlot != 0)
        SetHotswapSlot(0);
    if (mBrowserView != nullptr)
        mBrowserView->ClearSearchAndFavourites();
    if (mCategoryFilter != 0)
        SetFilterMode(0);
    if (inRefilter)
        filterResultList(true, true);
    // The player's long lists start folded.
    if (mOwnInstrumentKey == 1)
        for (SmartFilledController* list :
             std::initializer_list<SmartFilledController*>{&mCharacteristics, &mTypes, &mVariations})
            list->SetExpanded(false);
    if (mBrowserView != nullptr)
        mBrowserView->SelectResultRow(mModel.GetCurrentRow(), true);
}

void PresetBrowserController::RefreshSearchResultGroups()
{
    if (mBrowserView == nullptr)
        return;
    std::vector<IPresetBrowserView::SearchResultGroup> groups{{&mTypes, IPresetBrowserView::kTypeGroup}};
    if (mOwnInstrumentKey == 1)
        groups.push_back({&mVariations, IPresetBrowserView::kInstrumentGroup});
    groups.push_back({&mCharacteristics, IPresetBrowserView::kStyleGroup});
    groups.push_back({&mPacks, IPresetBrowserView::kBankGroup});
    groups.push_back({&mPacks, IPresetBrowserView::kUserBankGroup});
    mBrowserView->RefreshSearchResultGroups(groups, mCategoryFilter);
}

unsigned long PresetBrowserController::GetPresetCount()
{
    unsigned long count = 0;
    if (Database* database = mModel.GetDatabase())
        database->execute("SELECT COUNT(key_id) FROM Preset_Id", {}, ReadSingleCount, &count);
    return count;
}

unsigned long PresetBrowserController::GetFilteredPresetCount()
{
    unsigned long count = 0;
    if (Database* database = mModel.GetDatabase())
        database->execute("SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
                              BuildInstrumentClause(mModel.GetInstrumentKeyList(), false, mMultiOnly),
                          {}, ReadSingleCount, &count);
    return count;
}

// One type alone is what a type menu shows anyway: no combined filter.
bool PresetBrowserController::HasCombinedFilter() const
{
    if (mTypes.GetSelection().size() >= 2)
        return true;
    return !mPacks.GetSelection().empty() || !mCharacteristics.GetSelection().empty() ||
           !mVariations.GetSelection().empty() || !mSearchText.empty();
}

// Each channel moves towards white by the same share; alpha stays.
juce::Colour PresetBrowserController::LightColour(juce::Colour inColour)
{
    constexpr double kShare = 0.7142857;
    const auto lighten = [](juce::uint8 inChannel)
    { return static_cast<juce::uint8>(static_cast<int>(255.0 - (255 - inChannel) * kShare)); };
    return juce::Colour(lighten(inColour.getRed()), lighten(inColour.getGreen()), lighten(inColour.getBlue()),
                        inColour.getAlpha());
}

void PresetBrowserController::AttachBrowserView(DeclarativeUI::SmartComponent* inView)
{
    auto* view = dynamic_cast<IPresetBrowserView*>(inView);
    if (view == nullptr)
        throw std::runtime_error(kFailedToLoadBrowser);
    mBrowserView = view;
    mProjectPanel = dynamic_cast<IProjectPanel*>(inView->GetChild("Project Main Panel", true));
    BindFilterView(*inView, "Packs Filter", mPacks);
    BindFilterView(*inView, "Types Filter", mTypes);
    BindFilterView(*inView, "Characteristics Filter", mCharacteristics);
    BindFilterView(*inView, "Variations Filter", mVariations);
    mQuickFilters[0].mButton = inView->GetChild("clear_filter_button", true);
    for (int32_t family = 1; family < kNbQuickFilters; ++family)
        mQuickFilters[static_cast<size_t>(family)].mButton =
            inView->GetChild("Category " + GetInstrumentFamilyName(family), true);
    mPlaylistLabel = inView->GetChild("Playlists Filter Label", true);
    if (mPlaylistLabel != nullptr)
    {
        mPlaylistLabelColour = mPlaylistLabel->GetTextColour();
        mPlaylistLabelLightColour = LightColour(mPlaylistLabelColour);
    }
    filterResultList(false, false);
}

namespace
{
// Both sides forget each other: a list component outliving the browser must not reach
// back into its model.
void UnbindFilterView(SmartFilledController& ioList)
{
    if (auto* component = dynamic_cast<SmartFilledComponent*>(ioList.GetView()))
        component->SetController(nullptr);
    ioList.SetView(nullptr);
}
} // namespace

void PresetBrowserController::DetachBrowserView(const IPresetBrowserView* inView)
{
    if (inView == nullptr || inView != mBrowserView)
        return;
    mBrowserView = nullptr;
    mProjectPanel = nullptr;
    mPlaylistLabel = nullptr;
    for (QuickFilter& filter : mQuickFilters)
        filter.mButton = nullptr;
    for (SmartFilledController* list : std::initializer_list<SmartFilledController*>{
             &mPacks, &mTypes, &mCharacteristics, &mVariations})
        UnbindFilterView(*list);
}

void PresetBrowserController::BindFilterView(DeclarativeUI::SmartComponent& inView, const std::string& inName,
                                             SmartFilledController& ioList)
{
    auto* filterView = dynamic_cast<ISmartFilledView*>(FindDescendant(inView, inName));
    if (filterView == nullptr)
        return;
    filterView->SetExpandedState(false);
    // A click on a value reaches the model through the component's own pointer: bound
    // from this side only, the click toggled its button and filtered nothing.
    if (auto* component = dynamic_cast<SmartFilledComponent*>(filterView))
        component->SetController(&ioList);
    else
        ioList.SetView(filterView);
    // The values came before the view (the database filled while no browser was
    // open): without this the list stays empty until the next refill.
    filterView->FillWithNames(ioList.GetValues(), false, true);
    filterView->UpdateListenersColor();
}

// Waits for this controller's own update, whose end starts this again.
void PresetBrowserController::InitProjectAndPlaylists()
{
    if (mUpdateTask.valid() && mUpdateTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The older file's migration replaces the playlists an import is still writing:
    // it waits for the next start, the load for the import's end.
    if (mPlaylistController->IsImporting())
    {
        mPlaylistController->LoadFromFile();
        return;
    }
    float ignored = 0.0f;
    if (mPresetManager != nullptr && !mPresetManager->GetPreferenceValue(kLegacyPlaylistPreference, ignored))
    {
        if (!mPlaylistController->ImportLegacyPlaylists() && mProjectPanel != nullptr)
        {
            const std::vector<std::string> concerts = mPresetManager->GetProjectList();
            if (std::find(concerts.begin(), concerts.end(), kDemoConcert) != concerts.end())
                mProjectPanel->LoadDemoProject();
        }
        mPresetManager->SetPreferenceValue(kLegacyPlaylistPreference, 1.0f);
    }
    mPlaylistController->LoadFromFile();
}
} // namespace Brevoni::JuceBrevoniLib
