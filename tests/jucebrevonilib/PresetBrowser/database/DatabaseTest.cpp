#include "common/TempFolder.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/database/DatabaseTransaction.h"

#include "basictools/CLog.h"
#include "basictools/UserNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

namespace
{
int CollectRows(void* ioRows, int inColumns, char** inTexts, char**)
{
    std::string row;
    for (int i = 0; i < inColumns; ++i)
        row += (i == 0 ? "" : "|") + std::string(inTexts[i] != nullptr ? inTexts[i] : "NULL");
    static_cast<std::vector<std::string>*>(ioRows)->push_back(row);
    return 0;
}

int Throwing(void*, int, char**, char**)
{
    throw std::runtime_error("row callback failed");
}

class DatabaseAccess : public ::testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-db-");
        fs::create_directories(mFolder);
        mPath = (mFolder / "db.db3").string();
        CLog::GetInstance()->mOutput = this;
    }
    void TearDown() override
    {
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    size_t CountLines(const std::string& inText) const
    {
        size_t count = 0;
        for (const std::string& line : mLog)
            count += line.find(inText) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> Rows(Database& ioDatabase, const std::string& inSql)
    {
        std::vector<std::string> rows;
        EXPECT_EQ(ioDatabase.execute(inSql, CollectRows, &rows), 0);
        return rows;
    }

    fs::path mFolder;
    std::string mPath;
    std::vector<std::string> mLog;
};

TEST_F(DatabaseAccess, WithoutTheLibraryEveryStatementAnswersNotReadyAndLogsNothing)
{
    Database database(mPath, {(mFolder / "missing" / "libsqlite3.so.0").string(), "libtarsine-no-sqlite.so.0"});
    EXPECT_FALSE(database.IsReady());
    EXPECT_EQ(CountLines("Failed to find sqlite dynamic library"), 1u);
    EXPECT_FALSE(fs::exists(mPath));

    mLog.clear();
    std::string text;
    EXPECT_EQ(database.execute("SELECT 1"), Database::kNotReady);
    EXPECT_EQ(database.executeToString("SELECT 1", {int64_t{1}}, text), Database::kNotReady);
    database.ReCreateDatabase();
    database.CallBoundFunction(1);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(DatabaseAccess, ALibraryWithoutTheEntryPointsLeavesTheObjectInert)
{
    // Any other library stands in for a SQLite build that lacks functions.
    Database database(mPath, {"libsndfile.so.1"});
    EXPECT_FALSE(database.IsReady());
    EXPECT_EQ(CountLines("Failed to load sqlite functions"), 1u);
    EXPECT_EQ(database.execute("SELECT 1"), Database::kNotReady);
}

TEST_F(DatabaseAccess, OpensInWriteAheadModeAndSwitchesAnOldRollbackJournalFile)
{
    {
        Database database(mPath);
        ASSERT_TRUE(database.IsReady());
        std::string mode;
        EXPECT_EQ(database.executeToString("PRAGMA journal_mode", mode), 0);
        EXPECT_EQ(mode, "wal");
        EXPECT_EQ(database.execute("PRAGMA journal_mode=DELETE"), 0);
        EXPECT_EQ(database.execute("CREATE TABLE kept (x INTEGER)"), 0);
    }
    Database reopened(mPath);
    std::string mode;
    EXPECT_EQ(reopened.executeToString("PRAGMA journal_mode", mode), 0);
    EXPECT_EQ(mode, "wal");
    EXPECT_EQ(Rows(reopened, "SELECT name FROM sqlite_master"), std::vector<std::string>{"kept"});
}

TEST_F(DatabaseAccess, AFileThatIsNoDatabaseIsMovedAsideWithItsJournalsAndRecreated)
{
    const std::string garbage(4096, 'x');
    std::ofstream(mPath, std::ios::binary) << garbage;
    std::ofstream(mPath + "-wal", std::ios::binary) << "stale journal";

    Database database(mPath);
    ASSERT_TRUE(database.IsReady());
    EXPECT_EQ(database.execute("CREATE TABLE t (x INTEGER)"), 0);
    ASSERT_EQ(database.GetMovedAsidePath(), mPath + ".damaged");
    std::ifstream aside(database.GetMovedAsidePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
    // The stale journal must not be replayed into the new file.
    std::ifstream journal(mPath + "-wal", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(journal), {}).find("stale journal"), std::string::npos);
    EXPECT_GE(CountLines("is damaged"), 1u);
    // The user hears of it in words of their own, with the old file's name.
    const auto notices = Brevoni::UserNotices::GetInstance()->GetNotices();
    const auto told = std::find_if(notices.begin(), notices.end(),
                                   [this](const auto& inNotice) { return inNotice.mKey == "database-rebuilt:" + mPath; });
    ASSERT_NE(told, notices.end());
    EXPECT_NE(told->mText.find("has been rebuilt"), std::string::npos) << told->mText;
    EXPECT_NE(told->mText.find("The old file is kept as " + fs::path(mPath).filename().string() + ".damaged."),
              std::string::npos)
        << told->mText;
    EXPECT_EQ(told->mText.find('/'), std::string::npos) << "no path in the sentence";
    EXPECT_NE(told->mDetails.find(mPath), std::string::npos);

    // A second damaged file does not replace the first one kept.
    database.ReCreateDatabase();
    EXPECT_EQ(database.GetMovedAsidePath(), mPath + ".damaged-1");
    EXPECT_TRUE(fs::exists(mPath + ".damaged"));
}

// Every connection of every instance would otherwise read the whole file first.
TEST_F(DatabaseAccess, TheIntegrityCheckRunsOncePerFileUntilTheFileChanges)
{
    {
        Database database(mPath);
        ASSERT_EQ(database.execute("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);"), 0);
    }
    const auto past = fs::last_write_time(mPath) - std::chrono::hours(1);
    fs::last_write_time(mPath, past);
    const fs::path conf = mFolder / "log.conf";
    std::ofstream(conf) << "database\tnotice\n";
    CLog::GetInstance()->Configure(conf.string(), "");
    const auto checks = [this] { return CountLines("[execute] PRAGMA integrity_check"); };

    {
        Database first(mPath);
        Database second(mPath);
        EXPECT_EQ(checks(), 1u) << "a second connection to the file found sound";
    }
    // What this process's own connections write into it keeps it sound.
    {
        Database writer(mPath);
        ASSERT_EQ(writer.execute("INSERT INTO t VALUES (2)"), 0);
        writer.CallBoundFunction(1);
        ASSERT_EQ(writer.execute("INSERT INTO t VALUES (3)"), 0);
    }
    ASSERT_NE(fs::last_write_time(mPath), past);
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    EXPECT_EQ(checks(), 1u);

    // A link to the file is the same file.
    const std::string link = (mFolder / "link.db3").string();
    fs::create_symlink(mPath, link);
    Database(link, Database::kInteractiveBusyTimeoutMs);
    EXPECT_EQ(checks(), 1u);

    // Changed since: the check runs again, once.
    fs::last_write_time(mPath, past + std::chrono::minutes(1));
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    EXPECT_EQ(checks(), 2u);

    // Replaced by another file of the same size and time: checked again.
    const std::string copy = mPath + ".copy";
    fs::copy_file(mPath, copy);
    fs::last_write_time(copy, past + std::chrono::minutes(1));
    fs::rename(copy, mPath);
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    EXPECT_EQ(checks(), 3u);

    // Damaged after it was found sound: still moved aside and said.
    const std::string garbage(static_cast<size_t>(fs::file_size(mPath)), 'x');
    std::ofstream(mPath, std::ios::binary | std::ios::trunc) << garbage;
    fs::last_write_time(mPath, past + std::chrono::minutes(2));
    Database damaged(mPath);
    EXPECT_EQ(checks(), 4u);
    EXPECT_EQ(damaged.GetMovedAsidePath(), mPath + ".damaged");
    EXPECT_EQ(CountLines("is damaged"), 1u);
    EXPECT_EQ(damaged.execute("CREATE TABLE fresh (x INTEGER)"), 0);
}

// A file written a moment ago may be written again without a new time or size.
TEST_F(DatabaseAccess, AFileJustWrittenIsCheckedByEveryConnection)
{
    const fs::path conf = mFolder / "log.conf";
    std::ofstream(conf) << "database\tnotice\n";
    CLog::GetInstance()->Configure(conf.string(), "");
    Database first(mPath);
    ASSERT_EQ(first.execute("CREATE TABLE t (x INTEGER)"), 0);
    first.CallBoundFunction(1);
    fs::last_write_time(mPath, fs::file_time_type::clock::now());
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    Database(mPath, Database::kInteractiveBusyTimeoutMs);
    EXPECT_EQ(CountLines("[execute] PRAGMA integrity_check"), 3u);
}

TEST_F(DatabaseAccess, ASoundFileIsKeptWithItsRows)
{
    {
        Database database(mPath);
        ASSERT_EQ(database.execute("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (42);"), 0);
    }
    Database reopened(mPath);
    EXPECT_TRUE(reopened.GetMovedAsidePath().empty());
    EXPECT_EQ(Rows(reopened, "SELECT x FROM t"), std::vector<std::string>{"42"});
}

TEST_F(DatabaseAccess, BoundValuesNeverBecomeSql)
{
    Database database(mPath);
    ASSERT_EQ(database.execute("CREATE TABLE presets (name TEXT, rating INTEGER, gain REAL, note TEXT)"), 0);
    const std::string hostile = "Rock 'n' Roll'); DROP TABLE presets; --";
    ASSERT_EQ(database.execute("INSERT INTO presets VALUES (?, ?, ?, ?)",
                               {hostile, int64_t{5}, 0.25, nullptr}, nullptr, nullptr),
              0);
    EXPECT_EQ(Rows(database, "SELECT name, rating, gain, note FROM presets"),
              std::vector<std::string>{hostile + "|5|0.25|NULL"});

    // More statements than one, or a wrong number of values, are refused outright.
    EXPECT_NE(database.execute("DELETE FROM presets WHERE name = ?; DROP TABLE presets", {hostile}, nullptr, nullptr),
              0);
    EXPECT_EQ(database.execute("SELECT * FROM presets WHERE name = ?", {}, nullptr, nullptr), 25);
    EXPECT_EQ(Rows(database, "SELECT COUNT(*) FROM presets"), std::vector<std::string>{"1"});
}

TEST_F(DatabaseAccess, LikePatternsMatchPercentAndUnderscoreLiterally)
{
    Database database(mPath);
    ASSERT_EQ(database.execute("CREATE TABLE p (name TEXT);"
                               "INSERT INTO p VALUES ('100% Bass'), ('100 Bass'), ('a_b'), ('axb'), ('c\\d');"),
              0);
    const auto match = [&](const std::string& inText)
    {
        std::vector<std::string> rows;
        EXPECT_EQ(database.execute("SELECT name FROM p WHERE name LIKE ? ESCAPE '\\' ORDER BY name",
                                   {"%" + EscapeLikePattern(inText) + "%"}, CollectRows, &rows),
                  0);
        return rows;
    };
    EXPECT_EQ(match("0% B"), std::vector<std::string>{"100% Bass"});
    EXPECT_EQ(match("a_"), std::vector<std::string>{"a_b"});
    EXPECT_EQ(match("c\\"), std::vector<std::string>{"c\\d"});
}

TEST_F(DatabaseAccess, QuoteSqlStringDoublesSingleQuotes)
{
    EXPECT_EQ(QuoteSqlString("Rock 'n' Roll"), "Rock ''n'' Roll");
    EXPECT_EQ(QuoteSqlString(""), "");
}

TEST_F(DatabaseAccess, InsertOrUpdateRowInsertsThenUpdatesTheRowItsKeysSelect)
{
    Database database(mPath);
    ASSERT_EQ(database.execute("CREATE TABLE `tags` (pack TEXT, name TEXT, rating INTEGER, note TEXT)"), 0);
    const SqlColumnValues keys{{"pack", std::string("O'Pack")}, {"name", std::string("Lead")}};
    EXPECT_EQ(InsertOrUpdateRow(database, "tags", keys, {{"rating", int64_t{3}}, {"note", std::string("a'b")}}), 0);
    EXPECT_EQ(InsertOrUpdateRow(database, "tags", keys, {{"rating", int64_t{4}}, {"note", std::string("c")}}), 0);
    EXPECT_EQ(InsertOrUpdateRow(database, "tags", {{"pack", std::string("O'Pack")}, {"name", std::string("Pad")}},
                                {{"rating", int64_t{1}}, {"note", nullptr}}),
              0);
    EXPECT_EQ(Rows(database, "SELECT pack, name, rating, note FROM tags ORDER BY name"),
              (std::vector<std::string>{"O'Pack|Lead|4|c", "O'Pack|Pad|1|NULL"}));
}

TEST_F(DatabaseAccess, TransactionsRollBackUnlessCommitted)
{
    Database database(mPath);
    ASSERT_EQ(database.execute("CREATE TABLE t (x INTEGER)"), 0);
    {
        DatabaseTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
    }
    {
        DatabaseTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (2)");
        EXPECT_EQ(transaction.Commit(), 0);
    }
    EXPECT_EQ(Rows(database, "SELECT x FROM t"), std::vector<std::string>{"2"});
}

TEST_F(DatabaseAccess, AFailedCommitIsRolledBackSoLaterStatementsStandAlone)
{
    Database database(mPath);
    ASSERT_EQ(database.execute("PRAGMA foreign_keys=ON;"
                               "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                               "CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"),
              0);
    {
        DatabaseTransaction transaction(database);
        database.execute("INSERT INTO child VALUES (7)");
        EXPECT_NE(transaction.Commit(), 0);
    }
    EXPECT_EQ(Rows(database, "SELECT COUNT(*) FROM child"), std::vector<std::string>{"0"});
    // Not inside a leftover transaction: a new one can begin.
    EXPECT_EQ(database.execute("BEGIN"), 0);
    EXPECT_EQ(database.execute("COMMIT"), 0);
}

TEST_F(DatabaseAccess, AStatementThatStaysBusyGetsFourAttemptsThenError5)
{
    Database holder(mPath);
    ASSERT_EQ(holder.execute("CREATE TABLE t (x INTEGER)"), 0);
    ASSERT_EQ(holder.execute("BEGIN IMMEDIATE; INSERT INTO t VALUES (1);"), 0);

    Database writer(mPath);
    writer.openDatabase(mPath, 10);
    mLog.clear();
    EXPECT_EQ(writer.execute("INSERT INTO t VALUES (2)"), 5);
    EXPECT_EQ(CountLines("database busy, retry"), 3u);
    EXPECT_EQ(CountLines("query failed with error code 5"), 1u);
    EXPECT_EQ(writer.execute("INSERT INTO t VALUES (?)", {int64_t{3}}, nullptr, nullptr), 5);

    ASSERT_EQ(holder.execute("COMMIT"), 0);
    EXPECT_EQ(writer.execute("INSERT INTO t VALUES (2)"), 0);
}

TEST_F(DatabaseAccess, AThrowingRowCallbackAbortsTheStatementWithoutEscaping)
{
    Database database(mPath);
    EXPECT_EQ(database.execute("SELECT 1", Throwing, nullptr), 4);
    EXPECT_EQ(database.execute("SELECT ?", {int64_t{1}}, Throwing, nullptr), 4);
}

TEST_F(DatabaseAccess, AnUnopenableFileThrowsDatabaseError)
{
    try
    {
        Database database((mFolder / "no-such-folder" / "db.db3").string());
        FAIL() << "expected DatabaseError";
    }
    catch (const DatabaseError& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Failed to open/create database : ", 0), 0u);
        EXPECT_NE(error.GetCode(), 0);
    }
}

TEST_F(DatabaseAccess, AfterAFailedReopenStatementsFailWithoutTouchingSQLite)
{
    const fs::path folder = mFolder / "sub";
    fs::create_directories(folder);
    Database database((folder / "db.db3").string());
    fs::remove_all(folder);
    EXPECT_THROW(database.ReCreateDatabase(), DatabaseError);
    EXPECT_EQ(database.execute("SELECT 1"), 21);
    EXPECT_EQ(database.execute("SELECT ?", {int64_t{1}}, nullptr, nullptr), 21);
    database.CallBoundFunction(1);
}
} // namespace
