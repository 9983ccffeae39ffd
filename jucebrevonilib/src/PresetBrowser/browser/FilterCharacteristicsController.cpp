#include "PresetBrowser/browser/FilterCharacteristicsController.h"

namespace Brevoni::JuceBrevoniLib
{
SqlFragment FilterCharacteristicsController::GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere,
                                                   const std::string& inAlias,
                                                   const SqlFragment& inExtraColumns) const
{
    SqlFragment query{"SELECT DISTINCT " + inAlias + ".name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ", {}};
    query.Append(inExtraColumns);
    query.mSql += " FROM Preset_Id pi " + inJoins;
    query.Append(inWhere);
    query.mSql += ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " +
                  inAlias + " ON pc.characteristic_key = " + inAlias + ".key_id ORDER BY LOWER(" + inAlias +
                  ".name) ASC";
    return query;
}

void FilterCharacteristicsController::GetFilterClause(const std::string&, SqlFragment& outClause, std::string& ioJoins)
{
    outClause = {};
    if (GetSelection().empty())
        return;
    ioJoins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
               "pc0.characteristic_key = c0.key_id ";
    outClause = SelectionPlaceholders(", ");
    outClause.mSql = "c0.name IN ( " + outClause.mSql + " )";
}
} // namespace Brevoni::JuceBrevoniLib
