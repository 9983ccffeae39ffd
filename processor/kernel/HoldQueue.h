#pragma once

#include <cstdint>

namespace tarsine
{
// The MIDI commands a program's hold switch keeps back: a ring of 128 entries
// (127 used), each the two words of one command. Audio thread only.
class HoldQueue
{
public:
    static constexpr int kSlotCount = 128;

    enum Mode : std::int32_t
    {
        kOff = 0,
        kHold = 1,
        // Each new note first replays the most recently held command.
        kHoldWithReplacement = 2
    };

    Mode GetMode() const { return mMode; }
    void SetMode(Mode inMode) { mMode = inMode; }

    bool IsEmpty() const { return mRead == mWrite; }
    bool IsFull() const { return Next(mWrite) == mRead; }
    int GetSize() const { return (mWrite - mRead + kSlotCount) % kSlotCount; }
    // The inIndex-th command held, oldest first; inIndex below the size.
    void Get(int inIndex, std::uint16_t outWords[2]) const { Split(mEntries[(mRead + inIndex) % kSlotCount], outWords); }

    // False when full.
    bool Push(std::uint16_t inWord0, std::uint16_t inWord1);
    // False when empty.
    bool PopOldest(std::uint16_t outWords[2]);
    bool PopNewest(std::uint16_t outWords[2]);

private:
    static int Next(int inIndex) { return (inIndex + 1) % kSlotCount; }
    static void Split(std::int32_t inEntry, std::uint16_t outWords[2]);

    Mode mMode = kOff;
    std::int32_t mEntries[kSlotCount] = {};
    std::int32_t mRead = 0;
    std::int32_t mWrite = 0;
};
} // namespace tarsine
