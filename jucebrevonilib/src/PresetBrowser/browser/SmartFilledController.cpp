#include "PresetBrowser/browser/SmartFilledController.h"

#include "PresetBrowser/search/ISmartFilledOwner.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <charconv>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "database";

// Rows without a name offer nothing to select.
int CollectFirstColumnCallback(void* ioValues, int inColumns, char** inTexts, char**)
{
    if (inColumns >= 1 && inTexts[0] != nullptr)
        static_cast<std::vector<std::string>*>(ioValues)->emplace_back(inTexts[0]);
    return 0;
}

// Anything but a lone key means the lookup is not what it should be: abort it rather
// than filter on a column that happens to come first.
int CollectKeyIdCallback(void* ioKeys, int inColumns, char** inTexts, char**)
{
    if (inColumns != 1)
    {
        BREVONI_LOG(kChannel, CLog::kError, "A key lookup gave a row of " << inColumns << " columns");
        return 1;
    }
    static_cast<std::vector<std::string>*>(ioKeys)->emplace_back(inTexts[0] != nullptr ? inTexts[0] : "");
    return 0;
}

bool ParseKey(const std::string& inText, int64_t& outKey)
{
    const char* end = inText.data() + inText.size();
    const auto [last, error] = std::from_chars(inText.data(), end, outKey);
    return !inText.empty() && error == std::errc() && last == end;
}
} // namespace

void SmartFilledController::Init(const SmartFilledControllerConfig& inConfig, ISmartFilledOwner* inOwner)
{
    mConfig = inConfig;
    mOwner = inOwner;
}

Database* SmartFilledController::GetDatabase() const
{
    return mOwner != nullptr ? mOwner->GetDatabase() : nullptr;
}

SqlFragment SmartFilledController::GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere,
                                                  const std::string& inAlias,
                                                  const SqlFragment& inExtraColumns) const
{
    SqlFragment query{"SELECT DISTINCT " + inAlias + ".name ", {}};
    query.Append(inExtraColumns);
    query.mSql += " FROM Preset_Id pi " + inJoins;
    query.Append(inWhere);
    if (!mConfig.mConditionColumn.empty())
    {
        const char* comparison = mConfig.mComparison == SmartFilledControllerConfig::kNotEqual ? " != " : " = ";
        query.mSql += (inWhere.mSql.empty() ? " WHERE " : " AND ") + inAlias + "." + mConfig.mConditionColumn +
                      comparison + mConfig.mConditionValue;
    }
    if (mConfig.mSortAlphabetically)
        query.mSql += " ORDER BY LOWER(" + inAlias + ".name) ASC";
    return query;
}

SqlFragment SmartFilledController::GetValuesQueryFactoryFirst(const std::string& inJoins,
                                                              const SqlFragment& inWhere,
                                                              const std::string& inAlias,
                                                              const SqlFragment& inExtraColumns) const
{
    SqlFragment query = GetValuesQuery(inJoins, inWhere, inAlias, inExtraColumns);
    query.mSql += " ORDER BY " + inAlias + ".name == 'Factory' DESC, LOWER(" + inAlias +
                  ".factory) DESC, LOWER(p.name) ASC";
    return query;
}

void SmartFilledController::FillValues(const SqlFragment& inQuery)
{
    mValues.clear();
    if (Database* database = GetDatabase())
        database->execute(inQuery.mSql, inQuery.mValues, CollectFirstColumnCallback, &mValues);
    SetAvailableValues(mValues);
    if (mView != nullptr)
        mView->FillWithNames(mValues, false, true);
    std::erase_if(mSelection, [this](const std::string& inName) { return !HasValue(inName); });
}

void SmartFilledController::Refilter()
{
    if (mOwner != nullptr)
        mOwner->Refilter(*this);
}

void SmartFilledController::SetHighlightedIndex(int32_t inIndex)
{
    const int32_t previous = mHighlightedIndex;
    mHighlightedIndex = inIndex;
    if (mView == nullptr)
        return;
    if (previous >= 0)
        mView->RefreshItem(previous);
    if (inIndex >= 0)
        mView->RefreshItem(inIndex);
}

void SmartFilledController::ClearBrowseHighlights()
{
    if (mOwner != nullptr)
        mOwner->ClearBrowseHighlights();
}

void SmartFilledController::ToggleHighlighted()
{
    if (mHighlightedIndex < 0 || static_cast<size_t>(mHighlightedIndex) >= mValues.size())
        return;
    ToggleName(mValues[static_cast<size_t>(mHighlightedIndex)], false);
    RefreshView();
    if (mOwner != nullptr)
        mOwner->UpdateSearchResultGroups();
    if (mView != nullptr)
        mView->RefreshItem(mHighlightedIndex);
}

