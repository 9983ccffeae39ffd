// The seeded counterpart of the libFuzzer target: valid state streams, patch
// streams and value records, mutated at random, go to the readers under the
// sanitizers of the test build. A finding fails the test; the seed makes it
// repeatable.
#include "StateInputFeeder.h"

#include "processor/OrvelleAudioFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using tarsine::test::StateInputFeeder;

namespace
{
// Byte flips, inserted and removed runs, and a cut: the damage a file or a
// transfer does, over an input that is otherwise valid.
std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> inBytes, std::mt19937& ioRandom)
{
    auto below = [&](std::size_t inLimit) { return inLimit == 0 ? 0 : ioRandom() % inLimit; };
    const int edits = 1 + static_cast<int>(below(6));
    for (int edit = 0; edit < edits && !inBytes.empty(); ++edit)
    {
        const std::size_t at = below(inBytes.size());
        switch (below(5))
        {
            case 0: inBytes[at] = static_cast<std::uint8_t>(ioRandom()); break;
            case 1: inBytes[at] ^= static_cast<std::uint8_t>(1u << below(8)); break;
            // Lengths and counts at their extremes.
            case 2:
                for (std::size_t byte = at; byte < std::min(at + 4, inBytes.size()); ++byte)
                    inBytes[byte] = below(2) == 0 ? 0xFF : 0x00;
                break;
            case 3:
                inBytes.insert(inBytes.begin() + static_cast<std::ptrdiff_t>(at), below(24),
                               static_cast<std::uint8_t>(ioRandom()));
                break;
            default:
                inBytes.erase(inBytes.begin() + static_cast<std::ptrdiff_t>(at),
                              inBytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + below(24), inBytes.size())));
                break;
        }
    }
    if (below(4) == 0)
        inBytes.resize(below(inBytes.size() + 1));
    return inBytes;
}
} // namespace

TEST(StateInputMutation, MutatedStatesPatchStreamsAndRecordsNeverHarmTheEngine)
{
    StateInputFeeder feeder;
    std::mt19937 random(0x7A25E11);
    for (int round = 0; round < 300; ++round)
    {
        const auto kind = static_cast<StateInputFeeder::Kind>(round % StateInputFeeder::kKindCount);
        // The program or part and the records version vary with the rounds.
        const auto selector = static_cast<std::uint8_t>(kind + 2 * StateInputFeeder::kKindCount * (random() % 6));
        std::vector<std::uint8_t> input;
        if (round % 4 == 3)
        {
            // The libFuzzer target's form: offset and byte edits, perhaps a cut.
            input.resize(3 * (1 + random() % 8) + random() % 2);
            for (std::uint8_t& byte : input)
                byte = static_cast<std::uint8_t>(random());
            input.insert(input.begin(), static_cast<std::uint8_t>(selector + StateInputFeeder::kKindCount));
        }
        else
        {
            input = Mutate(feeder.GetSeed(kind), random);
            input.insert(input.begin(), selector);
        }
        feeder.Feed(input);
    }

    // Whatever was taken over, the engine still takes a good state whole and
    // plays.
    const std::vector<std::uint8_t>& good = feeder.GetSeed(StateInputFeeder::kWholeState);
    Brevoni::Processor::OrvelleAudioFilter& filter = feeder.GetProcessor().GetFilter();
    ASSERT_TRUE(filter.SetFullState(good.data(), static_cast<std::int32_t>(good.size())));
    std::vector<std::uint8_t> state;
    filter.GetFullState(state);
    EXPECT_EQ(state, good);
    float loudest = 0.0f;
    // The state resets both programs at the next block: a note in that very
    // block would be reset with them.
    feeder.RenderBlock(0, 0);
    feeder.RenderBlock(60, 0);
    for (int block = 0; block < 100; ++block)
    {
        feeder.RenderBlock(0, 0);
        for (const float sample : feeder.GetLastBlock())
        {
            ASSERT_TRUE(std::isfinite(sample));
            loudest = std::max(loudest, std::fabs(sample));
        }
    }
    EXPECT_GT(loudest, 0.001f);
}
