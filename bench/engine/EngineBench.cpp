// The engine's cost per block, driven exactly as the plug-in drives it: the
// library loaded with dlopen, one thread, 48 kHz, denormals flushed, and per
// 32-sample block Begin, parameters, End, MIDI, ProcessBlockV4 and the output
// lists. Scenarios: idle; one held note; 32 held notes; 32 notes retriggered
// every 50 ms; 32 held notes while both stereo effect units are switched
// between delay, reverb, phaser and none every 50 ms; 32 held notes with all
// four effect lines of both parts on and the delay and reverb in the units.
// Each reports the real-time factor, the median, 99th-percentile
// and largest block time against the block's 0.667 ms, the cost per voice and
// the heap calls made on the audio path after warm-up (which must be 0).
#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"

#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Brevoni::Processor;

// Heap calls of the thread that is being measured. The hooks replace the C
// library's for the whole process, the loaded library included.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace
{
thread_local bool tCounting = false;
std::atomic<long> sHeapCalls{0};

void Count()
{
    if (tCounting)
        sHeapCalls.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" void* malloc(std::size_t inSize)
{
    Count();
    return __libc_malloc(inSize);
}
extern "C" void* calloc(std::size_t inCount, std::size_t inSize)
{
    Count();
    return __libc_calloc(inCount, inSize);
}
extern "C" void* realloc(void* inPointer, std::size_t inSize)
{
    Count();
    return __libc_realloc(inPointer, inSize);
}
extern "C" void free(void* inPointer)
{
    if (inPointer != nullptr)
        Count();
    __libc_free(inPointer);
}
extern "C" void* aligned_alloc(std::size_t inAlignment, std::size_t inSize)
{
    Count();
    return __libc_memalign(inAlignment, inSize);
}
extern "C" int posix_memalign(void** outPointer, std::size_t inAlignment, std::size_t inSize)
{
    Count();
    *outPointer = __libc_memalign(inAlignment, inSize);
    return *outPointer != nullptr ? 0 : 12;
}

namespace
{
constexpr float kSampleRate = 48000.0f;
constexpr int kBlockSize = 32;
constexpr double kBlockSeconds = kBlockSize / 48000.0;
constexpr int kMeasuredBlocks = 45000; // 30 s of audio
constexpr int kWarmUpBlocks = 1500;
constexpr int kRetriggerBlocks = 75; // 50 ms
constexpr int kPolyphonyParameter = 966;

enum class Scenario
{
    kIdle,
    kOneNote,
    kHeldNotes,
    kRetriggeredNotes,
    kStereoUnitsSwitched,
    kAllEffects
};

// Type parameters of the two stereo effect units and of the four effect lines.
constexpr std::int32_t kUnitTypes[] = {936, 951};
constexpr std::int32_t kLineTypes[] = {249, 333, 588, 672};
// Delay, reverb, phaser, none.
constexpr float kUnitCycle[] = {0.5f, 0.75f, 1.0f, 0.0f};

struct Figures
{
    double mRealTimeFactor = 0.0;
    double mMedian = 0.0;
    double mP99 = 0.0;
    double mMax = 0.0;
    double mMeanBlock = 0.0;
    long mHeapCalls = 0;
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

class Engine
{
public:
    Engine()
    {
        if (!mLibrary.Open(TARSINE_PROCESSOR_LIBRARY))
        {
            std::fprintf(stderr, "cannot load %s: %s\n", TARSINE_PROCESSOR_LIBRARY, mLibrary.GetLastError().c_str());
            std::exit(1);
        }
        auto getFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        mFactory = getFactory();
        mProcessor = mFactory->CreateProcessor();
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor);
        mProcessor->Init(nullptr, false, 0);
        mV4->SetupProcessing(kSampleRate);
        float rate = kSampleRate;
        mProcessor->SetSampleRate(&rate);
        // The voice count at its maximum, as a host would send it.
        mParameters.push_back(ParameterPacket{});
        mParameters.back().mId = kPolyphonyParameter;
        mParameters.back().mValue = 1.0f;
        mChannels[0] = mLeft;
        mChannels[1] = mRight;
    }

    ~Engine()
    {
        delete mProcessor;
        delete mFactory;
    }

    void Note(std::uint8_t inStatus, std::uint8_t inKey, std::uint8_t inVelocity)
    {
        MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inKey;
        packet.mData2 = inVelocity;
        mMidi.push_back(packet);
    }

    // One engine block with whatever is pending, as the plug-in sends it.
    void Block()
    {
        mProcessor->BeginParameterChanges();
        for (const ParameterPacket& packet : mParameters)
            mProcessor->SetParameter(packet.mId, packet.mValue);
        mProcessor->EndParameterChanges();
        for (const MidiPacket& packet : mMidi)
            mProcessor->ProcessMidiEvent(&packet);
        BrevoniProcessData data;
        data.mOutputs = mChannels;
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
        mParameters.clear();
        mMidi.clear();
    }

    void Parameter(std::int32_t inId, float inValue)
    {
        ParameterPacket packet{};
        packet.mId = inId;
        packet.mValue = inValue;
        mParameters.push_back(packet);
    }

    void Reserve()
    {
        mMidi.reserve(256);
        mParameters.reserve(16);
    }

private:
    Brevoni::Platform::DynamicLibrary mLibrary;
    IProcessorFactory* mFactory = nullptr;
    IProcessor* mProcessor = nullptr;
    IProcessor_V4* mV4 = nullptr;
    std::vector<MidiPacket> mMidi;
    std::vector<ParameterPacket> mParameters;
    float mLeft[kBlockSize] = {};
    float mRight[kBlockSize] = {};
    float* mChannels[2] = {};
};

// Chorus, distortion, equaliser and phaser in the four lines; the delay in
// unit 0 and the reverb in unit 1.
void SwitchAllEffectsOn(Engine& ioEngine)
{
    const float kinds[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int line = 0; line < 4; ++line)
        ioEngine.Parameter(kLineTypes[line], kinds[line]);
    ioEngine.Parameter(kUnitTypes[0], 0.5f);
    ioEngine.Parameter(kUnitTypes[1], 0.75f);
}

// Every 50 ms both units take the next effect of the cycle.
void SwitchUnits(Engine& ioEngine, int inBlock)
{
    if (inBlock % kRetriggerBlocks != 0)
        return;
    const int step = inBlock / kRetriggerBlocks;
    ioEngine.Parameter(kUnitTypes[0], kUnitCycle[step % 4]);
    ioEngine.Parameter(kUnitTypes[1], kUnitCycle[(step + 1) % 4]);
}

void StartNotes(Engine& ioEngine, Scenario inScenario)
{
    if (inScenario == Scenario::kOneNote)
        ioEngine.Note(0x90, 60, 100);
    if (inScenario == Scenario::kAllEffects)
        SwitchAllEffectsOn(ioEngine);
    if (inScenario != Scenario::kIdle && inScenario != Scenario::kOneNote)
    {
        for (int key = 0; key < 32; ++key)
            ioEngine.Note(0x90, static_cast<std::uint8_t>(36 + key), 100);
    }
}

void Retrigger(Engine& ioEngine)
{
    for (int key = 0; key < 32; ++key)
        ioEngine.Note(0x80, static_cast<std::uint8_t>(36 + key), 0);
    for (int key = 0; key < 32; ++key)
        ioEngine.Note(0x90, static_cast<std::uint8_t>(36 + key), 100);
}

Figures Run(Scenario inScenario)
{
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush to zero, denormals are zero
    Engine engine;
    engine.Reserve();
    engine.Block();
    StartNotes(engine, inScenario);
    for (int block = 0; block < kWarmUpBlocks; ++block)
    {
        if (inScenario == Scenario::kRetriggeredNotes && block % kRetriggerBlocks == kRetriggerBlocks - 1)
            Retrigger(engine);
        if (inScenario == Scenario::kStereoUnitsSwitched)
            SwitchUnits(engine, block);
        engine.Block();
    }

    // First pass: CPU time alone, so that reading the clock per block does
    // not count against the engine.
    sHeapCalls.store(0);
    tCounting = true;
    const double cpuStart = ThreadSeconds();
    for (int block = 0; block < kMeasuredBlocks; ++block)
    {
        if (inScenario == Scenario::kRetriggeredNotes && block % kRetriggerBlocks == 0)
            Retrigger(engine);
        if (inScenario == Scenario::kStereoUnitsSwitched)
            SwitchUnits(engine, block);
        engine.Block();
    }
    const double cpuSeconds = ThreadSeconds() - cpuStart;
    tCounting = false;

    // Second pass: the time of every block.
    std::vector<double> times(kMeasuredBlocks);
    for (int block = 0; block < kMeasuredBlocks; ++block)
    {
        tCounting = true;
        const auto start = std::chrono::steady_clock::now();
        if (inScenario == Scenario::kRetriggeredNotes && block % kRetriggerBlocks == 0)
            Retrigger(engine);
        if (inScenario == Scenario::kStereoUnitsSwitched)
            SwitchUnits(engine, block);
        engine.Block();
        const auto stop = std::chrono::steady_clock::now();
        tCounting = false;
        times[static_cast<std::size_t>(block)] = std::chrono::duration<double, std::milli>(stop - start).count();
    }

    Figures figures;
    figures.mHeapCalls = sHeapCalls.load();
    figures.mRealTimeFactor = kMeasuredBlocks * kBlockSeconds / cpuSeconds;
    figures.mMeanBlock = 1000.0 * cpuSeconds / kMeasuredBlocks;
    std::sort(times.begin(), times.end());
    figures.mMedian = times[times.size() / 2];
    figures.mP99 = times[times.size() * 99 / 100];
    figures.mMax = times.back();
    return figures;
}

// The default keyboard plays the first part only: one voice per held key.
constexpr double kVoicesOneNote = 1.0;

double sIdleBlockMs = 0.0;

void Report(benchmark::State& ioState, Scenario inScenario, double inVoices)
{
    Figures figures;
    for (auto _ : ioState)
        figures = Run(inScenario);
    if (inScenario == Scenario::kIdle)
        sIdleBlockMs = figures.mMeanBlock;
    ioState.counters["rt_factor"] = figures.mRealTimeFactor;
    ioState.counters["median_ms"] = figures.mMedian;
    ioState.counters["p99_ms"] = figures.mP99;
    ioState.counters["max_ms"] = figures.mMax;
    ioState.counters["budget_ms"] = kBlockSeconds * 1000.0;
    ioState.counters["heap_calls"] = static_cast<double>(figures.mHeapCalls);
    if (inVoices > 0.0)
        ioState.counters["us_per_voice_block"] = 1000.0 * (figures.mMeanBlock - sIdleBlockMs) / inVoices;
}
} // namespace

static void Idle(benchmark::State& ioState)
{
    Report(ioState, Scenario::kIdle, 0.0);
}
static void OneHeldNote(benchmark::State& ioState)
{
    Report(ioState, Scenario::kOneNote, kVoicesOneNote);
}
static void ThirtyTwoHeldNotes(benchmark::State& ioState)
{
    Report(ioState, Scenario::kHeldNotes, static_cast<double>(ioState.range(0)));
}
static void ThirtyTwoNotesRetriggeredEvery50ms(benchmark::State& ioState)
{
    Report(ioState, Scenario::kRetriggeredNotes, static_cast<double>(ioState.range(0)));
}

static void ThirtyTwoHeldNotesWhileStereoUnitsSwitchEvery50ms(benchmark::State& ioState)
{
    Report(ioState, Scenario::kStereoUnitsSwitched, static_cast<double>(ioState.range(0)));
}
static void ThirtyTwoHeldNotesThroughAllEffects(benchmark::State& ioState)
{
    Report(ioState, Scenario::kAllEffects, static_cast<double>(ioState.range(0)));
}

// Each run renders 30 s of audio after its warm-up; the idle run comes first
// so that the others can take its cost off theirs.
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OneHeldNote)->Iterations(1)->Unit(benchmark::kMillisecond);
// The argument is the number of voices that sound: with the voice count at
// 32 ("Polyphon" 1.0), each of the 32 keys has its own voice.
BENCHMARK(ThirtyTwoHeldNotes)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyTwoNotesRetriggeredEvery50ms)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyTwoHeldNotesWhileStereoUnitsSwitchEvery50ms)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyTwoHeldNotesThroughAllEffects)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
