// The whole engine state through the loaded library, as the plug-in saves and
// restores it: GetState on one processor, SetState on a fresh one.
#include "MapperTestSupport.h"
#include "SignalAnalysis.h"
#include "StereoBlock.h"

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
#include <future>
#include <memory>
#include <numeric>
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
// and stored-only values of both parts. The oscillators start at a phase
// taken from the clock, so two oscillators at (nearly) one pitch beat at a
// random phase and swing the level by half; each part here sounds one
// oscillator, and the keyboard is split so that each note sounds one part.
// The first part (from the split key up) sounds oscillator 2 synced to a
// coarse-tuned oscillator 1, the second (below it) oscillator 1 through a
// closed filter.
constexpr std::pair<int, float> kChanges[] = {
    {0, 0.7f},   {3, 0.6f},    {5, 1.0f},   {10, 1.0f},   {40, 0.25f}, {92, 0.6f},  {102, 0.0f},
    {104, 0.35f}, {130, 0.4f}, {184, 0.3f}, {300, 0.9f}, {568, 0.9f}, {600, 0.35f}, {927, 1.0f},
};
// Below and above the split key.
constexpr int kLowerKey = 57;
constexpr int kUpperKey = 69;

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
        EXPECT_TRUE(tarsine::test::RenderStereoBlock(*mV4, left, right, kBlock, kSampleRate));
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

    // Asks for the state on another thread, as a host's message thread does,
    // while this one goes on rendering. A state being applied holds the state
    // back until it is done, and may meanwhile wait for room in the kernel's
    // queue, which only blocks make: asked for on this thread, both would
    // wait for the other until the kernel counts the blocks as stopped.
    std::vector<std::uint8_t> StateWhileRendering()
    {
        auto reading = std::async(std::launch::async, [this] { return State(); });
        while (reading.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            Block();
        return reading.get();
    }

    // The state is applied on the library's own thread; blocks run meanwhile
    // as in a host, and the state is taken as applied once it reads back.
    bool Restore(const std::vector<std::uint8_t>& inState)
    {
        if (!mProcessor->SetState(inState.data(), inState.size()))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (StateWhileRendering() != inState && std::chrono::steady_clock::now() < deadline)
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

    // Lets the note die away so that the next one starts alone.
    void Release(int inKey)
    {
        MidiPacket off;
        off.mStatus = 0x80;
        off.mData1 = static_cast<std::uint8_t>(inKey);
        Block({off});
        for (int block = 0; block < 400; ++block)
            Block();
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

// What the round trip must keep of a held note: its pitch, its level and the
// levels of its first harmonics, measured after the attack over a power of
// two of samples.
struct Sound
{
    double mPitch = 0.0;
    double mLevel = 0.0;
    // Decibels relative to the whole power; -200 for a harmonic not there.
    std::vector<double> mHarmonics;
};

constexpr int kHarmonics = 12;

Sound Measure(const std::vector<float>& inNote)
{
    constexpr std::size_t kAttack = 4096;
    constexpr std::size_t kLength = 32768;
    const std::vector<float> tail(inNote.begin() + kAttack, inNote.begin() + kAttack + kLength);
    Sound sound;
    sound.mPitch = tarsine::test::EstimateFrequency(tail, kSampleRate, 100.0, 1000.0);
    sound.mLevel = Rms(tail);
    const std::vector<double> power = tarsine::test::PowerSpectrum(tail);
    const double binWidth = kSampleRate / static_cast<double>(kLength);
    const double total = std::accumulate(power.begin(), power.end(), 0.0);
    for (int harmonic = 1; harmonic <= kHarmonics; ++harmonic)
    {
        // The window's main lobe is four bins wide on each side.
        const auto centre = static_cast<std::ptrdiff_t>(std::lround(harmonic * sound.mPitch / binWidth));
        double sum = 0.0;
        for (std::ptrdiff_t bin = centre - 5; bin <= centre + 5; ++bin)
            sum += power[static_cast<std::size_t>(bin)];
        sound.mHarmonics.push_back(sum > 0.0 ? 10.0 * std::log10(sum / total) : -200.0);
    }
    return sound;
}

// With one oscillator per note the start phase moves no level and no
// harmonic, so the tolerances are tight: a detune spread of the analogue
// variation alone (a few per cent of the filter's cutoff) fails them, and so
// does a fresh engine.
::testing::AssertionResult SoundsAlike(const Sound& inHeard, const Sound& inReference)
{
    if (std::fabs(inHeard.mPitch - inReference.mPitch) > 0.2)
        return ::testing::AssertionFailure() << "pitch " << inHeard.mPitch << " Hz, not " << inReference.mPitch;
    if (std::fabs(inHeard.mLevel / inReference.mLevel - 1.0) > 0.02)
        return ::testing::AssertionFailure() << "level " << inHeard.mLevel << ", not " << inReference.mLevel;
    for (int harmonic = 0; harmonic < kHarmonics; ++harmonic)
    {
        const double heard = inHeard.mHarmonics[static_cast<std::size_t>(harmonic)];
        const double reference = inReference.mHarmonics[static_cast<std::size_t>(harmonic)];
        // Harmonics far below the strongest carry mostly aliasing and noise.
        if (reference > -60.0 && std::fabs(heard - reference) > 0.25)
            return ::testing::AssertionFailure()
                   << "harmonic " << harmonic + 1 << " at " << heard << " dB, not " << reference << " dB";
    }
    return ::testing::AssertionSuccess();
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
    Engine original(mLibrary);
    for (const auto& [index, value] : kChanges)
        original.Set(index, value);
    const std::vector<std::uint8_t> state = original.State();
    Engine untouched(mLibrary);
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
        ASSERT_EQ(original.Get().GetParameter(index, &expected), target.Get().GetParameter(index, &actual)) << index;
        EXPECT_FLOAT_EQ(actual, expected) << index;
    }

    for (const int key : {kLowerKey, kUpperKey})
    {
        const Sound reference = Measure(original.Play(key, 1200));
        const Sound heard = Measure(target.Play(key, 1200));
        const Sound fresh = Measure(untouched.Play(key, 1200));
        ASSERT_GT(reference.mLevel, 0.01) << key;
        EXPECT_TRUE(SoundsAlike(heard, reference)) << key;
        EXPECT_FALSE(SoundsAlike(fresh, reference)) << key;
        original.Release(key);
        target.Release(key);
        untouched.Release(key);
    }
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

TEST_F(EngineStateInProcess, SectionsHoldTheirChunksInOrderAndEndEmpty)
{
    std::vector<std::uint8_t> state;
    Processor().GetFilter().GetFullState(state);
    const std::vector<ChunkPlace> chunks = ListChunks(state);
    const char* const expected[] = {"info", "mult", "cmul", "end ", "info", "prog",
                                    "cach", "end ",  "info", "prog", "cach", "end "};
    ASSERT_EQ(chunks.size(), std::size(expected));
    const std::uint8_t version[] = {'v', 'e', 'r', 's', 'i', 'o', 'n', 0, 2, 0, 0, 0};
    // The last section is followed by the end of the stream.
    const char* const following[] = {"UPPER", "LOWER", ""};
    for (std::size_t index = 0; index < chunks.size(); ++index)
    {
        const ChunkPlace& chunk = chunks[index];
        const char* name = expected[index];
        const auto identifier = static_cast<std::uint32_t>((name[0] << 24) | (name[1] << 16) | (name[2] << 8) | name[3]);
        ASSERT_EQ(chunk.mIdentifier, identifier) << index;
        // Magic, then the identifier as a big-endian number stored little-endian.
        const std::uint8_t* header = state.data() + chunk.mPayloadOffset - 12;
        EXPECT_EQ(std::memcmp(header, "\x6B\x68\x63\x61", 4), 0) << index;
        EXPECT_EQ(header[4], static_cast<std::uint8_t>(expected[index][3])) << index;
        EXPECT_EQ(header[7], static_cast<std::uint8_t>(expected[index][0])) << index;
        if (index % 4 == 0)
        {
            ASSERT_EQ(chunk.mLength, sizeof(version)) << index;
            EXPECT_EQ(std::memcmp(state.data() + chunk.mPayloadOffset, version, sizeof(version)), 0) << index;
        }
        if (index % 4 == 3)
        {
            // Empty, then no attached records, then the next section's name.
            EXPECT_EQ(chunk.mLength, 0u) << index;
            const std::size_t after = chunk.mPayloadOffset;
            ASSERT_LE(after + 4, state.size());
            EXPECT_EQ(std::memcmp(state.data() + after, "\0\0\0\0", 4), 0) << index;
            const std::string next(following[index / 4]);
            if (next.empty())
                continue;
            ASSERT_LE(after + 4 + next.size() + 1, state.size());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.data() + after + 4)), next) << index;
        }
    }
    EXPECT_EQ(chunks.back().mPayloadOffset + 4, state.size());
}

