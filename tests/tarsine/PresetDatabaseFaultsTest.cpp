// The preset database and the data folder when they cannot serve: held under an
// exclusive lock by another process, a data root that names a file, a data folder
// the user cannot write, a full disk. The host's calls return at once, the panel
// opens whole (its toolbar, the browser listing the factory bank) and a notice at
// its bottom says what is wrong, in a real VST3 host (tarsine_test_host) on a
// display of its own, over a copy of the bundle. The display is 1280 x 800, so the
// editor opens at the 100% size and the points below are the description's own.
#include "FileBytes.h"
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

// The toolbar's MENU button: the panel is on screen and takes clicks (SAVE is
// disabled where presets cannot be written).
const std::string kPanelShown = "until 1000 76 ff2c3c50";
// BROWSE opens the browser, whose list names presets down to the bottom of its view
// (the factory bank has more than the twenty rows that show).
const std::vector<std::string> kBrowserListsTheBank{kPanelShown, "clickuntil 440 88 295 300 ff18222e",
                                                    "untiltext 306 619 474 16"};
// The notice strip along the bottom of the editor, and its text.
const std::string kNoticeShown = "until 4 750 ff6a4410";
const std::string kNoticeGone = "untilnot 4 750 ff6a4410";
const std::string kNoticeText = "untiltext 8 738 1150 20";

// The user who did not fill the data folder, and how the host runs as them.
constexpr const char* kReader = "tarsine-reader";
const std::string kAsReader = std::string("runuser -u ") + kReader + " -- ";

std::vector<std::string> Then(std::vector<std::string> inFirst, const std::vector<std::string>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

// The lines of a plug-in's log written on the thread of a run's host calls that tell
// of a statement waiting for the database's lock.
std::vector<std::string> WaitsOfTheHostThread(const fs::path& inLog, const ProcessResult& inRun)
{
    const std::string thread = inRun.Value("host thread");
    std::vector<std::string> waits;
    std::ifstream lines(inLog);
    for (std::string line; std::getline(lines, line);)
    {
        // "[LOG] elapsed | thread | channel | level | message"
        std::istringstream fields(line);
        std::string elapsed;
        std::string id;
        std::getline(fields, elapsed, '|');
        std::getline(fields, id, '|');
        id.erase(0, id.find_first_not_of(' '));
        id.erase(id.find_last_not_of(' ') + 1);
        if (line.rfind("[LOG]", 0) == 0 && id == thread && line.find("database busy") != std::string::npos)
            waits.push_back(line);
    }
    return waits;
}

long Number(const ProcessResult& inResult, const std::string& inKey)
{
    const std::string value = inResult.Value(inKey);
    return value.empty() ? -1 : std::stol(value);
}

class PresetDatabaseFaults : public testing::Test
{
protected:
    PresetDatabaseFaults() : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept) {}

    fs::path File(const std::string& inName) const { return mFolder.GetPath() / inName; }
    fs::path DatabasePath() const { return mBundle.GetDataHome() / "Brevoni" / "Presets" / "db.db3"; }

    std::string Sanitizers() const
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        return "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    }

    // The host on a display of its own; inPrefix goes before it (another user, say),
    // inEnvironment after the bundle's.
    std::string Display(const std::string& inEnvironment, const std::string& inPrefix = "") const
    {
        return inPrefix + mBundle.Environment() + inEnvironment + " " + Sanitizers() + " xvfb-run -a -n " +
               std::to_string(300 + (getpid() + mRuns++) % 600) + " -s '-screen 0 1280x800x24 -nolisten tcp' " +
               Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(mBundle.GetBundlePath().string());
    }

    // Plays the script once the editor shows; "shot NAME" writes NAME.png.
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inEnvironment = "",
                       const std::string& inPrefix = "") const
    {
        const fs::path script = File("events-" + std::to_string(mRuns) + ".txt");
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << (line.rfind("shot ", 0) == 0 ? "shot " + File(line.substr(5) + ".png").string() : line) << "\n";
        file.close();
        return RunCommand(Display(inEnvironment, inPrefix) + " --editor 1 --events " + Quoted(script.string()));
    }

    // A render and then the editor, opened and closed: what each took.
    ProcessResult RenderAndOpen() const
    {
        return RunCommand(Display("") + " --seconds 1 --render " + Quoted(File("render.wav").string()) +
                          " --editor 1");
    }

    long PresetRows() const
    {
        const ProcessResult rows =
            RunCommand("/usr/bin/python3 -c \"import sqlite3; print('rows: %d' % sqlite3.connect('" +
                       DatabasePath().string() + "').execute('SELECT COUNT(*) FROM Preset_Id').fetchone()[0])\"");
        return Number(rows, "rows");
    }

    // The host alone, as a first session that fills the data folder.
    ProcessResult FirstSession(const std::string& inEnvironment = "") const
    {
        return RunCommand(mBundle.Environment() + inEnvironment + " " + Sanitizers() + Quoted(TARSINE_TEST_HOST) +
                          " --bundle " + Quoted(mBundle.GetBundlePath().string()) + " --seconds 0.2 --render " +
                          Quoted(File("first.wav").string()));
    }

    std::string BecomeAnotherUser(bool inWritable) const;

    // The first column of every row a statement on a database file answers.
    std::vector<std::string> Column(const fs::path& inDatabase, const std::string& inSql) const
    {
        const fs::path program = File("query.py");
        std::ofstream(program) << "import sqlite3\nfor row in sqlite3.connect(r'''" << inDatabase.string()
                               << "''', isolation_level=None).execute(r'''" << inSql << "'''):\n"
                               << "    print('row: ' + str(row[0]))\n";
        const ProcessResult rows = RunCommand("/usr/bin/python3 " + Quoted(program.string()));
        std::vector<std::string> column;
        std::istringstream lines(rows.mOutput);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("row: ", 0) == 0)
                column.push_back(line.substr(5));
        return column;
    }

    BundleCopy mBundle;
    TestSupport::ScopedTempFolder mFolder{"tarsine-database-faults-"};
    mutable int mRuns = 0;
};

