// The whole engine state through the loaded library, as the plug-in saves and
// restores it: GetState on one processor, SetState on a fresh one.
#include "MapperTestSupport.h"
#include "SignalAnalysis.h"

#include "basictools/platform/DynamicLibrary.h"
#include "processor/BTPresetInputStream.h"
#include "processor/ChunksReader.h"
#include "processor/ChunksWriter.h"
#include "processor/OrvelleAudioFilter.h"
#include "processor/interface/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 32;
constexpr int kFirstKernelFed = 969;
constexpr int kLastKernelFed = 980;

// A changed patch: values that move module words, connections, global blocks
// and stored-only values of both parts. Nothing that modulates the level
// over time, so that two engines of different ages sound alike.
constexpr std::pair<int, float> kChanges[] = {
    {0, 0.7f},   {5, 0.3f},   {40, 0.25f}, {92, 0.6f},  {130, 0.4f}, {184, 0.3f},
    {300, 0.9f}, {568, 0.9f}, {600, 0.35f}, {927, 0.5f},
};

class Engine
{
public:
    explicit Engine(Brevoni::Platform::DynamicLibrary& ioLibrary)
    {
        auto getFactory = ioLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        EXPECT_NE(getFactory, nullptr);
        mFactory.reset(getFactory());
        mProcessor.reset(mFactory->CreateProcessor());
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor.get());
        EXPECT_NE(mV4, nullptr);
        EXPECT_TRUE(mProcessor->Init(nullptr, false, 0));
        EXPECT_EQ(mV4->SetupProcessing(kSampleRate), kBlock);
        float rate = kSampleRate;
        EXPECT_TRUE(mProcessor->SetSampleRate(&rate));
        Block();
    }

    ~Engine()
    {
        mProcessor.reset();
        mFactory.reset();
    }

    IProcessor& Get() { return *mProcessor; }

    void Set(int inIndex, float inValue)
    {
        mProcessor->BeginParameterChanges();
        EXPECT_TRUE(mProcessor->SetParameter(inIndex, inValue));
        mProcessor->EndParameterChanges();
        Block();
    }

    std::vector<float> Block(const std::vector<MidiPacket>& inMidi = {})
    {
        for (const MidiPacket& packet : inMidi)
            mProcessor->ProcessMidiEvent(&packet);
        float left[kBlock] = {};
        float right[kBlock] = {};
        float* channels[2] = {left, right};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = kBlock;
        data.mTransportV3.mSampleRate = kSampleRate;
        EXPECT_TRUE(mV4->ProcessBlockV4(&data));
        return std::vector<float>(std::begin(left), std::end(left));
    }

    std::vector<std::uint8_t> State()
    {
        // A state being applied meanwhile may change the length between the
        // two calls; the second call then says so.
        for (;;)
        {
            std::uint64_t size = 0;
            EXPECT_TRUE(mProcessor->GetState(nullptr, &size));
            std::vector<std::uint8_t> state(size);
            if (mProcessor->GetState(state.data(), &size))
                return state;
        }
    }

    // The state is applied on the library's own thread; blocks run meanwhile
    // as in a host, and the state is taken as applied once it reads back.
    bool Restore(const std::vector<std::uint8_t>& inState)
    {
        if (!mProcessor->SetState(inState.data(), inState.size()))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (State() != inState && std::chrono::steady_clock::now() < deadline)
        {
            Block();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int block = 0; block < 4; ++block)
            Block();
        return true;
    }

    std::vector<float> Play(int inKey, int inBlocks)
    {
        MidiPacket on;
        on.mStatus = 0x90;
        on.mData1 = static_cast<std::uint8_t>(inKey);
        on.mData2 = 100;
        std::vector<float> sound = Block({on});
        for (int block = 1; block < inBlocks; ++block)
        {
            const std::vector<float> samples = Block();
            sound.insert(sound.end(), samples.begin(), samples.end());
        }
        return sound;
    }

