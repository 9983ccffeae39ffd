// No note is lost when the host changes how the instrument lays out its voices
// (polyphony, unison voices, play mode, keyboard mode): a key struck in the block that
// brings the change plays with the new layout, and keys held across it, by the fingers
// or by the sustain pedal, go on sounding. The arpeggiator switched on with its first
// keys starts on its first step. Driven through the raw VST3 interfaces, as a host
// does, with the audio thread's allocations counted.
#include "ActiveInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarsineTest
{
namespace
{
constexpr double kAudible = 1e-3;
// The default patch's release has faded out by then.
constexpr double kReleaseSeconds = 1.0;

struct LayoutChange
{
    const char16_t* mParameter;
    double mValue;
    const char* mName;
};

// The steps of the default patch's arpeggiator rate, as its output shows them.
constexpr double kArpStepSeconds = 0.14;

// Of the keys, the one whose fundamental or octave is the strongest over the stretch.
template <size_t Count>
int16 StrongestKey(const ActiveInstance& inActive, size_t inBegin, size_t inEnd, const int16 (&inKeys)[Count])
{
    const double rate = inActive.mInstance.mSampleRate;
    int16 strongest = -1;
    double strongestMagnitude = 0.0;
    for (const int16 key : inKeys)
    {
        const double magnitude = std::max(Magnitude(inActive.mOutput, inBegin, inEnd, PitchOf(key), rate),
                                          Magnitude(inActive.mOutput, inBegin, inEnd, 2.0 * PitchOf(key), rate));
        if (magnitude > strongestMagnitude)
        {
            strongest = key;
            strongestMagnitude = magnitude;
        }
    }
    return strongest;
}

// Every change leaves the default layout (Poly, 32 voices, 2 unison voices, one
// keyboard) for another step.
const LayoutChange kLayoutChanges[] = {
    {u"Polyphony", 29.0 / 30.0, "Polyphony 32 to 31"},
    {u"Unison Voices", 0.5, "Unison Voices 2 to 3"},
    {u"Play Mode", 0.0, "Play Mode to Arp Poly"},
    {u"Play Mode", 0.25, "Play Mode to Mono"},
    {u"Play Mode", 0.5, "Play Mode to Unison"},
    {u"Play Mode", 1.0, "Play Mode to Poly Retrigger"},
    {u"Keyboard Mode", 0.5, "Keyboard Mode to Layer"},
    {u"Keyboard Mode", 1.0, "Keyboard Mode to Split"},
};

struct RateAndBlock
{
    double mRate;
    int32 mBlock;
};

class VoiceLayoutChange : public ::testing::TestWithParam<RateAndBlock>
{
protected:
    ParamID Parameter(ActiveInstance& inActive, const char16_t* inTitle)
    {
        const int64_t id = inActive.mInstance.FindParameter(inTitle);
        EXPECT_GE(id, 0) << "no parameter titled so";
        return static_cast<ParamID>(id);
    }

    // The change and a key in the same block, the key at its first sample: heard
    // within a tenth of a second, held for half a second more, ended by its release.
    void ExpectKeyPlaysThroughChange(ActiveInstance& ioActive, const LayoutChange& inChange, const std::string& inWhen)
    {
        constexpr int16 kKey = 60;
        const std::string label = std::string(inChange.mName) + ", " + inWhen;
        ioActive.mInstance.mChanges.Add(Parameter(ioActive, inChange.mParameter), 0, inChange.mValue);
        ioActive.mInstance.NoteOn(0, kKey);
        const size_t struck = ioActive.End();
        ioActive.Blocks(0.6);
        EXPECT_GT(Peak(ioActive.mOutput, struck, struck + ioActive.Samples(0.1)), kAudible) << label << ": not heard";
        for (double from = 0.1; from < 0.55; from += 0.1)
        {
            const size_t begin = struck + ioActive.Samples(from);
            EXPECT_GT(Peak(ioActive.mOutput, begin, begin + ioActive.Samples(0.1)), kAudible)
                << label << ": silent from " << from << " s on";
        }
        ioActive.mInstance.NoteOff(0, kKey);
        const size_t released = ioActive.End();
        ioActive.Blocks(kReleaseSeconds + 0.2);
        const size_t faded = released + ioActive.Samples(kReleaseSeconds);
        EXPECT_LT(Peak(ioActive.mOutput, faded, ioActive.End()), kAudible) << label << ": the release does not end it";
        EXPECT_EQ(ioActive.mInstance.mAudioAllocations.mAllocations, 0u) << label;
        EXPECT_EQ(ioActive.mInstance.mAudioAllocations.mFrees, 0u) << label;
    }

    PluginBundle mBundle{PluginBundle::Content::kBuiltInstrument};
};

TEST_P(VoiceLayoutChange, AKeyStruckWithTheChangePlaysBeforeActivationAndWhilePlaying)
{
    const RateAndBlock& setup = GetParam();
    for (const LayoutChange& change : kLayoutChanges)
    {
        {
            // The host's first block after activation brings what it set before.
            ActiveInstance active(mBundle, setup.mRate, setup.mBlock);
            ExpectKeyPlaysThroughChange(active, change, "before activation");
        }
        {
            ActiveInstance active(mBundle, setup.mRate, setup.mBlock);
            for (int block = 0; block < 40; ++block)
                active.Block();
            ExpectKeyPlaysThroughChange(active, change, "while playing");
        }
    }
}

// Eight keys held, by the fingers or by the sustain pedal once released, while the
// polyphony goes down to eight voices and back up: each key is heard all along (by
// its fundamental or, where the default patch's two detuned oscillators cancel it for
// a moment, its octave), and none hangs once the keys, or the pedal, are up.
TEST_P(VoiceLayoutChange, HeldKeysGoOnSoundingWhileThePolyphonyShrinksAndGrows)
{
    const RateAndBlock& setup = GetParam();
    // No key is another's octave.
    const int16 kKeys[] = {48, 51, 55, 58, 62, 65, 68, 71};
    for (const bool pedalled : {false, true})
    {
        const char* holder = pedalled ? "under the pedal" : "held down";
        ActiveInstance active(mBundle, setup.mRate, setup.mBlock);
        const ParamID polyphony = Parameter(active, u"Polyphony");
        const ParamID pedal = Parameter(active, u"Sustain Pedal");
        if (pedalled)
            active.mInstance.mChanges.Add(pedal, 0, 1.0);
        for (const int16 key : kKeys)
            active.mInstance.NoteOn(0, key);
        active.Blocks(0.2);
        if (pedalled)
            for (const int16 key : kKeys)
                active.mInstance.NoteOff(0, key);
        active.Blocks(0.1);
        auto expectAllKeys = [&](const char* inStage) {
            const size_t begin = active.End();
            active.Blocks(0.6);
            for (const int16 key : kKeys)
            {
                const double fundamental = Magnitude(active.mOutput, begin, active.End(), PitchOf(key), setup.mRate);
                const double octave = Magnitude(active.mOutput, begin, active.End(), 2.0 * PitchOf(key), setup.mRate);
                EXPECT_GT(std::max(fundamental, octave), 1e-4) << "key " << key << " " << holder << " " << inStage;
            }
        };
        expectAllKeys("before the change");
        active.mInstance.mChanges.Add(polyphony, 0, 6.0 / 30.0);
        expectAllKeys("with 8 voices");
        active.mInstance.mChanges.Add(polyphony, 0, 1.0);
        expectAllKeys("with 32 voices again");

        if (pedalled)
            active.mInstance.mChanges.Add(pedal, 0, 0.0);
        else
            for (const int16 key : kKeys)
                active.mInstance.NoteOff(0, key);
        const size_t released = active.End();
        active.Blocks(kReleaseSeconds + 0.2);
        EXPECT_LT(Peak(active.mOutput, released + active.Samples(kReleaseSeconds), active.End()), kAudible)
            << "a key " << holder << " hangs";
        EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u) << holder;
        EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u) << holder;
    }
}

