#include "PresetBrowser/browser/PresetInfoModel.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "PresetBrowser/database/SqlFragment.h"
#include "widgets/text/TextBox.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kInfoColumns = 11;
// The information query's columns after the key, in order, and the field each feeds.
constexpr int kInfoFields[kInfoColumns - 1] = {PresetInfoRecord::kComment,           PresetInfoRecord::kName,
                                               PresetInfoRecord::kPackKeyId,         PresetInfoRecord::kInstrumentKeyId,
                                               PresetInfoRecord::kSoundDesignerName, PresetInfoRecord::kTypeKeyId,
                                               PresetInfoRecord::kTypeName,          PresetInfoRecord::kPackName,
                                               PresetInfoRecord::kFavorite,          PresetInfoRecord::kFilePath};

constexpr const char* kInfoSelect =
    "SELECT pi.key_id AS pID, pi.comment, pi.name AS pName,  pack AS pack_id, i.key_id AS iName, sd.name AS sdName, "
    "pi.type AS type_id, t.name AS tName, p.name AS pkName, pi.favorite AS pFav, pi.file_path AS pPath FROM Preset_Id "
    "pi INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN "
    "Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id IN ";
constexpr const char* kCharacteristicsSelect =
    "SELECT DISTINCT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = "
    "c.key_id WHERE pc.preset_key IN ";
constexpr const char* kTagsSelect = "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON pt.tag_key = "
                                    "ta.key_id WHERE pt.preset_key IN ";

std::string Text(const char* inText)
{
    return inText != nullptr ? inText : "";
}

void LinkCharacteristics(PresetBrowserController& ioController, const std::vector<std::string>& inNames,
                         const std::string& inKey)
{
    ioController.GetPresetRows().linkPresetToCharacteristics(inNames, inKey, true);
}

void LinkTags(PresetBrowserController& ioController, const std::vector<std::string>& inNames, const std::string& inKey)
{
    ioController.GetPresetRows().LinkPresetToTags(inNames, inKey, true);
}

std::string TypedText(const BrowserCombobox& inCombobox)
{
    const TextBox* box = inCombobox.GetTextBox();
    return box != nullptr ? box->GetText() : inCombobox.GetText();
}
} // namespace

SqlFragment BuildKeyList(const std::vector<std::string>& inKeys)
{
    SqlFragment list{"(", {}};
    for (const std::string& key : inKeys)
    {
        list.mSql += list.mValues.empty() ? "?" : ", ?";
        int64_t number = 0;
        const char* end = key.data() + key.size();
        const auto [stop, error] = std::from_chars(key.data(), end, number);
        if (!key.empty() && error == std::errc() && stop == end)
            list.mValues.emplace_back(number);
        else
            list.mValues.emplace_back(key);
    }
    list.mSql += ")";
    return list;
}

PresetInfoModel::PresetInfoModel(PresetBrowserController& inController) : mController(inController) {}

void PresetInfoModel::LoadSelection(const std::vector<int32_t>& inRows)
{
    const std::vector<PresetResultRow>& rows = mController.GetModel().GetResultRows();
    if (inRows.empty() || rows.empty())
        return;
    mRecord.Clear();
    std::vector<std::string> keys;
    for (const int32_t row : inRows)
        if (row >= 0 && static_cast<size_t>(row) < rows.size())
            keys.push_back(std::to_string(rows[static_cast<size_t>(row)].mKey));
    Database& database = *mController.GetDatabase();
    const SqlFragment list = BuildKeyList(keys);
    database.execute(kInfoSelect + list.mSql, list.mValues, ReadPresetInfoRow, &mRecord);
    std::vector<std::string> factory;
    database.execute("SELECT factory FROM Packs WHERE key_id IN ( SELECT DISTINCT pack FROM Preset_Id WHERE key_id IN "
                         + list.mSql + ")",
                     list.mValues, ReadTextList, &factory);
    mRecord.mFactory = std::find(factory.begin(), factory.end(), "1") != factory.end();
}

int PresetInfoModel::ReadPresetInfoRow(void* ioRecord, int inColumns, char** inTexts, char**)
{
    if (inColumns != kInfoColumns)
        return 0;
    auto& record = *static_cast<PresetInfoRecord*>(ioRecord);
    record.mKeyIds.push_back(Text(inTexts[0]));
    for (int column = 1; column < kInfoColumns; ++column)
        record.MergeField(kInfoFields[column - 1], Text(inTexts[column]));
    return 0;
}

bool PresetInfoModel::FindPresetKey(const PresetInfoRecord& inRecord)
{
    mRecord = inRecord;
    SqlFragment query{"SELECT pi.key_id FROM Preset_Id pi ", {}};
    if (!mRecord.mFilePath.empty())
        query.Append({"WHERE pi.file_path=? AND pi.name=? ", {mRecord.mFilePath, mRecord.mName}});
    else
        query.Append({"INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Instruments i ON i.key_id = "
                      "pi.instrument_key WHERE p.name=? AND i.key_id=? AND pi.name=? AND p.factory=? AND "
                      "pi.hide_in_browser = 0",
                      {mRecord.mPackName, mRecord.mInstrumentKeyId, mRecord.mName, int64_t{mRecord.mFactory ? 1 : 0}}});
    std::string key;
    mController.GetDatabase()->execute(query.mSql, query.mValues, ReadSingleText, &key);
    mRecord.mKeyIds.push_back(key);
    return true;
}

bool PresetInfoModel::SaveCharacteristics(const std::vector<std::string>& inSelected, const ItemStates& inStates)
{
    mController.InsertCharacteristics(inSelected);
    SaveNames(inSelected, inStates, &PresetInfoModel::GetCharacteristicsOfPresets, LinkCharacteristics);
    return true;
}

