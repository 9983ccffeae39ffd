#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseRows.h"
#include "PresetBrowser/schema/PresetRowReaders.h"

#include <algorithm>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kAnyMode = 2;
constexpr int32_t kAnyInstrument = static_cast<int32_t>(kNbInstruments);
constexpr int32_t kAllFamilies = 0;
constexpr int32_t kNoDefaultNames = 5;

constexpr const char* kInstrumentJoin = " INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
constexpr const char* kPresetJoins =
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types t ON t.key_id = pi.type "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack ";
constexpr const char* kPresetIdColumns =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id ";

SqlFragment Clause(const std::string& inText, SqlValues inValues = {})
{
    return {inText, std::move(inValues)};
}

SqlFragment ModeClause(const char* inPrefix, int32_t inMode)
{
    return Clause(inMode == kAnyMode ? std::string() : inPrefix + std::to_string(inMode));
}

SqlFragment InstrumentClause(int32_t inInstrumentKey)
{
    return Clause(inInstrumentKey == kAnyInstrument ? std::string()
                                                    : " pi.instrument_key =" + std::to_string(inInstrumentKey));
}

// Factory filter 0 keeps factory banks, 1 user banks, any other value both.
SqlFragment FactoryClause(int32_t inFactoryFilter)
{
    if (inFactoryFilter != 0 && inFactoryFilter != 1)
        return {};
    return Clause(std::string(" p.factory = ") + (inFactoryFilter == 1 ? "0" : "1"));
}

SqlFragment BankClause(const std::string& inBankName)
{
    return inBankName.empty() ? SqlFragment{} : Clause(" p.name = ?", {inBankName});
}

std::string CategoryClause(int32_t inCategory)
{
    if (inCategory == kAllFamilies || inCategory == kNoDefaultNames)
        return {};
    return " WHERE i.category_id =" + std::to_string(inCategory);
}

SqlFragment WhereOf(std::initializer_list<SqlFragment> inClauses)
{
    SqlFragment where;
    for (const SqlFragment& clause : inClauses)
        PresetBrowserController::AppendWhereClause(where, clause);
    return where;
}

// The identity columns in kPresetIdColumns order; the variation stays the
// Variations key it is stored as.
int ReadPresetIdRow(void* ioIds, int inColumns, char** inTexts, char**)
{
    constexpr int kColumns = 13;
    if (inColumns != kColumns)
        return 0;
    const auto text = [&](int inColumn) -> std::string
    { return inTexts[inColumn] != nullptr ? inTexts[inColumn] : ""; };
    const auto number = [&](int inColumn) -> int64_t
    { return inTexts[inColumn] != nullptr ? std::strtoll(inTexts[inColumn], nullptr, 10) : 0; };
    PresetDataId& id = static_cast<std::vector<PresetDataId>*>(ioIds)->emplace_back();
    id.mName = text(1);
    id.mInstrumentId = static_cast<int32_t>(number(2));
    id.mVersion = text(3);
    id.mSoundDesigner = text(4);
    id.mType = text(5);
    id.mPack = text(6);
    id.mIsFavorite = text(7) == "1";
    id.mIsFactory = text(8) == "1";
    id.mComment = text(9);
    id.mMode = static_cast<int32_t>(number(10));
    id.mTime = static_cast<uint64_t>(std::max<int64_t>(0, number(11)));
    id.mVariation = static_cast<int32_t>(number(12));
    return 0;
}
} // namespace

std::vector<std::string> PresetBrowserController::GetDistinctNames(const std::string& inTable, int32_t inMode,
                                                                   int32_t inInstrumentKey,
                                                                   const std::string& inLinkColumn,
                                                                   const std::string& inConditionColumn,
                                                                   const std::string& inConditionValue)
{
    const bool condition = !inConditionColumn.empty() && !inConditionValue.empty();
    SqlFragment query{"SELECT DISTINCT(t.name) FROM " + inTable + " t  INNER JOIN Preset_Id pi ON pi." + inLinkColumn +
                          " = t.key_id " + (inInstrumentKey == kAnyInstrument ? "" : kInstrumentJoin),
                      {}};
    query.Append(WhereOf({ModeClause(" pi.mode =", inMode), InstrumentClause(inInstrumentKey),
                          condition ? Clause("t." + inConditionColumn + " = ?", {inConditionValue}) : SqlFragment{}}));
    query.mSql += " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    if (Database* database = mModel.GetDatabase())
        database->execute(query.mSql, query.mValues, ReadTextList, &names);
    return names;
}

std::vector<std::string> PresetBrowserController::GetPackNamesOfPresets(int32_t inFactoryFilter, int32_t inMode,
                                                                        int32_t inInstrumentKey)
{
    const char* factory = inFactoryFilter == 0 ? "1" : inFactoryFilter == 1 ? "0" : "";
    return GetDistinctNames("Packs", inMode, inInstrumentKey, "pack", "factory", factory);
}

