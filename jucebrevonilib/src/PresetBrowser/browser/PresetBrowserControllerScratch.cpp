#include "PresetBrowser/browser/PresetBrowserController.h"

#include "basictools/CLog.h"
#include "basictools/UserNotices.h"

#include <atomic>
#include <filesystem>

#include <unistd.h>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kChannel = "database";
constexpr const char* kNoticeKey = "preset-database";

fs::path NewScratchFolder()
{
    static std::atomic<unsigned> sCount{0};
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
        base = "/tmp";
    return base / ("tarsine-presets-" + std::to_string(getpid()) + "-" + std::to_string(++sCount));
}

// A database that SQLite cannot open most often lies in a folder that is not there:
// the data root names a file, or a folder the user may not enter. Empty when the
// folders are in order.
std::string DescribeFolderProblem(const fs::path& inDatabase)
{
    std::error_code error;
    for (fs::path folder = inDatabase.parent_path(); !folder.empty() && folder != folder.root_path();
         folder = folder.parent_path())
    {
        const fs::file_status status = fs::status(folder, error);
        if (status.type() == fs::file_type::not_found)
            continue;
        if (status.type() != fs::file_type::directory)
            return folder.string() + " is a file, not a folder";
        if (folder != inDatabase.parent_path())
            return "its folder cannot be made in " + folder.string();
        break;
    }
    if (access(inDatabase.parent_path().c_str(), R_OK | X_OK) != 0)
        return "its folder cannot be read";
    if (fs::is_directory(inDatabase, error))
        return "it is a folder";
    return {};
}
} // namespace

void PresetBrowserController::OpenDatabase()
{
    std::string reason;
    try
    {
        mModel.InitDatabase(std::make_unique<Database>(mDatabasePath, Database::kInteractiveBusyTimeoutMs),
                            mInstrumentNames);
        reason = mModel.GetUnusableReason();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "The preset database cannot be opened: " << inError.what());
        reason = "it cannot be opened";
    }
    if (!reason.empty())
        if (std::string folder = DescribeFolderProblem(mDatabasePath); !folder.empty())
            reason = std::move(folder);
    if (reason.empty())
        UserNotices::GetInstance()->Withdraw(kNoticeKey);
    else
        UseScratchDatabase(reason);
}

// The shared file stays as it is: what the scratch copy gains (a preset saved
// meanwhile) reaches it from the preset files at its next update.
void PresetBrowserController::UseScratchDatabase(const std::string& inReason)
{
    const bool withoutLibrary = mModel.GetDatabase() != nullptr && !mModel.GetDatabase()->IsReady();
    RemoveScratchDatabase();
    mScratchFolder = NewScratchFolder();
    std::error_code error;
    fs::create_directories(mScratchFolder, error);
    mConnectionPath = (mScratchFolder / fs::path(mDatabasePath).filename()).string();
    try
    {
        mModel.InitDatabase(std::make_unique<Database>(mConnectionPath, Database::kInteractiveBusyTimeoutMs),
                            mInstrumentNames);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "No scratch preset database either: " << inError.what());
    }
    const std::string retry = withoutLibrary ? "" : ", and uses the database again once it can";
    const std::string listed = GetPresetsRoot() == fs::path(mDatabasePath).parent_path()
                                   ? "the preset files"
                                   : "the factory presets of the plug-in";
    UserNotices::GetInstance()->Post(kNoticeKey, "The preset database " + mDatabasePath + " cannot be used (" +
                                                     inReason + "): the browser lists " + listed + retry + ".");
}

bool PresetBrowserController::TrySharedDatabaseAgain()
{
    try
    {
        PresetBrowserModel probe;
        probe.InitDatabase(std::make_unique<Database>(mDatabasePath, Database::kInteractiveBusyTimeoutMs), {});
        if (!probe.GetUnusableReason().empty())
            return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    BREVONI_LOG(kChannel, CLog::kNotice, "The preset database " << mDatabasePath << " serves again");
    // The playlists edited meanwhile go to their file, which the shared database
    // reads them back from.
    mPlaylistController->SaveToFile(true);
    const fs::path scratch = mScratchFolder;
    mScratchFolder.clear();
    mConnectionPath = mDatabasePath;
    OpenDatabase();
    mPlaylistController->ReopenDatabase(mConnectionPath);
    mPlaylistController->LoadFromFile();
    std::error_code error;
    fs::remove_all(scratch, error);
    DecideDatabaseUpdate(mUpdateInBackground);
    UpdateSmartFilledControllers(false);
    filterResultList(true, true);
    return !IsOnScratchDatabase();
}

void PresetBrowserController::RemoveScratchDatabase()
{
    if (mScratchFolder.empty())
        return;
    std::error_code error;
    fs::remove_all(mScratchFolder, error);
    mScratchFolder.clear();
}
} // namespace Brevoni::JuceBrevoniLib
