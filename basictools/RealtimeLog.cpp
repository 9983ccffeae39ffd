#include "basictools/RealtimeLog.h"

#include "basictools/CLog.h"

namespace Brevoni
{
namespace
{
thread_local bool tIsAudioThread = false;
std::atomic<RealtimeLog::Site*> sSites{nullptr};
} // namespace

RealtimeLog::AudioThreadScope::AudioThreadScope() : mWasAudioThread(tIsAudioThread)
{
    tIsAudioThread = true;
}

RealtimeLog::AudioThreadScope::~AudioThreadScope()
{
    tIsAudioThread = mWasAudioThread;
}

bool RealtimeLog::IsAudioThread()
{
    return tIsAudioThread;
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
