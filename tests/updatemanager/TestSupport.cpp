#include "TestSupport.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
void OpenUpdaterChannels()
{
    static std::once_flag sOnce;
    std::call_once(sOnce,
                   []
                   {
                       const std::filesystem::path conf = std::filesystem::path(TARSINE_TEST_BINARY_DIR) /
                                                          ("log-" + std::to_string(getpid()) + ".conf");
                       WriteFile(conf,
                                 "web debug\ndownload debug\ndescription debug\nupdate_manager debug\ntiming debug\n");
                       CLog::GetInstance()->ParseConfFile(conf.string());
                       std::filesystem::remove(conf);
                   });
}
} // namespace

LogCapture::LogCapture()
{
    OpenUpdaterChannels();
    CLog::GetInstance()->mOutput = this;
}

LogCapture::~LogCapture()
{
    CLog::GetInstance()->mOutput = nullptr;
}

void LogCapture::Write(const std::string& inLine)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(inLine);
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

bool LogCapture::Contains(const std::string& inText) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const std::string& line : mLines)
        if (line.find(inText) != std::string::npos)
            return true;
    return false;
}

std::filesystem::path TestFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::filesystem::path folder = std::filesystem::path(TARSINE_TEST_BINARY_DIR) / "work" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string MakeContent(std::size_t inSize)
{
    std::string bytes(inSize, '\0');
    std::uint32_t state = 0x12345678U;
    for (char& byte : bytes)
    {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string Md5Of(const std::string& inBytes)
{
    Poco::MD5Engine digest;
    digest.update(inBytes.data(), inBytes.size());
    return Poco::DigestEngine::digestToHex(digest.digest());
}

std::string ReadFile(const std::filesystem::path& inFile)
{
    std::ifstream stream(inFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& inFile, const std::string& inBytes)
{
    std::ofstream(inFile, std::ios::binary | std::ios::trunc)
        .write(inBytes.data(), static_cast<std::streamsize>(inBytes.size()));
}
} // namespace Brevoni::UpdateManager::Testing