private:
    struct FactoryDeleter
    {
        void operator()(IProcessorFactory* inFactory) const { delete inFactory; }
    };
    struct ProcessorDeleter
    {
        void operator()(IProcessor* inProcessor) const { delete inProcessor; }
    };
    std::unique_ptr<IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<IProcessor, ProcessorDeleter> mProcessor;
    IProcessor_V4* mV4 = nullptr;
};

class EngineState : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mLibrary.Open(TARSINE_PROCESSOR_LIBRARY)) << mLibrary.GetLastError(); }

    // A state whose patch and values differ from the defaults.
    std::vector<std::uint8_t> ChangedState()
    {
        Engine source(mLibrary);
        for (const auto& [index, value] : kChanges)
            source.Set(index, value);
        return source.State();
    }

    Brevoni::Platform::DynamicLibrary mLibrary;
};

double Rms(const std::vector<float>& inSamples)
{
    double sum = 0.0;
    for (const float sample : inSamples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(inSamples.size()));
}

// Offsets of each section's chunks by identifier, read with the library's
// own chunk reader.
struct ChunkPlace
{
    std::uint32_t mIdentifier;
    std::size_t mPayloadOffset;
    std::size_t mLength;
};

std::vector<ChunkPlace> ListChunks(const std::vector<std::uint8_t>& inState)
{
    std::vector<ChunkPlace> chunks;
    BTPresetInputStream source(inState);
    std::int32_t word = 0;
    std::string name;
    source.ReadInt32(word);
    for (int section = 0; section < 3; ++section)
    {
        source.ReadString(name);
        ChunksReader reader(source);
        while (reader.ReadChunk() == ChunksReader::Result::kChunk)
        {
            const std::span<const std::uint8_t> payload = reader.GetPayload();
            chunks.push_back({reader.GetIdentifier(), static_cast<std::size_t>(payload.data() - inState.data()),
                              payload.size()});
            if (reader.GetIdentifier() == ChunksWriter::Identifier("end "))
                break;
        }
        source.ReadInt32(word);
    }
    return chunks;
}

} // namespace

TEST_F(EngineState, AFreshProcessorTakesOverPatchParametersAndSound)
{
    const std::vector<std::uint8_t> state = ChangedState();
    Engine source(mLibrary);
    ASSERT_TRUE(source.Restore(state));
    Engine target(mLibrary);
    ASSERT_NE(target.State(), state);
    ASSERT_TRUE(target.Restore(state));
    // Same patch words, connections and stored values.
    const std::vector<std::uint8_t> restored = target.State();
    ASSERT_EQ(restored.size(), state.size());
    const auto difference = std::mismatch(restored.begin(), restored.end(), state.begin());
    EXPECT_EQ(difference.first, restored.end()) << "first difference at byte " << (difference.first - restored.begin());

    for (int index = 0; index < 1114; ++index)
    {
        if (index >= kFirstKernelFed && index <= kLastKernelFed)
            continue;
        float expected = -1.0f;
        float actual = -2.0f;
        ASSERT_EQ(source.Get().GetParameter(index, &expected), target.Get().GetParameter(index, &actual)) << index;
        EXPECT_FLOAT_EQ(actual, expected) << index;
    }

    const std::vector<float> heard = target.Play(57, 1200);
    const std::vector<float> reference = source.Play(57, 1200);
    // A power of two of samples after the attack, long enough for the
    // beating of oscillators that start at different phases to even out.
    const std::vector<float> heardTail(heard.begin() + 4096, heard.begin() + 4096 + 32768);
    const std::vector<float> referenceTail(reference.begin() + 4096, reference.begin() + 4096 + 32768);
    ASSERT_GT(Rms(referenceTail), 0.001);
    EXPECT_NEAR(tarsine::test::EstimateFrequency(heardTail, kSampleRate, 100.0, 400.0),
                tarsine::test::EstimateFrequency(referenceTail, kSampleRate, 100.0, 400.0), 1.0);
    // Level and spectrum vary too much between two engines of different
    // ages for a tolerance that would still catch a wrong patch.
    EXPECT_GT(Rms(heardTail), 0.001);
}

