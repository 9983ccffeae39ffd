#pragma once

#include "PresetBrowser/database/Database.h"

#include <string>
#include <vector>

// The store's statements fail loudly: a catalogue that could not be read or written
// must not look like an empty one.
namespace Brevoni::JuceBrevoniLib
{
// Throws DatabaseError when the statement fails.
void RunStoreStatement(Database& ioDatabase, const std::string& inSql, const SqlValues& inValues = {},
                       DatabaseRowCallback inCallback = nullptr, void* ioContext = nullptr);
// The first column of every row, NULL as an empty text. Throws DatabaseError.
std::vector<std::string> ReadStoreTexts(Database& ioDatabase, const std::string& inSql,
                                        const SqlValues& inValues = {});
// The first column of the last row; empty when there is none. Throws DatabaseError.
std::string ReadLastStoreText(Database& ioDatabase, const std::string& inSql, const SqlValues& inValues = {});
} // namespace Brevoni::JuceBrevoniLib
