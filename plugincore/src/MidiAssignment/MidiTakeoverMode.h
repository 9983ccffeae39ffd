#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
// How a controller whose position differs from its parameter's value takes the
// parameter over. Cells keep the mode as a plain 32-bit integer, so the values are
// part of the stored tables.
enum MidiTakeoverMode : int32_t
{
    kMidiTakeoverNone = 0,
    kMidiTakeoverHook = 1,
    kMidiTakeoverScale = 2,
    kMidiTakeoverLegacyRelative = 3,
    kMidiTakeoverKnob = 4,
    kMidiTakeoverGlobal = 5
};
} // namespace Brevoni::WrapperLib
