// The engine at rest: once nothing can sound it stops rendering, and whatever
// may sound wakes it in the very block it arrives in. Each case plays the same
// MIDI into an engine free to rest and into one that a centred pitch wheel,
// sent before every block, keeps from ever resting, and compares their output.
#include "CoarseMonotonicClock.h"
#include "processor/TarsineProcessor.h"
#include "processor/kernel/RestWatch.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/StereoDelayModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 32;
constexpr float kQuiet = 1.0e-6f;
// The first unit's kind: 0.5 puts the stereo delay into its slot.
constexpr std::int32_t kFirstUnitKindIndex = 936;
constexpr float kDelayKind = 0.5f;

class Engine
{
public:
    explicit Engine(bool inKeptAwake) : mKeptAwake(inKeptAwake)
    {
        float rate = kSampleRate;
        EXPECT_TRUE(mProcessor->Init(nullptr, false, 0));
        EXPECT_EQ(mProcessor->SetupProcessing(kSampleRate), kBlock);
        EXPECT_TRUE(mProcessor->SetSampleRate(&rate));
    }

    void Set(std::int32_t inIndex, float inValue)
    {
        mProcessor->BeginParameterChanges();
        EXPECT_TRUE(mProcessor->SetParameter(inIndex, inValue));
        mProcessor->EndParameterChanges();
    }

    void Midi(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2)
    {
        MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inData1;
        packet.mData2 = inData2;
        mProcessor->ProcessMidiEvent(&packet);
    }

    // One block as the plug-in renders it, appended to the recording.
    void Block()
    {
        mProcessor->BeginParameterChanges();
        mProcessor->EndParameterChanges();
        if (mKeptAwake)
            Midi(0xE0, 0x00, 0x40);
        mLeft.resize(mLeft.size() + kBlock, 99.0f);
        mRight.resize(mRight.size() + kBlock, 99.0f);
        float* channels[2] = {mLeft.data() + mLeft.size() - kBlock, mRight.data() + mRight.size() - kBlock};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = kBlock;
        data.mTransportV3.mSampleRate = kSampleRate;
        EXPECT_TRUE(mProcessor->ProcessBlockV4(&data));
        mResting.push_back(mProcessor->GetFilter().GetKernel().IsResting());
    }

    void Blocks(int inCount)
    {
        for (int block = 0; block < inCount; ++block)
            Block();
    }

    // The block at which the engine last went to rest and stayed there, or -1.
    int RestingSince() const
    {
        int since = -1;
        for (std::size_t block = 0; block < mResting.size(); ++block)
            since = mResting[block] ? (since < 0 ? static_cast<int>(block) : since) : -1;
        return since;
    }

    std::unique_ptr<TarsineProcessor> mProcessor = std::make_unique<TarsineProcessor>();
    bool mKeptAwake;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::vector<bool> mResting;
};

// Both engines get the same calls.
void Both(Engine& ioResting, Engine& ioAwake, const std::function<void(Engine&)>& inCall)
{
    inCall(ioResting);
    inCall(ioAwake);
}

float PeakFrom(const std::vector<float>& inSamples, std::size_t inFirst)
{
    float peak = 0.0f;
    for (std::size_t index = inFirst; index < inSamples.size(); ++index)
        peak = std::max(peak, std::fabs(inSamples[index]));
    return peak;
}

std::size_t FirstAbove(const std::vector<float>& inSamples, std::size_t inFrom, float inLevel)
{
    const auto found = std::find_if(inSamples.begin() + static_cast<std::ptrdiff_t>(inFrom), inSamples.end(),
                                    [inLevel](float inSample) { return std::fabs(inSample) > inLevel; });
    return static_cast<std::size_t>(found - inSamples.begin());
}

std::size_t FirstSound(const std::vector<float>& inSamples, std::size_t inFrom)
{
    return FirstAbove(inSamples, inFrom, 0.0f);
}

