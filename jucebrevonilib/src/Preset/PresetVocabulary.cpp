#include "Preset/PresetVocabulary.h"

#include "Preset/ProductIdentity.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::map<int32_t, std::string> MakeDefaultPresetNames()
{
    std::map<int32_t, std::string> names{{1, "New Preset"}, {22, ""}};
    for (const auto& [first, last] : {std::pair{2, 9}, {11, 15}, {17, 17}, {23, 23}, {25, 28}, {35, 38}})
        for (int32_t index = first; index <= last; ++index)
            names[index] = "Default";
    return names;
}

void ReplaceAll(std::string& ioText, const std::string& inFind, const std::string& inReplacement)
{
    for (size_t position = ioText.find(inFind); position != std::string::npos;
         position = ioText.find(inFind, position + inReplacement.size()))
        ioText.replace(position, inFind.size(), inReplacement);
}
} // namespace

// The per-family tables copy the flat lists: they are defined after them in this
// file, so the lists are complete when the copies are taken.
const std::array<std::string, kNbInstrumentFamilies> InstrumentFamilyNames{"All", "Synths", "Pianos", "Organs",
                                                                           "Multi"};

const std::vector<std::string> PresetTypes{"Bass",       "Brass",    "Keys", "Lead",    "Organ",   "Pad",
                                           "Percussion", "Sequence", "SFX",  "Strings", "Template"};

const std::array<std::vector<std::string>, kNbInstrumentFamilies> PresetTypesByFamily{
    std::vector<std::string>{},
    PresetTypes,
    {"Standard", "Processed", "Experimental"},
    {"Standard", "Processed", "Experimental"},
    PresetTypes,
};

const std::string VintageFactoryName = "Vintage Factory";

const std::vector<std::string> PresetCharacteristics{
    VintageFactoryName, "Acid",    "Aggressive", "Ambient", "Bizarre", "Bright",     "Complex", "Dark",
    "Digital",          "Ensemble", "Evolving",  "FM",      "Funky",   "Hard",       "Initial", "Long",
    "Noise",            "Quiet",   "Short",      "Simple",  "Soft",    "Soundtrack", "Multi/Split"};

const std::array<std::vector<std::string>, kNbInstrumentFamilies> CharacteristicsByFamily{
    std::vector<std::string>{},
    PresetCharacteristics,
    {"Ambient", "Amp", "Bizarre", "Bright", "Clean", "Dark", "Mellow", "Overdrive", "Phase", "Thin", "Vibrato", "Wah"},
    {"Additive", "Amp", "Bright", "Dark", "Leslie", "Long Release", "Overdrive", "Phase", "Pop/Rock", "Reverb",
     "Sequence", "Thin", "Vibrato"},
    PresetCharacteristics,
};

const std::map<int32_t, int32_t> SupersededInstruments{{16, 28}, {18, 38}};

const std::map<int32_t, std::pair<int32_t, int32_t>> PlaylistPathVersions{{1, {2, 3}}};

const std::set<std::string> SoundCategoryNames{
    "ANALOG",   "ANIMALS",   "BASS",      "BELLS",    "BRASS1",   "BRASS2",   "CYMBALS1", "CYMBALS2",
    "DRUMS1",   "DRUMS2",    "EFFECTS1",  "EFFECTS2", "EFFECTS3", "EFFECTS4", "GUITARS1", "GUITARS2",
    "HISTRING", "HUMANS1",   "HUMANS2",   "KEYBOARD1", "KEYBOARD2", "LOSTRING", "MACHINES", "MALLETS",
    "MODE1",    "PERCUSN1",  "PERCUSN2",  "PIANO",    "REEDS1",   "REEDS2",   "STRINGS3", "WIND"};

const std::map<int32_t, std::string> DefaultPresetNames = MakeDefaultPresetNames();

int32_t GetInstrumentFamily(int32_t inInstrument)
{
    if (inInstrument < 0)
        return 0;
    return GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mCategory;
}

const std::string& GetInstrumentFamilyName(int32_t inFamily)
{
    return InstrumentFamilyNames.at(static_cast<size_t>(inFamily));
}

const std::vector<std::string>& GetPresetTypesOfFamily(int32_t inFamily)
{
    return PresetTypesByFamily.at(static_cast<size_t>(inFamily));
}

const std::vector<std::string>& GetCharacteristicsOfFamily(int32_t inFamily)
{
    return CharacteristicsByFamily.at(static_cast<size_t>(inFamily));
}

std::optional<std::string> GetDefaultPresetName(int32_t inInstrument)
{
    const auto found = DefaultPresetNames.find(inInstrument);
    if (found == DefaultPresetNames.end())
        return std::nullopt;
    return found->second;
}

std::string ApplyPlaylistPathVersions(std::string inPath)
{
    for (const auto& [instrument, versions] : PlaylistPathVersions)
    {
        const std::string name(GetInstrumentTableEntry(static_cast<unsigned>(instrument)).mBaseName);
        ReplaceAll(inPath, name + " " + std::to_string(versions.first), name + " " + std::to_string(versions.second));
    }
    return inPath;
}
} // namespace Brevoni::JuceBrevoniLib
