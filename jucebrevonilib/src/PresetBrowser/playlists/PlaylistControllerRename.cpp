// Renaming a playlist's copy of a preset: its file, its element in the playlist file
// and its row, the old file removed afterwards on a task of its own.
#include "PresetBrowser/playlists/PlaylistController.h"

#include "Preset/samples/SamplePathTools.h"
#include "PresetBrowser/database/DatabaseTransaction.h"
#include "PresetBrowser/browser/FileNameCheck.h"
#include "PresetBrowser/playlists/PlaylistText.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kChannel = "playlist";
constexpr int kRemovalAttempts = 10;
constexpr std::chrono::milliseconds kRemovalRetryDelay{250};

void RemoveQuietly(const fs::path& inPath)
{
    std::error_code ignored;
    fs::remove(inPath, ignored);
}

// The element's "name", then the "path" and "index" that follow it; false when one
// is missing.
bool FindPresetAttributes(XMLNode* inPreset, XMLAttribute*& outName, XMLAttribute*& outPath,
                          XMLAttribute*& outIndex)
{
    outName = inPreset->first_attribute("name");
    outPath = outName != nullptr ? outName->next_attribute("path") : nullptr;
    outIndex = outName != nullptr ? outName->next_attribute("index") : nullptr;
    return outPath != nullptr && outIndex != nullptr;
}
} // namespace

SqlFragment PlaylistController::MakeRenamePresetQuery(const std::string& inOldName, const std::string& inNewName,
                                                      const std::string& inOldPath, const std::string& inNewPath)
{
    return {"UPDATE Preset_Id SET name = ?, file_path = ? WHERE Preset_Id.name = ? AND Preset_Id.file_path = ?",
            {inNewName, inNewPath, inOldName, inOldPath}};
}

int32_t PlaylistController::FindSlotItem(int32_t inPlaylist, int32_t inSlot) const
{
    const int32_t header = GetHeaderItemOfPlaylist(inPlaylist);
    if (header < 0)
        return -1;
    for (int32_t position = header + 1; IsPresetItem(position); ++position)
        if (mItems[static_cast<size_t>(position)].mPreset.mIndex == inSlot)
            return position;
    throw std::out_of_range("Playlist " + GetPlaylistName(inPlaylist) + " has no preset in slot " +
                            std::to_string(inSlot));
}

bool PlaylistController::IsPathTaken(const fs::path& inPath)
{
    std::error_code error;
    return fs::symlink_status(inPath, error).type() != fs::file_type::not_found;
}

// The new file is written first and the row and the playlist file change only once
// it is there, so a failure on the way leaves all three as they were. The old file
// stays until the task removes it: it is the copy the live list loaded.
bool PlaylistController::RenamePresetInPlaylist(int32_t inPlaylist, int32_t inSlot, const std::string& inNewName)
{
    if (inPlaylist < 0 || inSlot < 0 || inNewName.empty())
        return false;
    const std::string playlist = GetPlaylistName(inPlaylist);
    const int32_t position = FindSlotItem(inPlaylist, inSlot);
    if (position < 0)
        return false;
    const SPresetInfo oldPreset = mItems[static_cast<size_t>(position)].mPreset;
    if (!IsValidFileName(inNewName))
    {
        Refuse(kPresetNameNotAllowed);
        return false;
    }
    const fs::path oldPath(oldPreset.mPath);
    const fs::path newPath = oldPath.parent_path() / inNewName;
    // Also a rename to the name it has: the removal would take the file just written.
    if (!IsValidFileName(playlist) || !IsCanonicallyInside(oldPath, mPlaylistsFolder / fs::path(playlist)) ||
        IsPathTaken(newPath))
    {
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "The preset " << oldPreset.mPath << " is not renamed to " << inNewName
                                  << ": it is no copy of playlist " << playlist << " or the name is taken");
        return false;
    }
    PresetData preset;
    if (!RenamePresetElement(playlist, oldPreset.mPath, inNewName, false) ||
        !PresetData::ReadPresetFile(oldPreset.mPath, preset, false, false))
        return false;
    preset.mId.mName = inNewName;
    preset.mId.mPlaylistPreset = 1;
    if (!PresetData::WritePresetFile(newPath.generic_string(), preset))
    {
        RemoveQuietly(newPath);
        return false;
    }
    if (!RenamePresetRow(oldPreset, inNewName, newPath.generic_string()))
    {
        BREVONI_LOG(kChannel, CLog::kError, "The preset " << oldPreset.mPath << " could not be renamed");
        RemoveQuietly(newPath);
        return false;
    }
    // The file follows the committed row; a file that cannot be written takes the row back.
    if (!RenamePresetElement(playlist, oldPreset.mPath, inNewName, true))
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "The playlist file could not be written: the preset " << oldPreset.mPath << " keeps its name");
        const SqlFragment back =
            MakeRenamePresetQuery(inNewName, oldPreset.mName, newPath.generic_string(), oldPreset.mPath);
        mDatabase.execute(back.mSql, back.mValues, nullptr, nullptr);
        RemoveQuietly(newPath);
        return false;
    }
    const int32_t current = mCurrentItem;
    RefreshPlaylists();
    SelectItem(current, false);
    StartRemovalTask(oldPreset);
    return true;
}

