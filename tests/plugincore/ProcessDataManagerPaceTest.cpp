#include "ProcessDataManagerTestSupport.h"

#include "BrevoniProcessor/PlugInsMixer.h"
#include "basictools/RealtimeLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace BrevoniTest
{
namespace
{
using Brevoni::RealtimeLog;
using Brevoni::WrapperLib::PlugInsMixer;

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
        // Idle, the manager's own timer stops: it looks on the slow tick shared with
        // the rest of the plug-in, so as not to wake the timer thread on its own.
        EXPECT_EQ(mManager.isTimerRunning(), !inIdle);
        if (inIdle)
            EXPECT_TRUE(mManager.IsOnSlowTick());
        else
            EXPECT_EQ(mManager.getTimerInterval(), ProcessDataManager::kTimerPeriodMs);
    }

    void GoIdle()
    {
        QuietTicks(ProcessDataManager::kQuietTicksBeforeIdle);
        ExpectPace(true);
    }
};

// With nothing queued and nothing asked, the timer thins out; a value a block queued
// for the controller, a value the processor sends from the message thread or a
// hand-shake under way brings the full pace back, and what the wake brought is still
// handed over.
TEST_F(ProcessDataManagerPaceTest, QuietTimerThinsOutAndWhatComesBringsItsPaceBack)
{
    const ParameterPacket value{static_cast<int32_t>(mMacro), 0, 0.25f};
    const struct
    {
        std::string mName;
        std::function<void()> mWake;
        bool mAtOnce;
    } cases[] = {
        {"a value a block queued",
         [this, &value] {
             const RealtimeLog::AudioThreadScope audio;
             mManager.AddParameterPacketOnOutputQueue(&value, 0);
             mManager.FinishBlock(true);
         },
         false},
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
        if (!each.mName.starts_with("a hand"))
            EXPECT_EQ(mOwner.mSent.size(), sent + 1);
    }
}

// In a host blocks never stop: blocks that queue nothing for the controller, or only
// what a panel shows at its own pace (the processing load), leave the timer slow,
// whether the panel shows or not. The load is reported only while the panel shows.
TEST_F(ProcessDataManagerPaceTest, BlocksThatQueueNothingLeaveTheTimerSlow)
{
    LoadFixtureEngine();
    PlugInsMixer mixer;
    mixer.SetManagers(&mManager, mPlugIns.get());
    mixer.SetSampleRate(48000.0f);
    std::array<float, 64> left{};
    std::array<float, 64> right{};
    std::array<float*, 2> channels{left.data(), right.data()};
    Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels.data();
    Vst::ProcessData host{};
    host.numSamples = 64;
    host.numOutputs = 1;
    host.outputs = &output;
    const auto loadReports = [this] {
        return std::count_if(mOwner.mSent.begin(), mOwner.mSent.end(), [](const ParameterPacket& inSent) {
            return inSent.mId == PlugInsMixer::kCpuLoadParamId;
        });
    };
    for (const bool shown : {false, true, false})
    {
        SCOPED_TRACE(shown ? "panel shown" : "no panel");
        ShowPanel(shown);
        const auto reportsBefore = loadReports();
        // Two seconds of blocks of 64 samples at 48 kHz, a tick every 15 blocks.
        for (int block = 0; block < 1500; ++block)
        {
            {
                const RealtimeLog::AudioThreadScope audio;
                ASSERT_TRUE(mixer.Process(host));
                mManager.FinishBlock(true);
            }
            if (block % 15 == 14)
                mManager.timerCallback();
        }
        ExpectPace(true);
        if (shown)
            EXPECT_GE(loadReports(), reportsBefore + 3);
        else
            EXPECT_EQ(loadReports(), reportsBefore);
    }
}

// What the engine reports for the panel alone (a LED in an internal parameter) keeps
// the pace only while the panel shows; hidden, the processor keeps the latest value,
// the slow ticks still hand it over, and it never takes the room of a value the host
// must see.
TEST_F(ProcessDataManagerPaceTest, PanelValuesKeepThePaceOnlyWhileThePanelShows)
{
    const auto led = static_cast<int32_t>(mLed);
    mOwner.mComponent.SetInternalFloat(led, 0.0f);
    mOwner.mComponent.mVstValues[static_cast<int32_t>(mEngineParam)] = 0.0f;
    std::vector<ParameterPacket> outputs(1);
    int step = 0;
    const auto block = [&](int inLeds, bool inHostValue) {
        outputs.clear();
        for (int i = 0; i < inLeds; ++i)
            outputs.push_back(ParameterPacket{kLedEngineIndex, 0, static_cast<float>(++step) / 10000.0f});
        if (inHostValue)
            outputs.push_back(ParameterPacket{10, 0, static_cast<float>(++step) / 10000.0f});
        BrevoniProcessData record{};
        record.mOutputParameters = outputs.data();
        record.mOutputParameterCount = static_cast<int32_t>(outputs.size());
        const RealtimeLog::AudioThreadScope audio;
        mManager.TearDownBrevoniProcessData(&record, 0, nullptr);
        mManager.FinishBlock(true);
    };
    const auto sentOf = [this](int32_t inId) {
        return std::count_if(mOwner.mSent.begin(), mOwner.mSent.end(),
                             [inId](const ParameterPacket& inSent) { return inSent.mId == inId; });
    };

    ShowPanel(false);
    GoIdle();
    for (int tick = 0; tick < 3; ++tick)
    {
        block(1, false);
        mManager.timerCallback();
    }
    ExpectPace(true);
    EXPECT_EQ(sentOf(led), 3);
    EXPECT_EQ(mOwner.mComponent.GetFloatValue(led), static_cast<float>(step) / 10000.0f);

    // Between two slow ticks the LEDs fill the ring up to the host's reserve and no
    // further; the host's value still finds room and brings the full pace back.
    block(ProcessDataManager::kTimerBudget, true);
    const float latestLed = static_cast<float>(step - 1) / 10000.0f;
    EXPECT_EQ(mOwner.mComponent.GetFloatValue(led), latestLed);
    const auto ledsBefore = sentOf(led);
    mManager.timerCallback();
    ExpectPace(false);
    EXPECT_EQ(sentOf(static_cast<int32_t>(mEngineParam)), 1);
    EXPECT_EQ(sentOf(led) - ledsBefore, 512 - static_cast<long>(ProcessDataManager::kHostValueReserve));

    ShowPanel(true);
    GoIdle();
    block(1, false);
    mManager.timerCallback();
    ExpectPace(false);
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
