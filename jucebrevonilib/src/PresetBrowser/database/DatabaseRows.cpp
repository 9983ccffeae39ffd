#include "PresetBrowser/database/DatabaseRows.h"

#include <cstdlib>
#include <regex>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::string Join(const SqlColumnValues& inPairs, const std::string& inSuffix, const std::string& inSeparator)
{
    std::string text;
    for (const SqlColumnValue& pair : inPairs)
        text += (text.empty() ? "" : inSeparator) + pair.first + inSuffix;
    return text;
}

void AppendValues(SqlValues& ioValues, const SqlColumnValues& inPairs)
{
    for (const SqlColumnValue& pair : inPairs)
        ioValues.push_back(pair.second);
}

int ReadCount(void* ioCount, int inColumns, char** inTexts, char**)
{
    if (inColumns == 1 && inTexts[0] != nullptr)
        *static_cast<unsigned long long*>(ioCount) = std::strtoull(inTexts[0], nullptr, 10);
    return 0;
}

std::string Placeholders(size_t inCount)
{
    std::string text;
    for (size_t i = 0; i < inCount; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}
} // namespace

std::string QuoteSqlString(const std::string& inText)
{
    static const std::regex quote("'");
    return std::regex_replace(inText, quote, "''");
}

std::string EscapeLikePattern(const std::string& inText)
{
    std::string escaped;
    escaped.reserve(inText.size());
    for (const char c : inText)
    {
        if (c == '%' || c == '_' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

int InsertOrUpdateRow(Database& ioDatabase, const std::string& inTable, const SqlColumnValues& inKeys,
                      const SqlColumnValues& inValues)
{
    const std::string table = "`" + inTable + "`";
    const std::string condition = Join(inKeys, "=?", " AND ");
    SqlValues keyValues;
    AppendValues(keyValues, inKeys);

    unsigned long long count = 0;
    ioDatabase.execute("SELECT COUNT(*) FROM " + table + " WHERE " + condition, keyValues, ReadCount, &count);
    SqlValues values;
    if (count != 0)
    {
        AppendValues(values, inValues);
        AppendValues(values, inKeys);
        return ioDatabase.execute("UPDATE " + table + " SET " + Join(inValues, "=?", ", ") + " WHERE " + condition,
                                  values, nullptr, nullptr);
    }
    AppendValues(values, inKeys);
    AppendValues(values, inValues);
    return ioDatabase.execute("INSERT OR REPLACE INTO " + table + " (" + Join(inKeys, "", ", ") + "," +
                                  Join(inValues, "", ", ") + ") VALUES (" +
                                  Placeholders(inKeys.size() + inValues.size()) + ")",
                              values, nullptr, nullptr);
}
} // namespace Brevoni::JuceBrevoniLib
