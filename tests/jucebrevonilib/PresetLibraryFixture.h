#pragma once

// A small preset library of this product written by the preset writer: single
// presets, a multi of the preset player, and files that the loader refuses.

#include "Preset/PresetData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport
{
struct LibraryPreset
{
    std::string mName;
    std::string mVersion = "3.4.1.2810";
    bool mMulti = false;
    std::string mType = "Bass";
};

inline Brevoni::JuceBrevoniLib::PresetData MakeLibraryPreset(const LibraryPreset& inPreset)
{
    Brevoni::JuceBrevoniLib::PresetData preset;
    preset.mId.mName = inPreset.mName;
    preset.mId.mPack = "Mine";
    preset.mId.mType = inPreset.mType;
    preset.mId.mSoundDesigner = "Ann";
    preset.mId.mVersion = inPreset.mVersion;
    preset.mId.mInstrumentId = 7;
    preset.mParams["Cutoff"] = 0.5f;
    if (inPreset.mMulti)
    {
        Brevoni::JuceBrevoniLib::PresetDataId part = preset.mId;
        preset.mId.mInstrumentId = 1;
        preset.mId.mMode = 1;
        part.mName = inPreset.mName + " Left";
        preset.mParts = {part, part};
        preset.mParts[1].mName = inPreset.mName + " Right";
    }
    return preset;
}

// The file's path under <inRoot>/Tarsine Synth3.
inline std::string WriteLibraryPreset(const std::filesystem::path& inRoot, const LibraryPreset& inPreset)
{
    const Brevoni::JuceBrevoniLib::PresetData preset = MakeLibraryPreset(inPreset);
    const std::string path = preset.mId.GetPresetPath((inRoot / "Tarsine Synth3").string());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(Brevoni::JuceBrevoniLib::PresetData::SaveToFileFromFullPath(preset, path)) << path;
    return path;
}

// A file named like a preset that holds no archive.
inline std::string WriteCorruptPreset(const std::filesystem::path& inRoot, const std::string& inName)
{
    Brevoni::JuceBrevoniLib::PresetDataId id;
    id.mName = inName;
    id.mPack = "Mine";
    const std::string path = id.GetPresetPath((inRoot / "Tarsine Synth3").string());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "22 serialization::archive 19 0 0 not a preset";
    return path;
}
} // namespace TestSupport
