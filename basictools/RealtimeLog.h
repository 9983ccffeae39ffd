#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Brevoni
{
// Log calls made on an audio thread must neither format text nor touch the log file, yet
// their errors should not vanish. While a thread is marked as an audio thread, a log call
// only counts a hit on its call site (a static record, linked once into a lock-free list);
// the message thread later writes one line per site with the count and the source text of
// the message, whose run-time values are not kept.
class RealtimeLog
{
public:
    // One log call in the code. Built at compile time, so recording never allocates.
    struct Site
    {
        constexpr Site(const char* inFile, int inLine, const char* inChannel, const char* inMessage)
            : mFile(inFile), mLine(inLine), mChannel(inChannel), mMessage(inMessage)
        {
        }

        const char* mFile;
        int mLine;
        // The channel and message as written in the source.
        const char* mChannel;
        const char* mMessage;
        std::atomic<std::uint32_t> mHits{0};
        std::atomic<int> mLevel{0};
        std::atomic<bool> mLinked{false};
        Site* mNext = nullptr;
    };

    // Marks the calling thread as an audio thread for its lifetime; nests. Up to 16
    // threads at once; beyond that a thread logs as any other.
    class AudioThreadScope
    {
    public:
        AudioThreadScope();
        ~AudioThreadScope();
        AudioThreadScope(const AudioThreadScope&) = delete;
        AudioThreadScope& operator=(const AudioThreadScope&) = delete;

    private:
        // Whether this scope put the thread in the table (false when nested).
        bool mRegistered;
    };

    static bool IsAudioThread();
    // Audio thread: lock-free, allocation-free.
    static void Record(Site& ioSite, int inLevel);
    // Message thread: writes and clears what the audio threads recorded.
    static void Flush();
    // The line Flush writes for a site hit inHits times.
    static std::string FormatSite(const Site& inSite, std::uint32_t inHits);
    // "process" out of the source text "\"process\"".
    static std::string ChannelName(const char* inSourceText);
};
} // namespace Brevoni
