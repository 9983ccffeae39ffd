#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/IPresetBrowserController.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLoader.h"
#include "Preset/SPlaylists.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManagerMessageListener;

// Keeps the preset being edited and its modified flag, loads presets into the live
// parameters through its parameter wrapper, converts the current preset between
// single and multi, saves presets and tells its listeners about changes on the
// message thread. The plug-in's preset manager derives from it; the plain virtual
// operations answer neutrally here.
//
// Everything runs on the message thread except PostPresetMessage.
class IPresetManager
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        // After a preset was loaded, saved or converted between single and multi.
        virtual void OnCurrentPresetChanged() = 0;
        virtual void OnPresetToDisplayChanged(const PresetDataId&, int /*inSlot*/, int /*inState*/) {}
        // Asks every listener to refresh what it shows or keeps from the manager.
        virtual void OnPresetManagerBroadcast() {}
    };

    struct SPresetState
    {
        PresetData mPreset;
        bool mModified = false;
    };

    static constexpr int kMessagePresetToDisplay = 0;
    static constexpr int kMessageCurrentPresetChanged = 1;

    IPresetManager();
    virtual ~IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;

    // ---- virtual operations; the base answers neutrally where the plug-in decides
    virtual const std::vector<std::string>& GetInstrumentPresetKeys(int inInstrument);
    virtual bool HasInstrumentKeyGroups(int inInstrument);
    virtual const std::vector<std::vector<std::string>>& GetInstrumentKeyGroups(int inInstrument);
    virtual std::string GetDefaultPresetPath(int inInstrument);
    virtual bool IsSoundDesignMode() const { return false; }
    virtual void SetMapFilterMode(float) {}
    virtual bool IsLoading() const { return false; }
    virtual void SetLoading(bool /*inStart*/, int /*inSlot*/) {}
    virtual void UpdateSlotMode(int /*inSlot*/) {}
    virtual void SetCurrentPreset(PresetData& inPreset, unsigned inSlot);
    virtual bool Preload(PresetData&, unsigned) { return true; }
    virtual bool Load(PresetData& ioPreset, unsigned inSlot);
    virtual bool Save(PresetData& ioPreset, unsigned inSlot);
    virtual bool ConvertSingleOnSlot1ToMulti();
    virtual bool TurnMultiToSingle(int inRemovedSlot);
    virtual bool CheckFxBusSelectors() { return false; }
    virtual void SetEditedSlot(int inSlot) { mEditedSlot = inSlot; }
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyPart);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    virtual bool SaveSlotToTemporaryFile(std::string& outPath, int inSlot);
    virtual bool LoadPartFromPreset(const PresetDataId& inId, int inSourcePart, int inTargetPart);
    virtual void ImportSysex(const std::string&, std::vector<PresetData>&, const std::string&) {}
    virtual bool CanImportSysex(const std::string&, std::vector<PresetData>&, const std::string&) { return false; }
    // Whether a store instrument id is this plug-in's own instrument.
    virtual bool IsOwnInstrument(int /*inInstrumentId*/) const { return false; }
    virtual bool GetPreferenceValue(const std::string&, float&) { return false; }
    virtual void SetPreferenceValue(const std::string&, float) {}
    virtual void SetHardwareFilterDisplay(int, float) {}
    virtual bool IsMidiAssignModeOn(int, int, int) { return false; }
    virtual std::string GetParamNameFromKey(const std::string& inKey) { return inKey; }
    virtual void AddFilesToExport(PresetData&, std::vector<FileToExport>&) {}
    virtual void AddFilesToImport(PresetData&, std::vector<FileToImport>&) {}
    // Sets the edit controller's internal parameter that tells the stage view is on.
    virtual void SetReservedInternalParameter(float) {}
    // The live-list position of the playlist item just selected, shown through the
    // edit controller's reserved display parameter.
    virtual void SetIndexParamFromPosition(float) {}
    virtual bool ExportInApp(const std::string&, const std::vector<PresetDataId>&, std::vector<std::string>&)
    {
        return true;
    }

    // ---- listeners and notifications
    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    std::size_t GetListenerCount() const { return mListeners.size(); }
    // The one entry for other threads: there the code is only posted.
    void PostPresetMessage(int inCode);
    void NotifyListeners();
    void BroadcastToListeners();
    void SetPresetToDisplay(const PresetDataId& inId, int inSlot, int inState);
    void MarkCurrentPresetModified(int inSlot);
    std::string GetModifiedMarker() const { return mState.mModified ? "*" : ""; }
    // Handles one delivered code; called by the message listener.
    void HandlePresetMessage(int inCode);

    // ---- the current preset
    const PresetData& GetCurrentPreset() const { return mState.mPreset; }
    const SPresetState& GetPresetState() const { return mState; }
    bool IsCurrentPresetModified() const { return mState.mModified; }
    void SetCurrentPresetModified(bool inModified) { mState.mModified = inModified; }
    // Set while the preset information panel holds edits of the current preset that
    // a file load would throw away.
    bool IsInfoPanelChanged() const { return mInfoPanelChanged; }
    void SetInfoPanelChanged(bool inChanged) { mInfoPanelChanged = inChanged; }
    void UpdateCurrentPresetInfo(const PresetDataId& inId, int inInstrument);
    PresetDataId& GetCurrentEditedPresetId();
    std::vector<PresetDataId>& GetCurrentEditedPartIds();
    // The parts of what a view of that slot edits: the current preset's for slot 0,
    // those kept for slot n otherwise; null when slot n keeps none.
    std::vector<PresetDataId>* GetPartListOfSlot(int inSlot);
    int GetEditedSlot() const { return mEditedSlot; }
    bool IsApplyingPreset() const { return mApplying; }

    // ---- part operations on the edited slot
    bool CopyPresetPartToPart(int inSourcePart, int inTargetPart);
    bool ResetPart(int inPart);

    // ---- saving
    bool SavePresetFileAndUpdatePresetList(PresetData& inPreset, int inSlot, bool inKeepVersions);
    void SetVersionStrings(PresetData& ioPreset);
    void AddPresetsToDataBase(std::vector<PresetData>& ioPresets, bool inKeepVersions);
    bool IsPresetInDatabase(const PresetDataId& inId);
    std::string MakeUniquePresetName(const std::string& inName);
    std::string MakeUniquePackName(const std::string& inName);
    bool ExportPresets(const std::string& inFile, std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists);

    // ---- folders
    const std::string& GetPresetsRoot() const { return mPresetsRoot; }
    void SetPresetsRoot(const std::string& inRoot) { mPresetsRoot = inRoot; }
    // Concerts live in "projects" under this folder: the resources folder unless told
    // otherwise (the plug-in keeps them with the user's data).
    void SetProjectsRoot(const std::string& inFolder) { mProjectsRoot = inFolder; }
    std::string GetProjectsFolder() const;
    std::string GetProjectsTmpFolder() const;
    std::string GetProjectInfoFilePath() const;
    std::vector<std::string> GetProjectList() const;

    // ---- collaborators
    // Throws std::runtime_error "The preset Browser Controller hasn't been created yet".
    IPresetBrowserController& GetPresetBrowserController();
    bool HasPresetBrowserController() const { return mBrowserController != nullptr; }
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> inController);
    IPresetParamWrapper* GetParamWrapper() const { return mParamWrapper.get(); }
    PresetLoader& GetPresetLoader() { return mPresetLoader; }
    // Throws CException when there is no parameter wrapper.
    void CheckParamWrapper() const;

