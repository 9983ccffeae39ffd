// The engine played through the loaded processor library, as the plug-in
// drives it, by a program built without sanitizers so that valgrind's memcheck
// can watch every byte the engine reads: silence, one note, a chord of eight,
// the note-offs, every effect of the lines and of the stereo units switched
// on once, and a state round trip into a fresh processor. The notes are then
// played again from a fresh load of the library and must give the very same
// samples: nothing the engine renders may depend on what its memory held
// before. Exit code 0 when every step holds.
#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"
#include "tests/processor/CoarseMonotonicClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <utility>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlockSize = 32;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr int kSoloKey = 60;
constexpr int kChordKeys[] = {48, 52, 55, 59, 62, 65, 69, 72};
// The effect type of part 1's first line, its kinds (chorus flanger,
// distortion, equaliser, phaser, ring modulator) and off; the first stereo
// unit's type, its kinds (chorus, delay, reverb, phaser) and off.
constexpr std::int32_t kLineType = 249;
constexpr float kLineKinds[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f};
constexpr std::int32_t kUnitType = 936;
constexpr float kUnitKinds[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f};
// Values that move the patch away from its defaults, for the state.
constexpr std::pair<std::int32_t, float> kChanges[] = {{0, 0.7f}, {3, 0.6f}, {12, 0.4f}, {104, 0.35f}, {966, 1.0f}};
constexpr auto kRestoreDeadline = std::chrono::seconds(60);

class Engine
{
public:
    Engine()
    {
        if (!mLibrary.Open(TARSINE_PROCESSOR_LIBRARY))
        {
            std::printf("cannot load %s: %s\n", TARSINE_PROCESSOR_LIBRARY, mLibrary.GetLastError().c_str());
            return;
        }
        auto getFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        if (getFactory == nullptr)
            return;
        mFactory.reset(getFactory());
        mProcessor.reset(mFactory->CreateProcessor());
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor.get());
        float rate = kSampleRate;
        if (mV4 == nullptr || !mProcessor->Init(nullptr, false, 0) || mV4->SetupProcessing(kSampleRate) != kBlockSize ||
            !mProcessor->SetSampleRate(&rate))
            mV4 = nullptr;
    }

    ~Engine()
    {
        // The processor and factory are the library's: gone before it unloads.
        mProcessor.reset();
        mFactory.reset();
    }

    bool IsReady() const { return mV4 != nullptr; }

    void Note(std::uint8_t inStatus, int inKey)
    {
        MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = static_cast<std::uint8_t>(inKey);
        packet.mData2 = inStatus == kNoteOn ? 100 : 0;
        mProcessor->ProcessMidiEvent(&packet);
    }

    void Set(std::int32_t inIndex, float inValue)
    {
        mProcessor->BeginParameterChanges();
        mProcessor->SetParameter(inIndex, inValue);
        mProcessor->EndParameterChanges();
    }

    // Renders inBlocks blocks and appends both channels to ioSound.
    void Render(int inBlocks, std::vector<float>& ioSound)
    {
        for (int block = 0; block < inBlocks; ++block)
        {
            float left[kBlockSize] = {};
            float right[kBlockSize] = {};
            float* channels[2] = {left, right};
            BrevoniProcessData data;
            data.mOutputs = channels;
            data.mOutputChannelCount = 2;
            data.mSampleCount = kBlockSize;
            data.mTransportV3.mSampleRate = kSampleRate;
            mV4->ProcessBlockV4(&data);
            ParameterPacket* parameters = nullptr;
            ParameterDataRecord* records = nullptr;
            MidiPacket* midi = nullptr;
            std::int32_t count = 0;
            mProcessor->GetOutputParameters(&parameters, &count);
            mProcessor->GetOutputParameterData(&records, &count);
            mProcessor->GetOutputMidi(&midi, &count);
            ioSound.insert(ioSound.end(), left, left + kBlockSize);
            ioSound.insert(ioSound.end(), right, right + kBlockSize);
        }
    }

    std::vector<std::uint8_t> State()
    {
        // A state being applied meanwhile may change the length between the
        // two calls; the second call then says so.
        for (;;)
        {
            std::uint64_t size = 0;
            if (!mProcessor->GetState(nullptr, &size))
                return {};
            std::vector<std::uint8_t> state(size);
            if (mProcessor->GetState(state.data(), &size))
                return state;
        }
    }

    // The state is applied on the library's own thread and may wait there for
    // room in the kernel's queue, which only rendered blocks make: blocks go
    // on while another thread reads the state back until it matches.
    bool Restore(const std::vector<std::uint8_t>& inState)
    {
        if (!mProcessor->SetState(inState.data(), inState.size()))
            return false;
        std::vector<float> discarded;
        const auto deadline = std::chrono::steady_clock::now() + kRestoreDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            auto reading = std::async(std::launch::async, [this] { return State(); });
            while (reading.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
                Render(1, discarded);
            if (reading.get() == inState)
                return true;
            Render(1, discarded);
        }
        return false;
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

    Brevoni::Platform::DynamicLibrary mLibrary;
    std::unique_ptr<IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<IProcessor, ProcessorDeleter> mProcessor;
    IProcessor_V4* mV4 = nullptr;
};