TEST_F(EngineStateInProcess, AnUnknownChunkIsSkippedAndTheHeaderWordKept)
{
    OrvelleAudioFilter& filter = Processor().GetFilter();
    Set(300, 0.875f);
    std::vector<std::uint8_t> state;
    filter.GetFullState(state);
    const std::vector<ChunkPlace> chunks = ListChunks(state);
    const ChunkPlace& lowerValues = chunks[10];
    ASSERT_EQ(lowerValues.mIdentifier, ChunksWriter::Identifier("cach"));
    // A chunk of a later version between the patch and the values.
    const std::uint8_t unknown[] = {0x6B, 0x68, 0x63, 0x61, 'a', 't', 'a', 'd', 3, 0, 0, 0, 1, 2, 3};
    state.insert(state.begin() + static_cast<std::ptrdiff_t>(lowerValues.mPayloadOffset - 12), std::begin(unknown),
                 std::end(unknown));
    const std::uint8_t headerWord[] = {0x78, 0x56, 0x34, 0x12};
    std::copy(std::begin(headerWord), std::end(headerWord), state.begin());

    filter.GetParameters().SetStoredValue(300, 0.25f);
    ASSERT_TRUE(filter.SetFullState(state.data(), static_cast<std::int32_t>(state.size())));
    EXPECT_EQ(Stored(300), 0.875f);
    std::vector<std::uint8_t> written;
    filter.GetFullState(written);
    ASSERT_GE(written.size(), 4u);
    EXPECT_TRUE(std::equal(std::begin(headerWord), std::end(headerWord), written.begin()));
}

