#pragma once

namespace Brevoni::Processor
{
// Work that one thread asks the library's message thread to do later: at most
// one call is pending however often it is triggered, so a burst of triggers
// is served once, after the last of them.
class AsyncUpdater
{
public:
    AsyncUpdater() = default;
    AsyncUpdater(const AsyncUpdater&) = delete;
    AsyncUpdater& operator=(const AsyncUpdater&) = delete;

    // A derived class cancels in its own destructor, before its members go:
    // this one runs too late to keep a call away from them.
    virtual ~AsyncUpdater();

    // Any thread. When the message thread cannot be started the update stays
    // pending and the next trigger tries again.
    void TriggerAsyncUpdate();
    // Drops a pending call; a call already running on the message thread is
    // waited for, unless this is that thread.
    void CancelPendingUpdate();

private:
    friend class LibraryMessageThread;

    // On the message thread.
    virtual void HandleAsyncUpdate() = 0;
};
} // namespace Brevoni::Processor
