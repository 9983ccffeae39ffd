#pragma once

namespace Brevoni::JuceBrevoniLib
{
// Raises a flag for its own lifetime and lowers it on every way out, so that an
// action guarding against its own echoes cannot stay deaf after a throwing call.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& ioFlag)
        : mFlag(ioFlag)
    {
        mFlag = true;
    }
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};
} // namespace Brevoni::JuceBrevoniLib
