#include "widgets/windows/BrevoniWebBrowserComponent.h"

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "widgets/windows/WebBrowser.h"

#include "basictools/CLog.h"

#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int sLiveCount = 0;

constexpr int kReapIntervalMs = 50;
// A page still loading after this long is deleted anyway.
constexpr int kMaxReapTicks = 200;

// Holds retired browsers until their pages are quiet. It goes with the toolkit's
// shutdown, deleting what is left, and runs its timer only while it holds some.
class Reaper : public juce::DeletedAtShutdown, private DeclarativeUI::GuardedTimer
{
public:
    static Reaper& GetInstance()
    {
        if (sInstance == nullptr)
            sInstance = new Reaper();
        return *sInstance;
    }

    ~Reaper() override
    {
        stopTimer();
        sInstance = nullptr;
    }

    void Add(std::unique_ptr<BrevoniWebBrowserComponent> inBrowser)
    {
        mRetired.push_back({std::move(inBrowser), 0});
        startTimer(kReapIntervalMs);
    }

private:
    struct Retired
    {
        std::unique_ptr<BrevoniWebBrowserComponent> mBrowser;
        int mTicks;
    };

    Reaper() = default;

    void OnTimer() override
    {
        for (auto entry = mRetired.begin(); entry != mRetired.end(); ++entry)
        {
            if (entry->mBrowser->IsNavigating() && ++entry->mTicks < kMaxReapTicks)
                continue;
            // Out of the list before the deletion, which takes a while.
            std::unique_ptr<BrevoniWebBrowserComponent> browser = std::move(entry->mBrowser);
            mRetired.erase(entry);
            browser.reset();
            break;
        }
        if (mRetired.empty())
            stopTimer();
    }

    static inline Reaper* sInstance = nullptr;
    std::vector<Retired> mRetired;
};
} // namespace

BrevoniWebBrowserComponent::BrevoniWebBrowserComponent(WebBrowser* inOwner) : mOwner(inOwner)
{
    ++sLiveCount;
}

BrevoniWebBrowserComponent::~BrevoniWebBrowserComponent()
{
    --sLiveCount;
}

void BrevoniWebBrowserComponent::Navigate(const std::string& inAddress)
{
    mNavigating = true;
    mRequested = inAddress;
    goToURL(juce::String::fromUTF8(inAddress.c_str()));
}

bool BrevoniWebBrowserComponent::pageAboutToLoad(const juce::String& inAddress)
{
    mNavigating = true;
    const std::string address = inAddress.toStdString();
    BREVONI_LOG("gui", CLog::kError, "[WebBrowser] Trying to load url " << LoggableAddress(address));
    if (mOwner != nullptr && !IsStartPage(address))
        mOwner->OnPageAboutToLoad(address);
    return true;
}

void BrevoniWebBrowserComponent::pageFinishedLoading(const juce::String& inAddress)
{
    mNavigating = false;
    const std::string address = inAddress.toStdString();
    BREVONI_LOG("gui", CLog::kError, "[WebBrowser] Finished to load url " << LoggableAddress(address));
    if (mOwner != nullptr && !IsStartPage(address))
        mOwner->OnPageFinishedLoading(address);
}

void BrevoniWebBrowserComponent::newWindowAttemptingToLoad(const juce::String& inAddress)
{
    BREVONI_LOG("gui", CLog::kError,
                "[WebBrowser] Trying to load window " << LoggableAddress(inAddress.toStdString()));
}

bool BrevoniWebBrowserComponent::IsStartPage(const std::string& inAddress) const
{
    return inAddress == "about:blank" && mRequested != inAddress;
}

std::string BrevoniWebBrowserComponent::LoggableAddress(const std::string& inAddress)
{
    std::string address = inAddress.substr(0, inAddress.find_first_of("?#"));
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return address;
    const std::size_t authorityStart = scheme + 3;
    const std::size_t authorityEnd = address.find('/', authorityStart);
    const std::size_t at = address.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
    if (at != std::string::npos && at >= authorityStart)
        address.erase(authorityStart, at + 1 - authorityStart);
    return address;
}

int BrevoniWebBrowserComponent::GetLiveCount()
{
    return sLiveCount;
}

void BrevoniWebBrowserComponent::Retire(std::unique_ptr<BrevoniWebBrowserComponent> inBrowser)
{
    if (inBrowser == nullptr)
        return;
    inBrowser->SetOwner(nullptr);
    inBrowser->setVisible(false);
    Reaper::GetInstance().Add(std::move(inBrowser));
}
} // namespace Brevoni::JuceBrevoniLib
