#pragma once

#include <cstdint>

namespace Brevoni::Platform
{
inline constexpr int kNoScanCode = -1;

// The hardware scan code (the position of the key on the keyboard, as the evdev
// codes number them: A is 30, Z is 44) of the key that types inCharacter in the
// current keyboard layout. Where the windowing system cannot say, the key that types
// it on a US layout; kNoScanCode when none does. Message thread only.
int GetKeyScanCode(uint32_t inCharacter);
// The US layout's answer alone.
int GetUsLayoutScanCode(uint32_t inCharacter);
} // namespace Brevoni::Platform
