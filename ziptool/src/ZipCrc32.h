#pragma once

#include <cstdint>
#include <string_view>

namespace Brevoni::zip
{
// The CRC-32 of zip archives (reflected 0x04C11DB7, initial and final complement).
uint32_t ComputeCrc32(std::string_view inBytes);
} // namespace Brevoni::zip
