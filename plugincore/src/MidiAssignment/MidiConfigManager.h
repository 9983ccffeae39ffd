#pragma once

#include "MidiAssignmentConfig.h"
#include "Params/IControllerAssignments.h"
#include "MidiAssignmentInfo.h"
#include "MidiConfigMerge.h"
#include "MidiConfigXml.h"
#include "MidiValueConverter.h"
#include "PublishedMidiTables.h"
#include "basictools/FileStamp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
struct MidiAssignmentChangeRecord;

// Named MIDI assignment tables in two independent sets: the user set (created, saved,
// imported and exported by the user) and the controller set (shipped for known
// hardware controllers). In each set one table is current, selected by name; unknown
// names never fail, they select or give the empty table.
//
// The edit controller and the processor component each mix one in. Sets and names
// belong to the message thread. The controller conversion (GetAssignmentInfo,
// ComputeValueFromCC) may run on the audio thread: it reads the current tables from
// an immutable copy that every change publishes, and keeps the takeover states to
// itself, so it never locks, allocates or frees.
class MidiConfigManager : public IControllerAssignments
{
public:
    MidiConfigManager();
    virtual ~MidiConfigManager();

    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    // User set only. Deleting the current table selects the one that followed it; when
    // it was the last, the current name is kept and selects nothing.
    virtual void DeleteMIDIConfig(const std::string& inName);
    // Replaces the table of that name in place (name field included, as given) or
    // appends a copy; inName only selects.
    virtual void SetMIDIConfig(const std::string& inName, const MidiAssignmentConfig& inConfig, bool inControllerSet);
    virtual bool HasMIDIConfig(const std::string& inName) const;
    // The user table of that name, else the empty table.
    virtual const MidiAssignmentConfig& GetMIDIConfig(const std::string& inName) const;
    virtual std::vector<std::string> GetMIDIConfigNames() const;
    virtual int32_t GetMIDIConfigCount() const;
    // The empty table while the current name selects nothing.
    virtual const MidiAssignmentConfig& GetCurrentMIDIConfig(bool inControllerSet) const;
    virtual const std::string& GetCurrentMIDIConfigName() const;
    // A name the user set does not hold leaves the current name empty. Any change of
    // the name starts every takeover afresh.
    virtual void SetCurrentMIDIConfig(const std::string& inName);

    // The files: the user set with its current name; a load into either set (a user
    // file never replaces "Default" or "Empty" of the user set), selecting the file's
    // "defaultmidiconfig"; the current user table alone under another name; and the
    // tables of a file added to the user set under names not yet taken.
    virtual bool SaveMIDIConfigs(const std::string& inPath);
    virtual bool LoadMIDIConfigs(const std::string& inPath, bool inControllerSet, const MidiNameResolver& inResolver);
    virtual bool LoadMIDIConfigs(const std::string& inPath);
    // The user set from the user's own file, which the edit controller writes back
    // at its end: a file that does not parse is copied aside first and what can be
    // read of it is loaded (UserXMLFile); false then, as for a file that cannot be read.
    virtual bool LoadUserMIDIConfigs(const std::string& inPath);
    // The user's own file, which other instances (other processes too) write as well:
    // from now on SyncUserMIDIConfigs merges with it, starting from the set as it now
    // stands (loaded from it, or without it when there is none yet).
    void TrackUserMIDIConfigs(const std::string& inPath);
    // Under the file's lock: reads the tracked file, merges this set's changes since it
    // was last read or written with what others wrote meanwhile (MidiConfigMerge),
    // takes the result as the user set and writes it when the file differs from it.
    // False when nothing is tracked or the write failed.
    bool SyncUserMIDIConfigs();
    // Whether the tracked file changed since this set last read or wrote it.
    bool HasUserMIDIConfigsFileChanged() const;
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName);
    virtual bool ImportMIDIConfigFromFile(const std::string& inPath);

    virtual void SetCurrentControllerMIDIConfig(const std::string& inName);
    virtual std::string GetCurrentControllerMIDIConfigName() const;
    // Throws CException when the file cannot be loaded. An empty path (the instrument
    // has no controllers file) loads nothing and answers false.
    virtual bool LoadControllerMIDIConfigs(const std::string& inPath, const MidiNameResolver& inResolver);
    virtual bool HasControllerMIDIConfig(const std::string& inName) const;

    // Edits of one cell of the current table of a set; the edited copy is stored
    // under its own name.
    virtual void SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet);
    virtual void SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel, bool inControllerSet);
    // inMidiCC -1 unbinds the first cell (lowest controller, then channel) holding the
    // parameter; 0 to 129 binds the cell with the full range. False when nothing
    // changed; a controller outside -1 ... 129 is a failed assertion on "internal".
    virtual bool SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel, bool inControllerSet);

    // Makes a working copy "Currently Used" of the current user table and selects it,
    // unless it already is current or inDoNotSwitch is set.
    void SwitchToCurrentlyUsedConfig(bool inDoNotSwitch);
    // The first cell (lowest controller, then channel) of the current table that binds
    // the parameter; -1 and -1 when none does.
    void GetCCAssignedToParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel,
                              bool inControllerSet) const override;
    // The same for the current user table as the converting thread reads it. Any
    // thread; no lock, no allocation.
    void GetPublishedUserCCOfParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel) const;
    void ResetTakeoverState(int32_t inMidiCC, int32_t inChannel);

    // What a pair is bound to. With inPreferControllerSet the current controller table
    // wins where it binds the pair, unless it is a "Default" table and a user table is
    // selected. Controller or channel -1 (or outside the table) binds nothing.
    // Any thread; no lock, no allocation.
    MidiAssignmentInfo GetAssignmentInfo(int32_t inMidiCC, int32_t inChannel, bool inPreferControllerSet) const;
    // See MidiValueConverter; on the converting thread only.
    bool ComputeValueFromCC(int32_t inMidiCC, int32_t inChannel, int32_t inMode, float inPosition, float& ioValue);
    // The whole conversion of a controller value inControllerValue (0 ... 1) for a bound
    // pair: range, relative cells and takeover. False: the parameter must not change.
    // On the converting thread only.
    bool ComputeParamValueFromCC(int32_t inMidiCC, int32_t inChannel, const MidiAssignmentInfo& inInfo,
                                 float inControllerValue, float inCurrentValue, float& outValue);

    // Applies an edit announced by the other side's manager, in one publication.
    void ApplyChangeRecord(const MidiAssignmentChangeRecord& inRecord);
    // Frees published tables the converting thread may still have been reading at the
    // last change; for a periodic call on the message thread.
    void ReleaseRetiredTables();

    int32_t GetGlobalTakeoverMode() const { return mConverter.GetGlobalTakeoverMode(); }
    bool SetGlobalTakeoverMode(int32_t inMode) { return mConverter.SetGlobalTakeoverMode(inMode); }
    int32_t GetKnobSpeed() const { return mConverter.GetKnobSpeed(); }
    void SetKnobSpeed(int32_t inSpeed) { mConverter.SetKnobSpeed(inSpeed); }