bool PlaylistController::RenamePresetRow(const SPresetInfo& inOldPreset, const std::string& inNewName,
                                         const std::string& inNewPath)
{
    DatabaseTransaction transaction(mDatabase);
    const SqlFragment query = MakeRenamePresetQuery(inOldPreset.mName, inNewName, inOldPreset.mPath, inNewPath);
    return mDatabase.execute(query.mSql, query.mValues, nullptr, nullptr) == 0 && transaction.Commit() == 0;
}

// The element whose path names the copy gets its three attributes again, in the order
// the writer uses; a damaged file or an element missing one of them changes nothing.
// Without inWrite the file is only asked whether it holds the copy.
bool PlaylistController::RenamePresetElement(const std::string& inPlaylist, const std::string& inOldPath,
                                             const std::string& inNewName, bool inWrite)
{
    try
    {
        XMLDocument document;
        std::string text;
        XMLNode* root = sPlaylistConfFile.empty() ? nullptr
                                                  : ParseXMLFileAndGetRootNode(sPlaylistConfFile, document, text, false);
        if (root == nullptr)
            return false;
        const fs::path folder = mPlaylistsFolder / fs::path(inPlaylist);
        const fs::path oldPath = fs::path(inOldPath).lexically_normal();
        for (XMLNode* node = root->first_node("playlist"); node != nullptr; node = node->next_sibling("playlist"))
        {
            const XMLAttribute* name = node->first_attribute("name");
            if (name == nullptr || inPlaylist != name->value())
                continue;
            for (XMLNode* presetNode = node->first_node("preset"); presetNode != nullptr;
                 presetNode = presetNode->next_sibling("preset"))
            {
                XMLAttribute* presetName = nullptr;
                XMLAttribute* path = nullptr;
                XMLAttribute* index = nullptr;
                if (!FindPresetAttributes(presetNode, presetName, path, index))
                    return false;
                const fs::path stored(ForwardSlashes(path->value()));
                if ((folder / stored).lexically_normal() != oldPath)
                    continue;
                if (!inWrite)
                    return true;
                const std::string slot = index->value();
                const fs::path parent = stored.parent_path();
                const std::string newPath = parent.empty() ? inNewName : (parent / inNewName).generic_string();
                presetNode->remove_attribute(presetName);
                presetNode->remove_attribute(path);
                presetNode->remove_attribute(index);
                AddXMLAttribute(document, presetNode, "name", inNewName);
                AddXMLAttribute(document, presetNode, "path", newPath);
                AddXMLAttribute(document, presetNode, "index", slot);
                return SaveXMLDocument(sPlaylistConfFile, &document);
            }
            return false;
        }
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The playlist file cannot be read: " << inError.what());
    }
    return false;
}

void PlaylistController::StartRemovalTask(SPresetInfo inOldPreset)
{
    if (mRenameTask.valid())
        mRenameTask.wait();
    mRenameTask = std::async(std::launch::async, &PlaylistController::DeleteRenamedPresetFile, std::move(inOldPreset));
}

void PlaylistController::DeleteRenamedPresetFile(SPresetInfo inOldPreset)
{
    const fs::path path(inOldPreset.mPath);
    for (int attempt = 0; attempt < kRemovalAttempts; ++attempt)
    {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(path, error)))
            return;
        const auto next = std::chrono::steady_clock::now() + kRemovalRetryDelay;
        try
        {
            fs::remove(path);
            return;
        }
        catch (const fs::filesystem_error& inError)
        {
            BREVONI_LOG("internal", CLog::kWarning,
                        "Failed to rename preset artefacts of the renamed preset:" << inError.what());
        }
        std::this_thread::sleep_until(next);
    }
}
} // namespace Brevoni::JuceBrevoniLib
