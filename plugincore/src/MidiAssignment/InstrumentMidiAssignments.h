#pragma once

#include "MidiAssignment/MidiConfigManager.h"
#include "Params/IParametersModifier.h"

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// The MIDI assignment file an instrument of another product keeps, read when first
// asked: which parameter each assignment cell of its current table binds.
class InstrumentMidiAssignments
{
public:
    static constexpr int32_t kNbCells = MidiAssignmentConfig::kNbAssignableControllers;

    explicit InstrumentMidiAssignments(std::string inInstrumentName);

    // What a component does as an instrument of another product loads on slot inSlot:
    // its assignment file gives the controller parameters it has none of its own for.
    static void InitControllerParamIds(IParametersModifier& ioComponent, unsigned inSlot,
                                       const std::string& inInstrumentName);

    // The index of the parameter cell inCell binds, or -1.
    int32_t AssignedParamOfCell(int32_t inCell);

private:
    void Load();

    std::string mInstrumentName;
    MidiConfigManager mAssignments;
    bool mLoaded = false;
};
} // namespace Brevoni::WrapperLib