// What a script shows of a data folder that cannot serve: the panel whole, the bank
// listed, and the notice.
const std::vector<std::string> kShownWithNotice = Then(kBrowserListsTheBank, {kNoticeShown, kNoticeText});

std::set<std::string> Listing(const fs::path& inFolder)
{
    return BundleCopy::ListFiles(inFolder);
}

// Another process holds the database under an exclusive lock until told to let go.
class DatabaseLocker
{
public:
    DatabaseLocker(const fs::path& inDatabase, const fs::path& inFolder)
        : mLocked(inFolder / "locked"), mRelease(inFolder / "release")
    {
        const std::string program =
            "import sqlite3, os, time\n"
            "c = sqlite3.connect('" + inDatabase.string() + "', isolation_level=None)\n"
            "c.execute('PRAGMA locking_mode=EXCLUSIVE')\n"
            "c.execute('BEGIN EXCLUSIVE')\n"
            "c.execute('DELETE FROM Preset_Id')\n"
            "open('" + mLocked.string() + "', 'w').close()\n"
            "for _ in range(6000):\n"
            "    if os.path.exists('" + mRelease.string() + "'): break\n"
            "    time.sleep(0.1)\n"
            "c.execute('COMMIT')\n"
            "c.close()\n";
        std::ofstream(inFolder / "locker.py") << program;
        mThread = std::thread([this, script = (inFolder / "locker.py").string()]
                              { mResult = RunCommand("/usr/bin/python3 " + Quoted(script)); });
        for (int wait = 0; wait < 300 && !fs::exists(mLocked); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~DatabaseLocker() { Release(); }

    bool IsLocked() const { return fs::exists(mLocked); }
    void Release()
    {
        std::ofstream(mRelease).close();
        if (mThread.joinable())
            mThread.join();
    }
    const ProcessResult& GetResult() const { return mResult; }

private:
    fs::path mLocked;
    fs::path mRelease;
    std::thread mThread;
    ProcessResult mResult;
};

// One suite per kind of fault, so that the plug-in starts they each take run side by side.
class LockedPresetDatabase : public PresetDatabaseFaults
{
};

class UnwritablePresetData : public PresetDatabaseFaults
{
};
} // namespace

// Creating the instance, rendering and opening the editor take no longer than they
// do with the database free (give or take two seconds: a sanitized build takes seconds
// to build the panel, locked or not), none of their host calls waits for the lock
// (the log tells of every wait); the browser lists the factory
// bank from its files and the notice says why; once the lock goes the notice goes
// too and the shared database is filled again (the locker emptied its presets).
TEST_F(LockedPresetDatabase, AnExclusivelyLockedDatabaseStallsNoHostCallAndServesAgainOnceFree)
{
    const ProcessResult free = RenderAndOpen();
    ASSERT_EQ(free.mExitCode, 0) << free.mOutput;
    ASSERT_TRUE(fs::exists(DatabasePath()));
    const std::vector<std::string> calls{"instance created in ms", "render took ms", "editor created in ms"};
    for (const std::string& call : calls)
        ASSERT_GE(Number(free, call), 0) << call << "\n" << free.mOutput;

    // The log tells of every statement that waits for the lock.
    const fs::path log = mBundle.GetDataHome() / "Brevoni" / "tarsine_vst3" / "log";
    std::ofstream(log / "log.conf") << "database notice\n";

    DatabaseLocker locker(DatabasePath(), mFolder.GetPath());
    ASSERT_TRUE(locker.IsLocked()) << locker.GetResult().mOutput;
    // Half as much again and two seconds for a loaded machine's spread. A wait on the
    // held lock (15 s and more, before) shows in every start; a busy machine slows
    // some starts by seconds (7.5 s against 1 s seen beside a full parallel suite), so
    // each call is judged by its quickest of up to three starts.
    std::map<std::string, long> quickest;
    const auto allWithin = [&]
    {
        return std::all_of(calls.begin(), calls.end(), [&](const std::string& call)
                           { return quickest.count(call) != 0 && quickest[call] <= Number(free, call) * 3 / 2 + 2000; });
    };
    for (int start = 0; start < 3 && !allWithin(); ++start)
    {
        const ProcessResult locked = RenderAndOpen();
        ASSERT_EQ(locked.mExitCode, 0) << locked.mOutput;
        // However quick the start, none of its host calls waited for the lock.
        ASSERT_FALSE(locked.Value("host thread").empty()) << locked.mOutput;
        EXPECT_EQ(WaitsOfTheHostThread(log / "tarsine.log", locked), std::vector<std::string>{});
        for (const std::string& call : calls)
        {
            const long taken = Number(locked, call);
            ASSERT_GE(taken, 0) << call << "\n" << locked.mOutput;
            quickest[call] = quickest.count(call) != 0 ? std::min(quickest[call], taken) : taken;
        }
    }
    for (const std::string& call : calls)
    {
        EXPECT_LE(quickest[call], Number(free, call) * 3 / 2 + 2000) << call;
        std::cout << call << ": " << Number(free, call) << " free, " << quickest[call] << " locked\n";
    }

    // The script shows the notice, then waits until the lock has gone (the test lets
    // go once the shot is written) and the browser has gone back to the database.
    ProcessResult session;
    std::thread host([&] {
        session = Play(Then(kBrowserListsTheBank,
                            {kNoticeShown, kNoticeText, "shot locked", kNoticeGone, "untiltext 306 619 474 16"}));
    });
    for (int wait = 0; wait < 1800 && !fs::exists(File("locked.png")); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    locker.Release();
    host.join();
    ASSERT_TRUE(fs::exists(File("locked.png"))) << session.mOutput;
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    EXPECT_GT(PresetRows(), 30);
}

// A data folder copied elsewhere takes its database along, the old folder still
// there: the copy's database names each of the copy's preset files once, and none of
// the old folder's, whether it records the folder it was written in or is older than
// that record (the folder then told by where its rows lie).
TEST_F(PresetDatabaseFaults, ACopiedDataFolderListsEachOfItsPresetsOnce)
{
    for (const bool older : {false, true})
    {
        SCOPED_TRACE(older ? "a database older than the record of its folder" : "a database that records its folder");
        const fs::path original = File(older ? "older" : "recorded");
        const fs::path copy = File(older ? "older-copy" : "recorded-copy");
        const fs::path database = fs::path("Brevoni") / "Presets" / "db.db3";
        ASSERT_EQ(FirstSession("TARSINE_DATA_ROOT=" + Quoted(original.string())).mExitCode, 0);
        ASSERT_GT(Column(original / database, "SELECT file_path FROM Preset_Id").size(), 30u);
        if (older)
            Column(original / database, "DELETE FROM Status WHERE name = 'DataRoot'");
        fs::copy(original, copy, fs::copy_options::recursive);

        ASSERT_EQ(FirstSession("TARSINE_DATA_ROOT=" + Quoted(copy.string())).mExitCode, 0);
        std::set<std::string> files;
        const fs::path instrument = fs::canonical(copy / "Brevoni" / "Presets" / "Tarsine Synth3");
        for (const std::string& file : Listing(instrument))
            if (std::count(file.begin(), file.end(), '/') == 2)
                files.insert((instrument / file).string());
        const std::vector<std::string> rows = Column(copy / database, "SELECT file_path FROM Preset_Id");
        EXPECT_EQ(rows.size(), files.size());
        EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), files);
    }
}

