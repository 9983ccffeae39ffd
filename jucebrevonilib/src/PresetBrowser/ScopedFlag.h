#pragma once

namespace Brevoni::JuceBrevoniLib
{
// Raises a re-entrancy flag for its lifetime and lowers it however the scope ends.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};
} // namespace Brevoni::JuceBrevoniLib
