#pragma once

namespace Brevoni::JuceBrevoniLib
{
// Row readers for Database::execute; each answers 0 so that SQLite goes on.

// Target std::string: the text of a one-column row (empty for NULL); the last row wins.
// Rows of another width are ignored.
int ReadSingleText(void* ioText, int inColumns, char** inTexts, char** inNames);
// Target std::vector<std::string>: every non-NULL column of every row, appended.
int ReadTextList(void* ioTexts, int inColumns, char** inTexts, char** inNames);
// Target unsigned long: a one-column row read as a decimal number. A text that is no
// number throws std::invalid_argument, which ends the statement with a failure code.
int ReadSingleCount(void* ioCount, int inColumns, char** inTexts, char** inNames);
} // namespace Brevoni::JuceBrevoniLib
