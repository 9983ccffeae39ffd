// Renders the engine of the processor library given as the first argument
// and writes every output sample, both channels, to the file given as the
// second: idle, one note, 32 held notes, retriggers, every effect of the
// lines and of the stereo units, with long silences between so that every
// tail dies out and sound comes back into quiet units; then the notes once
// more from a fresh processor in calls of odd sizes that cut across the
// engine's blocks, into OUTPUT.odd. Two builds of the engine render the same
// when the files are the same bytes (cmp). With the
// arguments "idle N" it only renders N idle blocks ("effects N": with every
// effect on), with "held K N" N blocks of K held notes, for a profiler.
// The engine runs at 48 kHz, or at the rate TARSINE_DUMP_RATE names: two
// builds that must agree only at one rate are compared there.
#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"
#include "tests/processor/CoarseMonotonicClock.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr float kDefaultSampleRate = 48000.0f;

float SampleRate()
{
    static const float sRate = [] {
        const char* named = std::getenv("TARSINE_DUMP_RATE");
        const float rate = named != nullptr ? std::strtof(named, nullptr) : 0.0f;
        return rate > 0.0f ? rate : kDefaultSampleRate;
    }();
    return sRate;
}
constexpr int kBlockSize = 32;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::int32_t kPolyphony = 966;
constexpr std::int32_t kLineTypes[] = {249, 333, 588, 672};
constexpr float kLineKinds[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f};
constexpr std::int32_t kUnitTypes[] = {936, 951};
constexpr float kUnitKinds[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f};
// Two seconds: longer than any tail of the default patch and its effects.
constexpr int kQuietBlocks = 3000;
// A minute: every unit alone, at its default settings, dies out to exact
// zeros and its whole memory (sixteen seconds for the stereo delay) is
// silent again before the next note.
constexpr int kDelayMemoryBlocks = 90000;

class Engine
{
public:
    explicit Engine(const char* inPath)
    {
        if (!mLibrary.Open(inPath))
        {
            std::fprintf(stderr, "cannot load %s: %s\n", inPath, mLibrary.GetLastError().c_str());
            std::exit(1);
        }
        auto getFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        mFactory = getFactory();
        mProcessor = mFactory->CreateProcessor();
        mV4 = dynamic_cast<IProcessor_V4*>(mProcessor);
        float rate = SampleRate();
        if (mV4 == nullptr || !mProcessor->Init(nullptr, false, 0) || mV4->SetupProcessing(rate) != kBlockSize ||
            !mProcessor->SetSampleRate(&rate))
        {
            std::fprintf(stderr, "the processor did not start\n");
            std::exit(1);
        }
    }

    ~Engine()
    {
        delete mProcessor;
        delete mFactory;
    }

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

    // inBlocks engine blocks of samples, handed over in calls of 32 samples
    // or, with odd calls on, of sizes that cut across the engine's blocks.
    void Render(int inBlocks)
    {
        static constexpr int kOddSizes[] = {100, 17, 256, 5, 64, 3, 31, 33};
        for (int left = inBlocks * kBlockSize; left > 0;)
        {
            const int size = mOddCalls ? std::min(left, kOddSizes[mCalls++ % std::size(kOddSizes)]) : kBlockSize;
            RenderCall(size);
            left -= size;
        }
    }

    void SetOddCalls(bool inOn) { mOddCalls = inOn; }

    void Chord(std::uint8_t inStatus, int inCount)
    {
        for (int key = 0; key < inCount; ++key)
            Note(inStatus, 36 + key);
    }

    const std::vector<float>& Sound() const { return mSound; }
    const std::vector<unsigned char>& Lists() const { return mLists; }

private:
    static constexpr int kLargestCall = 256;

    void RenderCall(int inSamples)
    {
        float left[kLargestCall] = {};
        float right[kLargestCall] = {};
        float* channels[2] = {left, right};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = inSamples;
        data.mTransportV3.mSampleRate = SampleRate();
        mV4->ProcessBlockV4(&data);
        ParameterPacket* parameters = nullptr;
        ParameterDataRecord* records = nullptr;
        MidiPacket* midi = nullptr;
        std::int32_t count = 0;
        mProcessor->GetOutputParameters(&parameters, &count);
        Keep(parameters, count);
        mProcessor->GetOutputParameterData(&records, &count);
        Keep(records, count);
        mProcessor->GetOutputMidi(&midi, &count);
        Keep(midi, count);
        mSound.insert(mSound.end(), left, left + inSamples);
        mSound.insert(mSound.end(), right, right + inSamples);
    }

    // The output lists go into the comparison too: the engine's values for
    // the editor must not change either.
    template <typename Packet>
    void Keep(const Packet* inPackets, std::int32_t inCount)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(inPackets);
        mLists.push_back(static_cast<unsigned char>(inCount));
        if (inPackets != nullptr && inCount > 0)
            mLists.insert(mLists.end(), bytes, bytes + sizeof(Packet) * static_cast<std::size_t>(inCount));
    }

    Brevoni::Platform::DynamicLibrary mLibrary;
    IProcessorFactory* mFactory = nullptr;
    IProcessor* mProcessor = nullptr;
    IProcessor_V4* mV4 = nullptr;
    std::vector<float> mSound;
    std::vector<unsigned char> mLists;
    bool mOddCalls = false;
    std::size_t mCalls = 0;
};

