#pragma once

#include "Preset/PresetData.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;

// The bridge between a preset, which keeps values by parameter name, and the live
// parameters of one component: it moves one value at a time in either direction and
// tells which parameter identifiers a preset of a slot covers and to which part each
// belongs. The preset manager that owns it decides when.
class IPresetParamWrapper
{
public:
    explicit IPresetParamWrapper(IPresetManager* inOwner) : mOwner(inOwner) {}
    virtual ~IPresetParamWrapper() = default;
    IPresetParamWrapper(const IPresetParamWrapper&) = delete;
    IPresetParamWrapper& operator=(const IPresetParamWrapper&) = delete;

    // Context hooks: which parameters the next transfers cover and how they are tagged.
    virtual void ResetContext() {}
    virtual void BeginStateContext() {}
    virtual void BeginLoad() {}
    virtual void BeginSave() {}

    virtual void SetParamFromPreset(const PresetData& inPreset, unsigned inParamId) = 0;
    virtual void StoreParamInPreset(PresetData& ioPreset, unsigned inParamId) = 0;
    virtual std::string GetParamName(unsigned inParamId) = 0;
    virtual int GetParamPart(unsigned inParamId) = 0;
    // In a fixed order; slot 0 stands for every active slot.
    virtual void GetParamIds(std::vector<unsigned>& outIds, unsigned inSlot) = 0;
    // The version text stored in presets of that instrument.
    virtual std::string GetInstrumentVersion(int inInstrument);

    // The owner's current preset with the live values of the slot's parameters.
    PresetData GetPresetData(unsigned inSlot);
    // A single preset of the preset player fills every active slot, whatever slot
    // was asked.
    bool SetPresetData(PresetData& ioPreset, unsigned inSlot);
    std::vector<unsigned> GetParamIdsOfPart(int inPart, unsigned inSlot);
    PresetData GetPartPresetData(int inPart, unsigned inSlot);
    // Applies part inSourcePart of the stored preset inId (-1 counts as 0) to part
    // inTargetPart of the slot; a preset without a database row applies defaults.
    bool LoadPartFromPresetId(const PresetDataId& inId, int inSourcePart, int inTargetPart, unsigned inSlot);

protected:
    IPresetManager* mOwner;
};
} // namespace Brevoni::JuceBrevoniLib
