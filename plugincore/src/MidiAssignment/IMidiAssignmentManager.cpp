#include "MidiAssignment/IMidiAssignmentManager.h"

namespace Brevoni::WrapperLib
{
void IMidiAssignmentManager::GetCCAssignedToParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel,
                                                  bool inControllerSet) const
{
    MidiConfigManager::GetCCAssignedToParam(inParamId, outMidiCC, outChannel, inControllerSet);
}

MidiLearnCell IMidiAssignmentManager::GetUserCell(int32_t inMidiCC, int32_t inChannel) const
{
    const MidiAssignmentInfo info = GetAssignmentInfo(inMidiCC, inChannel, false);
    MidiLearnCell cell;
    if (!info.IsAssigned())
        return cell;
    cell.mParamId = info.mParamId;
    cell.mMin = info.mMin;
    cell.mMax = info.mMax;
    cell.mRelative = info.mRelative;
    return cell;
}

void IMidiAssignmentManager::SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel,
                                               bool inControllerSet)
{
    MidiConfigManager::SetMIDICCRelative(inRelative, inMidiCC, inChannel, inControllerSet);
}

void IMidiAssignmentManager::SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel,
                                            bool inControllerSet)
{
    MidiConfigManager::SetMIDICCRange(inMin, inMax, inMidiCC, inChannel, inControllerSet);
}

bool IMidiAssignmentManager::SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel,
                                               bool inControllerSet)
{
    return MidiConfigManager::SetMIDICCAssigned(inParamId, inMidiCC, inChannel, inControllerSet);
}

std::vector<std::string> IMidiAssignmentManager::GetMIDIConfigNames() const
{
    return MidiConfigManager::GetMIDIConfigNames();
}

int32_t IMidiAssignmentManager::GetMIDIConfigCount() const
{
    return MidiConfigManager::GetMIDIConfigCount();
}

bool IMidiAssignmentManager::HasMIDIConfig(const std::string& inName) const
{
    return MidiConfigManager::HasMIDIConfig(inName);
}

const std::string& IMidiAssignmentManager::GetCurrentMIDIConfigName() const
{
    return MidiConfigManager::GetCurrentMIDIConfigName();
}

void IMidiAssignmentManager::SetCurrentMIDIConfig(const std::string& inName)
{
    MidiConfigManager::SetCurrentMIDIConfig(inName);
    WriteUserMIDIConfigs();
}

void IMidiAssignmentManager::DeleteMIDIConfig(const std::string& inName)
{
    MidiConfigManager::DeleteMIDIConfig(inName);
    WriteUserMIDIConfigs();
}

std::string IMidiAssignmentManager::CopyCurrentMIDIConfigAs(const std::string& inName)
{
    MidiAssignmentConfig copy(GetCurrentMIDIConfig(false));
    copy.SetName(inName);
    const std::string name = copy.GetName();
    SetMIDIConfig(name, copy, false);
    WriteUserMIDIConfigs();
    return name;
}

bool IMidiAssignmentManager::ImportMIDIConfigFromFile(const std::string& inPath)
{
    const bool imported = MidiConfigManager::ImportMIDIConfigFromFile(inPath);
    if (imported)
        WriteUserMIDIConfigs();
    return imported;
}

bool IMidiAssignmentManager::ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName)
{
    return MidiConfigManager::ExportCurrentMIDIConfigOnFile(inPath, inName);
}
} // namespace Brevoni::WrapperLib
