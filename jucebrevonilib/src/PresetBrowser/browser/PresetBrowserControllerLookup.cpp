#include "PresetBrowser/browser/PresetBrowserController.h"

#include "PresetBrowser/schema/PresetRowReaders.h"

#include <charconv>
#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kIdentitySelect =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id FROM Preset_Id pi "
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types t ON t.key_id = pi.type "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack ";
constexpr int kIdentityColumns = 13;

// The leading decimal integer of a text; 0 when it has none.
template <typename Integer> Integer LeadingInteger(const char* inText)
{
    Integer value = 0;
    if (inText != nullptr)
        std::from_chars(inText, inText + std::char_traits<char>::length(inText), value);
    return value;
}

std::string Text(const char* inText)
{
    return inText != nullptr ? inText : "";
}

struct IdentityRow
{
    PresetDataId mId;
    std::string mKey;
    int64_t mVariationKey = 0;
};

// The last row wins.
int FillPresetIdFromRow(void* ioRow, int inColumns, char** inTexts, char**)
{
    if (inColumns != kIdentityColumns)
        return 0;
    auto& row = *static_cast<IdentityRow*>(ioRow);
    row.mKey = Text(inTexts[0]);
    row.mId.mName = Text(inTexts[1]);
    row.mId.mInstrumentId = LeadingInteger<int32_t>(inTexts[2]);
    row.mId.mVersion = Text(inTexts[3]);
    row.mId.mSoundDesigner = Text(inTexts[4]);
    row.mId.mType = Text(inTexts[5]);
    row.mId.mPack = Text(inTexts[6]);
    row.mId.mIsFavorite = Text(inTexts[7]) == "1";
    row.mId.mIsFactory = Text(inTexts[8]) == "1";
    row.mId.mComment = Text(inTexts[9]);
    row.mId.mMode = LeadingInteger<int32_t>(inTexts[10]);
    row.mId.mTime = LeadingInteger<uint64_t>(inTexts[11]);
    row.mVariationKey = LeadingInteger<int64_t>(inTexts[12]);
    return 0;
}

int ReadNameValueRow(void* ioMetadata, int inColumns, char** inTexts, char**)
{
    if (inColumns == 2 && inTexts[0] != nullptr)
        (*static_cast<std::map<std::string, std::string>*>(ioMetadata))[inTexts[0]] = Text(inTexts[1]);
    return 0;
}
} // namespace

PresetDataId PresetBrowserController::GetPresetIdWhere(const SqlFragment& inCondition)
{
    Database& database = *mModel.GetDatabase();
    SqlFragment query{kIdentitySelect, {}};
    if (!inCondition.mSql.empty())
    {
        query.mSql += " WHERE ";
        query.Append(inCondition);
    }
    IdentityRow row;
    database.execute(query.mSql, query.mValues, FillPresetIdFromRow, &row);
    row.mId.mVariation = GetVariationIndex(row.mVariationKey);
    if (row.mKey.empty())
        return row.mId;
    const SqlValues key{LeadingInteger<int64_t>(row.mKey.c_str())};
    row.mId.mCharacteristics.clear();
    database.execute("SELECT name FROM Characteristics WHERE key_id IN (SELECT Characteristic_key FROM "
                     "Preset_Characteristics WHERE preset_key = ?)",
                     key, ReadTextList, &row.mId.mCharacteristics);
    database.execute("SELECT name FROM Tags WHERE key_id IN (SELECT tag_key FROM Preset_Tags WHERE preset_key = ?)",
                     key, ReadTextList, &row.mId.mTags);
    row.mId.mMetadata.clear();
    database.execute("SELECT name,value FROM Preset_Metadata WHERE preset_key = ?", key, ReadNameValueRow,
                     &row.mId.mMetadata);
    return row.mId;
}

PresetDataId PresetBrowserController::GetPresetIdByKey(int64_t inKey)
{
    return GetPresetIdWhere({"pi.key_id = ?", {inKey}});
}

int32_t PresetBrowserController::GetVariationIndex(int64_t inVariationKey)
{
    std::string index;
    mModel.GetDatabase()->executeToString("SELECT variation_idx FROM Variations WHERE key_id = ?", {inVariationKey},
                                          index);
    return LeadingInteger<int32_t>(index.c_str());
}

std::string PresetBrowserController::GetPresetFilePathByKey(const std::string& inKey)
{
    std::string path;
    mModel.GetDatabase()->executeToString("SELECT file_path FROM Preset_Id WHERE key_id = ?", {inKey}, path);
    return path;
}
} // namespace Brevoni::JuceBrevoniLib
