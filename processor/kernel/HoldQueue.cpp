#include "processor/kernel/HoldQueue.h"

namespace tarsine
{
bool HoldQueue::Push(std::uint16_t inWord0, std::uint16_t inWord1)
{
    if (IsFull())
        return false;
    mEntries[mWrite] = static_cast<std::int32_t>(static_cast<std::uint32_t>(inWord0) |
                                                 (static_cast<std::uint32_t>(inWord1) << 16));
    mWrite = Next(mWrite);
    return true;
}

bool HoldQueue::PopOldest(std::uint16_t outWords[2])
{
    if (IsEmpty())
        return false;
    Split(mEntries[mRead], outWords);
    mRead = Next(mRead);
    return true;
}

bool HoldQueue::PopNewest(std::uint16_t outWords[2])
{
    if (IsEmpty())
        return false;
    mWrite = (mWrite + kSlotCount - 1) % kSlotCount;
    Split(mEntries[mWrite], outWords);
    return true;
}

void HoldQueue::Split(std::int32_t inEntry, std::uint16_t outWords[2])
{
    const auto entry = static_cast<std::uint32_t>(inEntry);
    outWords[0] = static_cast<std::uint16_t>(entry & 0xFFFFu);
    outWords[1] = static_cast<std::uint16_t>(entry >> 16);
}
} // namespace tarsine
