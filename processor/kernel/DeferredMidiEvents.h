#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarsine
{
// The MIDI events the audio thread could not play at once because another
// thread was executing kernel messages, in their order, for the next moment
// the audio thread has the kernel again. Fixed room for more events than a
// host block brings; when it is full a note-on or a pressure change gives
// way, and a note-off or all notes off takes the place of the oldest of
// those, so that no key is left sounding. A level (pitch bend, pressure, a
// controller other than a switch such as the sustain pedal) that follows one
// of its kind with no other event between, or that finds the room full,
// takes that one's place: its last value is the one played. Audio thread
// only.
class DeferredMidiEvents
{
public:
    static constexpr std::size_t kCapacity = 1024;

    struct Event
    {
        std::uint8_t mStatus;
        std::uint8_t mData1;
        std::uint8_t mData2;
    };

    void Defer(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2);
    bool IsEmpty() const { return mCount == 0; }
    std::size_t GetCount() const { return mCount; }
    const Event& Get(std::size_t inIndex) const { return mEvents[inIndex]; }
    void Clear() { mCount = 0; }

private:
    static bool Ends(const Event& inEvent);
    static bool IsLevel(const Event& inEvent);
    static bool SameLevel(const Event& inLeft, const Event& inRight);
    bool DropOldestStart();
    // The latest event of the same level, or null.
    Event* FindLevel(const Event& inEvent, std::size_t inFrom);

    std::array<Event, kCapacity> mEvents{};
    std::size_t mCount = 0;
};
} // namespace tarsine
