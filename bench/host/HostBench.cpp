// The installed plug-in against a peer, in one run, as a host plays them: the
// VST3 bundle and the peer's LV2 plug-in (synthv1 by default), each on its
// default patch, 48 kHz, blocks of 256, one thread, denormals flushed.
// Scenarios: idle, then 1, 8 and 32 held notes sent after a short lead-in.
// Each scenario is played several times, the plug-ins taking turns, and the
// table gives per plug-in the median real-time factor (audio seconds per CPU
// second of the playing thread) with its spread, the 99th-percentile block
// time against the block's budget and the heap calls made while processing,
// and the ratio of the two medians.
//
//   host_bench --vst3 BUNDLE [--lv2 URI] [--runs N] [--seconds S] [--notes K]
//
// --notes K plays only the scenario of K held notes (0 for idle), for a
// profiler.
#include <X11/Xlib.h>
#include <xmmintrin.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// Heap calls of the playing thread. The hooks replace the C library's for the
// whole process, the plug-ins included.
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
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr double kBlockMs = 1000.0 * kBlockSize / kSampleRate;
constexpr double kLeadInSeconds = 0.25;
// After the note-offs, long enough for every release and effect tail to end.
constexpr double kSettleSeconds = 4.0;
constexpr int kScenarioNotes[] = {0, 1, 8, 32};
constexpr int kFirstKey = 36;

struct Options
{
    std::string mBundle;
    std::string mPeer = "http://synthv1.sourceforge.net/lv2";
    int mRuns = 5;
    double mSeconds = 10.0;
    int mOnlyNotes = -1;
};

// One scenario played once.
struct Figures
{
    double mRealTimeFactor = 0.0;
    double mP99Ms = 0.0;
    long mHeapCalls = 0;
    float mPeak = 0.0f;
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

class Player
{
public:
    Player(std::string inName, std::unique_ptr<juce::AudioPluginInstance> inInstance)
        : mName(std::move(inName)), mInstance(std::move(inInstance)), mBuffer(2, kBlockSize)
    {
        mInstance->setPlayConfigDetails(0, 2, kSampleRate, kBlockSize);
        mInstance->prepareToPlay(kSampleRate, kBlockSize);
        mMidi.ensureSize(4096);
    }

    ~Player() { mInstance->releaseResources(); }

    const std::string& GetName() const { return mName; }

    // The notes start after the lead-in; the measured part begins one lead-in
    // later, so that attacks are under way as they would be in a song, and
    // the notes are released and left to die out afterwards, unmeasured.
    Figures Play(int inNotes, double inSeconds)
    {
        const int leadIn = Blocks(kLeadInSeconds);
        for (int block = 0; block < leadIn; ++block)
            Block(block == leadIn - 1 ? inNotes : 0, true);
        for (int block = 0; block < leadIn; ++block)
            Block(0, true);
        const int measured = Blocks(inSeconds);
        std::vector<double> times(static_cast<std::size_t>(measured));
        double cpu = 0.0;
        float peak = 0.0f;
        sHeapCalls.store(0);
        for (int block = 0; block < measured; ++block)
        {
            const double start = ThreadSeconds();
            tCounting = true;
            Block(0, true);
            tCounting = false;
            const double elapsed = ThreadSeconds() - start;
            cpu += elapsed;
            peak = std::max(peak, mBuffer.getMagnitude(0, kBlockSize));
            times[static_cast<std::size_t>(block)] = 1000.0 * elapsed;
        }
        Figures figures;
        figures.mHeapCalls = sHeapCalls.load();
        figures.mPeak = peak;
        figures.mRealTimeFactor = measured * kBlockSize / kSampleRate / cpu;
        std::sort(times.begin(), times.end());
        figures.mP99Ms = times[times.size() * 99 / 100];
        Block(inNotes, false);
        for (int block = 0; block < Blocks(kSettleSeconds); ++block)
            Block(0, true);
        return figures;
    }

private:
    static int Blocks(double inSeconds) { return static_cast<int>(inSeconds * kSampleRate / kBlockSize); }

    void Block(int inNotes, bool inOn)
    {
        mMidi.clear();
        for (int key = 0; key < inNotes; ++key)
            mMidi.addEvent(inOn ? juce::MidiMessage::noteOn(1, kFirstKey + key, 0.8f)
                                : juce::MidiMessage::noteOff(1, kFirstKey + key),
                           0);
        mBuffer.clear();
        mInstance->processBlock(mBuffer, mMidi);
    }

