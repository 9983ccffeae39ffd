#pragma once

// MIDI tables of the standard size with nothing assigned, for builders that only need
// to know the tables are there.

#include "MidiAssignment/IMidiAssignmentManager.h"

#include <cstdint>
#include <string>

namespace TestSupport
{
class MidiTableStub : public Brevoni::WrapperLib::IMidiAssignmentManager
{
public:
    bool IsAftertouchController(int32_t) const override { return false; }
    bool IsPitchBendController(int32_t) const override { return false; }
    bool HasTableDimensions(int32_t inChannels, int32_t inControllers) const override
    {
        return inChannels == 16 && inControllers == 130;
    }
    bool IsMidiAssignModeOn() const override { return false; }
    uint32_t GetMidiAssignParamId() const override { return 0x80000001u; }
    uint32_t GetMidiAssignmentChangedParamId() const override { return 0x80000004u; }
    std::string GetParameterName(int32_t) const override { return {}; }
    std::string GetParameterDisplayName(int32_t) const override { return {}; }
};
} // namespace TestSupport
