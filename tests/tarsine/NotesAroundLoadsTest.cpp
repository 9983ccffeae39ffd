// No note is lost: not in the first blocks after activation, and not while a state, a
// preset or an engine loads (the notes and pitch bends of the silent blocks are played
// when it ends).
// Driven through the raw VST3 interfaces, as a host does, with the audio thread's
// allocations counted.
#include "ActiveInstance.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

namespace TarsineTest
{
namespace
{
IPtr<MemoryStream> Stream(const std::string& inBytes)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    stream->write(const_cast<char*>(inBytes.data()), static_cast<int32>(inBytes.size()), nullptr);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

template <typename Component>
std::string State(Component& inComponent)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    EXPECT_EQ(inComponent.getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
}

// ---------------------------------------------------------------- the probe engine: exact samples

// The probe's internal parameters 7 and 8.
constexpr uint32_t kPresetLoading = 7;
constexpr uint32_t kEngineLoading = 8;
constexpr float kMovedLevel = 0.5f;

struct LoadCase
{
    const char* mName;
    std::function<void(ActiveInstance&)> mBegin;
    std::function<void(ActiveInstance&)> mEnd;
};

bool AllEqual(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd, float inValue)
{
    return std::all_of(inSamples.begin() + static_cast<long>(inBegin), inSamples.begin() + static_cast<long>(inEnd),
                       [inValue](float inSample) { return inSample == inValue; });
}

TEST(NotesAroundLoads, NotesAndValuesOfSilentBlocksArePlayedWhenTheLoadEndsAndANoteOffIsNeverLost)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    std::string componentState;
    std::string controllerState;
    const LoadCase cases[] = {
        {"a host state",
         [&](ActiveInstance& ioActive) {
             componentState = State(*ioActive.mInstance.mComponent);
             controllerState = State(*ioActive.mInstance.mController);
             EXPECT_EQ(ioActive.mInstance.mComponent->setState(Stream(componentState)), kResultOk);
         },
         [&](ActiveInstance& ioActive) {
             EXPECT_EQ(ioActive.mInstance.SetControllerStateAndAwaitConfirmation(Stream(controllerState)), kResultOk);
         }},
        // As the controller ends a load once the processor has played: its
        // "VST_PresetLoading" reaches the processor with the host's next block, which
        // still holds its notes.
        {"a preset", [](ActiveInstance& ioActive) { ioActive.mInstance.SendInternal(kPresetLoading, 1.0f); },
         [](ActiveInstance& ioActive) {
             ioActive.mInstance.SendInternal(kPresetLoading, 0.0f);
             const int64_t vstPresetLoading = ioActive.mInstance.FindParameter(u"VST_PresetLoading");
             ASSERT_GE(vstPresetLoading, 0);
             ioActive.mInstance.mChanges.Add(static_cast<ParamID>(vstPresetLoading), 0, 0.0);
             ioActive.Block();
         }},
        {"an engine",
         [](ActiveInstance& ioActive) { ioActive.mInstance.SendInternal(kEngineLoading, 1.0f); },
         [](ActiveInstance& ioActive) {
             ioActive.mInstance.SendInternal(kEngineLoading, 0.0f);
             ioActive.mInstance.SendInternal(kPresetLoading, 0.0f);
         }},
    };
    constexpr int32 kBlock = 256;
    constexpr size_t kLatency = 32;
    for (const LoadCase& row : cases)
    {
        ActiveInstance active(bundle, 48000.0, kBlock);
        const int64_t level = active.mInstance.FindParameter(u"Level");
        ASSERT_GE(level, 0);
        active.Block();
        // Struck while it loads, with the level moved: silent until the load ends, then
        // the note sounds at the new level.
        row.mBegin(active);
        active.mInstance.NoteOn(0, 60);
        active.mInstance.mChanges.Add(static_cast<ParamID>(level), 10, 0.4);
        active.mInstance.mChanges.Add(static_cast<ParamID>(level), 20, kMovedLevel);
        active.Block();
        active.Block();
        EXPECT_TRUE(AllEqual(active.mOutput, 0, active.End(), 0.0f)) << row.mName;
        row.mEnd(active);
        const size_t played = active.End();
        active.Block();
        EXPECT_TRUE(AllEqual(active.mOutput, played, played + kLatency, 0.0f)) << row.mName;
        EXPECT_TRUE(AllEqual(active.mOutput, played + kLatency, active.End(), kMovedLevel)) << row.mName;

        // Released while it loads: the note ends when the load does, never hangs.
        row.mBegin(active);
        active.mInstance.NoteOff(100, 60);
        active.Block();
        row.mEnd(active);
        const size_t after = active.End();
        active.Block();
        active.Block();
        EXPECT_TRUE(AllEqual(active.mOutput, after, active.End(), 0.0f)) << row.mName;
        EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u) << row.mName;
        EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u) << row.mName;
    }
}

