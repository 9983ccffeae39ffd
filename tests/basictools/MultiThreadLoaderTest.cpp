#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Brevoni;

namespace
{
// Collects the logger's lines and lets a test wait, from another thread, for one.
class LogCapture : public CLog::Output
{
public:
    void Write(const std::string& inLine) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(inLine);
        mChanged.notify_all();
    }

    bool WaitFor(const std::string& inText)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return ContainsLocked(inText); });
    }

    bool Contains(const std::string& inText)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return ContainsLocked(inText);
    }

private:
    bool ContainsLocked(const std::string& inText) const
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& line) { return line.find(inText) != std::string::npos; });
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mLines;
};

class MultiThreadLoaderTest : public BrevoniTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The loader's progress lines are "notice"; let them through.
        ConfigureFrom("description\tnotice\ntiming\tnotice\n");
        mLog->mOutput = &mCapture;
        static std::atomic<int> sRuns{0};
        mRun = ++sRuns;
    }

    // The load table lives as long as the process: every test run uses paths of
    // its own, also when tests are repeated.
    std::string UniquePath(const std::string& inName) const
    {
        return "/descriptions/" + std::to_string(mRun) + "/"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/" + inName;
    }

    LogCapture mCapture;
    int mRun = 0;
};

// Returns a fixed result; optionally holds the read until released.
class GatedLoader : public MultiThreadLoader
{
public:
    explicit GatedLoader(std::int32_t inResult, bool inGated = false)
        : mResult(inResult)
        , mGated(inGated)
    {
    }

    std::int32_t ReadContent(void*) override
    {
        ++mReads;
        mStarted.set_value();
        if (mGated)
            mRelease.get_future().wait();
        return mResult;
    }

    bool WaitUntilStarted() { return mStartedFuture.wait_for(std::chrono::seconds(20)) == std::future_status::ready; }
    void Release() { mRelease.set_value(); }
    int Reads() const { return mReads; }

private:
    std::int32_t mResult;
    bool mGated;
    std::atomic<int> mReads{0};
    std::promise<void> mStarted;
    std::future<void> mStartedFuture = mStarted.get_future();
    std::promise<void> mRelease;
};

template <typename Thrower>
class ThrowingLoader : public MultiThreadLoader
{
public:
    explicit ThrowingLoader(Thrower inThrower)
        : mThrower(inThrower)
    {
    }

    std::int32_t ReadContent(void*) override
    {
        ++mReads;
        mThrower();
        return 0;
    }

    int mReads = 0;

private:
    Thrower mThrower;
};
} // namespace

TEST_F(MultiThreadLoaderTest, SecondThreadWaitsForTheFirstRead)
{
    const std::string path = UniquePath("instrument.xml");
    GatedLoader first(7, true);
    GatedLoader second(8);
    auto firstResult = std::async(std::launch::async, [&] { return MultiThreadLoader::LoadFile(first, path, nullptr); });
    ASSERT_TRUE(first.WaitUntilStarted());
    auto secondResult =
        std::async(std::launch::async, [&] { return MultiThreadLoader::LoadFile(second, path, nullptr); });
    ASSERT_TRUE(mCapture.WaitFor("Init in progress, wait for join" + path));
    first.Release();

    EXPECT_EQ(firstResult.get(), 7);
    EXPECT_EQ(secondResult.get(), MultiThreadLoader::kLoadedByOtherThread);
    EXPECT_TRUE(mCapture.Contains("Initialization done, exit"));
    EXPECT_TRUE(mCapture.Contains("Read Content Structure with path " + path));
    EXPECT_TRUE(mCapture.Contains("[XML] Time to read file : "));

    GatedLoader later(9);
    EXPECT_EQ(MultiThreadLoader::LoadFile(later, path, nullptr), MultiThreadLoader::kAlreadyLoaded);
    EXPECT_TRUE(mCapture.Contains("File already initialized " + path));
    EXPECT_EQ(first.Reads() + second.Reads() + later.Reads(), 1);
}

TEST_F(MultiThreadLoaderTest, ManyThreadsReadAPathOnce)
{
    const std::string path = UniquePath("instrument.xml");
    std::vector<std::unique_ptr<GatedLoader>> loaders;
    for (int i = 0; i < 8; ++i)
        loaders.push_back(std::make_unique<GatedLoader>(0));
    std::vector<std::int32_t> results(loaders.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < loaders.size(); ++i)
        threads.emplace_back([&, i] { results[i] = MultiThreadLoader::LoadFile(*loaders[i], path, nullptr); });
    for (auto& thread : threads)
        thread.join();

    int reads = 0;
    for (const auto& loader : loaders)
        reads += loader->Reads();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 1);
    for (std::int32_t result : results)
        EXPECT_TRUE(result == 0 || result == MultiThreadLoader::kAlreadyLoaded
                    || result == MultiThreadLoader::kLoadedByOtherThread)
            << result;
}

