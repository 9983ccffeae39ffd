#include "updatemanager/src/InstallerRing.h"

namespace Brevoni::UpdateManager
{
bool InstallerRing::Push(Installer* inInstaller)
{
    const std::uint32_t write = mWrite.load(std::memory_order_relaxed);
    const std::uint32_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire))
        return false;
    mSlots[write] = inInstaller;
    mWrite.store(next, std::memory_order_release);
    return true;
}

bool InstallerRing::Pop(Installer*& outInstaller)
{
    const std::uint32_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
        return false;
    outInstaller = mSlots[read];
    mRead.store(Next(read), std::memory_order_release);
    return true;
}

bool InstallerRing::IsEmpty() const
{
    return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire);
}
} // namespace Brevoni::UpdateManager
