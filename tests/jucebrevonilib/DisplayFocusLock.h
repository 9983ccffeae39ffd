#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace TestSupport
{
// The keyboard focus belongs to one window of the whole X display: tests that type
// on the same display take turns, or another test's window takes the focus (and
// ends the edit) halfway through.
class DisplayFocusLock
{
public:
    DisplayFocusLock()
    {
        const char* display = std::getenv("DISPLAY");
        const std::string path
            = std::string("/tmp/tarsine-keyboard-focus") + (display != nullptr ? display : "") + ".lock";
        mFile = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (mFile >= 0)
            ::flock(mFile, LOCK_EX);
    }
    ~DisplayFocusLock()
    {
        if (mFile >= 0)
            ::close(mFile);
    }
    DisplayFocusLock(const DisplayFocusLock&) = delete;
    DisplayFocusLock& operator=(const DisplayFocusLock&) = delete;

private:
    int mFile = -1;
};
} // namespace TestSupport
