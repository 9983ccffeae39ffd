#pragma once

#include "MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// The MIDI assignment manager as the widgets, the user-interface builder and the
// hardware output see it: the tables, plus what only its owner (the edit controller
// or the processor component) knows of the instrument.
class IMidiAssignmentManager : public MidiConfigManager
{
public:
    ~IMidiAssignmentManager() override = default;

    virtual bool IsAftertouchController(int32_t inMidiCC) const = 0;
    virtual bool IsPitchBendController(int32_t inMidiCC) const = 0;
    // Lets the builder check that the tables have the dimensions it lays out.
    virtual bool HasTableDimensions(int32_t inNbChannels, int32_t inNbControllersPerChannel) const = 0;
    virtual bool IsMidiAssignModeOn() const = 0;
    // The internal parameter that switches MIDI learn on.
    virtual uint32_t GetMidiAssignParamId() const = 0;
    // The internal parameter whose value (a MidiAssignmentChangeRecord) announces
    // every assignment edit.
    virtual uint32_t GetMidiAssignmentChangedParamId() const = 0;
    virtual std::string GetParameterName(int32_t inParamId) const = 0;
};
} // namespace Brevoni::WrapperLib
