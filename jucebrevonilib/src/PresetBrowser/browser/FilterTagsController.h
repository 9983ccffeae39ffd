#pragma once

#include "PresetBrowser/browser/SmartFilledController.h"

namespace Brevoni::JuceBrevoniLib
{
// The list of tags, which presets reach through a link table. Its clause names the
// selected values themselves; the browser asks for every selected one to be carried.
class FilterTagsController : public SmartFilledController
{
public:
    SqlFragment GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere, const std::string& inAlias,
                               const SqlFragment& inExtraColumns) const override;
    // The joiner plays no part: the link rows of one preset are combined by the
    // browser's grouping.
    void GetFilterClause(const std::string& inJoiner, SqlFragment& outClause, std::string& ioJoins) override;
};
} // namespace Brevoni::JuceBrevoniLib
