#include "FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Brevoni::Platform
{
FileLock::FileLock(const std::string& inPath)
    : mDescriptor(::open((inPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
{
    if (mDescriptor < 0)
        return;
    int result = 0;
    do
        result = ::flock(mDescriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    mHeld = result == 0;
}

FileLock::~FileLock()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}
} // namespace Brevoni::Platform
