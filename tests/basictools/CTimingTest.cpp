#include "LogTestSupport.h"

#include "basictools/CTiming.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

using namespace Brevoni;
using BrevoniTest::LogTest;

TEST_F(LogTest, ProbesWriteOnTimingAtLevelsOneToThreeOnly)
{
    ConfigureFrom("timing debug\n");
    struct Case
    {
        int level;
        bool milliseconds;
        const char* expected; // pattern of the message, empty when nothing is written
    };
    const Case cases[] = {
        {0, true, ""},
        {1, true, R"(probe : \d+ ms)"},
        {2, false, R"(probe : \d+ micros)"},
        {3, true, R"(probe : \d+ ms)"},
        {4, true, ""},
    };
    for (const auto& c : cases)
    {
        mSink.mLines.clear();
        {
            CTiming probe("probe", c.level, c.milliseconds);
        }
        if (*c.expected == '\0')
        {
            EXPECT_TRUE(mSink.mLines.empty()) << "level " << c.level;
            continue;
        }
        ASSERT_EQ(mSink.mLines.size(), 1u) << "level " << c.level;
        EXPECT_NE(mSink.mLines[0].find("| timing          | " + std::string(CLog::GetLevelName(c.level))),
                  std::string::npos);
        EXPECT_TRUE(std::regex_match(BrevoniTest::CapturingSink::MessageOf(mSink.mLines[0]), std::regex(c.expected)))
            << mSink.mLines[0];
    }
}

TEST_F(LogTest, ProbeFollowsTheTimingThresholdAndDefaultsToNotice)
{
    // Without log.conf "timing" writes from "warning" up: a default probe stays silent.
    {
        CTiming probe("silent");
    }
    EXPECT_TRUE(mSink.mLines.empty());

    ConfigureFrom("timing notice\n");
    {
        CTiming probe("default level");
    }
    ASSERT_EQ(mSink.mLines.size(), 1u);
    EXPECT_NE(mSink.mLines[0].find("| notice | default level : "), std::string::npos);
}

TEST(CTiming, MeasuresInItsUnit)
{
    CTiming milliseconds("ms", 0, true);
    CTiming microseconds("us", 0, false);
    EXPECT_EQ(milliseconds.GetUnitName(), "ms");
    EXPECT_EQ(microseconds.GetUnitName(), "micros");

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int64_t elapsedMicroseconds = microseconds.GetElapsed();
    const std::int64_t elapsedMilliseconds = milliseconds.GetElapsed();
    EXPECT_GE(elapsedMilliseconds, 20);
    EXPECT_GE(elapsedMicroseconds, 20000);
}

TEST(CTiming, SystemTicksAreHundredNanosecondsSince1970)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    EXPECT_NEAR(static_cast<double>(CTiming::GetSystemTicks() / 10000000), static_cast<double>(seconds), 2.0);
}
