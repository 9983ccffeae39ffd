#include "SoundStore/SoundStoreController.h"

#include "PresetBrowser/database/DatabaseRows.h"
#include "SoundStore/IStoreView.h"
#include "SoundStore/StoreFolders.h"
#include "SoundStore/StoreStatements.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
int ToInt(const std::string& inText)
{
    return static_cast<int>(std::strtol(inText.c_str(), nullptr, 10));
}

// name, description, preset_count, icons_folder, product_id, parents, baseline,
// sound_designer
int ReadPackRecord(void* ioRecord, int inColumns, char** inTexts, char**)
{
    if (inColumns != 8)
        return 0;
    const auto text = [&](int inColumn) { return std::string(inTexts[inColumn] != nullptr ? inTexts[inColumn] : ""); };
    auto& record = *static_cast<PurchasablePackInfo*>(ioRecord);
    record.mName = text(0);
    record.mDescription = text(1);
    record.mPresetCount = ToInt(text(2));
    record.mIconsFolder = text(3);
    record.mProductId = ToInt(text(4));
    record.mParents = PurchasablePackInfo::DecodeParents(text(5));
    record.mBaseline = text(6);
    record.mSoundDesigner = text(7);
    return 0;
}

// name, preset_count, icons_folder, product_id, baseline
int ReadPackCard(void* ioRecord, int inColumns, char** inTexts, char**)
{
    if (inColumns != 5)
        return 0;
    const auto text = [&](int inColumn) { return std::string(inTexts[inColumn] != nullptr ? inTexts[inColumn] : ""); };
    auto& record = *static_cast<PurchasablePackInfo*>(ioRecord);
    record.mName = text(0);
    record.mPresetCount = ToInt(text(1));
    record.mIconsFolder = text(2);
    record.mProductId = ToInt(text(3));
    record.mBaseline = text(4);
    return 0;
}

std::string ValueGroups(size_t inCount, const std::string& inGroup)
{
    std::string text;
    for (size_t i = 0; i < inCount; ++i)
        text += (i == 0 ? "(" : "), (") + inGroup;
    return text + ")";
}
} // namespace

void SoundStoreController::InitCurrentPresetPackInfo()
{
    CTiming timing("[SoundStore] InitCurrentPresetPackInfo");
    mCurrentPack = {};
    if (mCurrentList == nullptr || mCurrentList->GetSelection().empty())
        return;
    const int64_t instrument = GetOwnInstrumentKey();
    RunStoreStatement(*GetDatabase(),
                      "SELECT name, description, preset_count, icons_folder, product_id, parents, baseline, "
                      "sound_designer FROM `Purchasable_Packs` WHERE name = ? AND instrument_id = ?",
                      {*mCurrentList->GetSelection().begin(), instrument}, ReadPackRecord, &mCurrentPack);
    mCurrentPack.mPreviewNames =
        ReadStoreTexts(*GetDatabase(),
                       "SELECT name FROM `Purchasable_Packs_Preview` WHERE product_id = ? AND instrument_id = ? "
                       "AND name IS NOT NULL",
                       {int64_t{mCurrentPack.mProductId}, instrument});
    mCurrentPack.mState = mPackStates[mCurrentPack.mProductId];
}

PurchasablePackInfo SoundStoreController::GetPackInfo(const std::string& inName)
{
    PurchasablePackInfo record;
    RunStoreStatement(*GetDatabase(),
                      "SELECT name, preset_count, icons_folder, product_id, baseline FROM `Purchasable_Packs` "
                      "WHERE name = ? AND instrument_id = ?",
                      {inName, int64_t{GetOwnInstrumentKey()}}, ReadPackCard, &record);
    record.mState = GetPackState(record.mProductId);
    return record;
}

std::string SoundStoreController::GetPackName(int inProductId)
{
    return ReadLastStoreText(*GetDatabase(),
                             "SELECT name FROM `Purchasable_Packs` WHERE product_id = ? AND instrument_id = ?",
                             {int64_t{inProductId}, int64_t{GetOwnInstrumentKey()}});
}

int SoundStoreController::GetPackProductId(const std::string& inName)
{
    return ToInt(ReadLastStoreText(*GetDatabase(),
                                   "SELECT product_id FROM `Purchasable_Packs` WHERE name = ? AND instrument_id = ?",
                                   {inName, int64_t{GetOwnInstrumentKey()}}));
}

// buy_url has no default in the table: it is written empty, as nothing sells here.
void SoundStoreController::AddPackRecord(const PurchasablePackInfo& inRecord)
{
    if (mStoreView != nullptr)
        mStoreView->EmitStoreSignal("StoreInitializing", 0);
    const int64_t id = inRecord.mProductId;
    const SqlColumnValues keys{{"product_id", id}, {"instrument_id", int64_t{GetOwnInstrumentKey()}}};
    const SqlColumnValues values{{"name", inRecord.mName},
                                 {"baseline", inRecord.mBaseline},
                                 {"description", inRecord.mDescription},
                                 {"preset_count", int64_t{inRecord.mPresetCount}},
                                 {"icons_folder", inRecord.mIconsFolder},
                                 {"parents", PurchasablePackInfo::EncodeParents(inRecord.mParents)},
                                 {"title_color", std::string()},
                                 {"bg_color", std::string()},
                                 {"sound_designer", inRecord.mSoundDesigner},
                                 {"buy_url", std::string()}};
    const int result = InsertOrUpdateRow(*GetDatabase(), kPackTableName, keys, values);
    if (result != 0)
        throw DatabaseError("The pack " + inRecord.mName + " cannot be stored", result);
    WritePreviewNames(inRecord);
    RunStoreStatement(*GetDatabase(), "DELETE FROM `Purchasable_Packs_Presets` WHERE product_id = ?", {id});
    if (!inRecord.mPresetNames.empty())
    {
        SqlValues names;
        for (const std::string& name : inRecord.mPresetNames)
        {
            names.emplace_back(id);
            names.emplace_back(name);
        }
        RunStoreStatement(*GetDatabase(),
                          "INSERT OR IGNORE INTO `Purchasable_Packs_Presets` (product_id, name) VALUES " +
                              ValueGroups(inRecord.mPresetNames.size(), "?,?"),
                          names);
    }
    UpdatePackState(inRecord.mProductId);
}

