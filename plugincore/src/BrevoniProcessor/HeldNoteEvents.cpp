#include "BrevoniProcessor/HeldNoteEvents.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
using Steinberg::Vst::Event;

namespace
{
constexpr int kNoteOnRank = 0;
constexpr int kPressureRank = 1;
// Never given way for a newer event: a lost note-off leaves a note hanging.
constexpr int kNoteOffRank = 2;
} // namespace

bool HeldNoteEvents::IsHeldKind(const Event& inEvent)
{
    return inEvent.type == Event::kNoteOnEvent || inEvent.type == Event::kNoteOffEvent
           || inEvent.type == Event::kPolyPressureEvent;
}

// A note-on of velocity 0 ends its note like a note-off.
int HeldNoteEvents::Rank(const Event& inEvent)
{
    if (inEvent.type == Event::kNoteOnEvent && inEvent.noteOn.velocity > 0.0f)
        return kNoteOnRank;
    if (inEvent.type == Event::kPolyPressureEvent)
        return kPressureRank;
    return kNoteOffRank;
}

void HeldNoteEvents::Hold(const Event& inEvent)
{
    if (mCount == kCapacity)
    {
        const auto* const begin = mEvents.data();
        const auto* const oldestLowest = std::min_element(
            begin, begin + mCount, [](const Event& inLeft, const Event& inRight) { return Rank(inLeft) < Rank(inRight); });
        CountDropped();
        // The newest event gives way itself when nothing held ranks below it, and a
        // note-off never makes an older note-off give way.
        if (Rank(*oldestLowest) == kNoteOffRank || Rank(inEvent) < Rank(*oldestLowest))
            return;
        RemoveAt(static_cast<std::size_t>(oldestLowest - begin));
    }
    Event& held = mEvents[mCount++];
    held = inEvent;
    held.sampleOffset = 0;
}

void HeldNoteEvents::DropAllButNoteOffs()
{
    const auto end = std::remove_if(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(mCount),
                                    [](const Event& inEvent) { return Rank(inEvent) != kNoteOffRank; });
    mCount = static_cast<std::size_t>(end - mEvents.begin());
}

void HeldNoteEvents::RemoveAt(std::size_t inIndex)
{
    std::move(mEvents.begin() + static_cast<std::ptrdiff_t>(inIndex) + 1,
              mEvents.begin() + static_cast<std::ptrdiff_t>(mCount), mEvents.begin() + static_cast<std::ptrdiff_t>(inIndex));
    --mCount;
}
} // namespace Brevoni::WrapperLib
