#include "PublishedMidiTables.h"

#include <thread>

namespace Brevoni::WrapperLib
{
// Every access below is sequentially consistent on purpose: a reader counts itself in
// before it loads the pointer, and the publisher swaps the pointer before it reads the
// count. So when the publisher sees no reader after a swap, any later reader gets the
// new copy and every earlier one has finished with the old.

PublishedMidiTables::ReadAccess::ReadAccess(const PublishedMidiTables& inOwner) : mOwner(inOwner)
{
    mOwner.mReaders.fetch_add(1);
    mTables = mOwner.mCurrent.load();
}

PublishedMidiTables::ReadAccess::~ReadAccess()
{
    mOwner.mReaders.fetch_sub(1);
}

PublishedMidiTables::PublishedMidiTables() : mCurrent(new Tables())
{
}

PublishedMidiTables::~PublishedMidiTables()
{
    delete mCurrent.load();
}

void PublishedMidiTables::Publish(const MidiAssignmentConfig& inController, const MidiAssignmentConfig& inUser)
{
    auto next = std::make_unique<Tables>();
    next->mController = inController;
    next->mUser = inUser;
    // Room for the replaced copy first, so that nothing can fail after the swap.
    mRetired.reserve(mRetired.size() + 1);
    mRetired.emplace_back(mCurrent.exchange(next.release()));
    // A reader busy at every check would let copies pile up; its lookups are short and
    // never block, so waiting for a gap between them is brief.
    if (mRetired.size() >= kMaxRetired)
    {
        while (mReaders.load() != 0)
            std::this_thread::yield();
        mRetired.clear();
        return;
    }
    ReleaseRetired();
}

void PublishedMidiTables::ReleaseRetired()
{
    if (!mRetired.empty() && mReaders.load() == 0)
        mRetired.clear();
}
} // namespace Brevoni::WrapperLib
