#include "SoundStore/PurchasablePacksController.h"

#include "SoundStore/IPackGridView.h"
#include "SoundStore/SoundStoreController.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int CollectIds(void* ioIds, int inColumns, char** inTexts, char**)
{
    if (inColumns >= 1 && inTexts[0] != nullptr)
        static_cast<std::vector<int64_t>*>(ioIds)->push_back(std::strtoll(inTexts[0], nullptr, 10));
    return 0;
}
} // namespace

SqlFragment PurchasablePacksController::GetValuesQuery(const std::string&, const SqlFragment& inWhere,
                                                       const std::string& inAlias,
                                                       const SqlFragment& inExtraColumns) const
{
    const SmartFilledControllerConfig& config = GetConfig();
    SqlFragment query{"SELECT DISTINCT " + inAlias + ".name ", {}};
    query.Append(inExtraColumns);
    query.mSql += " FROM " + config.mTable + " " + inAlias;
    std::string joiner = " WHERE ";
    if (!inWhere.mSql.empty())
    {
        query.mSql += joiner;
        query.Append(inWhere);
        joiner = " AND ";
    }
    if (!config.mConditionColumn.empty())
        query.mSql += joiner + inAlias + "." + config.mConditionColumn + " = " + config.mConditionValue;
    query.mSql += " ORDER BY " + (mExtraOrder.empty() ? std::string() : mExtraOrder + ", ") + inAlias +
                  ".product_id DESC";
    if ((mListFlags & kLatestPacks) != 0)
        query.mSql += " LIMIT " + std::to_string(kLatestCount) + " ";
    else if ((mListFlags & kOlderPacks) != 0)
        query.mSql += " LIMIT -1 OFFSET " + std::to_string(kLatestCount) + " ";
    return query;
}

// Product ids come back from the database as numbers, so the clause carries no
// values of its own.
void PurchasablePacksController::GetFilterClause(const std::string& inJoiner, SqlFragment& outClause,
                                                 std::string& ioJoins)
{
    outClause = {};
    if (GetSelection().empty())
    {
        ioJoins += kAllowedJoin;
        if (mStore != nullptr && mStore->GetStoreView() != nullptr && mStore->IsStoreOpened())
            outClause.mSql = "1=0";
        return;
    }
    const std::vector<int64_t> ids = LookUpSelectedProductIds();
    if (ids.empty())
    {
        ioJoins += kAllowedJoin;
        return;
    }
    ioJoins += std::string(kProductIdsJoin) + kAllowedJoin;
    for (const int64_t id : ids)
        outClause.mSql += (outClause.mSql.empty() ? "(" : inJoiner) + "prod_ids.product_id=" + std::to_string(id);
    outClause.mSql += ")";
}

std::vector<int64_t> PurchasablePacksController::LookUpSelectedProductIds()
{
    const SmartFilledControllerConfig& config = GetConfig();
    SqlFragment lookup = SelectionPlaceholders(", ");
    lookup.mSql = "SELECT product_id FROM " + config.mTable + " WHERE name IN (" + lookup.mSql + ")";
    if (!config.mConditionColumn.empty())
        lookup.mSql += " AND " + config.mConditionColumn + " = " + config.mConditionValue;
    std::vector<int64_t> ids;
    if (Database* database = GetDatabase())
        database->execute(lookup.mSql, lookup.mValues, CollectIds, &ids);
    return ids;
}

void PurchasablePacksController::SetHighlightedIndex(int32_t inIndex)
{
    SmartFilledController::SetHighlightedIndex(inIndex);
    if (mGrid != nullptr)
        mGrid->ScrollToItem(inIndex);
}

void PurchasablePacksController::AttachGrid(IPackGridView* inGrid)
{
    mGrid = inGrid;
    SetView(inGrid);
    if (inGrid == nullptr)
        return;
    inGrid->BindList(*this);
    inGrid->FillWithNames(GetValues(), false, true);
}

void PurchasablePacksController::SetPackActionState(const std::string& inName, int inState)
{
    if (mGrid != nullptr)
        mGrid->SetPackActionState(inName, inState);
}

void PurchasablePacksController::RefreshInstallButton(const std::string& inName)
{
    if (mGrid != nullptr)
        mGrid->RefreshInstallButton(inName);
}

void PurchasablePacksController::SetPackProgress(const std::string& inName, float inValue)
{
    if (mGrid != nullptr)
        mGrid->SetPackProgress(inName, inValue);
}
} // namespace Brevoni::JuceBrevoniLib