std::vector<int32_t> SmartFilledController::GetShownIndices() const
{
    std::vector<int32_t> indices;
    if (mOwner == nullptr)
        return indices;
    for (size_t i = 0; i < mValues.size(); ++i)
        if (mSelection.contains(mValues[i]) || (mExpanded && mAvailableValues.contains(mValues[i])))
            indices.push_back(static_cast<int32_t>(i));
    return indices;
}

std::vector<int32_t> SmartFilledController::GetAvailableIndices() const
{
    std::vector<int32_t> indices;
    if (mOwner == nullptr)
        return indices;
    for (size_t i = 0; i < mValues.size(); ++i)
        if (mAvailableValues.contains(mValues[i]))
            indices.push_back(static_cast<int32_t>(i));
    return indices;
}

// Keys come back from the database and enter the clause only as parsed integers, so
// the clause itself carries no values.
void SmartFilledController::GetFilterClause(const std::string& inJoiner, SqlFragment& outClause, std::string&)
{
    outClause = {};
    if (mSelection.empty() && mConfig.mConditionColumn.empty())
        return;
    const std::vector<int64_t> keys = LookUpSelectedKeys();
    for (const int64_t key : keys)
        outClause.mSql += (outClause.mSql.empty() ? "(" : inJoiner) + mConfig.mLinkColumn + "=" + std::to_string(key);
    if (!outClause.mSql.empty())
        outClause.mSql += ")";
}

std::vector<int64_t> SmartFilledController::LookUpSelectedKeys()
{
    // An empty selection looks up the empty name, which the fixed condition may still
    // find.
    SqlFragment lookup = mSelection.empty() ? SqlFragment{"?", {std::string()}} : SelectionPlaceholders(", ");
    lookup.mSql = "SELECT key_id FROM " + mConfig.mTable + " WHERE name IN (" + lookup.mSql + ")";
    if (!mConfig.mConditionColumn.empty())
        lookup.mSql += " AND " + mConfig.mConditionColumn + " = " + mConfig.mConditionValue;
    std::vector<std::string> texts;
    if (Database* database = GetDatabase())
        database->execute(lookup.mSql, lookup.mValues, CollectKeyIdCallback, &texts);
    std::vector<int64_t> keys;
    for (const std::string& text : texts)
    {
        int64_t key = 0;
        if (ParseKey(text, key))
            keys.push_back(key);
        else
            BREVONI_LOG(kChannel, CLog::kError, "Not a key of " << mConfig.mTable << ": \"" << text << "\"");
    }
    return keys;
}

SqlFragment SmartFilledController::SelectionPlaceholders(const std::string& inSeparator) const
{
    SqlFragment placeholders;
    for (const std::string& name : mSelection)
    {
        placeholders.mSql += (placeholders.mValues.empty() ? "?" : inSeparator + "?");
        placeholders.mValues.emplace_back(name);
    }
    return placeholders;
}

void SmartFilledController::ToggleSelection(const std::string& inName, bool inKeepOthers, bool inRefilter,
                                            bool inNotifyOwner)
{
    ToggleName(inName, inKeepOthers);
    RefreshView();
    if (inRefilter)
        Refilter();
    if (inNotifyOwner && mOwner != nullptr)
        mOwner->UpdateSearchResultGroups();
}

void SmartFilledController::ToggleName(const std::string& inName, bool inKeepOthers)
{
    if (mSelection.erase(inName) > 0)
        return;
    if (!inKeepOthers && !mConfig.mLast)
        mSelection.clear();
    mSelection.insert(inName);
}

void SmartFilledController::SetSelection(const std::set<std::string>& inNames, bool inRefilter)
{
    mSelection = inNames;
    RefreshView();
    if (inRefilter)
        Refilter();
}

void SmartFilledController::ClearSelection(bool inRefilter)
{
    mSelection.clear();
    RefreshView();
    if (inRefilter)
        Refilter();
}

void SmartFilledController::SetAvailableValues(const std::vector<std::string>& inNames)
{
    mAvailableValues = std::set<std::string>(inNames.begin(), inNames.end());
    RefreshView();
}

bool SmartFilledController::HasValue(const std::string& inName) const
{
    return std::find(mValues.begin(), mValues.end(), inName) != mValues.end();
}

void SmartFilledController::AddValue(const std::string& inName)
{
    if (!HasValue(inName))
        mValues.push_back(inName);
}

// A collapsed list still shows what is selected, so the user sees what filters.
void SmartFilledController::SetExpanded(bool inExpanded)
{
    mExpanded = inExpanded;
    if (mView == nullptr || !mView->IsEnabledWithParents())
        return;
    mView->SetVisibleFromValue(inExpanded);
    mView->SetVisible(inExpanded || !mSelection.empty());
    mView->SetExpandedState(!inExpanded && !mSelection.empty());
}

void SmartFilledController::RefreshView()
{
    if (mView == nullptr)
        return;
    mView->FillWithNames(mValues, false, true);
    mView->UpdateListenersColor();
}
} // namespace Brevoni::JuceBrevoniLib