// The arpeggiator switched on in the block of its first keys, C4, E4 and G4 struck
// together: the arpeggio starts at once with its first step, C4, and E4 follows.
// Before activation and while playing.
TEST_P(VoiceLayoutChange, AnArpeggioSwitchedOnWithItsFirstKeysStartsOnItsFirstStep)
{
    const RateAndBlock& setup = GetParam();
    const int16 kKeys[] = {60, 64, 67};
    for (const int warmBlocks : {0, 40})
    {
        ActiveInstance active(mBundle, setup.mRate, setup.mBlock);
        for (int block = 0; block < warmBlocks; ++block)
            active.Block();
        // "Up", the first of the arpeggiator's modes after "Off".
        active.mInstance.mChanges.Add(Parameter(active, u"Arpeggiator"), 0, 0.25);
        for (const int16 key : kKeys)
            active.mInstance.NoteOn(0, key);
        const size_t struck = active.End();
        active.Blocks(1.0);
        const std::string label = "after " + std::to_string(warmBlocks) + " blocks";
        size_t onset = struck;
        while (onset < active.End() && std::abs(active.mOutput[onset]) < kAudible)
            ++onset;
        EXPECT_LT(onset - struck, active.Samples(0.02)) << label << ": a late start";
        const size_t step = active.Samples(kArpStepSeconds);
        // The middle halves of the first two steps.
        EXPECT_EQ(StrongestKey(active, onset + step / 4, onset + step * 3 / 4, kKeys), 60) << label;
        EXPECT_EQ(StrongestKey(active, onset + step * 5 / 4, onset + step * 7 / 4, kKeys), 64) << label;
        EXPECT_EQ(active.mInstance.mAudioAllocations.mAllocations, 0u);
        EXPECT_EQ(active.mInstance.mAudioAllocations.mFrees, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlockSizes, VoiceLayoutChange,
                         ::testing::Values(RateAndBlock{48000.0, 512}, RateAndBlock{44100.0, 64}));
} // namespace
} // namespace TarsineTest
