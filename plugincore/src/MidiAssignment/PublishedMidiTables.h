#pragma once

#include "MidiAssignmentConfig.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Brevoni::WrapperLib
{
// The two current assignment tables (controller set and user set) as the controller
// conversion reads them, possibly on the audio thread while the message thread edits.
//
// The message thread publishes a fresh immutable copy by swapping one pointer; a reader
// announces itself for the few instructions it needs the copy, so replaced copies are
// freed by the message thread once it sees no reader left. Readers neither lock,
// allocate nor free.
class PublishedMidiTables
{
public:
    struct Tables
    {
        MidiAssignmentConfig mController;
        MidiAssignmentConfig mUser;
    };

    // Keeps the tables it got valid while it lives; hold it only for a lookup.
    class ReadAccess
    {
    public:
        explicit ReadAccess(const PublishedMidiTables& inOwner);
        ~ReadAccess();
        ReadAccess(const ReadAccess&) = delete;
        ReadAccess& operator=(const ReadAccess&) = delete;

        const Tables& Get() const { return *mTables; }

    private:
        const PublishedMidiTables& mOwner;
        const Tables* mTables;
    };

    // Starts with two empty tables.
    PublishedMidiTables();
    // No reader may be left.
    ~PublishedMidiTables();

    PublishedMidiTables(const PublishedMidiTables&) = delete;
    PublishedMidiTables& operator=(const PublishedMidiTables&) = delete;

    // Publishing thread only (the message thread).
    void Publish(const MidiAssignmentConfig& inController, const MidiAssignmentConfig& inUser);
    // Frees the replaced copies no reader can still hold; a later call catches those a
    // reader held this time. Publishing waits for readers only once copies pile up.
    void ReleaseRetired();
    std::size_t GetRetiredCount() const { return mRetired.size(); }

private:
    static constexpr std::size_t kMaxRetired = 8;

    std::atomic<const Tables*> mCurrent;
    mutable std::atomic<uint32_t> mReaders{0};
    std::vector<std::unique_ptr<const Tables>> mRetired;
};
} // namespace Brevoni::WrapperLib