std::size_t FirstAudible(const std::vector<float>& inSamples, std::size_t inFrom)
{
    return FirstAbove(inSamples, inFrom, kQuiet);
}
} // namespace

TEST(EngineRest, AnEngineNeverHeardRestsOnceItsGlidesEndedAndItsFirstNoteIsTheNoteOfOneThatNeverRested)
{
    // The engine free to rest goes to rest once the default patch's glides
    // have ended, then sleeps through 15 000 blocks; the other renders as many
    // blocks as the first did before its note, so that both come to the note
    // with every module in the same state.
    Engine resting(false);
    Engine awake(true);
    const int glideBlocks = static_cast<int>(tarsine::RestWatch::kGlideSamples / kBlock);
    resting.Blocks(glideBlocks + 15000);
    const int rendered = resting.RestingSince() + 1;
    EXPECT_GE(rendered, glideBlocks);
    EXPECT_LE(rendered, glideBlocks + 2);
    awake.Blocks(rendered);
    EXPECT_EQ(PeakFrom(resting.mLeft, 0), 0.0f);
    EXPECT_EQ(PeakFrom(resting.mRight, 0), 0.0f);

    const std::size_t restingNote = resting.mLeft.size();
    const std::size_t awakeNote = awake.mLeft.size();
    Both(resting, awake, [](Engine& ioEngine) {
        ioEngine.Midi(0x90, 60, 100);
        ioEngine.Block();
    });
    EXPECT_FALSE(resting.mResting.back());
    Both(resting, awake, [](Engine& ioEngine) {
        ioEngine.Blocks(300);
        ioEngine.Midi(0x80, 60, 0);
        ioEngine.Blocks(300);
    });
    ASSERT_LT(FirstSound(resting.mLeft, restingNote), resting.mLeft.size());
    EXPECT_EQ(FirstSound(resting.mLeft, restingNote) - restingNote, FirstSound(awake.mLeft, awakeNote) - awakeNote);
    EXPECT_TRUE(std::equal(resting.mLeft.begin() + static_cast<std::ptrdiff_t>(restingNote), resting.mLeft.end(),
                           awake.mLeft.begin() + static_cast<std::ptrdiff_t>(awakeNote), awake.mLeft.end()));
    EXPECT_TRUE(std::equal(resting.mRight.begin() + static_cast<std::ptrdiff_t>(restingNote), resting.mRight.end(),
                           awake.mRight.begin() + static_cast<std::ptrdiff_t>(awakeNote), awake.mRight.end()));
}

