#pragma once

#include <cstddef>

namespace tarsine
{
// Raw storage of one pool slot. Every module type that a pool serves must fit
// in that pool's slot class (each module type checks this where it joins the
// type table); the sizes are chosen for the largest module of the class.
template <std::size_t Size>
struct ModuleSlotStorage
{
    static constexpr std::size_t kSize = Size;
    alignas(16) std::byte mBytes[Size];
};

// Oscillators: band-limited step rings and waveform kernel state.
struct OscillatorSlot : ModuleSlotStorage<4096>
{
};
// Small and medium modules of voices, programs and the global section.
struct VoiceModuleWrapperA : ModuleSlotStorage<1024>
{
};
// Envelopes and other small voice modules.
struct VoiceModuleWrapperB : ModuleSlotStorage<1024>
{
};
// Equaliser, ring modulator, LFO, sequencer and other medium modules.
struct VoiceModuleWrapperC : ModuleSlotStorage<4096>
{
};
// Voice filters.
struct VoiceModuleWrapperD : ModuleSlotStorage<2048>
{
};
// The chorus: 1 MiB of delay memory (half of it used below about 100 kHz)
// and its state.
struct VoiceModuleWrapperE : ModuleSlotStorage<1024 * 1024 + 8192>
{
};
// The long delay lines: two channels of 768000 doubles and their state.
struct VoiceModuleWrapperF : ModuleSlotStorage<2 * 768000 * sizeof(double) + 16384>
{
};
} // namespace tarsine