// With the data root a file nothing of the user's can be kept: the panel still opens
// whole, lists the factory bank of the bundle and says which folder is unusable.
TEST_F(PresetDatabaseFaults, ADataRootThatIsAFileOpensThePanelWholeListingTheFactoryBank)
{
    const fs::path root = File("not-a-folder");
    std::ofstream(root) << "a file";
    const ProcessResult session =
        Play(Then(kBrowserListsTheBank, {kNoticeShown, kNoticeText, "shot file-root"}),
             "TARSINE_DATA_ROOT=" + Quoted(root.string()));
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    std::string kept;
    std::getline(std::ifstream(root), kept);
    EXPECT_EQ(kept, "a file");
}

// Another user than the one who filled the data folder, for whom the test host, the
// bundle and the test's folder are within reach; inWritable: the user may write the
// data folder, all but the database file. Empty when ready, else why not.
std::string PresetDatabaseFaults::BecomeAnotherUser(bool inWritable) const
{
    if (geteuid() != 0)
        return "only root can make a user without write permission on the data folder";
    const ProcessResult user = RunCommand(std::string("id -u ") + kReader + " || useradd --system --no-create-home " +
                                          "--shell /usr/sbin/nologin " + kReader + " || id -u " + kReader);
    if (user.mExitCode != 0)
        return "no other user: " + user.mOutput;
    const fs::path data = mBundle.GetDataHome();
    const fs::path root = mBundle.GetHome().parent_path();
    const std::string rights = inWritable ? "chown -R " + std::string(kReader) + " " + Quoted(data.string()) +
                                                " && chown root " + Quoted(DatabasePath().string()) +
                                                " && chmod a+rX,a-w " + Quoted(DatabasePath().string())
                                          : "chmod -R a+rX,a-w " + Quoted(data.string());
    if (RunCommand(rights + " && chmod a+rx " + Quoted(root.string()) + " && mkdir -p " +
                   Quoted((root / "cache").string()) + " && chown -R " + kReader + " " +
                   Quoted(mBundle.GetHome().string()) + " " + Quoted((root / "cache").string()) + " && chmod 777 " +
                   Quoted(mFolder.GetPath().string()))
            .mExitCode != 0)
        return "the folders cannot be handed to " + std::string(kReader);
    // The build's host and bundle must be within that user's reach: a build under a
    // private folder (root's home) is not.
    const std::string reach = std::string("runuser -u ") + kReader + " -- test -x " + Quoted(TARSINE_TEST_HOST) +
                              " -a -r " + Quoted((mBundle.GetResourcesPath() / "tarsine_vst3.xml").string());
    if (RunCommand(reach).mExitCode != 0)
        return std::string("the build lies where another user cannot reach it: ") + TARSINE_TEST_HOST;
    return {};
}

