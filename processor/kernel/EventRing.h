#pragma once

#include <cstdint>

namespace tarsine
{
// What the kernel reports back (display values, notifications, arpeggiator
// notes) travels as variable-sized records through a 2048-byte ring. Records
// are written during a block, published at its end and consumed by the
// processor between blocks, all on the audio thread, so no lock is needed.
// Record sizes travel through two queues: the producer queue filled during the
// block, and the consumer queue that the processor reads.
class EventRing
{
public:
    static constexpr int kRingSize = 2048;
    static constexpr int kQueueSlots = 256;

    // Room for a record of inSize bytes, or null when the ring or the size
    // queue has no room (the record is then lost, the sound is not affected).
    std::uint8_t* Allocate(int inSize);

    // Hands the sizes recorded during the block to the consumer, in order.
    void Publish();

    // The next published record, or null when none is left.
    const std::uint8_t* TakeNext();

private:
    // A ring of record sizes; one slot stays empty to tell full from empty.
    class SizeQueue
    {
    public:
        bool Push(std::int32_t inSize);
        bool Pop(std::int32_t& outSize);
        bool IsFull() const { return Next(mWrite) == mRead; }
        int GetFreeSlots() const;

    private:
        static int Next(int inIndex) { return (inIndex + 1) % kQueueSlots; }

        std::int32_t mSizes[kQueueSlots] = {};
        std::int32_t mRead = 0;
        std::int32_t mWrite = 0;
    };

    // Queued instead of a size: the next record starts at byte 0.
    static constexpr std::int32_t kWrapMarker = -1;

    std::uint8_t mRing[kRingSize] = {};
    std::int32_t mReadPosition = 0;
    std::int32_t mWritePosition = 0;
    SizeQueue mProduced;
    SizeQueue mConsumable;
};
} // namespace tarsine
