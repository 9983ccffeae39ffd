#pragma once

#include "MidiConfigManager.h"

#include "MidiAssignment/IMidiLearnManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The MIDI assignment manager as the widgets, the user-interface builder and the
// hardware output see it: the tables, plus what only its owner (the edit controller
// or the processor component) knows of the instrument. The panel reaches it through
// the panel's own interface, which the tables answer here.
class IMidiAssignmentManager : public MidiConfigManager, public IMidiLearnManager
{
public:
    ~IMidiAssignmentManager() override = default;

    void GetCCAssignedToParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel,
                              bool inControllerSet) const override;
    MidiLearnCell GetUserCell(int32_t inMidiCC, int32_t inChannel) const override;
    void SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;
    void SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;
    bool SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;
    std::vector<std::string> GetMIDIConfigNames() const override;
    int32_t GetMIDIConfigCount() const override;
    bool HasMIDIConfig(const std::string& inName) const override;
    const std::string& GetCurrentMIDIConfigName() const override;
    void SetCurrentMIDIConfig(const std::string& inName) override;
    void DeleteMIDIConfig(const std::string& inName) override;
    std::string CopyCurrentMIDIConfigAs(const std::string& inName) override;
    bool ImportMIDIConfigFromFile(const std::string& inPath) override;
    bool ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName) override;

protected:
    // After every edit of the user set: the owner that tracks the user's file writes
    // it at once (SyncUserMIDIConfigs), so that a crash loses nothing.
    virtual void WriteUserMIDIConfigs() { SyncUserMIDIConfigs(); }
};
} // namespace Brevoni::WrapperLib
