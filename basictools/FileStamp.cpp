#include "basictools/FileStamp.h"

#include <sys/stat.h>

#include <ctime>

namespace Brevoni
{
namespace
{
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// Well above the coarsest tick of the file systems a data folder lives on.
constexpr int64_t kSettledNs = kNanosecondsPerSecond / 10;

int64_t Nanoseconds(const timespec& inTime)
{
    return static_cast<int64_t>(inTime.tv_sec) * kNanosecondsPerSecond + inTime.tv_nsec;
}
} // namespace

std::optional<FileStamp> FileStamp::Read(const std::string& inPath)
{
    struct stat status{};
    if (::stat(inPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                     static_cast<int64_t>(status.st_size), Nanoseconds(status.st_mtim)};
}

bool FileStamp::IsSettled() const
{
    timespec now{};
    return ::clock_gettime(CLOCK_REALTIME, &now) == 0 && Nanoseconds(now) - mModifiedNs >= kSettledNs;
}
} // namespace Brevoni
