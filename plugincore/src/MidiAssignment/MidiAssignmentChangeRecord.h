#pragma once

#include "MidiAssignment/MidiLearnRecord.h"

#include <cstddef>
#include <cstdint>

namespace Brevoni::WrapperLib
{
struct MidiCCAssignment;

// The value of the internal parameter through which every assignment edit reaches
// the widgets, the hardware output and the processor component. Its 24 bytes cross
// from controller to processor as they are, so the layout is fixed.
struct MidiAssignmentChangeRecord
{
    static constexpr std::size_t kSize = 24;

    // The parameter lost its binding (controller and channel -1, full range).
    static MidiAssignmentChangeRecord ForUnassignment(int32_t inParamId, bool inControllerSet);
    // The cell (controller, channel) as it now stands.
    static MidiAssignmentChangeRecord ForCell(int32_t inMidiCC, int32_t inChannel, const MidiCCAssignment& inCell,
                                              bool inControllerSet);
    // False, outRecord untouched, unless exactly kSize bytes are given.
    static bool FromBytes(const void* inData, std::size_t inSize, MidiAssignmentChangeRecord& outRecord);

    int32_t mParamId = -1;
    int32_t mController = -1;
    int32_t mChannel = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    uint8_t mRelative = 0;
    uint8_t mControllerSet = 0;
    uint8_t mReserved[2] = {0, 0};
};

static_assert(sizeof(MidiAssignmentChangeRecord) == MidiAssignmentChangeRecord::kSize);
static_assert(offsetof(MidiAssignmentChangeRecord, mMin) == 12);
static_assert(offsetof(MidiAssignmentChangeRecord, mRelative) == 20);
static_assert(offsetof(MidiAssignmentChangeRecord, mControllerSet) == 21);
// The panel writes the same bytes.
static_assert(sizeof(MidiAssignmentChangeRecord) == JuceBrevoniLib::MidiLearnRecord::kSize);
} // namespace Brevoni::WrapperLib
