#include "processor/kernel/KeysDown.h"

namespace tarsine
{
void KeysDown::Press(int inKey, int inVelocity)
{
    if (inKey < 0 || inKey >= kKeyCount)
        return;
    if (const int index = Find(inKey); index >= 0)
        RemoveAt(index);
    mKeys[static_cast<std::size_t>(mCount)] = static_cast<std::uint8_t>(inKey);
    mVelocities[static_cast<std::size_t>(mCount)] = static_cast<std::uint8_t>(inVelocity);
    ++mCount;
}

void KeysDown::Release(int inKey)
{
    if (const int index = Find(inKey); index >= 0)
        RemoveAt(index);
}

int KeysDown::Find(int inKey) const
{
    for (int index = 0; index < mCount; ++index)
    {
        if (mKeys[static_cast<std::size_t>(index)] == inKey)
            return index;
    }
    return -1;
}

void KeysDown::RemoveAt(int inIndex)
{
    for (int index = inIndex; index + 1 < mCount; ++index)
    {
        mKeys[static_cast<std::size_t>(index)] = mKeys[static_cast<std::size_t>(index + 1)];
        mVelocities[static_cast<std::size_t>(index)] = mVelocities[static_cast<std::size_t>(index + 1)];
    }
    --mCount;
}
} // namespace tarsine