// A user who may read the data folder but not write it (another user filled it): the
// database cannot be read without writing beside it, and the presets are listed
// from their files; nothing in the folder changes.
TEST_F(UnwritablePresetData, ADataFolderTheUserCannotWriteListsThePresetsAndSaysWhy)
{
    ASSERT_EQ(FirstSession().mExitCode, 0);
    ASSERT_TRUE(fs::exists(DatabasePath()));
    const std::set<std::string> before = Listing(mBundle.GetDataHome());
    if (const std::string why = BecomeAnotherUser(false); !why.empty())
        GTEST_SKIP() << why;
    const ProcessResult session = Play(Then(kShownWithNotice, {"shot read-only"}), "", kAsReader);
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    EXPECT_EQ(Listing(mBundle.GetDataHome()), before);
}

// How far across the help line along the panel's bottom (10 to 1190, 734 to 756) its
// text runs, in pixels; 0 without text.
int HelpTextExtent(const fs::path& inShot)
{
    const juce::Image shot = juce::ImageFileFormat::loadFrom(juce::File(inShot.string()));
    int first = -1;
    int last = -1;
    for (int x = 10; x < std::min(1190, shot.getWidth()); ++x)
        for (int y = 734; y < std::min(756, shot.getHeight()); ++y)
            if (IsNear(shot.getPixelAt(x, y), 0xffc8d0d8, 24))
            {
                first = first < 0 ? x : first;
                last = x;
            }
    return first < 0 ? 0 : last - first + 1;
}