    std::string mName;
    std::unique_ptr<juce::AudioPluginInstance> mInstance;
    juce::AudioBuffer<float> mBuffer;
    juce::MidiBuffer mMidi;
};

std::unique_ptr<juce::AudioPluginInstance> Load(juce::AudioPluginFormat& ioFormat, const juce::String& inWhere)
{
    juce::OwnedArray<juce::PluginDescription> types;
    ioFormat.findAllTypesForFile(types, inWhere);
    if (types.isEmpty())
    {
        std::fprintf(stderr, "no plug-in at %s\n", inWhere.toRawUTF8());
        return nullptr;
    }
    juce::String error;
    auto instance = ioFormat.createInstanceFromDescription(*types[0], kSampleRate, kBlockSize, error);
    if (instance == nullptr)
        std::fprintf(stderr, "could not create %s: %s\n", inWhere.toRawUTF8(), error.toRawUTF8());
    return instance;
}

double Median(std::vector<double> inValues)
{
    std::sort(inValues.begin(), inValues.end());
    const std::size_t middle = inValues.size() / 2;
    return inValues.size() % 2 == 1 ? inValues[middle] : 0.5 * (inValues[middle - 1] + inValues[middle]);
}

struct Column
{
    std::vector<double> mFactors;
    std::vector<double> mP99s;
    long mHeapCalls = 0;
};

void PrintColumn(const Column& inColumn)
{
    const auto [low, high] = std::minmax_element(inColumn.mFactors.begin(), inColumn.mFactors.end());
    const double p99 = Median(inColumn.mP99s);
    const double worst = *std::max_element(inColumn.mP99s.begin(), inColumn.mP99s.end());
    std::printf(" | %6.0fx [%5.0f..%5.0f] %5.1f%% (%5.1f%%) %4ld", Median(inColumn.mFactors), *low, *high,
                100.0 * p99 / kBlockMs, 100.0 * worst / kBlockMs, inColumn.mHeapCalls);
}

int Run(const Options& inOptions)
{
    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile(inOptions.mBundle);
    auto ours = Load(vst3, bundle.getFullPathName());
    auto peer = Load(lv2, inOptions.mPeer);
    if (ours == nullptr || peer == nullptr)
        return 2;
    // A host walks every parameter of a plug-in in each block for changes:
    // part of what a plug-in costs there.
    std::printf("%s: %d parameters; %s: %d parameters\n", ours->getName().toRawUTF8(),
                static_cast<int>(ours->getParameters().size()), peer->getName().toRawUTF8(),
                static_cast<int>(peer->getParameters().size()));
    std::vector<std::unique_ptr<Player>> players;
    players.push_back(std::make_unique<Player>(ours->getName().toStdString(), std::move(ours)));
    players.push_back(std::make_unique<Player>(peer->getName().toStdString(), std::move(peer)));

    constexpr std::size_t kScenarios = std::size(kScenarioNotes);
    std::vector<std::vector<Column>> columns(players.size(), std::vector<Column>(kScenarios));
    std::vector<std::vector<double>> ratios(kScenarios);
    for (int run = 0; run < inOptions.mRuns; ++run)
    {
        for (std::size_t scenario = 0; scenario < kScenarios; ++scenario)
        {
            if (inOptions.mOnlyNotes >= 0 && inOptions.mOnlyNotes != kScenarioNotes[scenario])
                continue;
            std::vector<double> factors;
            for (std::size_t player = 0; player < players.size(); ++player)
            {
                const Figures figures = players[player]->Play(kScenarioNotes[scenario], inOptions.mSeconds);
                Column& column = columns[player][scenario];
                column.mFactors.push_back(figures.mRealTimeFactor);
                column.mP99s.push_back(figures.mP99Ms);
                column.mHeapCalls += figures.mHeapCalls;
                factors.push_back(figures.mRealTimeFactor);
                // A plug-in that stays silent under held notes is not playing
                // what it is measured for.
                if ((kScenarioNotes[scenario] > 0) != (figures.mPeak > 0.0f))
                    std::fprintf(stderr, "%s: peak %g with %d notes held\n", players[player]->GetName().c_str(),
                                 static_cast<double>(figures.mPeak), kScenarioNotes[scenario]);
            }
            ratios[scenario].push_back(factors[0] / factors[1]);
        }
        std::fprintf(stderr, "run %d of %d done\n", run + 1, inOptions.mRuns);
    }

    std::printf("48 kHz, blocks of 256 (%.3f ms), %d runs of %.0f s per scenario; real-time factor: median "
                "[min..max]; p99: the runs' median 99th-percentile block time as a share of the block (their "
                "largest); heap: calls while processing, all runs\n",
                kBlockMs, inOptions.mRuns, inOptions.mSeconds);
    std::printf("%-10s", "scenario");
    for (const auto& player : players)
        std::printf(" | %-42s", player->GetName().c_str());
    std::printf(" | ratio median [min..max]\n");
    for (std::size_t scenario = 0; scenario < kScenarios; ++scenario)
    {
        const int notes = kScenarioNotes[scenario];
        if (ratios[scenario].empty())
            continue;
        std::printf("%-10s", notes == 0 ? "idle" : (std::to_string(notes) + " held").c_str());
        for (std::size_t player = 0; player < players.size(); ++player)
            PrintColumn(columns[player][scenario]);
        const auto [low, high] = std::minmax_element(ratios[scenario].begin(), ratios[scenario].end());
        std::printf(" | %5.2f [%5.2f..%5.2f]\n", Median(ratios[scenario]), *low, *high);
    }
    return 0;
}

bool ParseOptions(int inCount, char** inArguments, Options& outOptions)
{
    for (int i = 1; i + 1 < inCount; i += 2)
    {
        const std::string key = inArguments[i];
        const std::string value = inArguments[i + 1];
        if (key == "--vst3")
            outOptions.mBundle = value;
        else if (key == "--lv2")
            outOptions.mPeer = value;
        else if (key == "--runs")
            outOptions.mRuns = std::atoi(value.c_str());
        else if (key == "--seconds")
            outOptions.mSeconds = std::atof(value.c_str());
        else if (key == "--notes")
            outOptions.mOnlyNotes = std::atoi(value.c_str());
        else
            return false;
    }
    return !outOptions.mBundle.empty() && outOptions.mRuns > 0 && outOptions.mSeconds > 0.0;
}
} // namespace

int main(int inCount, char** inArguments)
{
    Options options;
    if (!ParseOptions(inCount, inArguments, options))
    {
        std::fprintf(stderr, "usage: host_bench --vst3 BUNDLE [--lv2 URI] [--runs N] [--seconds S] [--notes K]\n");
        return 1;
    }
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush to zero, denormals are zero
    XInitThreads();
    XSetErrorHandler(&IgnoreXError);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return Run(options);
}
