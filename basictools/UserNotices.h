#pragma once

#include "basictools/CSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Brevoni
{
// What the user must be told about their data and cannot see otherwise: a file kept
// aside because it did not read, a preset database that is locked or cannot be
// opened. Any layer posts from any thread; every open panel shows the notices at once
// and a panel that opens later shows them then, until the user dismisses one or its
// poster withdraws it because the condition ended. Module-wide: the data folder is
// shared by every instance.
//
// A notice has a key naming its condition. Posting the same key again replaces the
// text (a condition met again is said once); posting the very text a user dismissed
// keeps it dismissed, so a poster that retries need not remember what was shown.
class UserNotices : public CSingleton<UserNotices>
{
public:
    struct Notice
    {
        uint64_t mId = 0;
        std::string mKey;
        std::string mText;
        // What support needs (the path, the reader's message): logged, and shown only
        // when the user asks.
        std::string mDetails;
    };
    // Called on the posting thread, never under the notices' lock; it must return at
    // once (a panel queues a refresh on the message thread).
    using Listener = std::function<void()>;

    ~UserNotices() override = default;

    // inText is one short sentence for the musician. Logs the text and the details as
    // a warning too.
    void Post(const std::string& inKey, const std::string& inText, const std::string& inDetails = {});
    void Withdraw(const std::string& inKey);
    // The user closed it: hidden until its key is posted with another text.
    void Dismiss(uint64_t inId);
    // The notices not dismissed, oldest first.
    std::vector<Notice> GetNotices() const;
    bool Has(const std::string& inKey) const;

    // RemoveListener waits for a call in progress: after it returns the listener is
    // never called again.
    uint64_t AddListener(Listener inListener);
    void RemoveListener(uint64_t inToken);

private:
    friend class CSingleton<UserNotices>;
    UserNotices() = default;

    struct Entry
    {
        Notice mNotice;
        bool mDismissed = false;
    };

    void Notify();

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    uint64_t mNextId = 1;
    std::recursive_mutex mListenersMutex;
    std::map<uint64_t, Listener> mListeners;
    uint64_t mNextToken = 1;
};
} // namespace Brevoni
