#pragma once

#include "PresetBrowser/database/Database.h"

#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A column name (the program's own constant) and the value bound for it.
using SqlColumnValue = std::pair<std::string, SqlValue>;
using SqlColumnValues = std::vector<SqlColumnValue>;

// Doubles every single quote, for the rare text literal that is the program's own.
// Values from users or files are bound instead.
std::string QuoteSqlString(const std::string& inText);
// Makes a text match itself in "LIKE ? ESCAPE '\'": %, _ and \ lose their meaning.
std::string EscapeLikePattern(const std::string& inText);

// Updates the row the keys select, or inserts it when there is none. Table and column
// names are the program's constants; every value is bound. Answers the result of the
// UPDATE or INSERT.
int InsertOrUpdateRow(Database& ioDatabase, const std::string& inTable, const SqlColumnValues& inKeys,
                      const SqlColumnValues& inValues);
} // namespace Brevoni::JuceBrevoniLib
