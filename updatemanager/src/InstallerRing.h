#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace Brevoni::UpdateManager
{
class Installer;

// Hands installer records from one thread to one other without locking. Holds at
// most kSlots - 1 records; the records stay their owner's.
class InstallerRing
{
public:
    static constexpr std::uint32_t kSlots = 33;

    // Producer side: false, nothing changed, when the ring is full.
    bool Push(Installer* inInstaller);
    // Consumer side: false when the ring is empty.
    bool Pop(Installer*& outInstaller);
    bool IsEmpty() const;

private:
    static std::uint32_t Next(std::uint32_t inIndex) { return (inIndex + 1) % kSlots; }

    // Each index on a cache line of its own, so producer and consumer do not contend.
    alignas(64) std::atomic<std::uint32_t> mWrite{0};
    alignas(64) std::atomic<std::uint32_t> mRead{0};
    alignas(64) std::array<Installer*, kSlots> mSlots{};
};
} // namespace Brevoni::UpdateManager
