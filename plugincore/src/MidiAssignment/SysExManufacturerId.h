#pragma once

#include <array>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// Begins every system-exclusive frame sent to a hardware controller. 0x7D is the
// identifier MIDI sets aside for non-commercial use, so no registered maker's devices
// act on these frames; the two bytes after it tell our controllers' frames apart from
// other non-commercial traffic. Kept here only: the controllers' firmware matches it.
inline constexpr std::array<uint8_t, 3> kSysExManufacturerId = {0x7D, 0x42, 0x56};
} // namespace Brevoni::WrapperLib
