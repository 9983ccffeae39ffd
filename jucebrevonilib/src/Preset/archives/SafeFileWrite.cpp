#include "Preset/archives/SafeFileWrite.h"

#include "Preset/ProductIdentity.h"

#include <cerrno>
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
    const fs::path temporary = target.parent_path() / MakeRandomHexName("." + target.filename().string() + ".%%%%%%%%.tmp");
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
} // namespace Brevoni::JuceBrevoniLib
