#include "MidiAssignment/InstrumentMidiAssignments.h"

#include "Preset/ProductIdentity.h"
#include "basictools/Resources.h"

#include <fstream>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
bool CanOpen(const std::string& inPath)
{
    return std::ifstream(inPath).is_open();
}

// The files an instrument of another product may keep its MIDI assignments in, in
// the order they are tried.
std::vector<std::string> Candidates(const std::string& inInstrumentName)
{
    const std::string brevoni = Resources::GetInstance()->GetProgramDataPath() + "/Brevoni/";
    const std::string fileName = "plugin.prefmidi.xml";
    return {
        brevoni + inInstrumentName + "/tmp/" + fileName,
        brevoni + inInstrumentName + "/resources/" + fileName,
        brevoni + JuceBrevoniLib::GetInstrumentFullName(JuceBrevoniLib::kPresetPlayerIndex) + "/resources/" +
            inInstrumentName + "/resources/" + fileName,
    };
}
} // namespace

InstrumentMidiAssignments::InstrumentMidiAssignments(std::string inInstrumentName)
    : mInstrumentName(std::move(inInstrumentName))
{
}

void InstrumentMidiAssignments::InitControllerParamIds(IParametersModifier& ioComponent, unsigned inSlot,
                                                       const std::string& inInstrumentName)
{
    InstrumentMidiAssignments assignments(inInstrumentName);
    ioComponent.InitMidiControllerParamIds(
        inSlot, [&assignments](int32_t inCell) { return assignments.AssignedParamOfCell(inCell); }, kNbCells);
}

int32_t InstrumentMidiAssignments::AssignedParamOfCell(int32_t inCell)
{
    if (inCell < 0 || inCell >= kNbCells)
        return -1;
    Load();
    const MidiCCAssignment& assignment = mAssignments.GetCurrentMIDIConfig(false).GetCell(inCell);
    return assignment.HoldsParam() && assignment.mParamId >= 0 ? assignment.mParamId : -1;
}

void InstrumentMidiAssignments::Load()
{
    if (std::exchange(mLoaded, true))
        return;
    for (const std::string& path : Candidates(mInstrumentName))
    {
        if (!CanOpen(path))
            continue;
        mAssignments.LoadMIDIConfigs(path);
        break;
    }
}
} // namespace Brevoni::WrapperLib
