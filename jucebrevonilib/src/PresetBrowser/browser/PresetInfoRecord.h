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
    // The merge types: a field's bit in mMixedMask.
    enum Field : int
    {
        kName = 0,
        kTypeKeyId = 1,
        kTypeName = 2,
        kPackKeyId = 3,
        kPackName = 4,
        kSoundDesignerName = 5,
        kInstrumentKeyId = 6,
        kFavorite = 7,
        kFilePath = 8,
        kComment = 9
    };
    static constexpr int kFieldCount = 10;

    // Empties every field, the keys and the mask; not factory.
    void Clear();
    // Merges one more preset's value of that field: a field already mixed stays so, an
    // empty field takes the value, a different value empties it and marks it mixed.
    // Other field numbers are ignored.
    void MergeField(int inField, const std::string& inValue);
    bool IsMixed(int inField) const { return (mMixedMask & (1u << inField)) != 0; }
    std::string* FieldText(int inField);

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
