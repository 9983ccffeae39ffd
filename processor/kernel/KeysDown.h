#pragma once

#include <array>
#include <cstdint>

namespace tarsine
{
// The keys the player holds down, in the order they were struck, with the
// velocity of each: what a program plays again when its voices are laid out
// anew. Each of the 128 keys is held at most once, so it never runs out of
// room. Audio thread only.
class KeysDown
{
public:
    static constexpr int kKeyCount = 128;

    // A key struck again moves to the end with its new velocity.
    void Press(int inKey, int inVelocity);
    void Release(int inKey);
    void Clear() { mCount = 0; }

    int GetCount() const { return mCount; }
    bool IsDown(int inKey) const { return Find(inKey) >= 0; }
    // The inIndex-th key still down, oldest first.
    int GetKey(int inIndex) const { return mKeys[static_cast<std::size_t>(inIndex)]; }
    int GetVelocity(int inIndex) const { return mVelocities[static_cast<std::size_t>(inIndex)]; }

private:
    int Find(int inKey) const;
    void RemoveAt(int inIndex);

    std::array<std::uint8_t, kKeyCount> mKeys{};
    std::array<std::uint8_t, kKeyCount> mVelocities{};
    int mCount = 0;
};
} // namespace tarsine