// The host ends no note once it stops processing: a note struck during a load that the
// host interrupts would hang if it sounded when the host starts again.
TEST(NotesAroundLoads, ANoteHeldWhenTheHostStopsIsNotPlayedWhenItStartsAgain)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    ActiveInstance active(bundle, 48000.0, 256);
    active.Block();
    active.mInstance.SendInternal(kEngineLoading, 1.0f);
    active.mInstance.NoteOn(0, 60);
    active.Block();
    active.mInstance.mProcessor->setProcessing(false);
    active.mInstance.mComponent->setActive(false);
    active.mInstance.mComponent->setActive(true);
    active.mInstance.mProcessor->setProcessing(true);
    active.mInstance.SendInternal(kEngineLoading, 0.0f);
    active.mInstance.SendInternal(kPresetLoading, 0.0f);
    active.Block();
    active.Block();
    EXPECT_TRUE(AllEqual(active.mOutput, 0, active.End(), 0.0f));
}

// ---------------------------------------------------------------- the real instrument

class InstrumentNotes : public ::testing::Test
{
protected:
    PluginBundle mBundle{PluginBundle::Content::kBuiltInstrument};
};

struct FirstBlockCase
{
    double mRate;
    int32 mBlock;
};

class FirstBlock : public InstrumentNotes, public ::testing::WithParamInterface<FirstBlockCase>
{
};

// Nothing warms the instance up: the note is in the very first process call.
TEST_P(FirstBlock, ANoteInTheFirstProcessCallSoundsAtOnceAtItsPitch)
{
    const FirstBlockCase& row = GetParam();
    ActiveInstance active(mBundle, row.mRate, row.mBlock);
    active.mInstance.NoteOn(0, 60);
    active.Block();
    active.Block();
    EXPECT_GT(Peak(active.mOutput, 0, active.End()), 1e-3) << "silent in the first two calls";
    active.Blocks(0.5);
    // The strongest component between 100 Hz and 1 kHz is a harmonic of the key, and the
    // fundamental is there too. The default patch's two oscillators beat slowly, so in
    // a short window the octave may outweigh a partly cancelled fundamental.
    const auto begin = static_cast<size_t>(0.1 * row.mRate);
    const auto end = static_cast<size_t>(0.5 * row.mRate);
    double strongest = 0.0;
    double strongestFrequency = 0.0;
    for (double frequency = 100.0; frequency <= 1000.0; frequency += 1.0)
    {
        const double magnitude = Magnitude(active.mOutput, begin, end, frequency, row.mRate);
        if (magnitude > strongest)
        {
            strongest = magnitude;
            strongestFrequency = frequency;
        }
    }
    const double harmonic = std::round(strongestFrequency / PitchOf(60));
    EXPECT_GE(harmonic, 1.0);
    EXPECT_NEAR(strongestFrequency, harmonic * PitchOf(60), harmonic * PitchOf(60) * 0.01);
    EXPECT_GT(Magnitude(active.mOutput, begin, end, PitchOf(60), row.mRate), 0.1 * strongest)
        << "the fundamental is missing";
    EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u);
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, FirstBlock,
                         ::testing::Values(FirstBlockCase{48000.0, 512}, FirstBlockCase{44100.0, 64},
                                           FirstBlockCase{96000.0, 1024}));

