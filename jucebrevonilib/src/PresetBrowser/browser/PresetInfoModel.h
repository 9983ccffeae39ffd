#pragma once

#include "PresetBrowser/browser/PresetInfoRecord.h"
#include "PresetBrowser/database/SqlFragment.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class BrowserCombobox;
class PresetBrowserController;

// "(?, ?, ...)" bound to the keys (decimal texts); a key that is no number is bound
// as text and so matches no row.
SqlFragment BuildKeyList(const std::vector<std::string>& inKeys);

// The data side of the preset information panel: the common details of the presets
// it shows, read from the browser controller's database, and the characteristics,
// tags, banks and types it writes back for every one of them. Keys travel as decimal
// texts; every text reaches SQL bound. Message thread only.
class PresetInfoModel
{
public:
    // The panel's list states: a name and whether the user left it selected.
    using ItemStates = std::map<std::string, int32_t>;

    explicit PresetInfoModel(PresetBrowserController& inController);
    PresetInfoModel(const PresetInfoModel&) = delete;
    PresetInfoModel& operator=(const PresetInfoModel&) = delete;

    // The common values of the presets of those result rows; rows outside the results
    // are skipped. No index, or no result row at all, leaves the record as it is.
    void LoadSelection(const std::vector<int32_t>& inRows);
    // inRecord describes one preset that need not be among the results; its key is
    // appended to the record's keys, empty when the database does not hold it.
    bool FindPresetKey(const PresetInfoRecord& inRecord);
    // Every preset of the record gets the selected names; with several presets, a
    // name the panel shows unselected is taken off each, one it does not show stays.
    bool SaveCharacteristics(const std::vector<std::string>& inSelected, const ItemStates& inStates);
    bool SaveTags(const std::vector<std::string>& inSelected, const ItemStates& inStates);
    // Registers the bank ("Packs") or type ("Types") typed into the combo box when the
    // database lacks it, then refreshes the combo box's list.
    void AddComboValue(BrowserCombobox& ioCombobox, const std::string& inTable);

    // Distinct names ordered by name, of all the record's presets or, for a valid
    // index, of that one.
    void GetCharacteristicsOfPresets(std::vector<std::string>& outNames, int32_t inIndex);
    void GetTagsOfPresets(std::vector<std::string>& outNames, int32_t inIndex);
    // Empty for an empty name or one the database lacks.
    std::string GetPackKeyId(const std::string& inName, bool inFactory);
    std::string GetTypeKeyId(const std::string& inName);

    // Reads "SELECT key_id, name FROM Characteristics" into the characteristic keys.
    void RefreshCharacteristicKeys();
    // Row readers: an 11-column row of the information query into the PresetInfoRecord
    // at ioRecord; a (key_id, name) row into the std::map<std::string, std::string> at
    // ioKeys, name to key. Rows of another width are ignored.
    static int ReadPresetInfoRow(void* ioRecord, int inColumns, char** inTexts, char** inNames);
    static int ReadCharacteristicKeyRow(void* ioKeys, int inColumns, char** inTexts, char** inNames);

    PresetInfoRecord& GetRecord() { return mRecord; }
    const PresetInfoRecord& GetRecord() const { return mRecord; }
    const std::map<std::string, std::string>& GetCharacteristicKeys() const { return mCharacteristicKeys; }

private:
    using CurrentNames = void (PresetInfoModel::*)(std::vector<std::string>&, int32_t);
    using LinkNames = void (*)(PresetBrowserController&, const std::vector<std::string>&, const std::string&);

    void SaveNames(const std::vector<std::string>& inSelected, const ItemStates& inStates, CurrentNames inCurrent,
                   LinkNames inLink);
    void GetNamesOfPresets(const std::string& inSelect, const std::string& inOrderColumn,
                           std::vector<std::string>& outNames, int32_t inIndex);

    PresetBrowserController& mController;
    PresetInfoRecord mRecord;
    std::map<std::string, std::string> mCharacteristicKeys;
};
} // namespace Brevoni::JuceBrevoniLib
