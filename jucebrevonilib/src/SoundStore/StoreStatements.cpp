#include "SoundStore/StoreStatements.h"

#include "PresetBrowser/database/DatabaseError.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int CollectFirstColumn(void* ioTexts, int inColumns, char** inTexts, char**)
{
    if (inColumns >= 1)
        static_cast<std::vector<std::string>*>(ioTexts)->emplace_back(inTexts[0] != nullptr ? inTexts[0] : "");
    return 0;
}
} // namespace

void RunStoreStatement(Database& ioDatabase, const std::string& inSql, const SqlValues& inValues,
                       DatabaseRowCallback inCallback, void* ioContext)
{
    const int result = ioDatabase.execute(inSql, inValues, inCallback, ioContext);
    if (result != 0)
        throw DatabaseError("Sound store statement failed (" + std::to_string(result) + "): " + inSql, result);
}

std::vector<std::string> ReadStoreTexts(Database& ioDatabase, const std::string& inSql, const SqlValues& inValues)
{
    std::vector<std::string> texts;
    RunStoreStatement(ioDatabase, inSql, inValues, CollectFirstColumn, &texts);
    return texts;
}

std::string ReadLastStoreText(Database& ioDatabase, const std::string& inSql, const SqlValues& inValues)
{
    const std::vector<std::string> texts = ReadStoreTexts(ioDatabase, inSql, inValues);
    return texts.empty() ? std::string() : texts.back();
}
} // namespace Brevoni::JuceBrevoniLib