TEST_F(EngineStateInProcess, ChangeSetsRoundTripByteForByte)
{
    // Each set applies a play mode: before any, the voice assignment blocks
    // hold the default patch's polyphony, which reading a state replaces by
    // the voice-count setting.
    const std::vector<std::pair<int, float>> sets[] = {
        {{0, 0.7f}, {5, 0.3f}, {929, 0.5f}},
        {{0, 0.7f}, {5, 1.0f}, {929, 0.25f}, {92, 0.2f}, {97, 1.0f}},
        {{930, 0.5f}, {966, 0.4f}, {932, 1.0f}, {933, 0.5f}},
        {{927, 1.0f}, {928, 0.3f}, {188, 0.3f}, {187, 0.9f}, {14, 1.0f}},
        {{929, 0.75f}, {20, 0.8f}, {190, 0.5f}, {249, 0.2f}, {940, 0.6f}},
    };
    for (std::size_t set = 0; set < std::size(sets); ++set)
    {
        Brevoni::Processor::TarsineProcessor source;
        Brevoni::Processor::TarsineProcessor target;
        for (Brevoni::Processor::TarsineProcessor* processor : {&source, &target})
        {
            ASSERT_TRUE(processor->Init(nullptr, false, 0));
            processor->SetupProcessing(kSampleRate);
        }
        for (const auto& [index, value] : sets[set])
            ASSERT_TRUE(source.SetParameter(index, value)) << index;
        std::vector<std::uint8_t> state;
        source.GetFilter().GetFullState(state);
        ASSERT_TRUE(target.GetFilter().SetFullState(state.data(), static_cast<std::int32_t>(state.size())));
        std::vector<std::uint8_t> restored;
        target.GetFilter().GetFullState(restored);
        ASSERT_EQ(restored.size(), state.size()) << set;
        const auto difference = std::mismatch(restored.begin(), restored.end(), state.begin());
        EXPECT_EQ(difference.first, restored.end())
            << "set " << set << ", first difference at byte " << (difference.first - restored.begin());
    }
}
