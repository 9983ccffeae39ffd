#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>

#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One preset: every parameter value of the instrument by parameter name, its
// identity and, for a multi, the identities of its parts. What a preset file, the
// host state of both components and a database row are made of; the controller,
// the processor and the preset manager each hold their own copy.
class PresetData
{
public:
    PresetData() = default;

    // ---- bringing presets of older versions up to date (never touches files)
    // Type names and deprecated parameters of the container and of every part; always
    // true. Throws what UpgradeDeprecatedParameters throws.
    bool UpdateToCurrentVersion();
    // Parameters of part inPartIndex (0: the container) that changed name or scale.
    // Throws std::out_of_range for a preset missing a parameter the conversion needs.
    bool UpgradeDeprecatedParameters(unsigned inPartIndex);
    // The variation from the parameter that selects it; false when that is missing.
    bool ComputeInstrumentVariation();

    // ---- files (failures are logged and answered false)
    static bool ReadPresetFile(const std::string& inPath, PresetData& outPreset, bool inCheckFileSystem,
                               bool inUpdateToCurrentVersion);
    static bool ReadPresetIdFromFile(const std::string& inPath, PresetDataId& outId);
    // The name and pack of the file's name and folder, whatever the file stores.
    static void CheckPresetDataAgainstFileSystem(const std::string& inPath, PresetDataId& ioId);
    static bool ReadFactoryEditInfo(const std::string& inPath, PresetDataId& ioId);
    static bool WriteFactoryEditInfo(const std::string& inPath, const PresetDataId& inId);
    static bool WritePresetFile(const std::string& inPath, const PresetData& inPreset);
    static bool SaveToFile(const PresetData& inPreset, const std::string& inFolder);
    static bool SaveToFileFromFullPath(const PresetData& inPreset, const std::string& inPath);

    // ---- single and multi presets (failures are logged and answered false)
    int GetSingleInstrumentId() const;
    int GetInstrumentIdOnSlot(unsigned inSlot) const;
    bool ConvertPresetToPatchdeckSlot(unsigned inSlot, int inMode);
    bool ConvertPatchdeckSlotToPluginSingle(unsigned inSlot);
    bool RemoveSlot(unsigned inSlot);
    // Children counted from 0.
    bool ConvertPresetChildXToChildY(unsigned inSource, unsigned inDestination);

    // Ordered byte-wise by name.
    std::map<std::string, float> mParams;
    // Texts, and binary values held in the string's bytes.
    std::map<std::string, std::string> mStringParams;
    PresetDataId mId;
    // Part k (from 1) is element k - 1; in a multi part k's parameters carry its
    // name prefix, the others belong to the container.
    std::vector<PresetDataId> mParts;
    // The parts of each part, kept when a multi goes into a slot of another multi.
    std::vector<std::vector<PresetDataId>> mPartGroups;
};

// The presets root shared by every instrument of the maker; created when missing.
std::string GetPresetsFolder();
int64_t GetCurrentTimeInSeconds();
// Equal keys in order and values closer than 0.00001; the first difference is logged.
bool ParamMapsEqual(const std::map<std::string, float>& inRead, const std::map<std::string, float>& inWritten);
} // namespace Brevoni::JuceBrevoniLib
