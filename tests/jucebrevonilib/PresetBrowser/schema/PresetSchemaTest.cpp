#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "PresetBrowser/schema/PresetRowReaders.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;
namespace fs = std::filesystem;

namespace
{
// The 21 statements as SQLite keeps them: the other programs sharing the file expect
// exactly these declarations.
std::vector<std::string> FixtureSchema()
{
    std::ifstream file(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/preset-schema.sql");
    std::vector<std::string> statements;
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            statements.push_back(line);
    return statements;
}

std::vector<std::string> Schema(Database& ioDatabase)
{
    return Rows(ioDatabase, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
}

std::string Version(Database& ioDatabase)
{
    return Rows(ioDatabase, "PRAGMA user_version").at(0);
}

constexpr const char* kUserRows = "CREATE TABLE Playlists (key_id INTEGER PRIMARY KEY, name TEXT);"
                                  "INSERT INTO Playlists (name) VALUES ('Live Set'), ('Studio');";
const std::vector<std::string> kUserRowsRead{"1|Live Set", "2|Studio"};

class PresetSchema : public PresetDatabaseTest
{
};

TEST_F(PresetSchema, ANewFileGetsTheWholeSchemaBooleansAndTheProductsInstrumentRow)
{
    PresetBrowserModel model;
    model.InitDatabase(mPath, {"Tarsine Synth3"});

    Database database(mPath);
    EXPECT_EQ(Version(database), "26");
    const std::vector<std::string> fixture = FixtureSchema();
    ASSERT_EQ(fixture.size(), 21u);
    EXPECT_EQ(Schema(database), fixture);
    EXPECT_EQ(Rows(database, "SELECT value FROM Booleans ORDER BY value"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Rows(database, "SELECT * FROM Instruments"), std::vector<std::string>{"7|Tarsine Synth3|3|1"});
    EXPECT_EQ(model.GetInstrumentKeyList(), std::vector<std::string>{"7"});
    EXPECT_FALSE(model.IsReadOnly());
    EXPECT_EQ(CountLines("Creating table Status : "), 1u);
    EXPECT_EQ(CountLines("Creating table Preset_Tags : "), 1u);
    EXPECT_EQ(CountLines("-> success"), 22u);
    EXPECT_EQ(CountLines("query failed"), 0u);
}

TEST_F(PresetSchema, InstrumentRowsAndKeysFollowTheNamesTheTableKnows)
{
    struct Case
    {
        std::vector<std::string> mNames;
        std::vector<std::string> mRows;
        std::vector<std::string> mKeys;
    };
    const std::vector<Case> cases{
        {{"Tarsine"}, {"7|Tarsine|3|1"}, {"7"}},
        {{"Tarsine Synth3"}, {"7|Tarsine Synth3|3|1"}, {"7"}},
        {{"Unknown Synth", "", "Patchdeck", "Tarsine"}, {"1|Patchdeck|4|4", "7|Tarsine|3|1"}, {"1", "7"}},
        {{"Unknown Synth"}, {}, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        const std::string path = (mFolder / ("case" + std::to_string(i) + ".db3")).string();
        PresetBrowserModel model;
        model.InitDatabase(path, cases[i].mNames);
        EXPECT_EQ(Rows(*model.GetDatabase(), "SELECT * FROM Instruments ORDER BY key_id"), cases[i].mRows);
        EXPECT_EQ(model.GetInstrumentKeyList(), cases[i].mKeys);
    }
}

TEST_F(PresetSchema, AnotherSpellingReplacesTheRowAndAnEmptyListEmptiesTheKeysSilently)
{
    PresetBrowserModel model;
    model.InitDatabase(mPath, {"Tarsine Synth3"});
    model.AddInstruments({"Tarsine"}, false);
    EXPECT_EQ(Rows(*model.GetDatabase(), "SELECT * FROM Instruments"), std::vector<std::string>{"7|Tarsine|3|1"});
    EXPECT_EQ(model.GetInstrumentKeyList(), std::vector<std::string>{"7"});

    mLog.clear();
    model.AddInstruments({}, true);
    EXPECT_TRUE(model.GetInstrumentKeyList().empty());
    EXPECT_TRUE(mLog.empty());
}

TEST_F(PresetSchema, AVersionlessFileWithTablesKeepsThemAndOnlyGetsTheVersion)
{
    Prepare(mPath, kUserRows);
    PresetBrowserModel model;
    model.InitDatabase(mPath, {"Tarsine"});

    Database database(mPath);
    EXPECT_EQ(Version(database), "26");
    EXPECT_EQ(Rows(database, "SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"Playlists"});
    EXPECT_EQ(Rows(database, "SELECT * FROM Playlists ORDER BY key_id"), kUserRowsRead);
    EXPECT_EQ(CountLines("Creating table"), 0u);
}

TEST_F(PresetSchema, AnOlderFileIsSetAsideWithEveryRowAndANewOneTakesItsPlace)
{
    for (const int version : {25, 1, -3})
    {
        SCOPED_TRACE(version);
        const fs::path folder = mFolder / ("v" + std::to_string(version));
        fs::create_directories(folder);
        const std::string path = (folder / "db.db3").string();
        Prepare(path, std::string(kUserRows) + "PRAGMA user_version = " + std::to_string(version) + ";");

        PresetBrowserModel model;
        model.InitDatabase(path, {"Tarsine"});
        EXPECT_FALSE(model.IsReadOnly());
        EXPECT_EQ(Version(*model.GetDatabase()), "26");
        EXPECT_EQ(Schema(*model.GetDatabase()), FixtureSchema());
        EXPECT_EQ(Rows(*model.GetDatabase(), "SELECT key_id FROM Instruments"), std::vector<std::string>{"7"});

        Database aside(path + ".damaged");
        EXPECT_EQ(Version(aside), std::to_string(version));
        EXPECT_EQ(Rows(aside, "SELECT * FROM Playlists ORDER BY key_id"), kUserRowsRead);
        EXPECT_EQ(CountLines("set aside as " + path + ".damaged"), 1u);
    }
}

TEST_F(PresetSchema, AnOlderFileThatCannotBeSetAsideIsOnlyRead)
{
    // A name with room for the suffixes of the write-ahead journal ("-wal", "-shm") but
    // not for ".damaged": the file cannot be renamed, whoever runs the test. It is
    // written under a short name, since making a file needs the longer "-journal".
    const std::string path = (mFolder / (std::string(246, 'd') + ".db3")).string();
    Prepare(mPath, std::string(kUserRows) + "PRAGMA user_version = 25;");
    fs::rename(mPath, path);

    PresetBrowserModel model;
    model.InitDatabase(path, {"Tarsine"});
    EXPECT_TRUE(model.IsReadOnly());
    EXPECT_EQ(CountLines("cannot be set aside: it is only read"), 1u);
    EXPECT_EQ(model.GetDatabase()->execute("INSERT INTO Playlists (name) VALUES ('Lost')"), SQLITE_READONLY);
    EXPECT_EQ(model.GetInstrumentKeyList(), std::vector<std::string>{"7"});

    Database database(path);
    EXPECT_EQ(Version(database), "25");
    EXPECT_EQ(Rows(database, "SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"Playlists"});
    EXPECT_EQ(Rows(database, "SELECT * FROM Playlists ORDER BY key_id"), kUserRowsRead);
}

TEST_F(PresetSchema, ANewerFileIsOnlyReadAndKeepsEverything)
{
    Prepare(mPath, std::string(kUserRows) + "CREATE TABLE Status (name TEXT, value TEXT, timestamp TEXT);" +
                       "CREATE TABLE Instruments (key_id INTEGER, name TEXT, version TEXT, category_id INTEGER);"
                       "INSERT INTO Instruments VALUES (7, 'Tarsine Synth4', '4', 2);"
                       "PRAGMA user_version = 27;");
    std::vector<std::string> schemaBefore;
    {
        Database database(mPath);
        schemaBefore = Schema(database);
    }

    PresetBrowserModel model;
    model.InitDatabase(mPath, {"Tarsine"});
    EXPECT_TRUE(model.IsReadOnly());
    EXPECT_EQ(CountLines("newer than 26: it is only read"), 1u);
    EXPECT_EQ(model.GetInstrumentKeyList(), std::vector<std::string>{"7"});
    mLog.clear();
    EXPECT_EQ(model.SetStatus(PresetBrowserModel::kUpdateStatus, "1"), SQLITE_READONLY);
    EXPECT_EQ(CountLines("query failed with error code 8"), 1u);

    Database database(mPath);
    EXPECT_EQ(Version(database), "27");
    EXPECT_EQ(Schema(database), schemaBefore);
    EXPECT_EQ(Rows(database, "SELECT * FROM Instruments"), std::vector<std::string>{"7|Tarsine Synth4|4|2"});
    EXPECT_EQ(Rows(database, "SELECT * FROM Playlists ORDER BY key_id"), kUserRowsRead);
}

TEST_F(PresetSchema, ACreationThatRunsOutOfRoomKeepsNoTableAndALaterStartCompletesIt)
{
    {
        auto database = std::make_unique<Database>(mPath);
        ASSERT_EQ(database->execute("PRAGMA max_page_count = 8"), 0);
        PresetBrowserModel model;
        model.InitDatabase(std::move(database), {"Tarsine"});
    }
    EXPECT_GE(CountLines("-> success"), 1u);
    EXPECT_EQ(CountLines("-> fail"), 1u);
    {
        Database database(mPath);
        EXPECT_TRUE(Schema(database).empty());
        EXPECT_EQ(Version(database), "0");
    }

    PresetBrowserModel model;
    model.InitDatabase(mPath, {"Tarsine"});
    EXPECT_EQ(Schema(*model.GetDatabase()), FixtureSchema());
    EXPECT_EQ(Version(*model.GetDatabase()), "26");
}

TEST_F(PresetSchema, TwoProcessesCreatingOneNewFileMakeOneSchema)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(gate[1]);
            char ignored;
            (void)!read(gate[0], &ignored, 1);
            mLog.clear();
            int exitCode = 0;
            try
            {
                PresetBrowserModel model;
                model.InitDatabase(mPath, {"Tarsine"});
                // Plain CREATE statements meeting a finished schema count 1 each, any
                // other failure 10.
                for (const std::string& line : mLog)
                    if (line.find("query failed") != std::string::npos)
                        exitCode += line.find("already exists") != std::string::npos ? 1 : 10;
            }
            catch (...)
            {
                exitCode = 100;
            }
            _exit(exitCode);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    int failures = 0;
    for (const pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        failures += WEXITSTATUS(status);
    }
    EXPECT_LE(failures, 4);

    Database database(mPath);
    EXPECT_EQ(Schema(database), FixtureSchema());
    EXPECT_EQ(Rows(database, "SELECT value FROM Booleans ORDER BY value"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Version(database), "26");
}

TEST_F(PresetSchema, RowReadersTakeTheirRowsAndAbortOnACountThatIsNoNumber)
{
    Database database(mPath);
    std::string text;
    EXPECT_EQ(database.execute("VALUES ('a'), ('b')", ReadSingleText, &text), 0);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(database.execute("VALUES ('a', 'b'), ('c', 'd')", ReadSingleText, &text), 0);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(database.execute("VALUES (NULL)", ReadSingleText, &text), 0);
    EXPECT_EQ(text, "");

    std::vector<std::string> texts;
    EXPECT_EQ(database.execute("VALUES ('a', NULL), (NULL, 'b'), ('c', 'd')", ReadTextList, &texts), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d"}));

    unsigned long count = 7;
    EXPECT_EQ(database.execute("SELECT 42", ReadSingleCount, &count), 0);
    EXPECT_EQ(count, 42u);
    EXPECT_EQ(database.execute("SELECT 'many'", ReadSingleCount, &count), SQLITE_ABORT);
    EXPECT_EQ(database.execute("SELECT '99999999999999999999999'", ReadSingleCount, &count), SQLITE_ABORT);
    EXPECT_EQ(count, 42u);
}

TEST_F(PresetSchema, WithoutSqliteEveryStepAnswersNotReadyAndNothingThrows)
{
    PresetBrowserModel model;
    EXPECT_EQ(model.SetStatus(PresetBrowserModel::kUpdateStatus, "1"), Database::kNotReady);
    model.InitDatabase(std::make_unique<Database>(mPath, std::vector<std::string>{"libtarsine-no-sqlite.so.0"}),
                       {"Tarsine"});
    EXPECT_EQ(CountLines("cannot be read (57005)"), 1u);
    EXPECT_EQ(model.GetInstrumentKeyList(), std::vector<std::string>{"7"});

    std::string value = "1";
    uint64_t timestamp = 42;
    EXPECT_EQ(model.SetStatus(PresetBrowserModel::kUpdateStatus, "1"), Database::kNotReady);
    EXPECT_EQ(model.GetStatus(PresetBrowserModel::kUpdateStatus, value, timestamp), Database::kNotReady);
    EXPECT_EQ(model.SwapUpdateStatus(value, timestamp), Database::kNotReady);
    EXPECT_FALSE(fs::exists(mPath));
}

TEST_F(PresetSchema, AnUnopenablePathLeavesWithDatabaseError)
{
    const std::string path = (mFolder / "no-such-folder" / "db.db3").string();
    PresetBrowserModel model;
    try
    {
        model.InitDatabase(path, {"Tarsine"});
        FAIL() << "expected DatabaseError";
    }
    catch (const DatabaseError& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Failed to open/create database : " + path + " : ", 0), 0u);
    }
}
} // namespace
