#include "processor/kernel/DeferredMidiEvents.h"

namespace tarsine
{
namespace
{
constexpr std::uint8_t kAllNotesOffController = 123;
} // namespace

void DeferredMidiEvents::Defer(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2)
{
    const Event event{inStatus, inData1, inData2};
    if (mCount == kCapacity && !(Ends(event) && DropOldestStart()))
        return;
    mEvents[mCount++] = event;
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
