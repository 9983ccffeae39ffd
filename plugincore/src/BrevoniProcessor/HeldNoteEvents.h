#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// The note events of host blocks that no engine may play while an engine, a preset or
// a state loads, kept in their order for the first block that plays again: a note held
// through a load still ends, and a note struck during it still sounds.
//
// Fixed room, audio thread only. When it is full, a note-on gives way first (the oldest
// one), then a pressure change; note-offs stay. What gave way is counted for the
// message thread to report.
class HeldNoteEvents
{
public:
    static constexpr std::size_t kCapacity = 512;

    // Only note-ons, note-offs and poly pressure changes are held; the engines ignore
    // any other event.
    static bool IsHeldKind(const Steinberg::Vst::Event& inEvent);

    // Kept to be played at the start of a block, so its offset becomes 0.
    void Hold(const Steinberg::Vst::Event& inEvent);
    bool IsEmpty() const { return mCount == 0; }
    std::size_t GetCount() const { return mCount; }
    const Steinberg::Vst::Event& Get(std::size_t inIndex) const { return mEvents[inIndex]; }
    void Clear() { mCount = 0; }
    // What the host may never end: a note struck before it stopped processing would
    // sound when it starts again. Note-offs stay, for notes the engines still play.
    void DropAllButNoteOffs();

    // Events that gave way since the last call; any thread.
    std::uint64_t TakeDroppedCount() { return mDropped.exchange(0, std::memory_order_relaxed); }

private:
    // Lower ranks give way first.
    static int Rank(const Steinberg::Vst::Event& inEvent);
    void RemoveAt(std::size_t inIndex);
    void CountDropped() { mDropped.fetch_add(1, std::memory_order_relaxed); }

    std::array<Steinberg::Vst::Event, kCapacity> mEvents{};
    std::size_t mCount = 0;
    std::atomic<std::uint64_t> mDropped{0};
};
} // namespace Brevoni::WrapperLib
