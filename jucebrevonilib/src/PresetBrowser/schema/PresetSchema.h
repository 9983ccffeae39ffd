#pragma once

namespace Brevoni::JuceBrevoniLib
{
class Database;

// The schema of the shared preset database, as every program that opens the file
// expects it: user_version 26 and 21 tables.
inline constexpr int kPresetSchemaVersion = 26;

// Creates the 21 tables and stamps the schema version in one transaction that waits
// for other writers first, so no connection ever sees half of the schema. A table
// that another program created meanwhile is kept; any other failure rolls the whole
// creation back. Answers 0 or the SQLite code of the failure.
int CreatePresetTables(Database& ioDatabase);
// The indexes the playlist queries need: without them reading every playlist scans
// every slot row once per playlist. Other programs sharing the file ignore them.
int CreatePresetIndexes(Database& ioDatabase);
} // namespace Brevoni::JuceBrevoniLib