// Only this instrument's rows: another instrument's record of the same pack is its own.
void SoundStoreController::WritePreviewNames(const PurchasablePackInfo& inRecord)
{
    const int64_t id = inRecord.mProductId;
    const int64_t instrument = GetOwnInstrumentKey();
    RunStoreStatement(*GetDatabase(),
                      "DELETE FROM `Purchasable_Packs_Preview` WHERE product_id = ? AND instrument_id = ?",
                      {id, instrument});
    if (inRecord.mPreviewNames.empty())
        return;
    SqlValues values;
    for (const std::string& name : inRecord.mPreviewNames)
    {
        values.emplace_back(id);
        values.emplace_back(instrument);
        values.emplace_back(name);
    }
    RunStoreStatement(*GetDatabase(),
                      "INSERT OR IGNORE INTO `Purchasable_Packs_Preview` (product_id, instrument_id, name) VALUES " +
                          ValueGroups(inRecord.mPreviewNames.size(), "?,?,?"),
                      values);
}

void SoundStoreController::UpdatePackRecord(const PurchasablePackInfo& inRecord)
{
    const int64_t id = inRecord.mProductId;
    const int64_t instrument = GetOwnInstrumentKey();
    RunStoreStatement(*GetDatabase(),
                      "UPDATE `Purchasable_Packs` SET product_id = ?, instrument_id = ?, name = ?, baseline = ?, "
                      "description = ?, preset_count = ?, icons_folder = ?, parents = ?, title_color = '', "
                      "bg_color = '', sound_designer = ? WHERE product_id = ? AND instrument_id = ?",
                      {id, instrument, inRecord.mName, inRecord.mBaseline, inRecord.mDescription,
                       int64_t{inRecord.mPresetCount}, inRecord.mIconsFolder,
                       PurchasablePackInfo::EncodeParents(inRecord.mParents), inRecord.mSoundDesigner, id,
                       instrument});
    WritePreviewNames(inRecord);
}

void SoundStoreController::RemovePacksNotListed(const std::vector<int>& inProductIds)
{
    std::string ids;
    for (const int id : inProductIds)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    RunStoreStatement(*GetDatabase(), "DELETE FROM `Purchasable_Packs` WHERE instrument_id = " +
                                          std::to_string(GetOwnInstrumentKey()) + " AND product_id NOT IN (" + ids +
                                          ")");
    LoadTestPack();
}

void SoundStoreController::OnCatalogueUpdated()
{
    RefreshPackLists();
    if (mPackPageState != kPageNoPack)
        ProcessPackState();
}

// The development pack: a description beside the shared content, read again at every
// pack change so that its author sees an edit at once.
void SoundStoreController::LoadTestPack()
{
    const fs::path folder = (GetDatabaseFolder() / ".." / "Shared" / kTestPackName).lexically_normal();
    const fs::path description = folder / "properties.json";
    try
    {
        if (!fs::exists(description))
            return;
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "filesystem::exists failed: " << inError.what());
        return;
    }
    PurchasablePackInfo record;
    record.mProductId = kTestPackId;
    record.mName = kTestPackName;
    record.mIconsFolder = folder.string();
    if (!ReadTestPackDescription(description, record))
        return;
    // The record is this instrument's: another instrument's row of the same name would
    // make the update change nothing here.
    const std::string found =
        ReadLastStoreText(*GetDatabase(), "SELECT name FROM `Purchasable_Packs` WHERE name = ? AND instrument_id = ?",
                          {std::string(kTestPackName), int64_t{GetOwnInstrumentKey()}});
    if (found == kTestPackName)
        UpdatePackRecord(record);
    else
        AddPackRecord(record);
    StageTestPack(folder);
}

bool SoundStoreController::ReadTestPackDescription(const fs::path& inFile, PurchasablePackInfo& ioRecord)
{
    std::string path = inFile.string();
    std::replace(path.begin(), path.end(), '\\', '/');
    try
    {
        boost::property_tree::ptree tree;
        boost::property_tree::read_json(path, tree);
        ioRecord.mBaseline = tree.get<std::string>("baseline", "");
        ioRecord.mDescription = tree.get<std::string>("description", "");
        ioRecord.mPresetCount = tree.get<int>("preset_count", 0);
        if (const auto parents = tree.get_child_optional("parents"))
            for (const auto& [key, parent] : *parents)
                ioRecord.mParents.emplace_back(parent.get<int>("id"), parent.get<std::string>("name"));
        return true;
    }
    // Property-tree errors, and stream errors of a file that cannot be read.
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Failed to read " << path << ": " << inError.what());
        return false;
    }
}

void SoundStoreController::StageTestPack(const fs::path& inFolder)
{
    const fs::path staged = GetStagedPackFolder(kTestPackName);
    if (staged.empty())
        return;
    try
    {
        fs::create_directories(staged);
        for (const char* part : {"Presets", "Samples"})
            if (fs::exists(inFolder / part))
                CopyPathRecursive(inFolder / part, staged);
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "filesystem::exists failed: " << inError.what());
        return;
    }
    AddPackPresetsToDB(kTestPackId, true);
}
} // namespace Brevoni::JuceBrevoniLib
