#include "LogTestSupport.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ProcessInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

using namespace Brevoni;
using BrevoniTest::CapturingSink;
using BrevoniTest::LogTest;

namespace
{
std::string ReadWhole(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What the logger writes into by default, and the size at which it starts a new file.
const std::string kDefaultLogFile = "tarsine.log";
constexpr std::uintmax_t kMaxLogFileSize = 2 * 1024 * 1024;

// The user data folder's log folder.
std::string LogFolder()
{
    return Resources::GetInstance()->GetProductFolder() + "log/";
}

void WriteFile(const std::string& inPath, const std::string& inContent)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inContent;
}

std::string Padded(std::string inText, std::size_t inWidth)
{
    if (inText.size() < inWidth)
        inText.append(inWidth - inText.size(), ' ');
    return inText;
}
} // namespace

TEST_F(LogTest, LinesHaveFixedLeftAlignedFieldsThatNeverCut)
{
    struct Case
    {
        std::string channel;
        int level;
        std::string message, tail;
    };
    const Case cases[] = {
        {"description", CLog::kNotice, "hello", "description     | notice | hello\n"},
        {"gui", CLog::kWarning, "w", "gui             | warning | w\n"},
        {"a_channel_longer_than_15", CLog::kDebug, "", "a_channel_longer_than_15 | debug  | \n"},
        {"timing", CLog::kAssert, "two\nlines", "timing          | assert | two\nlines\n"},
    };
    const std::string thread = Padded(std::to_string(Platform::GetCurrentThreadId()), 5);
    const std::regex shape(R"(^\[LOG\] ([0-9]+ *) \| ([\s\S]*)$)");
    for (const auto& c : cases)
    {
        const std::string line = mLog->FormatLine(c.channel, c.level, c.message);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(line, parts, shape)) << line;
        EXPECT_EQ(parts[1].length(), 6) << line; // the logger is younger than 100 s here
        EXPECT_EQ(parts[2].str(), thread + " | " + c.tail);
    }

    mLog->Log("gui", CLog::kError, "delivered");
    ASSERT_EQ(mSink.mLines.size(), 1u);
    EXPECT_EQ(CapturingSink::MessageOf(mSink.mLines[0]), "delivered");
}

TEST_F(LogTest, WithoutConfigurationOnlyWarningsAndAboveReachTheSinkAndNothingStdout)
{
    ::testing::internal::CaptureStdout();
    mLog->LogText("description", CLog::kNotice, "dropped");
    mLog->LogInfo("description", "dropped too");
    mLog->LogText("description", CLog::kWarning, "kept");
    mLog->LogError("anything", "error kept");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(mSink.Messages(), (std::vector<std::string>{"kept", "error kept"}));

    // A channel seen for the first time gets "warning" and keeps it.
    EXPECT_FALSE(mLog->IsEnabled("fresh", CLog::kNotice));
    EXPECT_TRUE(mLog->IsEnabled("fresh", CLog::kWarning));
    EXPECT_FALSE(mLog->IsEnabled("fresh", CLog::kNotice));
}

