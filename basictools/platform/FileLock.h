#pragma once

#include <string>

namespace Brevoni::Platform
{
// Held while one process reads, merges and writes a file that other processes write
// too: an advisory lock on a companion file ("<path>.lock"), which outlives the
// renames that replace the file itself. Released when destroyed, and by the system
// when the process dies, so a crash never leaves the file locked.
class FileLock
{
public:
    // Waits for the lock; not held when the companion file cannot be made.
    explicit FileLock(const std::string& inPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsHeld() const { return mHeld; }

private:
    int mDescriptor = -1;
    bool mHeld = false;
};
} // namespace Brevoni::Platform
