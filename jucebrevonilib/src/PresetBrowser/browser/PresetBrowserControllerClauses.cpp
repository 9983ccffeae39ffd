#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "basictools/CTiming.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kPlayerInstrument = 1;
// The old multi-instrument: its single presets are never listed.
constexpr const char* kMultiOnlyInstrument = "26";
constexpr int kTimingLevelNotice = 2;

int32_t ParseInstrumentIndex(const std::string& inKey)
{
    try
    {
        return std::stoi(inKey);
    }
    catch (const std::exception&)
    {
        return static_cast<int32_t>(kNbInstruments);
    }
}
} // namespace

void PresetBrowserController::AppendWhereClause(SqlFragment& ioStatement, const SqlFragment& inClause)
{
    if (inClause.mSql.empty())
        return;
    ioStatement.mSql += ioStatement.mSql.empty() ? " WHERE " : " AND ";
    ioStatement.Append(inClause);
}

std::vector<std::string> PresetBrowserController::KeysOfCategoryFilter() const
{
    std::vector<std::string> keys;
    for (const std::string& key : mModel.GetInstrumentKeyList())
        if (mCategoryFilter == 0 || GetInstrumentFamily(ParseInstrumentIndex(key)) == mCategoryFilter)
            keys.push_back(key);
    return keys;
}

void PresetBrowserController::BuildFilterClauses(const std::string& inSearch, int32_t inInstrumentMode,
                                                 SqlFragment& ioBase, FilterClauses& outClauses, bool inSkipLists)
{
    outClauses.mSearch = {};
    if (!inSkipLists)
    {
        // Within a list the values are alternatives; a preset must carry every
        // selected style, which the result query's grouping checks.
        mCharacteristics.GetFilterClause(" AND ", outClauses.mCharacteristics, outClauses.mJoins);
        mPacks.GetFilterClause(" OR ", outClauses.mPacks, outClauses.mJoins);
        mTypes.GetFilterClause(" OR ", outClauses.mTypes, outClauses.mJoins);
        mVariations.GetFilterClause(" OR ", outClauses.mVariations, outClauses.mJoins);
    }
    else
        outClauses.mTypes = {};
    outClauses.mInstruments = {BuildInstrumentClause(KeysOfCategoryFilter(), false, mMultiOnly), {}};
    if (inInstrumentMode == 0)
        AppendWhereClause(ioBase, {"(instrument_key!='1')", {}});
    else if (inInstrumentMode == 1)
        AppendWhereClause(ioBase, {"(instrument_key='1')", {}});
    if (!inSearch.empty())
        outClauses.mSearch = {" search_found ", {}};
    AppendWhereClause(ioBase, {GetVisibilityClause(inSkipLists), {}});
    AppendWhereClause(ioBase, {BuildSupersededInstrumentClause(mOwnInstrumentKey, mMultiOnly), {}});
}

std::string PresetBrowserController::GetVisibilityClause(bool) const
{
    return "(pi.hide_in_browser = 0)";
}

std::string PresetBrowserController::BuildInstrumentClause(const std::vector<std::string>& inKeys,
                                                           bool inSkipMultiRule, bool inSkipSuperseded)
{
    if (inKeys.empty())
        return "(0=0)";
    std::string clause = "(";
    for (size_t i = 0; i < inKeys.size(); ++i)
    {
        clause += (i == 0 ? "" : " OR ") + std::string("(pi.instrument_key='") + inKeys[i] + "'";
        if (!inSkipMultiRule && inKeys[i] == kMultiOnlyInstrument)
            clause += " AND pi.mode=1";
        clause += ")";
    }
    clause += ")";
    const std::string superseded =
        BuildSupersededInstrumentClause(static_cast<int32_t>(GetCurrentInstrumentIndex()), inSkipSuperseded);
    if (!superseded.empty())
        clause += " AND " + superseded;
    return clause;
}

std::string PresetBrowserController::BuildSupersededInstrumentClause(int32_t inInstrument, bool inSkip)
{
    if (inSkip)
        return {};
    std::string clause;
    for (const auto& [older, newer] : SupersededInstruments)
        if (newer == inInstrument || inInstrument == kPlayerInstrument)
            clause += (clause.empty() ? "(" : " AND ") + std::string("pi.instrument_key!='") + std::to_string(older) +
                      "'";
    if (!clause.empty())
        clause += ")";
    // The player still shows what the superseded instruments left in named factory
    // banks.
    if (inInstrument == kPlayerInstrument)
        clause = "(" + clause + " OR (p.factory=1 AND p.name!='Factory' AND p.name!='Templates')" + ")";
    return clause;
}

