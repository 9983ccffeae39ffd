#pragma once

#include "common/TempFolder.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace BrevoniTest
{
// A folder of its own under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device random;
        mPath = TestSupport::UniqueTempPath("tarsine-test-");
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing "/", as the resource search keeps folders.
    std::string Folder() const { return mPath.string() + "/"; }
    std::string Path(const std::string& inRelative) const { return (mPath / inRelative).string(); }

    std::string Write(const std::string& inRelative, const std::string& inContent) const
    {
        const std::filesystem::path path = mPath / inRelative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << inContent;
        return path.string();
    }

private:
    std::filesystem::path mPath;
};

// Keeps every delivered line. It takes no lock of its own: the logger hands lines over
// one at a time.
class CapturingSink : public Brevoni::CLog::Output
{
public:
    void Write(const std::string& inLine) override { mLines.push_back(inLine); }

    // The message part of each line (after the level field).
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : mLines)
            messages.push_back(MessageOf(line));
        return messages;
    }

    static std::string MessageOf(const std::string& inLine)
    {
        // "[LOG] elapsed | thread | channel | level | message\n"
        std::size_t position = 0;
        for (int field = 0; field < 4; ++field)
            position = inLine.find(" | ", position) + 3;
        return inLine.substr(position, inLine.size() - position - 1);
    }

    std::vector<std::string> mLines;
};

// A fresh logger with a capturing sink for every test, destroyed afterwards so that
// standard output is given back and no threshold leaks into the next test.
class LogTest : public ::testing::Test
{
protected:
    // The log folder lies in a data root of the test's own, so that no other test
    // process writes into the files it reads.
    void SetUp() override
    {
        setenv("TARSINE_DATA_ROOT", mFolder.Path("data").c_str(), 1);
        Brevoni::Resources::DestroyInstance();
        Brevoni::CLog::DestroyInstance();
        mLog = Brevoni::CLog::GetInstance();
        // Made before the sink is installed: the logger looks its log folder up there,
        // and the lines of its making belong to no test.
        Brevoni::Resources::GetInstance();
        mLog->mOutput = &mSink;
    }
    void TearDown() override
    {
        mLog->mOutput = nullptr;
        Brevoni::CLog::DestroyInstance();
        Brevoni::Resources::DestroyInstance();
    }

    // Configures the logger from a log.conf holding inText; answers what it printed.
    std::string ConfigureFrom(const std::string& inText)
    {
        const std::string path = mFolder.Write("log.conf", inText);
        ::testing::internal::CaptureStdout();
        mLog->Configure(path, std::string());
        return ::testing::internal::GetCapturedStdout();
    }

    // The lowest level the channel writes (7 when it writes nothing).
    int ThresholdOf(const std::string& inChannel)
    {
        int level = 0;
        while (level <= Brevoni::CLog::kAssert && !mLog->IsEnabled(inChannel, level))
            ++level;
        return level;
    }

    TempFolder mFolder;
    CapturingSink mSink;
    Brevoni::CLog* mLog = nullptr;
};
} // namespace BrevoniTest
