#include "processor/MidiOutputQueue.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kOnVelocity = 64;
} // namespace

bool MidiOutputQueue::AddNote(int inKey, bool inOn)
{
    if (mCount >= kCapacity)
    {
        ++mDropped;
        return false;
    }
    MidiPacket& packet = mPackets[static_cast<std::size_t>(mCount++)];
    packet.mStatus = inOn ? kNoteOn : kNoteOff;
    packet.mData1 = static_cast<std::uint8_t>(inKey & 0x7F);
    packet.mData2 = inOn ? kOnVelocity : 0;
    packet.mReserved = 0;
    packet.mSampleOffset = 0;
    packet.mLength = 3;
    return true;
}

bool MidiOutputQueue::Collect(MidiPacket** outList, std::int32_t* outCount)
{
    const int count = mCount;
    mCount = 0;
    if (outList != nullptr)
        *outList = count > 0 ? mPackets.data() : nullptr;
    if (outCount != nullptr)
        *outCount = count;
    return count > 0;
}
} // namespace Brevoni::Processor
