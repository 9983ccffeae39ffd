#pragma once

#include "processor/modules/ModuleConnection.h"

#include <array>
#include <cstdint>
#include <span>

namespace tarsine
{
// Words firstWord .. lastWord of a position's block take a value.
struct PatchValue
{
    std::uint8_t mPosition;
    std::uint16_t mFirstWord;
    std::uint16_t mLastWord;
    std::int16_t mValue;
};

// The instrument's own start values, written over the module types' default
// blocks: those of its two parts, of their per-voice effect lines, of the
// global blocks, and the voice connections of every program.
class OrvelleDefaultPatch
{
public:
    static constexpr int kDefaultConnectionCount = 45;

    // Positions 0 to 9 and 23 to 30 of each part.
    static std::span<const PatchValue> GetProgramValues();
    // The per-voice effect positions 10 to 19 of each part.
    static std::span<const PatchValue> GetVoiceEffectValues();
    // Everything of the global blocks but the multi setup's type defaults.
    static std::span<const PatchValue> GetGlobalValues();

    // In the order they are built: the gate drives both envelopes and the
    // voice controller, which drives both oscillators; the oscillators feed
    // the mixer, the two filters in series and the amplifier; envelopes, LFO,
    // sequencer and noise provide the modulations.
    static std::array<ModuleConnection, kDefaultConnectionCount> GetDefaultConnections();
};
} // namespace tarsine