private:
    using ConfigSet = std::vector<MidiAssignmentConfig>;

    // Holds publication back until the outermost batch ends, so that a load or a
    // multi-step edit reaches the converting thread at once.
    class PublicationBatch
    {
    public:
        explicit PublicationBatch(MidiConfigManager& ioOwner);
        ~PublicationBatch();
        PublicationBatch(const PublicationBatch&) = delete;
        PublicationBatch& operator=(const PublicationBatch&) = delete;

    private:
        MidiConfigManager& mOwner;
    };

    static int32_t FindMIDIConfigIndex(const std::string& inName, const ConfigSet& inSet);
    const MidiAssignmentConfig& GetMIDIConfig(const std::string& inName, const ConfigSet& inSet) const;
    ConfigSet& SetOf(bool inControllerSet) { return inControllerSet ? mControllerConfigs : mUserConfigs; }
    const ConfigSet& SetOf(bool inControllerSet) const { return inControllerSet ? mControllerConfigs : mUserConfigs; }
    void StoreConfig(const std::string& inName, const MidiAssignmentConfig& inConfig, ConfigSet& ioSet);

    // Copies the current table of a set, lets inEdit change the copy and stores it.
    void EditCurrentConfig(bool inControllerSet, const std::function<void(MidiAssignmentConfig&)>& inEdit);
    bool UnassignParam(int32_t inParamId, bool inControllerSet);
    // A name for an imported table that no user table has yet.
    std::string MakeImportName(const std::string& inName) const;
    void StoreLoadedConfigs(const std::vector<MidiAssignmentConfig>& inConfigs, bool inControllerSet);
    bool LoadConfigsOfRoot(const XMLNode& inRoot, bool inControllerSet, const MidiNameResolver& inResolver);

    void PublishCurrentTables();
    MidiConfigSet UserSet() const;
    void AdoptUserSet(const MidiConfigSet& inSet);

    const MidiAssignmentConfig mEmptyConfig;
    std::string mCurrentConfigName;
    ConfigSet mUserConfigs;
    std::string mCurrentControllerConfigName;
    ConfigSet mControllerConfigs;
    MidiValueConverter mConverter;
    PublishedMidiTables mTables;
    std::string mUserFilePath;
    // The tracked file as last read or written, and its stamp then.
    MidiConfigSet mUserFileBase;
    std::optional<FileStamp> mUserFileStamp;
    int mPublicationBatchDepth = 0;
    bool mPublicationPending = false;
};
} // namespace Brevoni::WrapperLib
