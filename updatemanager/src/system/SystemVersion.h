#pragma once

#include <cstdint>

namespace Brevoni::UpdateManager
{
// What the published platform limits of a release are compared with: the running
// kernel's release, read as major.minor.patch (the patch standing for the service
// pack the limits can name).
bool IsSystemVersionAtLeast(std::uint16_t inMajor, std::uint16_t inMinor, std::uint16_t inServicePackMajor);

// True when the operating system runs 64-bit programs.
bool IsSystem64Bit();
} // namespace Brevoni::UpdateManager