// A user's own preset in a data folder they cannot write (another user filled it):
// the information panel shows it with Save and Delete in view but disabled, and so is
// the toolbar's SAVE; each says why on the help line, where a writable folder's says
// what it does. The notices are dismissed first: they cover the help line.
TEST_F(UnwritablePresetData, ADataFolderTheUserCannotWriteOffersNoSaveNorDeleteAndSaysWhy)
{
    // Saved from the toolbar as "AAA", the first row of the list and the current preset.
    std::vector<std::string> save = Then(kBrowserListsTheBank, {"clickuntil 934 88 360 320 ff2c3c50", "click 655 193",
                                                                "key Control_L+a"});
    for (int letter = 0; letter < 3; ++letter)
        save.push_back("key Shift_L+a");
    // A preset saved from the factory's asks for the user's own name.
    save.insert(save.end(), {"click 655 229", "key Control_L+a", "key m", "key e"});
    save.insert(save.end(), {"click 775 610", "untilnot 360 320 ff2c3c50", "move 1123 647", "wait 800",
                             "shot writable-delete"});
    const ProcessResult first = Play(save);
    ASSERT_EQ(first.mExitCode, 0) << first.mOutput;
    if (const std::string why = BecomeAnotherUser(false); !why.empty())
        GTEST_SKIP() << why;
    const ProcessResult session =
        Play(Then(kShownWithNotice, {"click 1188 724", "click 1188 748", kNoticeGone, "click 400 209", "click 400 209",
                                     "wait 1500", "move 1123 647", "wait 800", "shot read-only-delete", "move 934 88",
                                     "wait 800", "shot read-only-save"}),
             "", kAsReader);
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    const int writable = HelpTextExtent(File("writable-delete.png"));
    EXPECT_GT(writable, 0) << "what Delete does";
    EXPECT_LT(writable, 300);
    // "Presets cannot be saved or deleted: FOLDER cannot be written."
    EXPECT_GT(HelpTextExtent(File("read-only-delete.png")), 500);
    EXPECT_GT(HelpTextExtent(File("read-only-save.png")), 500);
    EXPECT_TRUE(fs::exists(mBundle.GetDataHome() / "Brevoni" / "Presets" / "Tarsine Synth3" / "User" / "User" / "AAA"));
}

// A database file the user cannot write in a data folder they can: SQLite would
// open it for reading only, and a preset saved then would be on disk but in no list.
// The browser lists the preset files and says why, and a preset saved from the
// toolbar is found there at once; the database stays as it was.
TEST_F(UnwritablePresetData, ADatabaseTheUserCannotWriteListsAPresetSavedThen)
{
    ASSERT_EQ(FirstSession().mExitCode, 0);
    ASSERT_TRUE(fs::exists(DatabasePath()));
    const std::string database = ReadBytes(DatabasePath());
    if (const std::string why = BecomeAnotherUser(true); !why.empty())
        GTEST_SKIP() << why;
    // The list filled from the files first: the save then meets no update under way.
    std::vector<std::string> script =
        Then(kShownWithNotice, {"clickuntil 934 88 360 320 ff2c3c50", "click 655 193", "key Control_L+a"});
    for (const char letter : std::string("mysound"))
        script.push_back(std::string("key ") + letter);
    // A preset saved from the factory's asks for the user's own name.
    script.insert(script.end(), {"click 655 229", "key Control_L+a"});
    for (const char letter : std::string("me"))
        script.push_back(std::string("key ") + letter);
    script.insert(script.end(), {"click 775 610", "untilnot 360 320 ff2c3c50", "click 130 174"});
    for (const char letter : std::string("mysound"))
        script.push_back(std::string("key ") + letter);
    // One row: the saved preset's.
    script.insert(script.end(), {"untilnotext 306 223 474 16", "untiltext 306 201 474 16", "move 1195 700",
                                 "shot saved-unwritable"});
    const ProcessResult session = Play(script, "", kAsReader);
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    const std::set<std::string> presets = Listing(mBundle.GetDataHome() / "Brevoni" / "Presets" / "Tarsine Synth3");
    EXPECT_EQ(presets.count("User/User/mysound"), 1u) << "the file saved";
    EXPECT_EQ(ReadBytes(DatabasePath()), database);
}

