#include "MidiAssignmentChangeRecord.h"

#include "MidiCCAssignment.h"

#include <cstring>

namespace Brevoni::WrapperLib
{
MidiAssignmentChangeRecord MidiAssignmentChangeRecord::ForUnassignment(int32_t inParamId, bool inControllerSet)
{
    MidiAssignmentChangeRecord record;
    record.mParamId = inParamId;
    record.mControllerSet = inControllerSet ? 1 : 0;
    return record;
}

MidiAssignmentChangeRecord MidiAssignmentChangeRecord::ForCell(int32_t inMidiCC, int32_t inChannel,
                                                               const MidiCCAssignment& inCell, bool inControllerSet)
{
    MidiAssignmentChangeRecord record;
    record.mParamId = inCell.mParamId;
    record.mController = inMidiCC;
    record.mChannel = inChannel;
    record.mMin = MidiCCAssignment::RangeByteToNormalised(inCell.mMin);
    record.mMax = MidiCCAssignment::RangeByteToNormalised(inCell.mMax);
    record.mRelative = inCell.mRelative == 1 ? 1 : 0;
    record.mControllerSet = inControllerSet ? 1 : 0;
    return record;
}

bool MidiAssignmentChangeRecord::FromBytes(const void* inData, std::size_t inSize,
                                           MidiAssignmentChangeRecord& outRecord)
{
    if (inData == nullptr || inSize != kSize)
        return false;
    std::memcpy(&outRecord, inData, kSize);
    return true;
}
} // namespace Brevoni::WrapperLib
