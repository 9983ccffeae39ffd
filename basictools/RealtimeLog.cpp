#include "basictools/RealtimeLog.h"

#include "basictools/CLog.h"

#include <array>
#include <thread>

namespace Brevoni
{
namespace
{
// The threads inside an AudioThreadScope. A table rather than a thread-local flag: this
// code is linked into modules that hosts load and unload, and thread-local storage of an
// unloaded module is not something every tool copes with.
constexpr int kMaxAudioThreads = 16;
std::array<std::atomic<std::thread::id>, kMaxAudioThreads> sAudioThreads{};
std::atomic<RealtimeLog::Site*> sSites{nullptr};

bool Register(std::thread::id inThread)
{
    for (std::atomic<std::thread::id>& entry : sAudioThreads)
    {
        std::thread::id empty;
        if (entry.compare_exchange_strong(empty, inThread))
            return true;
    }
    return false;
}
} // namespace

RealtimeLog::AudioThreadScope::AudioThreadScope()
    : mRegistered(!IsAudioThread() && Register(std::this_thread::get_id()))
{
}

RealtimeLog::AudioThreadScope::~AudioThreadScope()
{
    if (!mRegistered)
        return;
    const std::thread::id self = std::this_thread::get_id();
    for (std::atomic<std::thread::id>& entry : sAudioThreads)
    {
        std::thread::id expected = self;
        if (entry.compare_exchange_strong(expected, std::thread::id()))
            return;
    }
}

bool RealtimeLog::IsAudioThread()
{
    const std::thread::id self = std::this_thread::get_id();
    for (const std::atomic<std::thread::id>& entry : sAudioThreads)
        if (entry.load(std::memory_order_relaxed) == self)
            return true;
    return false;
}

void RealtimeLog::Record(Site& ioSite, int inLevel)
{
    ioSite.mLevel.store(inLevel, std::memory_order_relaxed);
    ioSite.mHits.fetch_add(1, std::memory_order_release);
    if (ioSite.mLinked.exchange(true, std::memory_order_acq_rel))
        return;
    Site* head = sSites.load(std::memory_order_relaxed);
    do
        ioSite.mNext = head;
    while (!sSites.compare_exchange_weak(head, &ioSite, std::memory_order_release, std::memory_order_relaxed));
}

void RealtimeLog::Flush()
{
    for (Site* site = sSites.load(std::memory_order_acquire); site != nullptr; site = site->mNext)
    {
        const std::uint32_t hits = site->mHits.exchange(0, std::memory_order_acquire);
        if (hits != 0)
            CLog::GetInstance()->Log(ChannelName(site->mChannel), site->mLevel.load(std::memory_order_relaxed),
                                     FormatSite(*site, hits));
    }
}

std::string RealtimeLog::FormatSite(const Site& inSite, std::uint32_t inHits)
{
    return std::string(CLog::FileName(inSite.mFile)) + ":" + std::to_string(inSite.mLine) + " [audio thread, " +
           std::to_string(inHits) + (inHits == 1 ? " time] " : " times] ") + inSite.mMessage;
}

std::string RealtimeLog::ChannelName(const char* inSourceText)
{
    std::string name(inSourceText);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}
} // namespace Brevoni
