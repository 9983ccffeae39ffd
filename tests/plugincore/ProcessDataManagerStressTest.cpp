// The data manager under load: the message thread and the host's control thread push
// values, data blocks and keyboard notes while the audio thread runs blocks and the
// message thread's timer sends and frees. Every item pushed below capacity must arrive
// once, in its producer's order, with its payload intact.
//
// The hand-over itself is checked under ThreadSanitizer, in a build folder of its own
// (too slow for every run):
//   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARSINE_SANITIZE=OFF \
//     -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
//     -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
//   cmake --build build-tsan --target plugincore_tests
//   build-tsan/tests/plugincore/plugincore_tests \
//     --gtest_filter='ProcessDataManagerStress*:SpscRing*:LockFreeRingBuffer*:SpinLockedSampleBuffer*:MessageOutputQueue*'

#include "ProcessDataManagerTestSupport.h"
#include "RecordingAudioMapping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace BrevoniTest
{
namespace
{
using Clock = std::chrono::steady_clock;

constexpr int32_t kEngineVolume = 10;
constexpr int32_t kEngineTable = 13;
constexpr uint32_t kProducers = 2;
// Values carry their producer in the upper half of the range and their sequence
// number below it; floats hold these exactly.
constexpr uint32_t kMaxSequence = 1u << 15;
// Producers keep at most this many items in flight, well below every ring's capacity.
constexpr uint32_t kInFlight = 256;
// Far more blocks than the rings can hold records: a ring that never empties fails.
constexpr int kMaxDrainBlocks = 100000;
constexpr auto kRunTime = std::chrono::milliseconds(1500);

float EncodeValue(uint32_t inProducer, uint32_t inSequence)
{
    return static_cast<float>(inProducer * kMaxSequence + inSequence) / static_cast<float>(2 * kMaxSequence);
}

struct Progress
{
    std::atomic<uint32_t> mValuesPushed{0};
    std::atomic<uint32_t> mValuesSeen{0};
    std::atomic<uint32_t> mDataPushed{0};
    std::atomic<uint32_t> mDataSeen{0};
};

class ProcessDataManagerStressTest : public ProcessDataManagerTest
{
protected:
    void SetUp() override
    {
        ProcessDataManagerTest::SetUp();
        LoadFixtureEngine();
        const ParamDescriptor& volume = Instrument(0).GetDescriptor(mEngineParam);
        ASSERT_EQ(volume.mEngineParamIndex, kEngineVolume);
        ASSERT_EQ(Instrument(0).GetDescriptor(mTable).mEngineParamIndex, kEngineTable);
        // Transmitted values must already be in the component's map: the audio thread
        // and the producers never add keys to it.
        mOwner.mComponent.mVstValues[static_cast<int32_t>(mEngineParam)] = 0.0f;
    }

    // One producer thread: values and data blocks until time runs out, each waiting
    // while too many of its kind are in flight; the first producer also plays notes.
    void Produce(uint32_t inProducer, Clock::time_point inEnd)
    {
        const auto volume = static_cast<int32_t>(mEngineParam);
        for (uint32_t sequence = 0; sequence < kMaxSequence && Clock::now() < inEnd; ++sequence)
        {
            WaitForRoom(mProgress[inProducer].mValuesPushed, mProgress[inProducer].mValuesSeen, inEnd);
            const float value = EncodeValue(inProducer, sequence);
            if (!mManager.PushParamDataFromProcessorNotify(volume, &value, sizeof(value), mPlugIns.get()))
                mFailures.fetch_add(1);
            mProgress[inProducer].mValuesPushed.fetch_add(1);

            WaitForRoom(mProgress[inProducer].mDataPushed, mProgress[inProducer].mDataSeen, inEnd);
            const uint32_t payload[2] = {inProducer, sequence};
            if (!mManager.PushParamDataFromProcessorNotify(static_cast<int32_t>(mTable), payload, sizeof(payload),
                                                           mPlugIns.get()))
                mFailures.fetch_add(1);
            mProgress[inProducer].mDataPushed.fetch_add(1);

            if (inProducer == 0)
            {
                WaitForRoom(mNotesPushed, mNotesSeen, inEnd);
                // Half a step up, so that scaling back to 7 bits cannot round down.
                const float velocity = (static_cast<float>(1 + sequence % 127) + 0.5f) / 127.0f;
                const int32_t key = static_cast<int32_t>(sequence % 128);
                mManager.PushParamDataFromProcessorNotify(KeyId(key), &velocity, sizeof(velocity), mPlugIns.get());
                mNotesPushed.fetch_add(1);
            }
        }
    }

    static void WaitForRoom(const std::atomic<uint32_t>& inPushed, const std::atomic<uint32_t>& inSeen,
                            Clock::time_point inEnd)
    {
        while (inPushed.load() - inSeen.load() >= kInFlight && Clock::now() < inEnd + std::chrono::seconds(1))
            std::this_thread::yield();
    }

    int32_t KeyId(int32_t inKey) const
    {
        int32_t base = -1;
        mOwner.mComponent.GetTemplateParamId(IParametersModifier::kKeyboardNote1, &base, 0);
        return base + inKey;
    }

    // The audio thread's side: one block of slot 0 with a host change, checks of what
    // it received, then the tear-down with a changing engine output value.
    void RunBlock(ParamChanges& ioChanges, uint32_t inBlock)
    {
        Vst::ProcessData host{};
        host.numSamples = 64;
        host.inputParameterChanges = &ioChanges;
        BrevoniProcessData record{};
        mManager.SetUpBrevoniProcessData(host, &record, 0, mPlugIns.get());
        CheckValues(record);
        CheckData(record);
        CheckNotes(record);
        ParameterPacket output{kEngineVolume, 0, static_cast<float>(inBlock % 1000) / 1000.0f};
        record.mOutputParameters = &output;
        record.mOutputParameterCount = 1;
        record.mMidiCount = 0;
        mManager.TearDownBrevoniProcessData(&record, 0, mPlugIns.get());
    }

    void CheckValues(const BrevoniProcessData& inRecord)
    {
        for (int32_t i = 0; i < inRecord.mParameterCount; ++i)
        {
            const ParameterPacket& packet = inRecord.mParameters[i];
            // The host's own change is 1.0, above every producer's value.
            if (packet.mValue == 1.0f)
                continue;
            const auto code = static_cast<uint32_t>(packet.mValue * static_cast<float>(2 * kMaxSequence));
            const uint32_t producer = code / kMaxSequence;
            if (packet.mId != kEngineVolume || producer >= kProducers
                || code % kMaxSequence != mProgress[producer].mValuesSeen.load())
            {
                mTorn.fetch_add(1);
                continue;
            }
            mProgress[producer].mValuesSeen.fetch_add(1);
        }
    }

    bool Drained() const
    {
        for (const Progress& progress : mProgress)
            if (progress.mValuesSeen.load() != progress.mValuesPushed.load()
                || progress.mDataSeen.load() != progress.mDataPushed.load())
                return false;
        return mNotesSeen.load() == mNotesPushed.load();
    }

    void CheckData(const BrevoniProcessData& inRecord)
    {
        for (int32_t i = 0; i < inRecord.mDataCount; ++i)
        {
            const ParameterDataRecord& data = inRecord.mData[i];
            uint32_t payload[2] = {kProducers, 0};
            if (data.mSize == sizeof(payload))
                std::memcpy(payload, data.mData, sizeof(payload));
            if (data.mId != kEngineTable || payload[0] >= kProducers
                || payload[1] != mProgress[payload[0]].mDataSeen.load())
            {
                mTorn.fetch_add(1);
                continue;
            }
            mProgress[payload[0]].mDataSeen.fetch_add(1);
        }
    }

    void CheckNotes(const BrevoniProcessData& inRecord)
    {
        for (int32_t i = 0; i < inRecord.mMidiCount; ++i)
        {
            const MidiPacket& note = inRecord.mMidi[i];
            const uint32_t sequence = mNotesSeen.load();
            if (note.mStatus != 0x90 || note.mData1 != sequence % 128 || note.mData2 != 1 + sequence % 127
                || note.mLength != 3)
                mTorn.fetch_add(1);
            mNotesSeen.fetch_add(1);
        }
    }

    Progress mProgress[kProducers];
    std::atomic<uint32_t> mNotesPushed{0};
    std::atomic<uint32_t> mNotesSeen{0};
    std::atomic<uint32_t> mTorn{0};
    std::atomic<uint32_t> mFailures{0};
};

TEST_F(ProcessDataManagerStressTest, ProducersAndAudioThreadLoseAndTearNothing)
{
    const auto mapping = std::make_shared<RecordingAudioMapping>();
    const Clock::time_point end = Clock::now() + kRunTime;
    std::atomic<bool> producing{true};

    std::thread audio([&] {
        ParamChanges changes;
        changes.mQueues.emplace_back(mEngineParam, std::vector<std::pair<int32_t, double>>{{0, 1.0}});
        for (uint32_t block = 0; producing.load() || block % 16 != 0; ++block)
            RunBlock(changes, block);
        // What the producers left in the rings: on a loaded machine they may have run
        // ahead of this thread, so drain until every ring has given everything back.
        for (int block = 0; block < 4 || (!Drained() && block < kMaxDrainBlocks); ++block)
            RunBlock(changes, 0);
    });
    // The message thread's work, on two threads here: a producer, and the timer with
    // the controller's mapping manager handed over and back.
    std::thread message([&] {
        std::thread timer([&] {
            for (int tick = 0; Clock::now() < end; ++tick)
            {
                mManager.timerCallback();
                mManager.SetControllerMapping(tick % 2 == 0 ? mapping : nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        Produce(0, end);
        timer.join();
    });
    std::thread control([&] { Produce(1, end); });
    control.join();
    message.join();
    producing.store(false);
    audio.join();
    mManager.SetControllerMapping(nullptr);
    mManager.timerCallback();

    EXPECT_EQ(mTorn.load(), 0u);
    EXPECT_EQ(mFailures.load(), 0u);
    for (uint32_t producer = 0; producer < kProducers; ++producer)
    {
        EXPECT_GT(mProgress[producer].mValuesPushed.load(), 100u) << producer;
        EXPECT_EQ(mProgress[producer].mValuesSeen.load(), mProgress[producer].mValuesPushed.load()) << producer;
        EXPECT_EQ(mProgress[producer].mDataSeen.load(), mProgress[producer].mDataPushed.load()) << producer;
    }
    EXPECT_EQ(mNotesSeen.load(), mNotesPushed.load());
    EXPECT_FALSE(mOwner.mSent.empty());
}
} // namespace
} // namespace BrevoniTest
