#pragma once

// Hands arbitrary bytes to every reader of the engine state, as a host, a
// damaged project file or an attacker could: the whole state, a program's
// patch stream and the parameter value records. Shared by the seeded
// mutation test and the libFuzzer target, so both reach the same readers.
#include "processor/TarsineProcessor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tarsine::test
{
class StateInputFeeder
{
public:
    enum Kind
    {
        kWholeState,
        kPatchStream,
        kParameterRecords,
        kKindCount
    };

    StateInputFeeder();

    // The first byte picks the kind of input and whether the rest is the
    // input itself or edits to a valid one (pairs of a 16-bit offset and a
    // byte, a last odd byte cutting the input short); then one block with a
    // note is rendered.
    void Feed(std::span<const std::uint8_t> inInput);

    // A valid input of each kind, written by this engine.
    const std::vector<std::uint8_t>& GetSeed(Kind inKind) const { return mSeeds[inKind]; }
    Brevoni::Processor::TarsineProcessor& GetProcessor() { return *mProcessor; }
    // One block, a note starting and one ending at it (0: none).
    void RenderBlock(std::uint8_t inNoteOn, std::uint8_t inNoteOff);
    // The left channel of the last block.
    std::span<const float> GetLastBlock() const { return mLeft; }

private:
    static std::vector<std::uint8_t> ApplyEdits(const std::vector<std::uint8_t>& inSeed,
                                                std::span<const std::uint8_t> inEdits);

    std::unique_ptr<Brevoni::Processor::TarsineProcessor> mProcessor;
    std::array<std::vector<std::uint8_t>, kKindCount> mSeeds;
    float mLeft[32] = {};
    float mRight[32] = {};
};
} // namespace tarsine::test