TEST_F(LogTest, ConfFileCases)
{
    struct Case
    {
        std::string name, conf;
        std::vector<std::pair<std::string, int>> thresholds;
        std::string printed;
    };
    const std::string longChannel(300, 'c');
    const Case cases[] = {
        {"debug-all applies to later lines only", "gui warning\nDebugAllFlag 1\npreset error\n",
         {{"gui", 3}, {"preset", 0}}, "## DebugAllFlag : 1\n"},
        {"unknown level gives error", "x fatal\n", {{"x", 4}}, "Log level fatal not existing.\n"},
        {"first line for a channel wins", "dup info\ndup error\n", {{"dup", 1}}, ""},
        {"three tokens", "a b c\nok debug\n", {{"a", 3}, {"ok", 0}},
         "## WARNING : this line is ignored as not well-formed a b c\n"},
        {"indented comment is a channel", "  // word\n", {{"//", 4}}, "Log level word not existing.\n"},
        {"indented comment with two words", "  // two words\n", {{"//", 3}},
         "## WARNING : this line is ignored as not well-formed   // two words\n"},
        {"comments, blanks and tabs", "// gui debug\n\n \t \ntabbed\t\tinfo\n", {{"gui", 3}, {"tabbed", 1}}, ""},
        {"windows line ends", "crlf debug\r\nnext except\r\n", {{"crlf", 0}, {"next", 5}}, ""},
        {"lines longer than 255 characters are read whole", longChannel + " info\n" + "// " + std::string(600, '-') +
                                                                "\nafter debug\n",
         {{longChannel, 1}, {"after", 0}}, ""},
        {"last line without newline", "tail notice", {{"tail", 2}}, ""},
        {"debug-all that is not a number", "DebugAllFlag abc\nz info\n", {{"z", 1}}, "## DebugAllFlag : abc\n"},
        {"debug-all out of 32 bits", "DebugAllFlag 99999999999\nz info\n", {{"z", 1}},
         "## DebugAllFlag : 99999999999\n"},
        {"debug-all switched off again", "DebugAllFlag 1\nu error\nDebugAllFlag 0\nv error\n", {{"u", 0}, {"v", 4}},
         "## DebugAllFlag : 1\n## DebugAllFlag : 0\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigureFrom(c.conf), c.printed);
        for (const auto& [channel, threshold] : c.thresholds)
            EXPECT_EQ(ThresholdOf(channel), threshold) << channel.substr(0, 20);
    }
}

TEST_F(LogTest, ConfigureReportsMissingOrEmptyConfPathAndClearsThresholds)
{
    ConfigureFrom("keep debug\n");
    ASSERT_EQ(ThresholdOf("keep"), 0);

    ::testing::internal::CaptureStdout();
    mLog->Configure(mFolder.Path("absent.conf"), std::string());
    mLog->Configure(std::string(), std::string());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Conf file " + mFolder.Path("absent.conf") + " not found.\n#### Log conf file empty.\n");
    EXPECT_EQ(ThresholdOf("keep"), 3);
}

TEST_F(LogTest, OutputFileInsideTheLogFolderIsAppendedToAndGetsEveryLine)
{
    const std::string logPath = LogFolder() + "out/trace.txt";
    WriteFile(logPath, "earlier lines stay\n");
    const std::string printed = ConfigureFrom("ExtendedFilename 0\nOutputFile " + logPath + "\nfile debug\n");
    EXPECT_EQ(printed, "## ExtendedFilename : 0\n## OutputFile : " + logPath + "\n");
    EXPECT_EQ(mLog->GetOutputFilePath(), logPath);

    ::testing::internal::CaptureStdout();
    mLog->LogText("file", CLog::kDebug, "into the file");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(mSink.mLines.size(), 1u);
    const std::string sinkLine = mSink.mLines[0];

    mLog->mOutput = nullptr;
    CLog::DestroyInstance();
    mLog = CLog::GetInstance();

    EXPECT_EQ(ReadWhole(logPath), "earlier lines stay\n#### Logging to file " + logPath + "\n" + sinkLine);
}

TEST_F(LogTest, OutputFileNamesAreKeptInsideTheLogFolder)
{
    const std::string folder = LogFolder();
    const std::string outside = mFolder.Write("notes.txt", "the user's notes\n");
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(outside, folder + "link.log");
    std::filesystem::create_symlink(folder + "trace.log", folder + "inner.log");
    struct Case
    {
        std::string name, conf, expected;
    };
    const Case cases[] = {
        {"absolute path elsewhere", "OutputFile " + outside, folder + "tarsine.log"},
        {"climbing out", "OutputFile ../../../../notes.txt", folder + "tarsine.log"},
        {"link leading out", "OutputFile link.log", folder + "tarsine.log"},
        {"link inside the folder", "OutputFile inner.log", folder + "tarsine.log"},
        {"the folder itself", "OutputFile " + folder, folder + "tarsine.log"},
        {"bare name", "OutputFile trace.log", folder + "trace.log"},
        {"sub-folder", "OutputFile " + folder + "a/../b.log", folder + "b.log"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConfigureFrom("ExtendedFilename 0\n" + c.conf + "\n");
        EXPECT_EQ(mLog->GetOutputFilePath(), c.expected);
        mLog->LogError("gui", "written");
        EXPECT_EQ(ReadWhole(outside), "the user's notes\n");
        // A refused name is told in the file logged to instead.
        const bool refused = c.expected == folder + kDefaultLogFile;
        EXPECT_EQ(ReadWhole(c.expected).find("is a link or not inside the log folder " + folder) != std::string::npos,
                  refused);
    }

    // The default file itself a link: every start would append to what it points to.
    std::filesystem::remove(folder + kDefaultLogFile);
    std::filesystem::create_symlink(outside, folder + kDefaultLogFile);
    ConfigureFrom("ExtendedFilename 0\nOutputFile link.log\n");
    EXPECT_EQ(mLog->GetOutputFilePath(), folder + "tarsine-own.log");
    mLog->LogError("gui", "written");
    EXPECT_EQ(ReadWhole(outside), "the user's notes\n");
    EXPECT_NE(ReadWhole(folder + "tarsine-own.log").find("logging to tarsine-own.log there instead"), std::string::npos);
}

TEST_F(LogTest, BareOutputNameGoesToTheLogFolderWithStartTimeStamp)
{
    ConfigureFrom("OutputFile trace.log\n");
    const std::string path = mLog->GetOutputFilePath();
    mLog->mOutput = nullptr;
    CLog::DestroyInstance();
    mLog = CLog::GetInstance();

    const std::regex expected(std::regex_replace(LogFolder(), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                 R"(\$&)") +
                              R"(trace\.log_\d{4}_[A-Z][a-z]{2}_[_\d]\d_\d\d-\d\d-\d\d)");
    EXPECT_TRUE(std::regex_match(path, expected)) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(LogTest, FullLogFileIsRotatedOnce)
{
    ConfigureFrom("ExtendedFilename 0\n");
    const std::string path = mLog->GetOutputFilePath();
    ASSERT_EQ(path, LogFolder() + kDefaultLogFile);
    const std::string message(1000, 'x');
    const std::uintmax_t lines = 3 * kMaxLogFileSize / message.size();
    for (std::uintmax_t line = 0; line < lines; ++line)
        mLog->LogError("gui", message);
    EXPECT_LT(std::filesystem::file_size(path), kMaxLogFileSize);
    EXPECT_GE(std::filesystem::file_size(path + ".1"), kMaxLogFileSize);
    EXPECT_LT(std::filesystem::file_size(path + ".1"), kMaxLogFileSize + 2 * message.size());
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

TEST(CLogTimeStamp, YearFirstWithoutWeekdayAndDayPaddedByUnderscore)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(CLog::FormatFileTimeStamp(1797341756), "2026_Dec_15_13-35-56");
    EXPECT_EQ(CLog::FormatFileTimeStamp(1796454489), "2026_Dec__5_07-08-09");
}

TEST_F(LogTest, UnopenableOutputFileLeavesLoggingToTheSink)
{
    WriteFile(LogFolder() + "file", "");
    ConfigureFrom("ExtendedFilename 0\nOutputFile file/x.log\n");
    EXPECT_EQ(mLog->GetOutputFilePath(), "");
    ::testing::internal::CaptureStdout();
    mLog->LogWarning("gui", "to the sink only");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(mSink.Messages(), std::vector<std::string>{"to the sink only"});
}

TEST_F(LogTest, HelperMessages)
{
    ConfigureFrom("quiet assert\n");
    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { mLog->LogXmlParseError("/r/gui.xml"); }, "[XML] Error on parse file /r/gui.xml"},
        {[&] { mLog->LogXmlParseErrorWithReason("/r/gui.xml", "bad tag"); },
         "[XML] Error on parse file /r/gui.xml : bad tag"},
        {[&] { mLog->LogTextAndString("gui", CLog::kError, "prefix:", "string"); }, "prefix:string"},
        {[&] { mLog->LogErrorMessage("gui", "message"); }, "message"},
        {[&] { mLog->LogReadPresetFailed("truncated", "/i.preset", "/p.preset"); },
         "Read preset failed : truncated \n[LOG] ## initPresetPath = /i.preset\n[LOG] ## path = /p.preset"},
        {[&] { mLog->LogLoadPresetFileNotFound("/i.preset", "/p.preset"); },
         "Load preset failed [File not found] \n[LOG] ## initPresetPath = /i.preset\n[LOG] ## path = /p.preset"},
        {[&] { mLog->LogAssert("gui", "x > 0", "Widget.cpp", 12, {{"id", "5"}}); },
         "assert fail  => x > 0\nat file : Widget.cpp +12\n\n[LOG] ## id = 5"},
        {[&] { mLog->LogLoaderAssert("it->second == eState::kInitialized", "Loader.cpp", 33, "/r/synth.xml"); },
         "assert fail  => it->second == eState::kInitialized\nat file : Loader.cpp +33\n"
         "\n[LOG] ## inPath = /r/synth.xml"},
        {[&] { mLog->LogTiming(CLog::kWarning, "load", 12, "ms"); }, "load : 12 ms"},
        {[&] { mLog->LogAssert("quiet", "never", "f.cpp", 1); }, ""}, // "quiet" writes asserts only
    };
    for (const auto& c : cases)
    {
        mSink.mLines.clear();
        c.call();
        if (c.message.empty())
            EXPECT_TRUE(mSink.mLines.empty()) << mSink.mLines.front();
        else
            EXPECT_EQ(mSink.Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(LogTest, AssertFailedThrowsOnlyWhileTheChannelLetsExceptThrough)
{
    ConfigureFrom("relaxed assert\n");
    EXPECT_THROW(mLog->AssertFailed("a == b", 7, "f.cpp", "internal"), std::logic_error);
    EXPECT_NO_THROW(mLog->AssertFailed("a == b", 7, "f.cpp", "relaxed"));
    try
    {
        mLog->AssertFailed("size < 4", 7, "f.cpp", "internal");
        FAIL();
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "size < 4");
    }
}

namespace
{
int sMessageBuilds = 0;

int CountedValue()
{
    ++sMessageBuilds;
    return 42;
}
} // namespace

TEST_F(LogTest, MacrosPrefixSourceAndBuildMessagesOnlyWhenEnabled)
{
    ConfigureFrom("init debug\n");
    sMessageBuilds = 0;
    BREVONI_LOG("quiet_channel", CLog::kNotice, "value " << CountedValue());
    EXPECT_EQ(sMessageBuilds, 0);
    EXPECT_TRUE(mSink.mLines.empty());

    const std::string path = "/r/x.xml";
    const int line = __LINE__ + 1;
    BREVONI_LOG(std::string("gui"), CLog::kError, " File not found : " << path << BREVONI_NAMED_VALUE(CountedValue()));
    BREVONI_LOG_ENTRY();
    const auto prefixAt = [](int inLine) {
        return "CLogTest.cpp:" + std::to_string(inLine) +
               " [ LogTest_MacrosPrefixSourceAndBuildMessagesOnlyWhenEnabled_Test::TestBody ] ";
    };
    EXPECT_EQ(mSink.Messages(), (std::vector<std::string>{
                                    prefixAt(line) + " File not found : /r/x.xml\n[LOG] ## CountedValue() = 42",
                                    "In : " + prefixAt(line + 1),
                                }));

    mSink.mLines.clear();
    EXPECT_THROW(BREVONI_ASSERT("internal", path.empty()), std::logic_error);
    BREVONI_LOG_ASSERT("internal", 1 + 1 == 3);
    ASSERT_EQ(mSink.mLines.size(), 2u);
    const auto messages = mSink.Messages();
    EXPECT_TRUE(messages[0].starts_with("assert fail  => path.empty()\nat file : CLogTest.cpp +")) << messages[0];
    EXPECT_TRUE(messages[1].starts_with("assert fail  => 1 + 1 == 3\nat file : CLogTest.cpp +")) << messages[1];
}

TEST_F(LogTest, AudioThreadCallsOnlyCountUntilTheMessageThreadFlushes)
{
    ConfigureFrom("process debug\n");
    sMessageBuilds = 0;
    int line = 0;
    {
        const RealtimeLog::AudioThreadScope audioThread;
        for (int block = 0; block < 3; ++block)
        {
            line = __LINE__ + 1;
            BREVONI_LOG("process", CLog::kError, "block overflow " << CountedValue());
        }
        BREVONI_LOG("quiet_channel", CLog::kNotice, "never counted");
        {
            const RealtimeLog::AudioThreadScope nested;
        }
        EXPECT_TRUE(RealtimeLog::IsAudioThread());
        bool otherThreadIsAudio = true;
        std::thread([&otherThreadIsAudio] { otherThreadIsAudio = RealtimeLog::IsAudioThread(); }).join();
        EXPECT_FALSE(otherThreadIsAudio);
    }
    EXPECT_FALSE(RealtimeLog::IsAudioThread());
    EXPECT_EQ(sMessageBuilds, 0);
    EXPECT_TRUE(mSink.mLines.empty());

    BREVONI_LOG("process", CLog::kInfo, "message thread " << CountedValue());
    EXPECT_EQ(sMessageBuilds, 1);

    RealtimeLog::Flush();
    ASSERT_EQ(mSink.mLines.size(), 2u);
    EXPECT_NE(mSink.mLines[1].find("| process "), std::string::npos) << mSink.mLines[1];
    EXPECT_NE(mSink.mLines[1].find("| error "), std::string::npos) << mSink.mLines[1];
    EXPECT_EQ(mSink.Messages()[1], "CLogTest.cpp:" + std::to_string(line) +
                                       " [audio thread, 3 times] \"block overflow \" << CountedValue()");

    RealtimeLog::Flush();
    EXPECT_EQ(mSink.mLines.size(), 2u);
}

TEST(CLogSource, QualifiedFunctionNames)
{
    struct Case
    {
        std::string pretty, expected;
    };
    const Case cases[] = {
        {"Brevoni::XMLReader::XMLReader(const string&)", "Brevoni::XMLReader::XMLReader"},
        {"virtual void Brevoni::A::B(int) const", "Brevoni::A::B"},
        {"std::map<int, std::basic_string<char> > Brevoni::F(int)", "Brevoni::F"},
        {"T Brevoni::G(T) [with T = int]", "Brevoni::G"},
        {"bool Brevoni::X::operator()(int) const", "Brevoni::X::operator()"},
        {"bool Brevoni::X::operator<(const Brevoni::X&) const", "Brevoni::X::operator<"},
        {"Brevoni::X::operator bool() const", "Brevoni::X::operator bool"},
        {"void Brevoni::Cooperator::Run()", "Brevoni::Cooperator::Run"},
        {"void Brevoni::(anonymous namespace)::H()", "Brevoni::{anonymous}::H"},
        {"Brevoni::F()::<lambda(int)>", "Brevoni::F"},
        {"int main()", "main"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLog::QualifiedFunctionName(c.pretty), c.expected) << c.pretty;
    EXPECT_EQ(CLog::SourcePrefix("/src/basictools/XMLReader.cpp", 23, "Brevoni::XMLReader::XMLReader(const string&)"),
              "XMLReader.cpp:23 [ Brevoni::XMLReader::XMLReader ] ");
}

TEST_F(LogTest, ConcurrentFirstLookupsAndLinesStayConsistent)
{
    constexpr int kThreads = 8;
    constexpr int kSharedChannels = 48;
    constexpr int kOwnChannels = 16;
    constexpr int kLinesPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kSharedChannels; ++i)
            {
                // Threads walk the shared names from different starting points so that
                // first insertions of the same name collide.
                const std::string channel = "shared" + std::to_string((i + t * 5) % kSharedChannels);
                EXPECT_FALSE(mLog->IsEnabled(channel, CLog::kNotice));
                EXPECT_TRUE(mLog->IsEnabled(channel, CLog::kWarning));
            }
            for (int i = 0; i < kOwnChannels; ++i)
                EXPECT_TRUE(mLog->IsEnabled("own" + std::to_string(t) + "_" + std::to_string(i), CLog::kError));
            for (int i = 0; i < kLinesPerThread; ++i)
                mLog->LogWarning("shared" + std::to_string(i % kSharedChannels), "line " + std::to_string(i));
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int i = 0; i < kSharedChannels; ++i)
        EXPECT_EQ(ThresholdOf("shared" + std::to_string(i)), CLog::kWarning);
    ASSERT_EQ(mSink.mLines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
    const std::regex whole(R"(^\[LOG\] [0-9]+ *\| [0-9]+ *\| shared[0-9]+ *\| warning \| line [0-9]+\n$)");
    for (const std::string& line : mSink.mLines)
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(LogChannelTable, FullTableStillAnswersTheDefault)
{
    LogChannelTable table;
    for (std::size_t i = 0; i < LogChannelTable::kCapacity; ++i)
        ASSERT_EQ(table.InsertIfAbsent("c" + std::to_string(i), 1), LogChannelTable::InsertResult::Inserted);
    EXPECT_EQ(table.InsertIfAbsent("c0", 5), LogChannelTable::InsertResult::AlreadyPresent);
    EXPECT_EQ(table.Find("c0"), 1);
    EXPECT_EQ(table.InsertIfAbsent("overflow", 2), LogChannelTable::InsertResult::TableFull);
    EXPECT_EQ(table.FindOrInsert("overflow", 3), 3);
    EXPECT_EQ(table.Find("overflow"), LogChannelTable::kUnset);

    table.Clear();
    EXPECT_EQ(table.Find("c0"), LogChannelTable::kUnset);
    EXPECT_EQ(table.FindOrInsert("c0", 3), 3);
    EXPECT_EQ(table.InsertIfAbsent("c1", 0), LogChannelTable::InsertResult::Inserted);
    EXPECT_EQ(table.Find("c1"), 0);
}

namespace
{
// Holds its first line until told to go on, so a test can act while a line is
// being delivered.
class BlockingSink : public CLog::Output
{
public:
    void Write(const std::string&) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mInWrite = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mRelease; });
        mFinished = true;
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mInWrite = false;
    bool mRelease = false;
    bool mFinished = false;
};

// Logs from inside its own Write, as a careless log view might.
class EchoingSink : public CLog::Output
{
public:
    void Write(const std::string& inLine) override
    {
        ++mWrites;
        CLog::GetInstance()->LogError("echo", "again: " + inLine);
    }
    int mWrites = 0;
};
} // namespace

TEST_F(LogTest, RemovingTheSinkWaitsForTheLineBeingDelivered)
{
    BlockingSink blocking;
    mLog->mOutput = &blocking;
    std::thread logger([this] { mLog->LogError("gui", "slow"); });
    {
        std::unique_lock<std::mutex> lock(blocking.mMutex);
        blocking.mChanged.wait(lock, [&] { return blocking.mInWrite; });
    }
    std::atomic<bool> removed{false};
    std::thread remover([&] {
        mLog->mOutput = nullptr;
        removed = true;
    });
    // However long we wait, the removal cannot finish while Write is running.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed);
    {
        std::lock_guard<std::mutex> lock(blocking.mMutex);
        blocking.mRelease = true;
    }
    blocking.mChanged.notify_all();
    remover.join();
    {
        std::lock_guard<std::mutex> lock(blocking.mMutex);
        EXPECT_TRUE(blocking.mFinished);
    }
    EXPECT_EQ(mLog->mOutput.Get(), nullptr);
    logger.join();
}

TEST_F(LogTest, SinkThatLogsFromWriteGetsNoNestedLines)
{
    EchoingSink echoing;
    mLog->mOutput = &echoing;
    mLog->LogError("gui", "once");
    EXPECT_EQ(echoing.mWrites, 1);
    mLog->mOutput = nullptr;
}

TEST_F(LogTest, EveryNewLoggerReadsLogConfFromTheResourcesOrTheLogFolderOnly)
{
    mLog->mOutput = nullptr;
    const std::string logFolder = LogFolder();
    const std::string resources = mFolder.Folder() + "resources/";
    mFolder.Write("resources/log.conf", "bundled debug\n");
    Resources::GetInstance()->SetResourcesFolder(resources);

    // A log.conf where the host happens to run is never read.
    mFolder.Write("work/log.conf", "planted debug\nOutputFile " + mFolder.Path("work/victim.txt") + "\n");
    mFolder.Write("work/victim.txt", "kept\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path("work"));
    for (int logger = 0; logger < 2; ++logger)
    {
        SCOPED_TRACE(logger);
        CLog::DestroyInstance();
        ::testing::internal::CaptureStdout();
        CLog::GetInstance()->InitFromConfFile();
        CLog::GetInstance()->InitFromConfFile();
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(CLog::GetInstance()->IsEnabled("bundled", CLog::kDebug));
        EXPECT_FALSE(CLog::GetInstance()->IsEnabled("planted", CLog::kDebug));
        EXPECT_EQ(CLog::GetInstance()->GetOutputFilePath(), logFolder + kDefaultLogFile);
        CLog::GetInstance()->LogError("gui", "line of logger " + std::to_string(logger));
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(ReadWhole(mFolder.Path("work/victim.txt")), "kept\n");
    CLog::DestroyInstance();
    const std::string written = ReadWhole(logFolder + kDefaultLogFile);
    EXPECT_NE(written.find("line of logger 0"), std::string::npos) << written;
    EXPECT_NE(written.find("line of logger 1"), std::string::npos) << written;

    // Without one in the resources, the log folder's own is read.
    std::filesystem::remove(resources + "log.conf");
    WriteFile(logFolder + "log.conf", "own info\n");
    ::testing::internal::CaptureStdout();
    CLog::GetInstance()->InitFromConfFile();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(CLog::GetInstance()->IsEnabled("own", CLog::kInfo));
    mLog = CLog::GetInstance();
}