TEST_F(MultiThreadLoaderTest, FailedReadsStayFailed)
{
    const std::string thrownPath = UniquePath("broken.xml");
    ThrowingLoader broken([] { BREVONI_THROW("Attribute (id) required not defined"); });
    EXPECT_EQ(MultiThreadLoader::LoadFile(broken, thrownPath, nullptr), MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mCapture.Contains("[XML] Error on parse file " + thrownPath + " : Attribute (id) required not defined("));

    // Later callers are told the file failed, not that it is loaded, and nothing
    // is read again.
    GatedLoader later(0);
    EXPECT_EQ(MultiThreadLoader::LoadFile(later, thrownPath, nullptr), MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(MultiThreadLoader::LoadFile(broken, thrownPath, nullptr), MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(later.Reads(), 0);
    EXPECT_EQ(broken.mReads, 1);

    const std::string oddPath = UniquePath("odd.xml");
    ThrowingLoader odd([] { throw 42; });
    EXPECT_EQ(MultiThreadLoader::LoadFile(odd, oddPath, nullptr), MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mCapture.Contains("[XML] Error on parse file " + oddPath));

    // A reader that answers the failure itself counts as failed too.
    const std::string refusedPath = UniquePath("refused.xml");
    GatedLoader refusing(MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(MultiThreadLoader::LoadFile(refusing, refusedPath, nullptr), MultiThreadLoader::kLoadFailed);
    GatedLoader afterRefusal(0);
    EXPECT_EQ(MultiThreadLoader::LoadFile(afterRefusal, refusedPath, nullptr), MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(afterRefusal.Reads(), 0);
}

TEST_F(MultiThreadLoaderTest, WaitingThreadLearnsThatTheReadFailed)
{
    const std::string path = UniquePath("instrument.xml");
    GatedLoader first(MultiThreadLoader::kLoadFailed, true);
    GatedLoader second(0);
    auto firstResult = std::async(std::launch::async, [&] { return MultiThreadLoader::LoadFile(first, path, nullptr); });
    ASSERT_TRUE(first.WaitUntilStarted());
    auto secondResult =
        std::async(std::launch::async, [&] { return MultiThreadLoader::LoadFile(second, path, nullptr); });
    ASSERT_TRUE(mCapture.WaitFor("Init in progress, wait for join" + path));
    first.Release();
    EXPECT_EQ(firstResult.get(), MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(secondResult.get(), MultiThreadLoader::kLoadFailed);
    EXPECT_EQ(second.Reads(), 0);
}

TEST_F(MultiThreadLoaderTest, DifferentFilesAreNeverReadAtOnce)
{
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    class CountingLoader : public MultiThreadLoader
    {
    public:
        CountingLoader(std::atomic<int>& inActive, std::atomic<int>& inMaxActive)
            : mActive(inActive)
            , mMaxActive(inMaxActive)
        {
        }
        std::int32_t ReadContent(void*) override
        {
            const int now = ++mActive;
            mMaxActive = std::max(mMaxActive.load(), now);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --mActive;
            return 0;
        }

    private:
        std::atomic<int>& mActive;
        std::atomic<int>& mMaxActive;
    };
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(UniquePath(std::to_string(i) + ".xml"));
    std::vector<std::thread> threads;
    for (const std::string& path : paths)
        threads.emplace_back([&, path] {
            CountingLoader loader(active, maxActive);
            EXPECT_EQ(MultiThreadLoader::LoadFile(loader, path, nullptr), 0);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(maxActive, 1);
}

TEST_F(MultiThreadLoaderTest, ReaderAskingForAnotherFileIsRefusedInsteadOfDeadlocking)
{
    class NestingLoader : public MultiThreadLoader
    {
    public:
        std::int32_t ReadContent(void* inData) override
        {
            GatedLoader inner(0);
            mInnerResult = LoadFile(inner, *static_cast<const std::string*>(inData), nullptr);
            return 0;
        }
        std::int32_t mInnerResult = -1;
    };
    NestingLoader loader;
    std::string innerPath = UniquePath("included.xml");
    EXPECT_EQ(MultiThreadLoader::LoadFile(loader, UniquePath("outer.xml"), &innerPath), 0);
    EXPECT_EQ(loader.mInnerResult, MultiThreadLoader::kLoadFailed);
    // The refused file was not marked: a later ordinary load reads it.
    GatedLoader later(5);
    EXPECT_EQ(MultiThreadLoader::LoadFile(later, innerPath, nullptr), 5);
}

TEST_F(MultiThreadLoaderTest, ReaderSeesThePathAndTheCallersData)
{
    class EchoLoader : public MultiThreadLoader
    {
    public:
        std::int32_t ReadContent(void* inData) override
        {
            mPath = GetCurrentPath();
            mData = *static_cast<const std::string*>(inData);
            return 0;
        }
        std::string mPath;
        std::string mData;
    };
    EchoLoader loader;
    std::string hostName = "SomeHost";
    const std::string path = UniquePath("instrument.xml");
    EXPECT_EQ(MultiThreadLoader::LoadFile(loader, path, &hostName), 0);
    EXPECT_EQ(loader.mPath, path);
    EXPECT_EQ(loader.mData, "SomeHost");
}
