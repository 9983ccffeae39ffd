// A played note through the loaded library, driven exactly as the plug-in
// drives it: Begin, parameters, End, MIDI, then one 32-sample block at a time.
#include "SignalAnalysis.h"

#include "LoadedEngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
class NoteEndToEnd : public tarsine::test::LoadedEngineTest
{
protected:
    bool Silent() const
    {
        return std::all_of(std::begin(mLeft), std::end(mLeft), [](float inSample) { return inSample == 0.0f; }) &&
               std::all_of(std::begin(mRight), std::end(mRight), [](float inSample) { return inSample == 0.0f; });
    }
};
} // namespace

TEST_F(NoteEndToEnd, MiddleCSoundsAtOnceInBothChannelsAndEndsInExactSilence)
{
    for (int block = 0; block < 4; ++block)
    {
        Block();
        ASSERT_TRUE(Silent()) << "block " << block;
    }

    Block({Note(0x90, 60, 100)});
    bool heard = !Silent();
    for (int block = 1; block < 3 && !heard; ++block)
    {
        Block();
        heard = !Silent();
    }
    EXPECT_TRUE(heard) << "no sound within three blocks";

    std::vector<float> sound;
    for (int block = 0; block < 600; ++block)
    {
        Block();
        ASSERT_TRUE(std::equal(std::begin(mLeft), std::end(mLeft), std::begin(mRight)));
        sound.insert(sound.end(), std::begin(mLeft), std::end(mLeft));
    }
    const auto [low, high] = std::minmax_element(sound.begin(), sound.end());
    EXPECT_GT(*high - *low, 0.05f);
    EXPECT_LT(*high - *low, 4.0f);
    EXPECT_NEAR(tarsine::test::EstimateFrequency(sound, kSampleRate, 150.0, 400.0), 261.6, 2.0);

    // The release (about 62 ms) dies away and the freed voice leaves exact 0.
    Block({Note(0x80, 60, 0)});
    int blocks = 0;
    while (!Silent() && blocks < 3000)
    {
        Block();
        ++blocks;
    }
    EXPECT_LT(blocks, 3000);
    for (int block = 0; block < 50; ++block)
    {
        Block();
        ASSERT_TRUE(Silent()) << "block " << block << " after the release";
    }
}
