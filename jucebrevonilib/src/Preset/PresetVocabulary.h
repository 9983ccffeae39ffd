#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The words presets are described with, shared by the browser, the preset manager,
// the playlist reader and the bank checks. Families index the per-family tables:
// 0 none, 1 "Synths", 2 "Pianos", 3 "Organs", 4 "Multi".
namespace Brevoni::JuceBrevoniLib
{
inline constexpr int32_t kNbInstrumentFamilies = 5;

extern const std::array<std::string, kNbInstrumentFamilies> InstrumentFamilyNames;
extern const std::vector<std::string> PresetTypes;
extern const std::array<std::vector<std::string>, kNbInstrumentFamilies> PresetTypesByFamily;
extern const std::string VintageFactoryName;
extern const std::vector<std::string> PresetCharacteristics;
extern const std::array<std::vector<std::string>, kNbInstrumentFamilies> CharacteristicsByFamily;
// An older instrument and the index of the version that replaced it.
extern const std::map<int32_t, int32_t> SupersededInstruments;
// Version numbers (from, to) of an instrument's name in preset paths of playlist files.
extern const std::map<int32_t, std::pair<int32_t, int32_t>> PlaylistPathVersions;
extern const std::set<std::string> SoundCategoryNames;
// The preset a new, empty preset of an instrument starts from.
extern const std::map<int32_t, std::string> DefaultPresetNames;

// 0 for an index outside the instrument table.
int32_t GetInstrumentFamily(int32_t inInstrument);
// These three throw std::out_of_range for a family outside 0 to 4.
const std::string& GetInstrumentFamilyName(int32_t inFamily);
const std::vector<std::string>& GetPresetTypesOfFamily(int32_t inFamily);
const std::vector<std::string>& GetCharacteristicsOfFamily(int32_t inFamily);
// None when the instrument has no default preset.
std::optional<std::string> GetDefaultPresetName(int32_t inInstrument);
// A preset path read from a playlist file, with the older version numbers in
// instrument names replaced by the current ones.
std::string ApplyPlaylistPathVersions(std::string inPath);
} // namespace Brevoni::JuceBrevoniLib
