#include "processor/modules/ModuleConnection.h"

#include "processor/modules/ModulePositionTable.h"

#include <algorithm>
#include <utility>

namespace tarsine
{
namespace
{
constexpr int kMaxSortedRecords = 96;

bool IsPosition(int inPosition)
{
    return inPosition >= 0 && inPosition < ModulePositionTable::kPositionCount;
}

std::uint16_t HighLow(int inHigh, int inLow)
{
    return static_cast<std::uint16_t>(((inHigh & 0xFF) << 8) | (inLow & 0xFF));
}

// Moves the record at inRoot down the max-heap of inCount records.
void SiftDown(ModuleConnection* ioRecords, int inRoot, int inCount)
{
    int parent = inRoot;
    for (;;)
    {
        int largest = parent;
        const int left = 2 * parent + 1;
        const int right = left + 1;
        if (left < inCount && ioRecords[left].GetSortKey() > ioRecords[largest].GetSortKey())
            largest = left;
        if (right < inCount && ioRecords[right].GetSortKey() > ioRecords[largest].GetSortKey())
            largest = right;
        if (largest == parent)
            return;
        std::swap(ioRecords[parent], ioRecords[largest]);
        parent = largest;
    }
}
} // namespace

ModuleConnection ModuleConnection::Make(int inSourcePosition, int inSourceOutput, int inKind,
                                        int inDestinationPosition, int inDestinationInput, std::int16_t inAmount,
                                        std::uint16_t inShape, int inMode)
{
    ModuleConnection record;
    record.mWord = ((static_cast<std::uint32_t>(inSourcePosition) & 0x7Fu) << 3) |
                   ((static_cast<std::uint32_t>(inSourceOutput) & 0xFu) << 10) |
                   ((static_cast<std::uint32_t>(inMode) & 0x7u) << 14) |
                   ((static_cast<std::uint32_t>(inDestinationPosition) & 0x7Fu) << 17) |
                   ((static_cast<std::uint32_t>(inDestinationInput) & 0xFu) << 24) |
                   ((static_cast<std::uint32_t>(inKind) & 0xFu) << 28);
    record.mAmount = inAmount;
    record.mShape = inShape;
    if (IsPosition(inDestinationPosition))
        record.UpdateDestinationGroup();
    return record;
}

bool ModuleConnection::IsValid(int inSourcePosition, int inSourceOutput, int inDestinationPosition,
                               int inDestinationInput)
{
    if (!IsPosition(inSourcePosition) || !IsPosition(inDestinationPosition))
        return false;
    if (inSourceOutput < 0 || inSourceOutput > 0xF)
        return false;
    // A wire into an input the destination does not have would be counted
    // against another position's input.
    const ModulePosition& destination = ModulePositionTable::Get(inDestinationPosition);
    return inDestinationInput >= 0 && inDestinationInput < destination.mInputCount;
}

bool ModuleConnection::Read(const std::uint16_t* inWords, int inIndex, ModuleConnection& outRecord)
{
    const std::uint16_t* words = inWords + inIndex;
    const int source = ModulePositionTable::FindModulePosition(words[0] >> 8, words[1] & 0xFF, words[1] >> 8);
    const int destination = ModulePositionTable::FindModulePosition(words[3] >> 8, words[4] & 0xFF, words[4] >> 8);
    const int sourceOutput = words[2] & 0xF;
    const int destinationInput = words[5] & 0xF;
    if (!IsValid(source, sourceOutput, destination, destinationInput))
        return false;

    outRecord = Make(source, sourceOutput, (words[5] >> 8) & 0xF, destination, destinationInput,
                     static_cast<std::int16_t>(words[6]), words[7], words[3] & 0x7);
    if ((words[0] & 0x1) != 0)
        outRecord.mWord |= 0x4u;
    return true;
}

void ModuleConnection::Write(const ModuleConnection& inRecord, std::uint16_t* outWords, int inIndex)
{
    const ModulePosition& source = ModulePositionTable::Get(inRecord.GetSourcePosition());
    const ModulePosition& destination = ModulePositionTable::Get(inRecord.GetDestinationPosition());
    std::uint16_t* words = outWords + inIndex;
    words[0] = HighLow(source.mGroup, inRecord.GetFlag() ? 1 : 0);
    words[1] = HighLow(source.mInstance, source.mModuleType);
    words[2] = HighLow(inRecord.GetDestinationGroup(), inRecord.GetSourceOutput());
    words[3] = HighLow(destination.mGroup, inRecord.GetMode());
    words[4] = HighLow(destination.mInstance, destination.mModuleType);
    words[5] = HighLow(inRecord.GetKind(), inRecord.GetDestinationInput());
    words[6] = static_cast<std::uint16_t>(inRecord.mAmount);
    words[7] = inRecord.mShape;
}

void ModuleConnection::SetMode(int inMode)
{
    mWord = (mWord & ~(0x7u << 14)) | ((static_cast<std::uint32_t>(inMode) & 0x7u) << 14);
}

void ModuleConnection::UpdateDestinationGroup()
{
    const ModulePosition& destination = ModulePositionTable::Get(GetDestinationPosition());
    mWord = (mWord & ~0x3u) | (static_cast<std::uint32_t>(destination.mGroup) & 0x3u);
}

std::uint32_t ModuleConnection::GetSortKey() const
{
    return (static_cast<std::uint32_t>(GetDestinationGroup()) << 24) |
           (static_cast<std::uint32_t>(GetDestinationPosition()) << 16) |
           (static_cast<std::uint32_t>(GetDestinationInput()) << 8) | static_cast<std::uint32_t>(GetKind());
}

bool ModuleConnection::Matches(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                               int inDestinationInput) const
{
    return GetSourcePosition() == inSourcePosition && GetSourceOutput() == inSourceOutput &&
           GetKind() == inKind && GetDestinationPosition() == inDestinationPosition &&
           GetDestinationInput() == inDestinationInput;
}

void SortConnections(ModuleConnection* ioRecords, int inCount)
{
    const int count = std::clamp(inCount, 0, kMaxSortedRecords);
    for (int index = 0; index < count; ++index)
        ioRecords[index].UpdateDestinationGroup();
    for (int root = count / 2 - 1; root >= 0; --root)
        SiftDown(ioRecords, root, count);
    for (int end = count - 1; end > 0; --end)
    {
        std::swap(ioRecords[0], ioRecords[end]);
        SiftDown(ioRecords, 0, end);
    }
}
} // namespace tarsine