// A data folder that cannot be looked into: the start throws nothing, the panel opens
// whole listing the bundle's factory bank, the notice says what it means, a click on
// it shows where the log went instead (the user's own folder in the temporary folder),
// and that log holds what the panel said.
void ExpectWholePanelOverUnreadableData(const fs::path& inTemporary, const ProcessResult& inSession)
{
    EXPECT_EQ(inSession.mExitCode, 0) << inSession.mOutput;
    std::string log;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(inTemporary, error))
        if (entry.path().filename().string().rfind("tarsine-log-", 0) == 0)
            log = ReadBytes(entry.path() / "tarsine.log");
    EXPECT_NE(log.find("Your data folder cannot be read: the factory sounds are in use"), std::string::npos) << log;
    EXPECT_NE(log.find("The diagnostic log is kept in a temporary folder"), std::string::npos);
}

const std::vector<std::string> kUnreadableScript = Then(
    kShownWithNotice, {"shot unreadable", "keep 0 600 1200 200", "click 200 748", "untilchanged 0 600 1200 200",
                       "shot unreadable-details"});

TEST_F(PresetDatabaseFaults, ADataRootOnALoopOfLinksOpensThePanelWholeListingTheFactoryBank)
{
    const fs::path root = File("loop");
    fs::create_symlink(root, root);
    const fs::path temporary = File("tmp");
    fs::create_directories(temporary);
    const ProcessResult session = Play(kUnreadableScript, "TARSINE_DATA_ROOT=" + Quoted(root.string()) +
                                                              " TMPDIR=" + Quoted(temporary.string()));
    ExpectWholePanelOverUnreadableData(temporary, session);
}

TEST_F(UnwritablePresetData, ADataFolderTheUserMayNotReadOpensThePanelWholeListingTheFactoryBank)
{
    ASSERT_EQ(FirstSession().mExitCode, 0);
    if (const std::string why = BecomeAnotherUser(false); !why.empty())
        GTEST_SKIP() << why;
    fs::permissions(mBundle.GetDataHome() / "Brevoni", fs::perms::none);
    const fs::path temporary = File("tmp");
    fs::create_directories(temporary);
    fs::permissions(temporary, fs::perms::all);
    const ProcessResult session = Play(kUnreadableScript, "TMPDIR=" + Quoted(temporary.string()), kAsReader);
    fs::permissions(mBundle.GetDataHome() / "Brevoni", fs::perms::owner_all);
    ExpectWholePanelOverUnreadableData(temporary, session);
}

// A presets folder the user may not look into (mode 000), the database inside it: the
// panel opens whole, the browser lists the bundle's factory bank from its files, and
// the notice says that it is the factory presets that are listed.
TEST_F(UnwritablePresetData, APresetsFolderTheUserMayNotReadListsTheBundlesFactoryBankAndSaysSo)
{
    ASSERT_EQ(FirstSession().mExitCode, 0);
    if (const std::string why = BecomeAnotherUser(true); !why.empty())
        GTEST_SKIP() << why;
    const fs::path presets = DatabasePath().parent_path();
    fs::permissions(presets, fs::perms::none);
    const ProcessResult session = Play(Then(kShownWithNotice, {"shot presets-unreadable"}), "", kAsReader);
    fs::permissions(presets, fs::perms::owner_all);
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
    const std::string log = ReadBytes(mBundle.GetDataHome() / "Brevoni" / "tarsine_vst3" / "log" / "tarsine.log");
    EXPECT_NE(log.find("Your preset library cannot be used: the browser lists the factory presets of the plug-in"),
              std::string::npos)
        << log;
}

// A data folder on a disk that is full: the same.
TEST_F(PresetDatabaseFaults, ADataFolderOnAFullDiskListsThePresetsAndSaysWhy)
{
    const fs::path disk = File("disk");
    fs::create_directories(disk);
    if (RunCommand("mount -t tmpfs -o size=16m tarsine-full " + Quoted(disk.string())).mExitCode != 0)
        GTEST_SKIP() << "a small disk cannot be mounted here (needs root and mount rights)";
    struct Unmount
    {
        fs::path mDisk;
        ~Unmount() { RunCommand("umount -l " + Quoted(mDisk.string())); }
    } unmount{disk};
    const std::string root = "TARSINE_DATA_ROOT=" + Quoted(disk.string());
    ASSERT_EQ(FirstSession(root).mExitCode, 0);
    RunCommand("dd if=/dev/zero of=" + Quoted((disk / "filler").string()) + " bs=64k");
    const ProcessResult session = Play(Then(kShownWithNotice, {"shot full-disk"}), root);
    EXPECT_EQ(session.mExitCode, 0) << session.mOutput;
}
} // namespace TarsineTest