bool PresetInfoModel::SaveTags(const std::vector<std::string>& inSelected, const ItemStates& inStates)
{
    if (!inSelected.empty())
    {
        std::string sql = "INSERT OR IGNORE INTO Tags (name) VALUES ";
        SqlValues values;
        for (const std::string& name : inSelected)
        {
            sql += values.empty() ? "(?)" : ", (?)";
            values.emplace_back(name);
        }
        mController.GetDatabase()->execute(sql, values, nullptr, nullptr);
    }
    SaveNames(inSelected, inStates, &PresetInfoModel::GetTagsOfPresets, LinkTags);
    return true;
}

// A preset the database does not hold has an empty key: nothing is linked to it.
void PresetInfoModel::SaveNames(const std::vector<std::string>& inSelected, const ItemStates& inStates,
                                CurrentNames inCurrent, LinkNames inLink)
{
    const std::vector<std::string> keys = mRecord.mKeyIds;
    if (keys.size() == 1)
    {
        if (!keys[0].empty())
            inLink(mController, inSelected, keys[0]);
        return;
    }
    for (size_t index = 0; index < keys.size(); ++index)
    {
        if (keys[index].empty())
            continue;
        std::vector<std::string> current;
        (this->*inCurrent)(current, static_cast<int32_t>(index));
        std::set<std::string> names(inSelected.begin(), inSelected.end());
        for (const std::string& name : current)
        {
            const auto state = inStates.find(name);
            if (state == inStates.end() || state->second != 0)
                names.insert(name);
        }
        inLink(mController, std::vector<std::string>(names.begin(), names.end()), keys[index]);
    }
}

void PresetInfoModel::GetCharacteristicsOfPresets(std::vector<std::string>& outNames, int32_t inIndex)
{
    GetNamesOfPresets(kCharacteristicsSelect, "c.name", outNames, inIndex);
}

void PresetInfoModel::GetTagsOfPresets(std::vector<std::string>& outNames, int32_t inIndex)
{
    GetNamesOfPresets(kTagsSelect, "ta.name", outNames, inIndex);
}

void PresetInfoModel::GetNamesOfPresets(const std::string& inSelect, const std::string& inOrderColumn,
                                        std::vector<std::string>& outNames, int32_t inIndex)
{
    const bool one = inIndex >= 0 && static_cast<size_t>(inIndex) < mRecord.mKeyIds.size();
    const SqlFragment list =
        BuildKeyList(one ? std::vector<std::string>{mRecord.mKeyIds[static_cast<size_t>(inIndex)]} : mRecord.mKeyIds);
    mController.GetDatabase()->execute(inSelect + list.mSql + " ORDER BY " + inOrderColumn + " ASC", list.mValues,
                                       ReadTextList, &outNames);
}

std::string PresetInfoModel::GetPackKeyId(const std::string& inName, bool inFactory)
{
    std::string key;
    if (!inName.empty())
        mController.GetDatabase()->execute("SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                                           {inName, int64_t{inFactory ? 1 : 0}}, ReadSingleText, &key);
    return key;
}

std::string PresetInfoModel::GetTypeKeyId(const std::string& inName)
{
    std::string key;
    if (!inName.empty())
        mController.GetDatabase()->execute("SELECT key_id FROM Types WHERE name = ?", {inName}, ReadSingleText, &key);
    return key;
}

// The existence test looks at the name only: a bank is never added twice, factory or
// not.
void PresetInfoModel::AddComboValue(BrowserCombobox& ioCombobox, const std::string& inTable)
{
    const std::vector<std::string>& items = ioCombobox.GetItems();
    const int32_t selected = ioCombobox.GetSelectedIndex();
    const std::string typed = TypedText(ioCombobox);
    if (selected > 0 && static_cast<size_t>(selected) < items.size() && typed == items[static_cast<size_t>(selected)])
        return;
    if (typed.empty())
        return;
    if (inTable == "Packs")
        mController.GetDatabase()->execute(
            "INSERT INTO Packs (name, factory) SELECT ?, ? WHERE NOT EXISTS(SELECT name FROM Packs WHERE name = ?)",
            {typed, int64_t{mController.IsSoundDesignMode() ? 1 : 0}, typed}, nullptr, nullptr);
    else if (inTable == "Types")
        mController.GetPresetRows().GetOrAddType(typed);
    else
        return;
    ioCombobox.RefreshItems();
    const std::vector<std::string>& refreshed = ioCombobox.GetItems();
    if (std::find(refreshed.begin(), refreshed.end(), typed) == refreshed.end())
        ioCombobox.SetText(typed);
}

void PresetInfoModel::RefreshCharacteristicKeys()
{
    mController.GetDatabase()->execute("SELECT key_id, name FROM Characteristics", {}, ReadCharacteristicKeyRow,
                                       &mCharacteristicKeys);
}

int PresetInfoModel::ReadCharacteristicKeyRow(void* ioKeys, int inColumns, char** inTexts, char** inNames)
{
    if (inColumns != 2)
        return 0;
    std::string name;
    std::string key;
    for (int column = 0; column < 2; ++column)
    {
        if (std::strcmp(inNames[column], "name") == 0)
            name = Text(inTexts[column]);
        else if (std::strcmp(inNames[column], "key_id") == 0)
            key = Text(inTexts[column]);
    }
    if (!name.empty() && !key.empty())
        (*static_cast<std::map<std::string, std::string>*>(ioKeys))[name] = key;
    return 0;
}
} // namespace Brevoni::JuceBrevoniLib
