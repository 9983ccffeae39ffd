#pragma once

#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace Brevoni
{
// The logger's channel thresholds. Looking a known channel up takes no lock and
// allocates nothing, so any thread (the audio thread included) may ask; adding a
// channel is serialised among writers. Entries are published once and their names
// never change afterwards, which is what lets readers scan without a lock; Clear only
// marks them unset.
class LogChannelTable
{
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr int kUnset = INT_MIN;

    enum class InsertResult
    {
        Inserted,
        AlreadyPresent,
        TableFull
    };

    // The channel's threshold, or kUnset when it has none.
    int Find(std::string_view inChannel) const;

    // The channel's threshold; a channel without one gets inDefault and keeps it
    // (once the table is full, inDefault is answered without being kept).
    int FindOrInsert(std::string_view inChannel, int inDefault);

    // Sets the threshold of a channel that has none yet: the first setting wins.
    InsertResult InsertIfAbsent(std::string_view inChannel, int inThreshold);

    void Clear();

private:
    struct Entry
    {
        std::string mName;
        std::atomic<int> mThreshold{kUnset};
    };

    // Index of the channel's entry, kCapacity when it has none.
    std::size_t FindIndex(std::string_view inChannel) const;
    InsertResult Insert(std::string_view inChannel, int inThreshold, int& outThreshold);

    std::array<Entry, kCapacity> mEntries;
    std::atomic<std::size_t> mCount{0};
    std::mutex mWriterMutex;
};
} // namespace Brevoni