TEST_F(InstrumentNotes, ThirtyTwoNotesOfTheFirstBlockAreAllHeard)
{
    constexpr double kRate = 48000.0;
    constexpr int kFirstKey = 48;
    constexpr int kKeys = 32;
    ActiveInstance active(mBundle, kRate, 512);
    for (int key = kFirstKey; key < kFirstKey + kKeys; ++key)
        active.mInstance.NoteOn(0, static_cast<int16>(key));
    active.Blocks(1.1);
    // A second long stretch resolves neighbouring keys; the level between two keys is
    // what a missing key would leave.
    const auto begin = static_cast<size_t>(0.1 * kRate);
    const auto end = static_cast<size_t>(1.1 * kRate);
    for (int key = kFirstKey; key < kFirstKey + kKeys; ++key)
    {
        const double fundamental = Magnitude(active.mOutput, begin, end, PitchOf(key), kRate);
        const double between = Magnitude(active.mOutput, begin, end, PitchOf(key) * std::pow(2.0, 0.5 / 12.0), kRate);
        EXPECT_GT(fundamental, 1e-4) << "key " << key;
        EXPECT_GT(fundamental, 4.0 * between) << "key " << key;
    }
    EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u);
}

// The engine itself drops notes while it is told that a preset loads; a key struck
// and a pitch bend sent during the load reach it once the load has ended, and the key
// then sounds at the pitch it has with that bend outside any load.
struct PresetLoadPlay
{
    const char* mName;
    // The pitch wheel's value sent with the key; none: the wheel stays at rest.
    std::optional<double> mBend;
};

class KeyDuringAPresetLoad : public InstrumentNotes, public ::testing::WithParamInterface<PresetLoadPlay>
{
protected:
    static constexpr double kRate = 48000.0;
    static constexpr int16 kKey = 67;

    // The key and the bend in the instance's next block.
    static void Play(ActiveInstance& ioActive, const std::optional<double>& inBend)
    {
        ioActive.mInstance.NoteOn(0, kKey);
        if (!inBend)
            return;
        const int64_t wheel = ioActive.mInstance.FindParameter(u"Pitch Wheel");
        ASSERT_GE(wheel, 0);
        ioActive.mInstance.mChanges.Add(static_cast<ParamID>(wheel), 0, *inBend);
    }

    // The strongest frequency of the half second that starts a tenth of a second after.
    static double PitchFrom(const ActiveInstance& inActive, size_t inFrom)
    {
        const size_t begin = inFrom + static_cast<size_t>(0.1 * kRate);
        return StrongestFrequency(inActive.mOutput, begin, begin + static_cast<size_t>(0.5 * kRate), kRate, 100.0,
                                  1000.0);
    }
};

TEST_P(KeyDuringAPresetLoad, IsHeardWithItsBendWhenTheLoadEnds)
{
    const PresetLoadPlay& row = GetParam();
    // The position of "PresetLoading" among the instrument's internal parameters; the
    // silence of the load shows that it is the one.
    constexpr uint32_t kInstrumentPresetLoading = 385;
    double expected = PitchOf(kKey);
    if (row.mBend)
    {
        ActiveInstance unloaded(mBundle, kRate, 512);
        unloaded.Block();
        Play(unloaded, row.mBend);
        const size_t struck = unloaded.End();
        unloaded.Blocks(0.6);
        expected = PitchFrom(unloaded, struck);
        EXPECT_GT(PitchClassDistance(expected, PitchOf(kKey)), 0.05) << "the bend moves no pitch";
    }

    ActiveInstance active(mBundle, kRate, 512);
    active.Block();
    active.mInstance.SendInternal(kInstrumentPresetLoading, 1.0f);
    Play(active, row.mBend);
    active.Block();
    active.Block();
    // As the controller ends the load: both parameters back to 0.
    active.mInstance.SendInternal(kInstrumentPresetLoading, 0.0f);
    const int64_t vstPresetLoading = active.mInstance.FindParameter(u"VST_PresetLoading");
    ASSERT_GE(vstPresetLoading, 0);
    active.mInstance.mChanges.Add(static_cast<ParamID>(vstPresetLoading), 0, 0.0);
    active.Block();
    EXPECT_EQ(Peak(active.mOutput, 0, active.End()), 0.0) << "silent while the preset loads";
    const size_t loaded = active.End();
    active.Blocks(0.6);
    const double heard = PitchFrom(active, loaded);
    EXPECT_LT(PitchClassDistance(heard, expected), 0.01) << "heard " << heard << " Hz for " << expected << " Hz";
    const auto begin = loaded + static_cast<size_t>(0.1 * kRate);
    EXPECT_GT(Magnitude(active.mOutput, begin, active.End(), heard, kRate), 1e-3);
    EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u);
}

