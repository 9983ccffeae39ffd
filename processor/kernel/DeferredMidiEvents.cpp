#include "processor/kernel/DeferredMidiEvents.h"

namespace tarsine
{
namespace
{
constexpr std::uint8_t kAllNotesOffController = 123;
// The sustain pedal to the legato switch: every press and release counts.
constexpr std::uint8_t kFirstSwitchController = 64;
constexpr std::uint8_t kLastSwitchController = 69;
} // namespace

void DeferredMidiEvents::Defer(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2)
{
    const Event event{inStatus, inData1, inData2};
    if (IsLevel(event))
    {
        // Next to its predecessor, or anywhere when the room is full.
        Event* same = FindLevel(event, mCount == kCapacity ? 0 : (mCount > 0 ? mCount - 1 : 0));
        if (same != nullptr)
        {
            *same = event;
            return;
        }
    }
    if (mCount == kCapacity && !(Ends(event) && DropOldestStart()))
        return;
    mEvents[mCount++] = event;
}

bool DeferredMidiEvents::IsLevel(const Event& inEvent)
{
    const int type = inEvent.mStatus & 0xF0;
    const bool switchOrAllNotesOff = inEvent.mData1 == kAllNotesOffController ||
                                     (inEvent.mData1 >= kFirstSwitchController && inEvent.mData1 <= kLastSwitchController);
    return type == 0xA0 || type == 0xD0 || type == 0xE0 || (type == 0xB0 && !switchOrAllNotesOff);
}

// Pitch bend and channel pressure per channel; key pressure per key and
// controllers per number as well.
bool DeferredMidiEvents::SameLevel(const Event& inLeft, const Event& inRight)
{
    if (inLeft.mStatus != inRight.mStatus)
        return false;
    const int type = inLeft.mStatus & 0xF0;
    return type == 0xD0 || type == 0xE0 || inLeft.mData1 == inRight.mData1;
}

DeferredMidiEvents::Event* DeferredMidiEvents::FindLevel(const Event& inEvent, std::size_t inFrom)
{
    for (std::size_t index = mCount; index > inFrom; --index)
    {
        Event& candidate = mEvents[index - 1];
        if (IsLevel(candidate) && SameLevel(candidate, inEvent))
            return &candidate;
    }
    return nullptr;
}

// A note-off, a note-on of velocity 0 or all notes off.
bool DeferredMidiEvents::Ends(const Event& inEvent)
{
    const int type = inEvent.mStatus & 0xF0;
    return type == 0x80 || (type == 0x90 && inEvent.mData2 == 0) ||
           (type == 0xB0 && inEvent.mData1 == kAllNotesOffController);
}

bool DeferredMidiEvents::DropOldestStart()
{
    for (std::size_t index = 0; index < mCount; ++index)
    {
        if (Ends(mEvents[index]))
            continue;
        for (std::size_t next = index + 1; next < mCount; ++next)
            mEvents[next - 1] = mEvents[next];
        --mCount;
        return true;
    }
    return false;
}
} // namespace tarsine
