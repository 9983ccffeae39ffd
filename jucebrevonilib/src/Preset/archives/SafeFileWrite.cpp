#include "Preset/archives/SafeFileWrite.h"

#include "Preset/ProductIdentity.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kTemporaryPattern = ".%%%%%%%%.tmp";
constexpr auto kWriteInProgress = std::chrono::minutes(1);

// "." + target name + kTemporaryPattern, the pattern's digits in lower-case hex.
bool IsTemporaryName(const std::string& inName)
{
    const std::size_t suffix = std::strlen(kTemporaryPattern);
    if (inName.size() < suffix + 2 || inName.front() != '.' ||
        inName.compare(inName.size() - 4, 4, ".tmp") != 0 || inName[inName.size() - suffix] != '.')
        return false;
    for (std::size_t index = inName.size() - suffix + 1; index < inName.size() - 4; ++index)
        if (std::strchr("0123456789abcdef", inName[index]) == nullptr || inName[index] == '\0')
            return false;
    return true;
}

[[noreturn]] void ThrowWithErrno(const std::string& inWhat, const std::string& inPath)
{
    throw std::runtime_error(inWhat + " " + inPath + ": " + std::strerror(errno));
}

void WriteAndSync(const std::string& inPath, const std::string& inContent)
{
    const int descriptor = ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        ThrowWithErrno("cannot create", inPath);
    size_t written = 0;
    while (written < inContent.size())
    {
        const ssize_t result = ::write(descriptor, inContent.data() + written, inContent.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
        {
            ::close(descriptor);
            ThrowWithErrno("cannot write", inPath);
        }
        written += static_cast<size_t>(result);
    }
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0)
        ThrowWithErrno("cannot flush", inPath);
}
} // namespace

void WriteFileSafely(const std::string& inPath, const std::string& inContent)
{
    const fs::path target(inPath);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        throw std::runtime_error("file is read-only: " + inPath);
    // Keeps the original's permissions; a new file gets the usual ones.
    const fs::path temporary =
        target.parent_path() / MakeRandomHexName("." + target.filename().string() + kTemporaryPattern);
    try
    {
        WriteAndSync(temporary.string(), inContent);
        if (fs::exists(status))
            fs::permissions(temporary, status.permissions());
        fs::rename(temporary, target);
    }
    catch (...)
    {
        fs::remove(temporary, error);
        throw;
    }
}

bool RemoveAbandonedTemporary(const fs::path& inPath)
{
    if (!IsTemporaryName(inPath.filename().string()))
        return false;
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(inPath, error);
    if (error || fs::file_time_type::clock::now() - modified < kWriteInProgress)
        return false;
    return fs::remove(inPath, error) && !error;
}
} // namespace Brevoni::JuceBrevoniLib