INSTANTIATE_TEST_SUITE_P(WheelAtRestOrMoved, KeyDuringAPresetLoad,
                         ::testing::Values(PresetLoadPlay{"AtRest", std::nullopt}, PresetLoadPlay{"Up", 0.6},
                                           PresetLoadPlay{"Down", 0.4}),
                         [](const ::testing::TestParamInfo<PresetLoadPlay>& inInfo) { return inInfo.param.mName; });

// The host applies a state between two blocks, on another thread than the audio one,
// while a key is held; that key is released and another struck during the load.
TEST_F(InstrumentNotes, KeysReleasedOrStruckWhileAStateLoadsAreHeardWhenTheLoadEnds)
{
    constexpr double kRate = 48000.0;
    constexpr double kRelease = 1.0;
    constexpr int kReleased = 60;
    constexpr int kStruck = 67;
    ActiveInstance active(mBundle, kRate, 512);
    const std::string componentState = State(*active.mInstance.mComponent);
    const std::string controllerState = State(*active.mInstance.mController);
    active.mInstance.NoteOn(0, kReleased);
    active.Blocks(0.3);
    const size_t held = active.End();
    EXPECT_GT(Peak(active.mOutput, held - 4800, held), 0.01) << "the note sounds before the load";

    // Another thread than the blocks', as a host's message thread.
    std::thread([&] {
        EXPECT_EQ(active.mInstance.mComponent->setState(Stream(componentState)), kResultOk);
    }).join();
    active.Block();
    active.mInstance.NoteOff(200, kReleased);
    active.mInstance.NoteOn(300, kStruck);
    active.Block();
    EXPECT_EQ(Peak(active.mOutput, held, active.End()), 0.0) << "silent while the state loads";
    EXPECT_EQ(active.mInstance.SetControllerStateAndAwaitConfirmation(Stream(controllerState)), kResultOk);
    const size_t loaded = active.End();
    active.Blocks(kRelease + 0.5);

    const auto begin = loaded + static_cast<size_t>(kRelease * kRate);
    const double struck = Magnitude(active.mOutput, begin, active.End(), PitchOf(kStruck), kRate);
    const double released = Magnitude(active.mOutput, begin, active.End(), PitchOf(kReleased), kRate);
    EXPECT_GT(struck, 1e-3) << "the key struck during the load sounds";
    EXPECT_LT(released, struck * 0.01) << "the key released during the load hangs";
    EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u);
}

// At rest the instance tells the host that both channels are silent; a note struck at
// rest sounds in the engine block it falls in, as in an instance that never rested, and
// the block that carries it is no longer marked silent.
TEST_F(InstrumentNotes, AnInstanceAtRestMarksItsBlocksSilentAndAKeyStruckAtRestSoundsAtOnce)
{
    constexpr double kRate = 48000.0;
    constexpr int32 kBlock = 1024;
    constexpr int32 kOffset = 517;
    ActiveInstance fresh(mBundle, kRate, kBlock);
    fresh.mInstance.NoteOn(kOffset, 60);
    fresh.Block();
    fresh.Block();

    ActiveInstance rested(mBundle, kRate, kBlock);
    rested.Blocks(1.0);
    EXPECT_EQ(Peak(rested.mOutput, 0, rested.End()), 0.0);
    EXPECT_EQ(rested.mInstance.mSilenceFlags, 3u);
    const size_t struck = rested.End();
    rested.mInstance.NoteOn(kOffset, 60);
    rested.Block();
    const uint64 flagsOfTheNoteBlock = rested.mInstance.mSilenceFlags;
    rested.Block();
    EXPECT_EQ(rested.mInstance.mSilenceFlags, 0u);

    const auto first = [](const std::vector<float>& inOutput, size_t inFrom) {
        return static_cast<size_t>(std::find_if(inOutput.begin() + static_cast<std::ptrdiff_t>(inFrom), inOutput.end(),
                                                [](float inSample) { return inSample != 0.0f; }) -
                                   inOutput.begin()) - inFrom;
    };
    ASSERT_LT(first(fresh.mOutput, 0), static_cast<size_t>(2 * kBlock)) << "the note was not heard";
    EXPECT_EQ(first(rested.mOutput, struck), first(fresh.mOutput, 0));
    EXPECT_EQ(flagsOfTheNoteBlock, first(fresh.mOutput, 0) < static_cast<size_t>(kBlock) ? 0u : 3u);
    EXPECT_EQ(rested.mInstance.mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(rested.mInstance.mAudioAllocations.mFrees, 0u);
}
} // namespace
} // namespace TarsineTest
