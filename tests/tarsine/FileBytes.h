#pragma once
// A file's bytes as a test reads them back, and how often a text holds a part.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace TarsineTest
{
// Empty when the file cannot be read.
inline std::string ReadBytes(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Overlapping occurrences count each.
inline std::size_t Count(const std::string& inText, const std::string& inPart)
{
    std::size_t count = 0;
    for (std::size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + 1))
        ++count;
    return count;
}
} // namespace TarsineTest
