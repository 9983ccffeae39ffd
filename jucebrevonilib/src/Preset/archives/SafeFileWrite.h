#pragma once

#include <filesystem>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Replaces inPath with inContent so that a failure at any point leaves the previous
// file as it was: the bytes go to a temporary file in the same folder, are flushed
// to the disk and only then renamed over the target. A target the user made
// read-only is refused rather than replaced. Throws std::runtime_error.
void WriteFileSafely(const std::string& inPath, const std::string& inContent);

// Removes inPath when it is the temporary file of a write that never ended (the
// process died before its rename) and answers whether it did. A temporary that may
// still be written (modified within the last minute, as by another process saving
// now) is left alone.
bool RemoveAbandonedTemporary(const std::filesystem::path& inPath);
} // namespace Brevoni::JuceBrevoniLib
