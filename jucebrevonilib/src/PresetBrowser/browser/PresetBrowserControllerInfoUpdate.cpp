#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/schema/PresetDatabaseUpdate.h"
#include "PresetBrowser/schema/PresetRowReaders.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <filesystem>
#include <fstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kPresetChannel = "preset";

// Without the factory-edit overlay: a factory file keeps the favourite flag it
// carries, the user's own one living beside it.
bool ReadPresetForUpdate(const std::string& inPath, PresetData& outPreset)
{
    try
    {
        std::ifstream file(inPath, std::ios::binary);
        if (!file)
        {
            BREVONI_LOG(kPresetChannel, CLog::kError, "Could not read preset. File not found: " << inPath);
            return false;
        }
        ReadPresetDataFromStream(outPreset, file);
        file.close();
        PresetData::CheckPresetDataAgainstFileSystem(inPath, outPreset.mId);
        if (outPreset.mId.mVariation == -1)
            outPreset.ComputeInstrumentVariation();
        outPreset.UpdateToCurrentVersion();
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Invalid preset " << inPath << ": " << inError.what());
        return false;
    }
}

bool IsSameExistingFile(const fs::path& inPath, const fs::path& inOther)
{
    std::error_code error;
    return fs::exists(inPath, error) && fs::equivalent(inPath, inOther, error);
}

// Names of the characteristics or tags linked to the preset.
std::vector<std::string> LinkedNames(Database& ioDatabase, const std::string& inSql, const std::string& inKey)
{
    std::vector<std::string> names;
    ioDatabase.execute(inSql, {inKey}, ReadTextList, &names);
    return names;
}

// The new identity of the preset; true when it moves to another bank.
bool ApplyRecord(const PresetInfoRecord& inRecord, bool inUpdateComment, PresetDataId& ioId)
{
    const auto setWhenGiven = [](const std::string& inValue, std::string& outField) {
        if (!inValue.empty())
            outField = inValue;
    };
    setWhenGiven(inRecord.mName, ioId.mName);
    setWhenGiven(inRecord.mSoundDesignerName, ioId.mSoundDesigner);
    setWhenGiven(inRecord.mTypeName, ioId.mType);
    ioId.mTime = static_cast<uint64_t>(GetCurrentTimeInSeconds());
    if (inUpdateComment)
        ioId.mComment = inRecord.mComment;
    const bool bankChanged = !inRecord.mPackName.empty() && inRecord.mPackName != ioId.mPack;
    setWhenGiven(inRecord.mPackName, ioId.mPack);
    return bankChanged;
}

// The bank folder is made when missing; when it cannot be, the write that follows
// fails and says so.
fs::path BankFolderTarget(const fs::path& inPresetsRoot, const PresetDataId& inId)
{
    const fs::path folder = inPresetsRoot / GetInstrumentFullName(static_cast<unsigned>(inId.mInstrumentId)) /
                            (inId.mIsFactory ? "Factory" : "User") / inId.mPack;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        BREVONI_LOG(kPresetChannel, CLog::kError,
                    "Cannot create the bank folder " << folder << ": " << error.message());
    return folder / inId.mName;
}

void RemoveOldFile(const fs::path& inOld, const fs::path& inTarget)
{
    std::error_code error;
    if (!fs::exists(inOld, error) || IsSameExistingFile(inOld, inTarget))
        return;
    fs::remove(inOld, error);
    if (error)
        BREVONI_LOG(kPresetChannel, CLog::kError,
                    "Cannot remove the old preset file " << inOld << ": " << error.message());
}

// A playlist's copy is current when the preset manager plays a copy of the same
// identity; any other preset when it is the browser's current file.
bool IsCurrentPresetFile(const PresetDataId& inId, const fs::path& inPath, IPresetManager* inManager,
                         const std::string& inCurrentPath)
{
    if (inId.mPlaylistPreset == 0)
        return IsSameExistingFile(inCurrentPath, inPath);
    if (inManager == nullptr)
        return false;
    const PresetDataId& current = inManager->GetCurrentPreset().mId;
    return current.mPlaylistPreset != 0 && current.GetPresetPath("") == inId.GetPresetPath("");
}

void ReadLinkedNames(Database& ioDatabase, const std::string& inKey, bool inCharacteristics, bool inTags,
                     PresetDataId& ioId)
{
    if (inCharacteristics)
        ioId.mCharacteristics = LinkedNames(ioDatabase,
                                            "SELECT DISTINCT c.name FROM Characteristics c INNER JOIN "
                                            "Preset_Characteristics pc ON pc.characteristic_key = c.key_id WHERE "
                                            "pc.preset_key = ?",
                                            inKey);
    if (inTags)
        ioId.mTags = LinkedNames(ioDatabase,
                                 "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON pt.tag_key = "
                                 "ta.key_id WHERE pt.preset_key = ?",
                                 inKey);
}

