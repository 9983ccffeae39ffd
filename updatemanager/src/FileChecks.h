#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Brevoni::UpdateManager
{
// Size of the file in bytes; 0 when it does not exist or cannot be read.
std::int64_t GetFileSizeOf(const std::filesystem::path& inFile);

// MD5 of the file's bytes as 32 lowercase hex digits; empty when the file does not
// exist or cannot be read to its end.
std::string ComputeFileChecksum(const std::filesystem::path& inFile);
} // namespace Brevoni::UpdateManager
