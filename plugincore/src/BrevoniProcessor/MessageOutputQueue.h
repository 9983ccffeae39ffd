#pragma once

#include "BrevoniProcessor/BrevoniProcessData.h"
#include "BrevoniProcessor/SpscRing.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Brevoni::WrapperLib
{
// Data parameters an engine sends towards the controller: the audio thread copies
// each payload into a pool used first-in first-out, so that payloads of up to
// kMaxPoolPayload bytes need no allocation; the message thread reads and releases
// them in the same order. Payloads that do not fit come from the heap and are freed
// by the message thread. The record's first unused byte marks a pool payload.
class MessageOutputQueue
{
public:
    static constexpr std::size_t kRingSize = 513;
    static constexpr std::uint64_t kMaxPoolPayload = 3072;
    static constexpr std::uint64_t kLastPoolStart = 32768;
    static constexpr std::uint64_t kPoolSize = kLastPoolStart + kMaxPoolPayload + 1;

    MessageOutputQueue();

    // Audio thread. False when the record is dropped: the ring is full, or the payload
    // fits nowhere in the pool and inCanLose allows losing it.
    bool Push(std::int32_t inId, const void* inData, std::uint64_t inSize, bool inCanLose);

    // Message thread: the oldest record, which must be released before the next read.
    // Throws std::logic_error when the pool order is broken.
    bool Read(ParameterDataRecord& outEntry);
    void Release(ParameterDataRecord& ioEntry);

    static bool IsFromPool(const ParameterDataRecord& inEntry) { return inEntry.mReserved[0] != 0; }

private:
    std::uint8_t* PlaceInPool(std::uint64_t inSize);
    std::uint8_t* NextPoolPayload() const;

    SpscRing<ParameterDataRecord> mRing;
    std::unique_ptr<std::uint8_t[]> mPool;
    // Where the consumer's next pool payload starts; published by the message thread.
    std::atomic<std::uint64_t> mPoolFree{0};
    // Where the producer puts the next payload; audio thread only.
    std::uint64_t mPoolNext = 0;
};
} // namespace Brevoni::WrapperLib
