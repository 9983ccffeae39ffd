#include "BrevoniProcessor/MessageOutputQueue.h"
#include "BrevoniProcessor/SpscRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::MessageOutputQueue;
using Brevoni::WrapperLib::ParameterDataRecord;
using Brevoni::WrapperLib::SpscRing;

TEST(MessageOutputQueueTest, PayloadsFillThePoolInOrderThenComeFromTheHeap)
{
    MessageOutputQueue queue;
    std::vector<std::uint8_t> payload(256, 7);
    for (int i = 0; i < 130; ++i)
        ASSERT_TRUE(queue.Push(i, payload.data(), payload.size(), false));
    const std::uint8_t* first = nullptr;
    for (int i = 0; i < 130; ++i)
    {
        ParameterDataRecord entry;
        ASSERT_TRUE(queue.Read(entry));
        EXPECT_EQ(entry.mId, i);
        EXPECT_EQ(static_cast<std::uint8_t*>(entry.mData)[255], 7);
        if (i == 0)
            first = static_cast<const std::uint8_t*>(entry.mData);
        // Offsets 0, 256, ..., 32768 are pool positions; the 130th finds no room.
        EXPECT_EQ(MessageOutputQueue::IsFromPool(entry), i < 129) << i;
        if (i < 129)
            EXPECT_EQ(static_cast<const std::uint8_t*>(entry.mData) - first, 256 * i);
        queue.Release(entry);
    }
    ParameterDataRecord none;
    EXPECT_FALSE(queue.Read(none));
}

TEST(MessageOutputQueueTest, MessagesThatMayBeLostAreDroppedInsteadOfAllocated)
{
    MessageOutputQueue queue;
    std::vector<std::uint8_t> big(4000, 1);
    EXPECT_FALSE(queue.Push(1, big.data(), big.size(), true));
    EXPECT_TRUE(queue.Push(2, big.data(), big.size(), false));
    ParameterDataRecord entry;
    ASSERT_TRUE(queue.Read(entry));
    EXPECT_EQ(entry.mId, 2);
    EXPECT_FALSE(MessageOutputQueue::IsFromPool(entry));
    queue.Release(entry);
}

TEST(MessageOutputQueueTest, ReleasingTwiceOrNothingIsRefused)
{
    MessageOutputQueue queue;
    std::uint8_t byte = 3;
    ASSERT_TRUE(queue.Push(1, &byte, 1, false));
    ParameterDataRecord entry;
    ASSERT_TRUE(queue.Read(entry));
    ParameterDataRecord copy = entry;
    queue.Release(entry);
    EXPECT_THROW(queue.Release(entry), std::logic_error);
    EXPECT_THROW(queue.Release(copy), std::logic_error);
}

TEST(MessageOutputQueueTest, RingHoldsOneEntryLessThanItsSize)
{
    MessageOutputQueue queue;
    std::uint8_t byte = 0;
    int pushed = 0;
    while (queue.Push(pushed, &byte, 1, false))
        ++pushed;
    EXPECT_EQ(pushed, 512);
}

// A producer and a consumer on their own threads for a while: every entry arrives,
// in order, whole.
TEST(SpscRingTest, ConcurrentProducerAndConsumerLoseAndTearNothing)
{
    struct Entry
    {
        std::uint64_t mSequence;
        std::uint64_t mCheck;
    };
    SpscRing<Entry> ring(1025);
    std::atomic<bool> done{false};
    std::uint64_t produced = 0;
    std::thread producer([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < end)
        {
            if (ring.Push(Entry{produced, ~produced}))
                ++produced;
        }
        done.store(true);
    });
    std::uint64_t expected = 0;
    bool torn = false;
    Entry entry{};
    auto take = [&] {
        torn = torn || entry.mSequence != expected || entry.mCheck != ~expected;
        ++expected;
    };
    for (;;)
    {
        if (ring.Pop(entry))
            take();
        else if (done.load())
            break;
    }
    producer.join();
    while (ring.Pop(entry))
        take();
    EXPECT_FALSE(torn);
    EXPECT_EQ(expected, produced);
    EXPECT_GT(produced, 1000u);
}
} // namespace
} // namespace BrevoniTest
