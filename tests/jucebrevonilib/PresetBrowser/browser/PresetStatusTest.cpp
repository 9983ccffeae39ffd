#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/browser/PresetBrowserModel.h"

#include <chrono>
#include <limits>

using namespace Brevoni::JuceBrevoniLib;
using namespace PresetDatabaseTestSupport;

namespace
{
uint64_t Now()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

class PresetStatus : public PresetDatabaseTest
{
protected:
    void SetUp() override
    {
        PresetDatabaseTest::SetUp();
        mModel.InitDatabase(mPath, {"Tarsine"});
    }

    PresetBrowserModel mModel;
};

TEST_F(PresetStatus, ASwapOnANewFileFindsNoRebuildAndLeavesItsOwnStamp)
{
    const uint64_t before = Now();
    std::string value = "1";
    uint64_t timestamp = 42;
    EXPECT_EQ(mModel.SwapUpdateStatus(value, timestamp), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(timestamp, 0u);

    std::string stored;
    uint64_t stamp = 0;
    EXPECT_EQ(mModel.GetStatus(PresetBrowserModel::kUpdateStatus, stored, stamp), 0);
    EXPECT_EQ(stored, "1");
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, Now());

    // The next program to start sees that rebuild running.
    value = "1";
    EXPECT_EQ(mModel.SwapUpdateStatus(value, timestamp), 0);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(timestamp, stamp);
    EXPECT_TRUE(PresetBrowserModel::IsUpdateBusy(value, timestamp, Now()));
}

TEST_F(PresetStatus, ARebuildCountsAsRunningOnlyWhileItsStampIsRecent)
{
    constexpr uint64_t now = 1'800'000'000;
    constexpr uint64_t far = std::numeric_limits<uint64_t>::max();
    struct Case
    {
        const char* mValue;
        uint64_t mTimestamp;
        bool mBusy;
    };
    const Case cases[] = {
        {"1", now - 30, true},   {"1", now + 30, true},   {"1", now - 120, true}, {"1", now - 121, false},
        {"1", now - 125, false}, {"1", now + 200, false}, {"1", far, false},      {"1", 0, false},
        {"0", now, false},       {"", 0, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PresetBrowserModel::IsUpdateBusy(test.mValue, test.mTimestamp, now), test.mBusy)
            << test.mValue << " at " << test.mTimestamp;
}

TEST_F(PresetStatus, ATimestampThatIsNoNumberReadsAsStaleWithAWarning)
{
    for (const std::string stamp : {"soon", "-5", "", "99999999999999999999999"})
    {
        SCOPED_TRACE(stamp);
        ASSERT_EQ(mModel.GetDatabase()->execute("INSERT OR REPLACE INTO Status VALUES ('DBUpdate', '1', ?)", {stamp},
                                                nullptr, nullptr),
                  0);
        mLog.clear();
        std::string value;
        uint64_t timestamp = 42;
        EXPECT_EQ(mModel.GetStatus(PresetBrowserModel::kUpdateStatus, value, timestamp), 0);
        EXPECT_EQ(value, "1");
        EXPECT_EQ(timestamp, 0u);
        EXPECT_EQ(CountLines("is no number: taken as 0"), 1u);
        EXPECT_FALSE(PresetBrowserModel::IsUpdateBusy(value, timestamp, Now()));
    }
}

TEST_F(PresetStatus, StatusTextsWithQuotesAreStoredVerbatim)
{
    const std::string name = "Bob's";
    const std::string value = "it's \"quoted\"'); DROP TABLE Status; --";
    EXPECT_EQ(mModel.SetStatus(name, value), 0);
    std::string stored;
    uint64_t stamp = 0;
    EXPECT_EQ(mModel.GetStatus(name, stored, stamp), 0);
    EXPECT_EQ(stored, value);
    EXPECT_EQ(mModel.GetStatus("nobody", stored, stamp), 0);
    EXPECT_EQ(stored, "");
    EXPECT_EQ(stamp, 0u);
}

TEST_F(PresetStatus, ASwapThatCannotWriteReportsItAndLeavesNoTransactionOpen)
{
    Database holder(mPath);
    ASSERT_EQ(holder.execute("BEGIN IMMEDIATE; INSERT INTO Status VALUES ('DBUpdate', '0', '1');"), 0);
    mModel.GetDatabase()->openDatabase(mPath, 10);

    std::string value = "1";
    uint64_t timestamp = 0;
    EXPECT_EQ(mModel.SwapUpdateStatus(value, timestamp), SQLITE_BUSY);
    ASSERT_EQ(holder.execute("COMMIT"), 0);

    std::string stored;
    EXPECT_EQ(mModel.GetStatus(PresetBrowserModel::kUpdateStatus, stored, timestamp), 0);
    EXPECT_EQ(stored, "0");
    EXPECT_EQ(mModel.SetStatus(PresetBrowserModel::kUpdateCounterStatus, "3"), 0);
    EXPECT_EQ(Rows(holder, "SELECT value FROM Status WHERE name = 'UpdateCounter'"), std::vector<std::string>{"3"});
}
} // namespace
