#pragma once

#include "PresetBrowser/views/SBrowserRow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{
// A preset row with a name, a type and whether it may be clicked.
inline Brevoni::JuceBrevoniLib::SBrowserRow BrowserRow(const std::string& inName, bool inAllowed = true)
{
    Brevoni::JuceBrevoniLib::SBrowserRow row;
    row.mFirstColumnText = inName;
    row.mSecondColumnText = "Bass";
    row.mAllowed = inAllowed ? 1 : 0;
    return row;
}

// "[2,3,4]"
inline std::string RowsText(const std::vector<int32_t>& inRows)
{
    std::string text;
    for (int32_t row : inRows)
        text += (text.empty() ? "" : ",") + std::to_string(row);
    return "[" + text + "]";
}
} // namespace TestSupport