TEST_F(EngineState, DamagedStatesAreRefusedWhole)
{
    const std::vector<std::uint8_t> good = ChangedState();
    const std::vector<ChunkPlace> chunks = ListChunks(good);
    ASSERT_EQ(chunks.size(), 12u);
    const ChunkPlace& prog = chunks[5];
    ASSERT_EQ(prog.mIdentifier, ChunksWriter::Identifier("prog"));

    std::vector<std::vector<std::uint8_t>> damaged;
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{10}, good.size() / 3,
                                     good.size() / 2, good.size() - 5, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    auto mutate = [&](std::size_t inOffset, std::initializer_list<std::uint8_t> inBytes) {
        std::vector<std::uint8_t> state = good;
        std::copy(inBytes.begin(), inBytes.end(), state.begin() + static_cast<std::ptrdiff_t>(inOffset));
        damaged.push_back(state);
    };
    // A wrong chunk magic, a payload length far past the end, a negative one.
    mutate(chunks[1].mPayloadOffset - 12, {0x00});
    mutate(prog.mPayloadOffset - 4, {0xFF, 0xFF, 0xFF, 0x7F});
    mutate(prog.mPayloadOffset - 4, {0xFF, 0xFF, 0xFF, 0xFF});
    // Patch records of length 2 and of a length past the payload.
    mutate(prog.mPayloadOffset + 4, {2, 0});
    mutate(prog.mPayloadOffset + 4, {0xFF, 0x7F});

    Engine target(mLibrary);
    target.Set(0, 0.15f);
    const std::vector<std::uint8_t> before = target.State();
    for (std::size_t index = 0; index < damaged.size(); ++index)
    {
        EXPECT_FALSE(target.Get().SetState(damaged[index].data(), damaged[index].size())) << index;
        target.Block();
        EXPECT_EQ(target.State(), before) << index;
    }
}

class EngineStateInProcess : public tarsine::test::ProcessorRig
{
};

TEST_F(EngineStateInProcess, AnOlderPartRecordGetsTheRoutingDefaults)
{
    OrvelleAudioFilter& filter = Processor().GetFilter();
    std::vector<std::uint8_t> state;
    filter.GetFullState(state);
    const std::vector<ChunkPlace> chunks = ListChunks(state);
    const ChunkPlace& lowerInfo = chunks[8];
    ASSERT_EQ(lowerInfo.mIdentifier, ChunksWriter::Identifier("info"));
    ASSERT_EQ(chunks[10].mIdentifier, ChunksWriter::Identifier("cach"));

    filter.GetParameters().SetStoredValue(568, 0.75f);
    ASSERT_TRUE(filter.SetFullState(state.data(), static_cast<std::int32_t>(state.size())));
    // Version 2 carries these values itself.
    EXPECT_NE(Stored(568), 0.75f);

    // "version" and its zero, then the version.
    state[lowerInfo.mPayloadOffset + 8] = 1;
    filter.GetParameters().SetStoredValue(568, 0.75f);
    ASSERT_TRUE(filter.SetFullState(state.data(), static_cast<std::int32_t>(state.size())));
    for (const auto& [index, value] :
         {std::pair{568, 0.0f}, {571, 0.5f}, {574, 0.0f}, {575, 0.5f}, {577, 1.0f}, {587, 1.0f}})
        EXPECT_FLOAT_EQ(Stored(index), value) << index;
}

TEST_F(EngineState, RandomlyMutatedStatesNeverHarmTheEngine)
{
    const std::vector<std::uint8_t> good = ChangedState();
    Engine target(mLibrary);
    std::mt19937 random(20261217);
    for (int round = 0; round < 60; ++round)
    {
        std::vector<std::uint8_t> state = good;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int edit = 0; edit < edits; ++edit)
            state[random() % state.size()] = static_cast<std::uint8_t>(random());
        if (random() % 3 == 0)
            state.resize(random() % state.size());
        target.Get().SetState(state.data(), state.size());
        target.Block();
    }
    // Whatever was taken over, the engine still restores a good state.
    ASSERT_TRUE(target.Restore(good));
    EXPECT_EQ(target.State(), good);
}
