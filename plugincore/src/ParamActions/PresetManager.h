#pragma once

#include "Preset/IPresetManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParametersModifier;
class IPresetController;
class PresetParamWrapper;

// The plug-in's preset manager. Around every load it silences the slot's engine and
// raises the reserved "PresetLoading" parameters so that both components hold still;
// before a load of a preset-player preset it asks the processor to load the engines
// and waits for "EngineLoading" to come back to 0; saved presets carry the build
// number.
//
// The edit controller keeps one for its whole life; the processor component makes a
// temporary one, without controller, for each host state call. Without a controller
// every step that needs one is skipped.
class PresetManager : public JuceBrevoniLib::IPresetManager
{
public:
    // This instrument's id in the sound store's catalogue.
    static constexpr int kOwnStoreInstrumentId = 172;

    PresetManager(IParametersModifier* inParameters, IPresetController* inController);
    ~PresetManager() override;

    bool IsSoundDesignMode() const override { return mSoundDesignMode; }
    bool IsOwnInstrument(int inInstrumentId) const override { return inInstrumentId == kOwnStoreInstrumentId; }
    void SetMapFilterMode(float inValue) override;
    bool IsLoading() const override { return mLoading; }
    void SetLoading(bool inStart, int inSlot) override;
    void UpdateSlotMode(int inSlot) override;
    void SetCurrentPreset(JuceBrevoniLib::PresetData& inPreset, unsigned inSlot) override;
    void SetEditedSlot(int inSlot) override;
    bool Preload(JuceBrevoniLib::PresetData& inPreset, unsigned inSlot) override;
    bool Load(JuceBrevoniLib::PresetData& ioPreset, unsigned inSlot) override;
    bool Save(JuceBrevoniLib::PresetData& ioPreset, unsigned inSlot) override;
    bool ConvertSingleOnSlot1ToMulti() override;
    bool TurnMultiToSingle(int inRemovedSlot) override;
    bool CheckFxBusSelectors() override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyPart) override;
    void SetHardwareFilterDisplay(int inFlag, float inIndex) override;
    void SetIndexParamFromPosition(float inPosition) override { SetHardwareFilterDisplay(0, inPosition); }
    // The controller's MIDI assign mode; off without a controller.
    bool IsMidiAssignModeOn(int, int, int) override;
    // The controller's preference table; without a controller there is none.
    bool GetPreferenceValue(const std::string& inName, float& outValue) override;
    void SetPreferenceValue(const std::string& inName, float inValue) override;
    // Asks the controller, which knows the instruments' samples managers.
    void AddFilesToExport(JuceBrevoniLib::PresetData& ioPreset, std::vector<JuceBrevoniLib::FileToExport>& ioFiles) override;
    void AddFilesToImport(JuceBrevoniLib::PresetData& ioPreset, std::vector<JuceBrevoniLib::FileToImport>& ioFiles) override;
    // A sound designer's pack, packaged on the Desktop as a folder of preset and
    // sample files, a bundle and a zip. Presets of a newer writer are converted in
    // the exported copy only: the user's own files are never rewritten.
    bool ExportInApp(const std::string& inPackName, const std::vector<JuceBrevoniLib::PresetDataId>& inIds,
                     std::vector<std::string>& ioErrors) override;

    void ResetEngineLoading();
    void RemoveSlotFromCurrentPreset(int inSlot);
    bool IsPreloadPending() const { return mPreloadPending; }
    PresetParamWrapper& GetPresetParamWrapper();
    const JuceBrevoniLib::PresetData& GetStagedPreset() const { return mStagedPreset; }

private:
    int32_t TemplateId(unsigned inRow, unsigned inSlot) const;
    void Post(int32_t inId, float inValue, int32_t inSource);
    void SilenceSlot(int inSlot);
    bool StartPreload(const JuceBrevoniLib::PresetData& inPreset, unsigned inSlot, int32_t inEngineLoadingId);
    bool SameInstrumentsAsStaged(const JuceBrevoniLib::PresetData& inPreset, unsigned inSlot) const;
    static bool FindSoundDesignMarker();
    void ExportPresetInApp(const JuceBrevoniLib::PresetDataId& inId, const std::string& inExportFolder,
                           std::vector<JuceBrevoniLib::PresetData>& ioBundled, std::vector<std::string>& ioErrors);
    void ExportSampleFilesInApp(JuceBrevoniLib::PresetData& ioPreset, const std::string& inSamplesFolder);

    IParametersModifier* mParameters;
    IPresetController* mController;
    bool mSoundDesignMode = false;
    bool mLoading = false;
    bool mPreloadPending = false;
    JuceBrevoniLib::PresetData mStagedPreset;
};
} // namespace Brevoni::WrapperLib