// The preset could not be written and stays where it is, under the name it may
// already have been given: its row follows it there rather than point at nothing.
void KeepRowOnFile(Database& ioDatabase, const std::string& inKey, const fs::path& inPath, bool inRenamed)
{
    BREVONI_LOG(kPresetChannel, CLog::kError, "The preset was not rewritten: it stays in " << inPath);
    if (inRenamed)
        ioDatabase.execute("UPDATE Preset_Id SET name = ?, file_path = ? WHERE key_id = ?",
                           {inPath.filename().string(), inPath.string(), inKey}, nullptr, nullptr);
}
} // namespace

void PresetBrowserController::updatePreset(const PresetInfoRecord& inRecord, const std::string& inKey,
                                           bool inUpdateComment, bool inUpdateCharacteristics, bool inUpdateTags)
{
    Database& database = *mModel.GetDatabase();
    std::vector<std::string> stored;
    database.execute("SELECT file_path, sound_designer FROM Preset_Id WHERE key_id = ?", {inKey}, ReadTextList,
                     &stored);
    if (stored.size() != 2)
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Preset not found in DB. key_id=" << inKey);
        return;
    }
    std::string folder;
    if (!Resources::GetInstance()->FindFile(stored[0], folder, false))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Preset path not exiting. key_id=" << inKey);
        return;
    }
    // The panel checks the names; the file system must never see one that leaves its folder.
    if (!IsPlainPathPart(inRecord.mName) || !IsPlainPathPart(inRecord.mPackName))
    {
        BREVONI_LOG(kPresetChannel, CLog::kError, "Preset or bank name is no file name. key_id=" << inKey);
        return;
    }
    const fs::path storedPath = PresetRows::GetCanonicalPath(folder + stored[0]);
    PresetData preset;
    if (!ReadPresetForUpdate(storedPath.string(), preset))
        return;
    PresetRows rows = GetPresetRows();
    const std::string soundDesignerKey = inRecord.mSoundDesignerName.empty()
                                             ? stored[1]
                                             : std::to_string(rows.GetOrAddSoundDesigner(inRecord.mSoundDesignerName));
    if (mSoundDesignMode)
        preset.mId.mIsFactory = true;
    const bool isCurrent = IsCurrentPresetFile(preset.mId, storedPath, mPresetManager, mModel.GetCurrentPresetPath());

    fs::path path = storedPath;
    if (!inRecord.mName.empty() && inRecord.mName != preset.mId.mName)
    {
        const fs::path renamed = storedPath.parent_path() / inRecord.mName;
        fs::rename(storedPath, renamed);
        path = renamed;
    }
    ReadLinkedNames(database, inKey, inUpdateCharacteristics, inUpdateTags, preset.mId);
    const bool bankChanged = ApplyRecord(inRecord, inUpdateComment, preset.mId);
    fs::path target = bankChanged ? BankFolderTarget(GetPresetsRoot(), preset.mId) : path;
    if (!PresetData::WritePresetFile(target.string(), preset))
    {
        KeepRowOnFile(database, inKey, path, path != storedPath);
        return;
    }
    target = PresetRows::GetCanonicalPath(target.string());
    if (bankChanged)
        RemoveOldFile(path, target);
    if (isCurrent)
    {
        mModel.SetCurrentPreset(preset.mId, target.string(), -1);
        if (mBrowserView != nullptr && mPresetManager != nullptr)
            mPresetManager->UpdateCurrentPresetInfo(preset.mId, mOwnInstrumentKey);
    }

    const int64_t fileTime = PresetDatabaseUpdate::GetFileTime(target.string());
    const uint64_t time = fileTime < 0 ? preset.mId.mTime : static_cast<uint64_t>(fileTime);
    rows.UpdatePresetRow(inKey, soundDesignerKey, inRecord.mFavorite == "1", inRecord.mComment, time,
                         std::to_string(preset.mId.mMode), inRecord.mTypeKeyId, inRecord.mPackKeyId,
                         inRecord.mVariationKeyId, inRecord.mName, target.string(), inUpdateComment,
                         preset.mId.mPlaylistPreset != 0, {}, false);
}

} // namespace Brevoni::JuceBrevoniLib