void PlayNotes(Engine& ioEngine)
{
    ioEngine.Set(kPolyphony, 1.0f);
    ioEngine.Render(200);
    ioEngine.Note(kNoteOn, 60);
    ioEngine.Render(400);
    ioEngine.Note(kNoteOff, 60);
    ioEngine.Render(kQuietBlocks);
    ioEngine.Chord(kNoteOn, 32);
    ioEngine.Render(400);
    for (int retrigger = 0; retrigger < 8; ++retrigger)
    {
        ioEngine.Chord(kNoteOff, 32);
        ioEngine.Chord(kNoteOn, 32);
        ioEngine.Render(75);
    }
    ioEngine.Chord(kNoteOff, 32);
    ioEngine.Render(kQuietBlocks);
    ioEngine.Note(kNoteOn, 64);
    ioEngine.Render(300);
    ioEngine.Note(kNoteOff, 64);
    ioEngine.Render(kQuietBlocks);
}

void AllEffectsOn(Engine& ioEngine)
{
    const float lineKinds[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int line = 0; line < 4; ++line)
        ioEngine.Set(kLineTypes[line], lineKinds[line]);
    ioEngine.Set(kUnitTypes[0], 0.5f);
    ioEngine.Set(kUnitTypes[1], 0.75f);
}

// Each effect alone in a line and in a unit, played, left to die out and
// played again; then all of them at once.
void PlayEffects(Engine& ioEngine)
{
    for (const std::int32_t line : kLineTypes)
        for (const float kind : kLineKinds)
        {
            ioEngine.Set(line, kind);
            ioEngine.Chord(kNoteOn, 8);
            ioEngine.Render(150);
            ioEngine.Chord(kNoteOff, 8);
            ioEngine.Render(kQuietBlocks / 2);
            ioEngine.Note(kNoteOn, 60);
            ioEngine.Render(100);
            ioEngine.Note(kNoteOff, 60);
            ioEngine.Render(400);
        }
    for (const std::int32_t unit : kUnitTypes)
        for (const float kind : kUnitKinds)
        {
            ioEngine.Set(unit, kind);
            ioEngine.Chord(kNoteOn, 8);
            ioEngine.Render(150);
            ioEngine.Chord(kNoteOff, 8);
            ioEngine.Render(kDelayMemoryBlocks);
            ioEngine.Note(kNoteOn, 60);
            ioEngine.Render(100);
            ioEngine.Note(kNoteOff, 60);
            ioEngine.Render(400);
        }
    AllEffectsOn(ioEngine);
    ioEngine.Chord(kNoteOn, 32);
    ioEngine.Render(400);
    ioEngine.Chord(kNoteOff, 32);
    ioEngine.Render(kQuietBlocks * 2);
    ioEngine.Chord(kNoteOn, 4);
    ioEngine.Render(200);
    ioEngine.Chord(kNoteOff, 4);
    // Long enough for the delay's whole memory to be silent again before the
    // last note.
    ioEngine.Render(kDelayMemoryBlocks);
    ioEngine.Note(kNoteOn, 67);
    ioEngine.Render(200);
    ioEngine.Note(kNoteOff, 67);
    ioEngine.Render(kQuietBlocks);
}

bool Write(const char* inPath, const std::vector<float>& inSound, const std::vector<unsigned char>& inLists)
{
    FILE* file = std::fopen(inPath, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(inSound.data(), sizeof(float), inSound.size(), file) == inSound.size() &&
                         std::fwrite(inLists.data(), 1, inLists.size(), file) == inLists.size();
    return std::fclose(file) == 0 && written;
}
} // namespace

int main(int inCount, char** inArguments)
{
    if (inCount < 3)
    {
        std::fprintf(stderr, "usage: %s LIBRARY OUTPUT [idle BLOCKS | effects BLOCKS | held KEYS BLOCKS]\n", inArguments[0]);
        return 2;
    }
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush to zero, denormals are zero, as hosts run
    Engine engine(inArguments[1]);
    if (inCount > 4 && (std::string(inArguments[3]) == "idle" || std::string(inArguments[3]) == "effects"))
    {
        if (std::string(inArguments[3]) == "effects")
            AllEffectsOn(engine);
        engine.Render(std::atoi(inArguments[4]));
        return 0;
    }
    if (inCount > 5 && std::string(inArguments[3]) == "held")
    {
        engine.Set(kPolyphony, 1.0f);
        engine.Render(10);
        engine.Chord(kNoteOn, std::atoi(inArguments[4]));
        engine.Render(std::atoi(inArguments[5]));
        return 0;
    }
    PlayNotes(engine);
    PlayEffects(engine);
    // The notes again from a fresh processor, handed over in calls that cut
    // across the engine's blocks.
    Engine odd(inArguments[1]);
    odd.SetOddCalls(true);
    PlayNotes(odd);
    if (!Write(inArguments[2], engine.Sound(), engine.Lists()) ||
        !Write((std::string(inArguments[2]) + ".odd").c_str(), odd.Sound(), odd.Lists()))
        return 1;
    std::printf("%zu and %zu samples written\n", engine.Sound().size(), odd.Sound().size());
    return 0;
}
