#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// What the plug-in's preset manager asks of the edit controller that owns it. The
// processor component's temporary managers have none.
class IPresetController
{
public:
    // Kinds of PostParamMessage.
    static constexpr int kSetParameterObject = 0;
    static constexpr int kSetFromX = 1;
    // Applies the preset the controller holds for it, as a restored state.
    static constexpr int kApplyPresetState = 2;

    virtual ~IPresetController() = default;

    // On the message thread the change happens before the call returns; from another
    // thread it is queued to the message thread.
    virtual void PostParamMessage(int inKind, int32_t inSource, int32_t inId, float inValue) = 0;
    // Reads the description of the instrument about to be loaded on the slot, so that
    // its parameters exist before the preset's values arrive.
    virtual void LoadSlotParameterFile(unsigned inSlot, int inInstrument) = 0;
    // The sample files of the preset's instruments that a bundle carries out, or
    // brings in, with the preset.
    virtual void CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                              std::vector<JuceBrevoniLib::FileToExport>& ioFiles) = 0;
    virtual void CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                              std::vector<JuceBrevoniLib::FileToImport>& ioFiles) = 0;
    // The part now edited shows its own instrument's panel; a controller without an
    // editor has nothing to rebuild.
    virtual void RebuildSlotGui(unsigned /*inSlot*/) {}
    // The controller's named preferences, saved with its preferences file; false,
    // with outValue untouched, for a name it does not hold.
    virtual bool GetPreferenceValue(const std::string& /*inName*/, float& /*outValue*/) { return false; }
    virtual void SetPreferenceValue(const std::string& /*inName*/, float /*inValue*/) {}
    // While MIDI assign mode is on, a preset load would take the controls the user is
    // assigning.
    virtual bool IsMidiAssignModeOn() const { return false; }
};
} // namespace Brevoni::WrapperLib
