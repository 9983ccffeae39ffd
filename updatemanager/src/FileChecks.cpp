#include "updatemanager/src/FileChecks.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <array>
#include <fstream>
#include <system_error>

namespace Brevoni::UpdateManager
{
std::int64_t GetFileSizeOf(const std::filesystem::path& inFile)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(inFile, error))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(inFile, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::string ComputeFileChecksum(const std::filesystem::path& inFile)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(inFile, error))
        return {};
    std::ifstream stream(inFile, std::ios::in | std::ios::binary);
    if (!stream)
        return {};

    Poco::MD5Engine digest;
    std::array<char, 8192> block{};
    while (stream)
    {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        digest.update(block.data(), static_cast<std::size_t>(stream.gcount()));
    }
    // A read that stopped before the end leaves a checksum of part of the file.
    if (!stream.eof() || stream.bad())
        return {};
    return Poco::DigestEngine::digestToHex(digest.digest());
}
} // namespace Brevoni::UpdateManager
