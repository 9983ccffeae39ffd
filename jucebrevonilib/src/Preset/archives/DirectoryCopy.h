#pragma once

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
// Copies the whole tree of inSource into inDestination, which must not exist yet;
// symbolic links are copied as links. Throws std::runtime_error for a missing source
// or an existing destination, std::filesystem::filesystem_error for a failing copy.
void CopyDirectoryRecursively(const std::filesystem::path& inSource, const std::filesystem::path& inDestination);

// True when both trees hold the same folders, links and files with the same bytes.
bool DirectoryTreesEqual(const std::filesystem::path& inFirst, const std::filesystem::path& inSecond);
} // namespace Brevoni::JuceBrevoniLib
