#pragma once

#include <filesystem>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Why nothing can be written into inFolder, in words for the user: it (or the first
// of its parents that exists) is a file, cannot be read or written, or lies on a full
// disk.
// Empty when a file can be written there.
std::string DescribeFolderProblem(const std::filesystem::path& inFolder);
} // namespace Brevoni::JuceBrevoniLib
