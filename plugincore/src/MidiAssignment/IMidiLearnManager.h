#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// What one cell of the current user table binds, with its range as normalised values.
struct MidiLearnCell
{
    bool IsAssigned() const { return mParamId != -1; }

    std::int32_t mParamId = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    bool mRelative = false;
};

// The MIDI assignment manager as the panel sees it: the widgets' learn overlays, the
// assignment dialog, the configuration menu and the builder. The edit controller
// implements it over its assignment tables; the panel never reaches the tables
// themselves. Message thread only.
class IMidiLearnManager
{
public:
    virtual ~IMidiLearnManager() = default;

    virtual bool IsAftertouchController(std::int32_t inMidiCC) const = 0;
    virtual bool IsPitchBendController(std::int32_t inMidiCC) const = 0;
    // Lets the builder check that the tables have the dimensions it lays out.
    virtual bool HasTableDimensions(std::int32_t inNbChannels, std::int32_t inNbControllersPerChannel) const = 0;
    virtual bool IsMidiAssignModeOn() const = 0;
    // The internal parameter that switches MIDI learn on.
    virtual std::uint32_t GetMidiAssignParamId() const = 0;
    // The internal parameter whose value (a 24-byte assignment change record)
    // announces every assignment edit.
    virtual std::uint32_t GetMidiAssignmentChangedParamId() const = 0;
    virtual std::string GetParameterName(std::int32_t inParamId) const = 0;
    // The name a user reads: the one the help line and the host show.
    virtual std::string GetParameterDisplayName(std::int32_t inParamId) const = 0;

    // The first cell (lowest controller, then channel) of the current table of a set
    // that binds the parameter; -1 and -1 when none does.
    virtual void GetCCAssignedToParam(std::int32_t inParamId, std::int32_t& outMidiCC, std::int32_t& outChannel,
                                      bool inControllerSet) const = 0;
    // The cell of the current user table; unassigned outside the table.
    virtual MidiLearnCell GetUserCell(std::int32_t inMidiCC, std::int32_t inChannel) const = 0;

    // Edits of one cell of the current table of a set.
    virtual void SetMIDICCRelative(bool inRelative, std::int32_t inMidiCC, std::int32_t inChannel,
                                   bool inControllerSet) = 0;
    virtual void SetMIDICCRange(float inMin, float inMax, std::int32_t inMidiCC, std::int32_t inChannel,
                                bool inControllerSet) = 0;
    // inMidiCC -1 unbinds the parameter. False when nothing changed.
    virtual bool SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inMidiCC, std::int32_t inChannel,
                                   bool inControllerSet) = 0;

    // The user set of named tables.
    virtual std::vector<std::string> GetMIDIConfigNames() const = 0;
    virtual std::int32_t GetMIDIConfigCount() const = 0;
    virtual bool HasMIDIConfig(const std::string& inName) const = 0;
    virtual const std::string& GetCurrentMIDIConfigName() const = 0;
    virtual void SetCurrentMIDIConfig(const std::string& inName) = 0;
    virtual void DeleteMIDIConfig(const std::string& inName) = 0;
    // Stores a copy of the current user table under inName (cut to the names' length),
    // replacing a table of that name; the current table stays current. Returns the
    // name the copy was stored under.
    virtual std::string CopyCurrentMIDIConfigAs(const std::string& inName) = 0;
    // Failures are logged by the manager.
    virtual bool ImportMIDIConfigFromFile(const std::string& inPath) = 0;
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName) = 0;
};
} // namespace Brevoni::WrapperLib
