#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// What one filter list of the browser shows and how it narrows the results.
struct SmartFilledControllerConfig
{
    enum Comparison
    {
        kEqual = 0,
        kNotEqual = 1
    };

    // The table whose names the list offers.
    std::string mTable;
    // The Preset_Id column that points into mTable; empty for link tables.
    std::string mLinkColumn;
    std::string mTitle;
    // A fixed condition of the list's values, when the column is not empty.
    std::string mConditionColumn;
    std::string mConditionValue;
    Comparison mComparison = kEqual;
    bool mSortAlphabetically = false;
    // Multiple selection: a click adds to the selection instead of replacing it.
    bool mLast = false;
};
} // namespace Brevoni::JuceBrevoniLib