protected:
    void SetParamWrapper(std::unique_ptr<IPresetParamWrapper> inWrapper) { mParamWrapper = std::move(inWrapper); }
    void DeleteParamWrapper() { mParamWrapper.reset(); }
    PresetData& CurrentPreset() { return mState.mPreset; }

private:
    friend class PresetLoader;

    bool WritePresetFileAndRegister(PresetData& ioPreset);
    bool SaveToPlaylistEntry(PresetData& ioPreset);
    bool SaveToUserFolder(PresetData& ioPreset);
    std::string MakeUniqueName(const std::string& inName, bool inPack);

    std::set<IListener*> mListeners;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::string mPresetsRoot = "./";
    std::unique_ptr<IPresetBrowserController> mBrowserController;
    PresetLoader mPresetLoader;
    SPresetState mState;
    int mEditedSlot = 0;
    bool mApplying = false;
    bool mInfoPanelChanged = false;
    std::unique_ptr<IPresetParamWrapper> mParamWrapper;
    PresetDataId mPresetToDisplay;
    int mDisplaySlot = 0;
    int mDisplayState = -1;
    std::string mProjectsRoot;
};

// Name without a trailing "_<number>"; unchanged when what follows the last '_' does
// not start with a number.
std::string StripNumberSuffix(const std::string& inName);
bool PresetFileExists(const PresetDataId& inId);
// Parts a multi of that instrument has; 0 for an instrument without parts.
size_t GetInstrumentPartCount(int inInstrument);
} // namespace Brevoni::JuceBrevoniLib
