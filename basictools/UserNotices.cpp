#include "basictools/UserNotices.h"

#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni
{
void UserNotices::Post(const std::string& inKey, const std::string& inText, const std::string& inDetails)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                        [&](const Entry& inEntry) { return inEntry.mNotice.mKey == inKey; });
        if (found != mEntries.end() && found->mNotice.mText == inText && found->mNotice.mDetails == inDetails)
            return;
        if (found != mEntries.end())
            mEntries.erase(found);
        mEntries.push_back({{mNextId++, inKey, inText, inDetails}, false});
    }
    BREVONI_LOG("notice", CLog::kWarning, inText << (inDetails.empty() ? "" : " ") << inDetails);
    Notify();
}

void UserNotices::Withdraw(const std::string& inKey)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                        [&](const Entry& inEntry) { return inEntry.mNotice.mKey == inKey; });
        if (found == mEntries.end())
            return;
        mEntries.erase(found);
    }
    Notify();
}

void UserNotices::Dismiss(uint64_t inId)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                        [&](const Entry& inEntry) { return inEntry.mNotice.mId == inId; });
        if (found == mEntries.end() || found->mDismissed)
            return;
        found->mDismissed = true;
    }
    Notify();
}

std::vector<UserNotices::Notice> UserNotices::GetNotices() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Notice> notices;
    for (const Entry& entry : mEntries)
        if (!entry.mDismissed)
            notices.push_back(entry.mNotice);
    return notices;
}

bool UserNotices::Has(const std::string& inKey) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Entry& inEntry) { return inEntry.mNotice.mKey == inKey; });
}

uint64_t UserNotices::AddListener(Listener inListener)
{
    std::lock_guard<std::recursive_mutex> lock(mListenersMutex);
    const uint64_t token = mNextToken++;
    mListeners.emplace(token, std::move(inListener));
    return token;
}

void UserNotices::RemoveListener(uint64_t inToken)
{
    std::lock_guard<std::recursive_mutex> lock(mListenersMutex);
    mListeners.erase(inToken);
}

// Recursive: a listener that removes itself while called must not dead-lock.
void UserNotices::Notify()
{
    std::lock_guard<std::recursive_mutex> lock(mListenersMutex);
    for (auto listener = mListeners.begin(); listener != mListeners.end();)
    {
        const auto current = listener++;
        try
        {
            current->second();
        }
        catch (...)
        {
            BREVONI_LOG("notice", CLog::kError, "a notice listener threw");
        }
    }
}
} // namespace Brevoni
