#pragma once

#include "PresetBrowser/database/Database.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A fragment of a statement and the values of its "?", in the order they appear. A
// query made of several fragments binds their values in the order it writes them.
struct SqlFragment
{
    std::string mSql;
    SqlValues mValues;

    void Append(const SqlFragment& inOther)
    {
        mSql += inOther.mSql;
        mValues.insert(mValues.end(), inOther.mValues.begin(), inOther.mValues.end());
    }
};
} // namespace Brevoni::JuceBrevoniLib
