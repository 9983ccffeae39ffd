// A folder of its own for each test's preset database, the database's log lines
// captured, and plain access to the file for preparing and inspecting it.
#pragma once

#include "common/TempFolder.h"
#include "PresetBrowser/database/Database.h"

#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace PresetDatabaseTestSupport
{
// Each row as its columns joined with "|", NULL spelled out.
inline int CollectRows(void* ioRows, int inColumns, char** inTexts, char**)
{
    std::string row;
    for (int i = 0; i < inColumns; ++i)
        row += (i == 0 ? "" : "|") + std::string(inTexts[i] != nullptr ? inTexts[i] : "NULL");
    static_cast<std::vector<std::string>*>(ioRows)->push_back(row);
    return 0;
}

inline std::vector<std::string> Rows(Brevoni::JuceBrevoniLib::Database& ioDatabase, const std::string& inSql,
                                     const Brevoni::JuceBrevoniLib::SqlValues& inValues = {})
{
    std::vector<std::string> rows;
    EXPECT_EQ(ioDatabase.execute(inSql, inValues, CollectRows, &rows), 0) << inSql;
    return rows;
}

class PresetDatabaseTest : public ::testing::Test, public Brevoni::CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-presetdb-");
        std::filesystem::create_directories(mFolder);
        mPath = (mFolder / "db.db3").string();
        Brevoni::CLog::GetInstance()->Configure(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/database-log.conf",
                                                "");
        Brevoni::CLog::GetInstance()->mOutput = this;
    }

    void TearDown() override
    {
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        Brevoni::CLog::GetInstance()->Configure("", "");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    // The database and preset channels down to debug level, where the result query
    // is logged.
    void LogAtDebugLevel()
    {
        const std::filesystem::path conf = mFolder / "log.conf";
        std::ofstream(conf) << "database\tdebug\npreset\tdebug\n";
        Brevoni::CLog::GetInstance()->Configure(conf.string(), "");
    }

    size_t CountLines(const std::string& inText) const
    {
        size_t count = 0;
        for (const std::string& line : mLog)
            count += line.find(inText) != std::string::npos ? 1 : 0;
        return count;
    }

    // A file prepared by another program: inSql run on it, then closed.
    static void Prepare(const std::string& inPath, const std::string& inSql)
    {
        Brevoni::JuceBrevoniLib::Database database(inPath);
        ASSERT_EQ(database.execute(inSql), 0) << inSql;
    }

    std::filesystem::path mFolder;
    std::string mPath;
    std::vector<std::string> mLog;
};
} // namespace PresetDatabaseTestSupport