TEST(EngineRest, ADelaysEchoesAreAllPlayedBeforeTheEngineRestsAndTheNextNoteWakesItAsItWas)
{
    Engine resting(false);
    Engine awake(true);
    Both(resting, awake, [](Engine& ioEngine) {
        ioEngine.Set(kFirstUnitKindIndex, kDelayKind);
        ioEngine.Midi(0x90, 64, 110);
        ioEngine.Blocks(150);
        ioEngine.Midi(0x80, 64, 0);
        // The echoes fall below -120 dBFS after about 16 s; then the three
        // slots' longest silent gap (about 17 s here) passes.
        ioEngine.Blocks(52000);
    });
    const int since = resting.RestingSince();
    ASSERT_GT(since, 0) << "never rested";
    const auto restStart = static_cast<std::size_t>(since) * kBlock;
    // Identical until the rest; what the awake engine played after it is
    // below -120 dBFS, and the engine at rest played exact zeros.
    EXPECT_TRUE(std::equal(resting.mLeft.begin(), resting.mLeft.begin() + static_cast<std::ptrdiff_t>(restStart),
                           awake.mLeft.begin()));
    EXPECT_LT(PeakFrom(awake.mLeft, restStart), kQuiet);
    EXPECT_LT(PeakFrom(awake.mRight, restStart), kQuiet);
    EXPECT_EQ(PeakFrom(resting.mLeft, restStart), 0.0f);
    // The rest began only after the longest gap an echo can follow: the
    // delay's line alone is sixteen seconds at 48 kHz.
    const auto lastLoud = static_cast<std::size_t>(
        std::find_if(resting.mLeft.rbegin() + static_cast<std::ptrdiff_t>(resting.mLeft.size() - restStart),
                     resting.mLeft.rend(), [](float inSample) { return std::fabs(inSample) >= kQuiet; }).base() -
        resting.mLeft.begin());
    EXPECT_GT(lastLoud, static_cast<std::size_t>(150 * kBlock + 48000)) << "no echo a second after the note";
    EXPECT_GE(restStart - lastLoud, static_cast<std::size_t>(16 * 48000));

    const std::size_t note = resting.mLeft.size();
    Both(resting, awake, [](Engine& ioEngine) {
        ioEngine.Midi(0x90, 67, 90);
        ioEngine.Blocks(400);
    });
    // The awake engine's residue is below -120 dBFS; the note is heard from
    // the same sample on, as loud. Free-running modulators resume where they
    // stopped, so their phases, and only they, differ from the awake engine's
    // (an engine that rested as long as it rendered plays exactly the same
    // samples: the first case).
    EXPECT_EQ(FirstAudible(resting.mLeft, note), FirstAudible(awake.mLeft, note));
    const float restingPeak = PeakFrom(resting.mLeft, note);
    const float awakePeak = PeakFrom(awake.mLeft, note);
    EXPECT_GT(restingPeak, 0.01f);
    EXPECT_NEAR(restingPeak / awakePeak, 1.0f, 0.12f);
}

TEST(EngineRest, WhatMaySoundKeepsTheEngineAwakeAndWakesItInItsBlock)
{
    // Blocks after which an engine has rested for a while.
    constexpr int kSettled = static_cast<int>(tarsine::RestWatch::kGlideSamples / kBlock) + 100;
    struct Case
    {
        const char* mWhat;
        std::function<void(Engine&)> mStart;
        std::function<void(Engine&)> mEnd;
    };
    const Case cases[] = {
        {"a key held", [](Engine& ioEngine) { ioEngine.Midi(0x90, 48, 1); },
         [](Engine& ioEngine) { ioEngine.Midi(0x80, 48, 0); }},
        {"the test tone", [](Engine& ioEngine) { ioEngine.mProcessor->GetFilter().GetKernel().SetTestTone(true); },
         [](Engine& ioEngine) { ioEngine.mProcessor->GetFilter().GetKernel().SetTestTone(false); }},
        {"the transport", [](Engine& ioEngine) { ioEngine.Midi(0xFA, 0, 0); },
         [](Engine& ioEngine) { ioEngine.Midi(0xFC, 0, 0); }},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mWhat);
        Engine engine(false);
        engine.Blocks(kSettled);
        ASSERT_TRUE(engine.mResting.back());
        each.mStart(engine);
        engine.Blocks(2000);
        EXPECT_EQ(std::count(engine.mResting.begin() + kSettled, engine.mResting.end(), true), 0);
        each.mEnd(engine);
        // Once ended, nothing waits for longer than its glides and the slots'
        // longest gap.
        engine.Blocks(kSettled);
        EXPECT_TRUE(engine.mResting.back());
    }

    // A parameter change reaches an engine at rest, which wakes until the
    // new effect's glides have ended and rests again.
    Engine engine(false);
    engine.Blocks(kSettled);
    engine.Set(kFirstUnitKindIndex, kDelayKind);
    engine.Block();
    EXPECT_FALSE(engine.mResting.back());
    engine.Blocks(kSettled);
    const auto* kernel = dynamic_cast<tarsine::TarsineKernel*>(&engine.mProcessor->GetFilter().GetKernel());
    ASSERT_NE(kernel, nullptr);
    const tarsine::ModuleSlot* slot = kernel->GetEffectSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetInnerType(), tarsine::StereoDelayModule::kModuleType);
    EXPECT_TRUE(engine.mResting.back());
}
