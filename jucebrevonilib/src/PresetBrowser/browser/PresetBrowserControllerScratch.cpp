#include "PresetBrowser/browser/PresetBrowserController.h"

#include "PresetBrowser/browser/FolderProblem.h"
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

// SQLite opens a file it may not write as read-only without a word, and every row
// written then fails: a preset saved meanwhile would be on disk but never listed.
std::string DescribeDatabaseProblem(const fs::path& inDatabase)
{
    const std::string folder = DescribeFolderProblem(inDatabase.parent_path());
    if (!folder.empty())
        return folder;
    std::error_code error;
    if (fs::exists(inDatabase, error) && access(inDatabase.c_str(), W_OK) != 0)
        return "it cannot be written";
    return {};
}
} // namespace

// A database (or its folder) that cannot be written cannot be kept in step with the
// preset files, nor take a new preset's row: its files are listed instead. The opening
// runs in a host's call (the controller's initialize): it waits for no lock, and a
// database locked elsewhere is listed from the files until the watch finds it free.
void PresetBrowserController::OpenDatabase()
{
    std::string reason = DescribeDatabaseProblem(mDatabasePath);
    if (reason.empty())
        try
        {
            mModel.InitDatabase(std::make_unique<Database>(mDatabasePath, Database::kNoWaitMs), mInstrumentNames);
            reason = mModel.GetUnusableReason();
            mModel.GetDatabase()->SetBusyTimeout(Database::kInteractiveBusyTimeoutMs);
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG(kChannel, CLog::kError, "The preset database cannot be opened: " << inError.what());
            reason = "it cannot be opened";
        }
    std::error_code error;
    if (!reason.empty() && fs::is_directory(mDatabasePath, error))
        reason = "it is a folder";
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
    const std::string retry = withoutLibrary ? "" : ", until the library can be used again";
    const std::string listed = GetPresetsRoot() == fs::path(mDatabasePath).parent_path()
                                   ? "your preset files"
                                   : "the factory presets of the plug-in";
    UserNotices::GetInstance()->Post(kNoticeKey,
                                     "Your preset library cannot be used: the browser lists " + listed + retry +
                                         ", and ratings or tags you set are not kept.",
                                     "The preset database " + mDatabasePath + " cannot be used (" + inReason + ").");
}

bool PresetBrowserController::TrySharedDatabaseAgain()
{
    if (!DescribeDatabaseProblem(mDatabasePath).empty())
        return false;
    try
    {
        PresetBrowserModel probe;
        probe.InitDatabase(std::make_unique<Database>(mDatabasePath, Database::kNoWaitMs), {});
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