// Silence, one note, a chord of eight on top of it and every note released.
std::vector<float> PlayNotes(Engine& ioEngine)
{
    std::vector<float> sound;
    ioEngine.Render(8, sound);
    ioEngine.Note(kNoteOn, kSoloKey);
    ioEngine.Render(40, sound);
    for (const int key : kChordKeys)
        ioEngine.Note(kNoteOn, key);
    ioEngine.Render(60, sound);
    ioEngine.Note(kNoteOff, kSoloKey);
    for (const int key : kChordKeys)
        ioEngine.Note(kNoteOff, key);
    ioEngine.Render(120, sound);
    return sound;
}

// Each effect built once in a line and in a stereo unit, under a held chord.
void PlayEffects(Engine& ioEngine)
{
    std::vector<float> sound;
    for (const int key : kChordKeys)
        ioEngine.Note(kNoteOn, key);
    for (const float kind : kLineKinds)
    {
        ioEngine.Set(kLineType, kind);
        ioEngine.Render(12, sound);
    }
    for (const float kind : kUnitKinds)
    {
        ioEngine.Set(kUnitType, kind);
        ioEngine.Render(12, sound);
    }
    for (const int key : kChordKeys)
        ioEngine.Note(kNoteOff, key);
    ioEngine.Render(8, sound);
}

bool PlaysAndRoundTrips(std::vector<float>& outNotes)
{
    std::vector<std::uint8_t> state;
    {
        Engine engine;
        if (!engine.IsReady())
            return false;
        outNotes = PlayNotes(engine);
        PlayEffects(engine);
        for (const auto& [index, value] : kChanges)
            engine.Set(index, value);
        std::vector<float> discarded;
        engine.Render(2, discarded);
        state = engine.State();
    }
    Engine restored;
    if (!restored.IsReady() || state.empty() || !restored.Restore(state))
    {
        std::printf("the state did not round-trip into a fresh processor\n");
        return false;
    }
    std::vector<float> discarded;
    restored.Note(kNoteOn, kSoloKey);
    restored.Render(16, discarded);
    return true;
}

bool SameSamples(const std::vector<float>& inFirst, const std::vector<float>& inSecond)
{
    if (inFirst.size() != inSecond.size())
    {
        std::printf("renders differ in length: %zu and %zu samples\n", inFirst.size(), inSecond.size());
        return false;
    }
    const auto [first, second] = std::mismatch(inFirst.begin(), inFirst.end(), inSecond.begin());
    if (first == inFirst.end())
        return true;
    const auto index = static_cast<std::size_t>(first - inFirst.begin());
    std::printf("renders differ first at sample %zu of block %zu: %.9g and %.9g\n", index % (2 * kBlockSize),
                index / (2 * kBlockSize), static_cast<double>(*first), static_cast<double>(*second));
    return false;
}
} // namespace

int main()
{
    std::vector<float> first;
    if (!PlaysAndRoundTrips(first))
        return 1;
    // A fresh load of the library, after everything above has been released.
    std::vector<float> second;
    {
        Engine engine;
        if (!engine.IsReady())
            return 1;
        second = PlayNotes(engine);
    }
    if (!SameSamples(first, second))
        return 1;
    const float peak = *std::max_element(first.begin(), first.end(), [](float inA, float inB) {
        return std::abs(inA) < std::abs(inB);
    });
    if (std::abs(peak) < 0.01f)
    {
        std::printf("the notes made no sound (peak %g)\n", static_cast<double>(peak));
        return 1;
    }
    std::printf("notes, effects and state played; both renders of the notes agree\n");
    return 0;
}
