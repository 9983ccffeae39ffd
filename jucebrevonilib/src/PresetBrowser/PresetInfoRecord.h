#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What the preset information panel shows and edits of one preset, or of the presets
// selected together: the common value of each field, empty where they differ (the
// field's bit set in mMixedMask). Keys are decimal texts of database keys.
struct PresetInfoRecord
{
    std::string mName;
    std::vector<std::string> mKeyIds;
    std::string mComment;
    std::string mPackName;
    std::string mPackKeyId;
    std::string mInstrumentKeyId;
    std::string mSoundDesignerName;
    std::string mTypeKeyId;
    std::string mTypeName;
    // "1" or "0".
    std::string mFavorite;
    std::string mFilePath;
    bool mFactory = false;
    uint32_t mMixedMask = 0;
    // The instrument variation's key; empty leaves it as it is.
    std::string mVariationKeyId;
};
} // namespace Brevoni::JuceBrevoniLib
