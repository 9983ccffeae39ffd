#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Who a preset is: name, pack, instrument and the descriptive fields the browser
// shows. A plain value: copied, compared and archived, with no bases and nothing
// virtual. Two ids are the same preset when every stored field that names or
// describes it agrees (operator==); runtime fields and the fields the archive
// carries beside them never take part.
class PresetDataId
{
public:
    PresetDataId();

    // Also the preset file's name.
    std::string mName;
    // Also the name of the folder holding the file.
    std::string mPack;
    // Index in the instrument table; 1 is the preset player.
    int32_t mInstrumentId = 0;
    std::string mSoundDesigner;
    std::string mType;
    std::vector<std::string> mCharacteristics;
    bool mIsFactory = false;
    bool mIsFavorite = false;
    std::string mComment;
    // Seconds since 1970-01-01 at the last save.
    uint64_t mTime = 0;
    // Version text of the product that saved the preset.
    std::string mVersion;
    // -1 until worked out.
    int32_t mVariation = -1;
    uint8_t mExtra1 = 0;
    uint8_t mExtra2 = 0;
    uint8_t mExtra3 = 0;
    // 0 single, any other value multi.
    int32_t mMode = 0;

    // Runtime only: never archived, never compared.
    // Set on a preset restored from a host state.
    bool mBrowserFlag = false;
    std::string mRuntimeText;
    bool mIsConvertedMulti = false;
    uint32_t mCurrentSlot = 0;

    std::vector<int32_t> mProductIds;
    // Kept with the preset and written back unchanged.
    std::string mExtraText;
    // Mirrors the fields below only while archiving.
    std::map<std::string, std::string> mMetadata;
    std::vector<std::string> mTags;
    int32_t mPlaylistPreset = 0;
    bool mPlaylistPresetMappingInitialized = false;

    bool operator==(const PresetDataId& inOther) const;

    bool IsRestoredFromHostState() const { return mBrowserFlag; }

    // One line describing the preset for log messages.
    std::string ToString() const;
    // Packs and names become folder and file names: neither may hold a separator or
    // be "." or "..". Empty ones count as plain.
    bool HasPlainNameAndPack() const;
    // The preset's file under the instrument folder inFolder, with "/" separators.
    std::string GetPresetPath(const std::string& inFolder) const;
    // Old type names replaced by the current ones; always true.
    bool UpdateToCurrentVersion();
};

// A text that can name one file or folder and nothing more: no separator, no NUL,
// not "." or "..". The empty text counts as plain.
bool IsPlainPathPart(const std::string& inText);
} // namespace Brevoni::JuceBrevoniLib
