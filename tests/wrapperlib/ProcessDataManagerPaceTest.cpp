#include "ProcessDataManagerTestSupport.h"

#include "basictools/RealtimeLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace BrevoniTest
{
namespace
{
using Brevoni::RealtimeLog;

class ProcessDataManagerPaceTest : public ProcessDataManagerTest
{
protected:
    void QuietTicks(int inCount)
    {
        for (int tick = 0; tick < inCount; ++tick)
            mManager.timerCallback();
    }

    void ExpectPace(bool inIdle)
    {
        EXPECT_EQ(mManager.IsIdle(), inIdle);
        EXPECT_TRUE(mManager.isTimerRunning());
        EXPECT_EQ(mManager.getTimerInterval(),
                  inIdle ? ProcessDataManager::kIdlePeriodMs : ProcessDataManager::kTimerPeriodMs);
    }

    void GoIdle()
    {
        QuietTicks(ProcessDataManager::kQuietTicksBeforeIdle);
        ExpectPace(true);
    }
};

// With no block and nothing asked, the timer thins out; a block, a value the
// processor sends from the message thread or a hand-shake under way brings the full
// pace back, and what the wake brought is still handed over.
TEST_F(ProcessDataManagerPaceTest, QuietTimerThinsOutAndWhatComesBringsItsPaceBack)
{
    const ParameterPacket value{static_cast<int32_t>(mMacro), 0, 0.25f};
    const struct
    {
        std::string mName;
        std::function<void()> mWake;
        bool mAtOnce;
    } cases[] = {
        {"a block", [this] { mManager.FinishBlock(true); }, false},
        {"a value from the message thread",
         [this, &value] { mManager.AddParameterPacketOnOutputQueueFromMessageThread(&value, 0); }, true},
        {"a hand-shake", [this] { mOwner.mHandshakePending = true; }, false},
    };
    QuietTicks(ProcessDataManager::kQuietTicksBeforeIdle - 1);
    ExpectPace(false);
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mOwner.mHandshakePending = false;
        GoIdle();
        const size_t sent = mOwner.mSent.size();
        each.mWake();
        if (each.mAtOnce)
            ExpectPace(false);
        mManager.timerCallback();
        ExpectPace(false);
        // Still busy: a pending hand-shake keeps the pace as long as it lasts.
        QuietTicks(ProcessDataManager::kQuietTicksBeforeIdle);
        EXPECT_EQ(mManager.IsIdle(), !mOwner.mHandshakePending);
        if (each.mAtOnce)
            EXPECT_EQ(mOwner.mSent.size(), sent + 1);
    }
}

// The audio thread only leaves word: starting a timer takes a lock.
TEST_F(ProcessDataManagerPaceTest, AudioThreadWakeWaitsForTheNextSlowTick)
{
    GoIdle();
    {
        const RealtimeLog::AudioThreadScope audio;
        mManager.WakeUp();
    }
    ExpectPace(true);
    mManager.timerCallback();
    ExpectPace(false);
}
} // namespace
} // namespace BrevoniTest
