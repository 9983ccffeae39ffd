#pragma once

#include <filesystem>
#include <istream>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// inPath with "_<n>" between its stem and its extension, in the same folder.
std::filesystem::path MakeNumberedPath(const std::filesystem::path& inPath, int inNumber);
// Lower-case hexadecimal MD5 of everything the stream yields, read in 8192-byte blocks.
std::string ComputeStreamMd5(std::istream& ioStream);
// Same size first, then same MD5; a file whose size cannot be read is different.
bool IsSameFileContent(const std::filesystem::path& inPath, const std::string& inData);
} // namespace Brevoni::JuceBrevoniLib
