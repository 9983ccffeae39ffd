#include "PresetBrowser/browser/FilterTagsController.h"

namespace Brevoni::JuceBrevoniLib
{
SqlFragment FilterTagsController::GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere,
                                                   const std::string& inAlias,
                                                   const SqlFragment& inExtraColumns) const
{
    SqlFragment query{"SELECT DISTINCT " + inAlias + ".name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ", {}};
    query.Append(inExtraColumns);
    query.mSql += " FROM Preset_Id pi " + inJoins;
    query.Append(inWhere);
    query.mSql += ") AS res JOIN Preset_Tags pt ON res.pKey = pt.preset_key, Tags " + inAlias +
                  " ON pt.tag_key = " + inAlias + ".key_id ORDER BY LOWER(" + inAlias + ".name) ASC";
    return query;
}

void FilterTagsController::GetFilterClause(const std::string&, SqlFragment& outClause, std::string& ioJoins)
{
    outClause = {};
    if (GetSelection().empty())
        return;
    ioJoins += " JOIN Preset_Tags pt0 ON pi.key_id = pt0.preset_key JOIN Tags t0 ON pt0.tag_key = t0.key_id ";
    outClause = SelectionPlaceholders(", ");
    outClause.mSql = "t0.name IN ( " + outClause.mSql + " )";
}
} // namespace Brevoni::JuceBrevoniLib
