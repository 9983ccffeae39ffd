#pragma once

#include "processor/interface/ProcessorInterface.h"

#include <array>
#include <cstdint>

namespace Brevoni::Processor
{
// The notes the processor hands back to the plug-in after a host block. It
// holds a fixed number of packets: notes beyond that between two collections
// are dropped and counted, never written past the end. Audio thread only.
class MidiOutputQueue
{
public:
    static constexpr int kCapacity = 128;

    // Appends a note on (velocity 64) or off (velocity 0) on channel 0;
    // false when the queue is full and the note was dropped.
    bool AddNote(int inKey, bool inOn);

    // The queued packets for the plug-in; they stay in place until notes are
    // queued again. False (and nothing) when the queue is empty; the queue is
    // empty afterwards in every case.
    bool Collect(MidiPacket** outList, std::int32_t* outCount);

    int GetCount() const { return mCount; }
    // Notes lost to a full queue since the processor was created.
    std::uint64_t GetDroppedCount() const { return mDropped; }

private:
    std::array<MidiPacket, kCapacity> mPackets{};
    int mCount = 0;
    std::uint64_t mDropped = 0;
};
} // namespace Brevoni::Processor