std::string PresetBrowserController::GetSortExpression(int32_t inColumnKind)
{
    static const std::array<const char*, 7> expressions{
        "", "LOWER(pi.name)", "LOWER(t.name)", "LOWER(sd.name)", "LOWER(i.name)", "LOWER(p.name)",
        "pi.featured_idx, LOWER(pi.name)"};
    if (inColumnKind < 0 || static_cast<size_t>(inColumnKind) >= expressions.size())
        return {};
    return expressions[static_cast<size_t>(inColumnKind)];
}

std::string PresetBrowserController::AppendSortDirection(bool inDescending, const std::string& inExpression)
{
    if (inExpression.empty())
        return {};
    return inExpression + (inDescending ? " DESC " : " ASC ");
}

// Search relevance and favourites only refine an order of two columns.
std::string PresetBrowserController::BuildOrderByClause(bool inFavoritesFirst, int32_t inColumn1Kind,
                                                        bool inColumn1Descending, int32_t inColumn2Kind,
                                                        bool inColumn2Descending, bool inSearching)
{
    const std::string first = AppendSortDirection(inColumn1Descending, GetSortExpression(inColumn1Kind));
    if (first.empty())
        return {};
    const std::string second = AppendSortDirection(inColumn2Descending, GetSortExpression(inColumn2Kind));
    if (second.empty())
        return " ORDER BY " + first;
    return std::string(" ORDER BY ") + (inSearching ? " search_found ASC, " : "") +
           (inFavoritesFirst ? " favorite DESC, " : "") + first + ", " + second;
}

// The lists offer every value of the browsed presets, whatever the other lists
// select; the result query narrows what is available.
void PresetBrowserController::UpdateSmartFilledControllers(bool inRefilter)
{
    CTiming timing(std::string("UpdateSmartFilledControllers") + (inRefilter ? " + Refilter" : ""),
                   kTimingLevelNotice);
    SqlFragment base;
    FilterClauses clauses;
    BuildFilterClauses("", 2, base, clauses, true);
    const std::string joins = kResultJoins + clauses.mJoins;
    SqlFragment where = base;
    AppendWhereClause(where, clauses.mInstruments);
    const std::array<std::pair<SmartFilledController*, const char*>, 4> lists{
        {{&mTypes, "t"}, {&mCharacteristics, "c"}, {&mTags, "Tags"}, {&mVariations, "v"}}};
    for (const auto& [list, alias] : lists)
        list->FillValues(list->GetValuesQuery(joins, where, alias, {}));

    // The player's banks follow every browsed instrument, whatever family is chosen.
    const bool player = GetCurrentInstrumentIndex() == static_cast<unsigned>(kPlayerInstrument);
    const SqlFragment packsInstruments =
        player ? SqlFragment{BuildInstrumentClause(mModel.GetInstrumentKeyList(), false, mMultiOnly), {}}
               : clauses.mInstruments;
    SqlFragment packsWhere = base;
    AppendWhereClause(packsWhere, packsInstruments);
    mPacks.FillValues(mPacks.GetValuesQueryFactoryFirst(joins, packsWhere, "p", {}));

    UpdateFilterPanels();
    if (inRefilter)
        filterResultList(true, true);
}

void PresetBrowserController::UpdateFilterPanels()
{
    ShowFilterPanels();
    if (PlaylistController* playlists = GetLivePlaylists())
        playlists->ShowEditorFoldState();
    // Only the player browses several families; for the others the next result query
    // tells which family has presets.
    if (GetCurrentInstrumentIndex() != static_cast<unsigned>(kPlayerInstrument))
        for (size_t i = 1; i < mQuickFilters.size(); ++i)
            mQuickFilters[i].mShown = false;
    ShowQuickFilterButtons();
}

void PresetBrowserController::ShowFilterPanels()
{
    const int32_t current = static_cast<int32_t>(GetCurrentInstrumentIndex());
    const InstrumentVariationTable& variations = GetInstrumentVariationTable();
    const auto found = variations.find(current);
    mVariations.SetActive(current == kPlayerInstrument ||
                          (found != variations.end() && found->second.mHasVariations));
    for (SmartFilledController* list : std::array<SmartFilledController*, 3>{&mTypes, &mCharacteristics, &mVariations})
        if (ISmartFilledView* view = list->GetView())
            view->SetVisible(list->IsActive());
    for (SmartFilledController* list :
         std::array<SmartFilledController*, 4>{&mCharacteristics, &mTypes, &mVariations, &mPacks})
        if (list->IsActive())
            list->SetExpanded(list->IsExpanded());
}

void PresetBrowserController::ShowQuickFilterButtons()
{
    for (QuickFilter& filter : mQuickFilters)
        if (filter.mButton != nullptr)
        {
            filter.mButton->setEnabled(filter.mShown);
            filter.mButton->repaint();
        }
}
} // namespace Brevoni::JuceBrevoniLib