std::vector<std::string> PresetBrowserController::GetTypeNames(int32_t inMode, const std::string& inBankName,
                                                               int32_t inFactoryFilter, int32_t inInstrumentKey)
{
    SqlFragment query{std::string("SELECT DISTINCT(t.name) FROM Types t INNER JOIN Preset_Id pi ON pi.type = "
                                  "t.key_id INNER JOIN Packs p ON pi.pack = p.key_id ") +
                          (inInstrumentKey == kAnyInstrument ? "" : kInstrumentJoin),
                      {}};
    query.Append(WhereOf({BankClause(inBankName), FactoryClause(inFactoryFilter), ModeClause("  pi.mode =", inMode),
                          InstrumentClause(inInstrumentKey)}));
    query.mSql += " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    if (Database* database = mModel.GetDatabase())
        database->execute(query.mSql, query.mValues, ReadTextList, &names);
    return names;
}

std::vector<PresetDataId> PresetBrowserController::GetPresetsOfModeAndInstrument(int32_t inMode,
                                                                                 int32_t inInstrumentKey)
{
    return ReadPresetIds(WhereOf({ModeClause("  pi.mode =", inMode), InstrumentClause(inInstrumentKey)}));
}

std::vector<PresetDataId> PresetBrowserController::GetPresetList(int32_t inMode, const std::string& inBankName,
                                                                 int32_t inFactoryFilter, const std::string& inTypeName,
                                                                 int32_t inInstrumentKey)
{
    const SqlFragment type = inTypeName.empty() ? SqlFragment{} : Clause("t.name = ? ", {inTypeName});
    return ReadPresetIds(WhereOf({BankClause(inBankName), FactoryClause(inFactoryFilter), type,
                                  ModeClause("  pi.mode =", inMode), InstrumentClause(inInstrumentKey)}));
}

// Counted first so that the list is read into room made once.
std::vector<PresetDataId> PresetBrowserController::ReadPresetIds(const SqlFragment& inWhere)
{
    std::vector<PresetDataId> ids;
    Database* database = mModel.GetDatabase();
    if (database == nullptr)
        return ids;
    unsigned long count = 0;
    SqlFragment counting{std::string("SELECT COUNT(pi.key_id) ") + " FROM Preset_Id pi " + kPresetJoins, {}};
    counting.Append(inWhere);
    database->execute(counting.mSql, counting.mValues, ReadSingleCount, &count);
    ids.reserve(count);
    SqlFragment list{std::string(kPresetIdColumns) + " FROM Preset_Id pi " + kPresetJoins, {}};
    list.Append(inWhere);
    list.mSql += " ORDER BY LOWER(pi.name) ASC";
    database->execute(list.mSql, list.mValues, ReadPresetIdRow, &ids);
    return ids;
}

std::vector<std::string> PresetBrowserController::AddDefaultNames(
    std::vector<std::string> ioNames, int32_t inCategory, const std::vector<std::string>& (*inDefaults)(int32_t))
{
    // Only families have default names.
    if (inCategory < 0 || inCategory >= kNbInstrumentFamilies)
        return ioNames;
    for (const std::string& name : inDefaults(inCategory))
        if (std::find(ioNames.begin(), ioNames.end(), name) == ioNames.end())
            ioNames.push_back(name);
    return ioNames;
}

std::vector<std::string> PresetBrowserController::GetTypeNamesOfCategory(int32_t inCategory)
{
    const std::string query = "SELECT DISTINCT(t.name) FROM Types t  INNER JOIN Preset_Id pi ON pi.type = t.key_id "
                              " INNER JOIN Instruments i ON i.key_id = pi.instrument_key " +
                              CategoryClause(inCategory) + " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    if (Database* database = mModel.GetDatabase())
        database->execute(query, {}, ReadTextList, &names);
    return AddDefaultNames(std::move(names), inCategory, GetPresetTypesOfFamily);
}

std::vector<std::string> PresetBrowserController::GetCharacteristicNames(int32_t inCategory)
{
    const std::string query =
        "SELECT DISTINCT c.name FROM Characteristics c INNER JOIN Preset_Characteristics pc ON "
        "pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON pi.key_id = pc.preset_key INNER JOIN "
        "Instruments i ON i.key_id = pi.instrument_key " +
        CategoryClause(inCategory) + " ORDER BY c.name == '" + QuoteSqlString(VintageFactoryName) +
        "' DESC, LOWER(c.name) ASC";
    std::vector<std::string> names;
    if (Database* database = mModel.GetDatabase())
        database->execute(query, {}, ReadTextList, &names);
    return AddDefaultNames(std::move(names), inCategory, GetCharacteristicsOfFamily);
}

std::vector<std::string> PresetBrowserController::GetTagNames(int32_t inCategory)
{
    const std::string query = "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON pt.tag_key = "
                              "ta.key_id INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key INNER JOIN "
                              "Instruments i ON i.key_id = pi.instrument_key " +
                              CategoryClause(inCategory) + " ORDER BY ta.name == '" +
                              QuoteSqlString(VintageFactoryName) + "' DESC, LOWER(ta.name) ASC";
    std::vector<std::string> names;
    if (Database* database = mModel.GetDatabase())
        database->execute(query, {}, ReadTextList, &names);
    return names;
}
} // namespace Brevoni::JuceBrevoniLib
