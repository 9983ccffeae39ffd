#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Brevoni::Processor
{
// The processor library's fixed vocabulary and report lists: names of the
// effect kinds, stereo effects, modulation sources and notes; the parameters
// that belong to one effect kind only; and the parameters reported on every
// block.
class ProcessorTables
{
public:
    static constexpr std::array<const char*, 6> kEffectKindNames = {
        "No Effect", "Chorus/Flanger", "Distortion", "Param EQ", "Phaser", "Ring Mod"};
    static constexpr std::array<const char*, 5> kStereoEffectNames = {
        "No Effect", "Stereo Chorus/Flanger", "Stereo Delay", "Stereo Reverb", "Stereo Phaser"};
    static constexpr std::array<const char*, 10> kModulationSourceNames = {
        "None", "Key Follow", "Envelope 1", "Envelope 2", "Galaxy X Rotated", "Galaxy Y Rotated",
        "LFO", "Sequencer", "Velocity", "Aftertouch"};
    static constexpr std::array<const char*, 12> kNoteNames = {"C", "C#", "D", "D#", "E", "F",
                                                               "F#", "G", "G#", "A", "A#", "B"};
    // Compared with what was reported last, every block.
    static constexpr std::array<std::int32_t, 4> kPolledOutputParameters = {930, 929, 235, 234};
    // Values fed back by the kernel, in report order.
    static constexpr std::array<std::int32_t, 12> kKernelFeedbackParameters = {978, 977, 980, 979, 970, 969,
                                                                               972, 971, 974, 973, 976, 975};

    // The line-0 indices that only effect kind inKind uses; empty for kind 0
    // and kinds outside 1 .. 5.
    static std::span<const std::int32_t> GetEffectKindParameters(std::int32_t inKind);
    // Pitch-class name of a MIDI note; negative notes count down from C.
    static const char* GetNoteName(std::int32_t inNote);
};
} // namespace Brevoni::Processor
