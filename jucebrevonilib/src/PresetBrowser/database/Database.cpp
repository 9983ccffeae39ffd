#include "PresetBrowser/database/Database.h"

#include "PresetBrowser/database/CheckedDatabaseFiles.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/UserNotices.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr int kBusyRetries = 3;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(50);
constexpr int kBusyPauseStepMs = 5;
constexpr const char* kChannel = "database";

// Row callbacks are our own C++ code called from inside SQLite, which is C: an
// exception must not cross it, so it is caught here and turned into an abort.
struct CallbackFrame
{
    DatabaseRowCallback mCallback;
    void* mContext;
    bool mThrew = false;
};

int CallRowCallback(void* ioFrame, int inColumns, char** inTexts, char** inNames)
{
    auto* frame = static_cast<CallbackFrame*>(ioFrame);
    try
    {
        return frame->mCallback(frame->mContext, inColumns, inTexts, inNames);
    }
    catch (...)
    {
        frame->mThrew = true;
        return 1;
    }
}

int CollectSingleColumn(void* ioText, int inColumns, char** inTexts, char**)
{
    if (inColumns == 1)
        *static_cast<std::string*>(ioText) = inTexts[0] != nullptr ? inTexts[0] : "";
    return 0;
}

bool IsBlank(const char* inText)
{
    for (; *inText != '\0'; ++inText)
        if (*inText != ' ' && *inText != '\t' && *inText != '\n' && *inText != '\r' && *inText != ';')
            return false;
    return true;
}

// A library beside the shared folder of the data, or of the resources, is only ever
// taken by absolute path: code is never looked up in the host's working directory.
void AddIfPresent(std::vector<std::string>& ioLibraries, const fs::path& inFolder)
{
    if (!inFolder.is_absolute())
        return;
    const fs::path candidate = (inFolder / "Shared" / Database::kLibrarySoname).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(candidate, error))
        ioLibraries.push_back(candidate.string());
}
} // namespace

Database::Database(const std::string& inPath, int inBusyTimeoutMs)
    : Database(inPath, DefaultLibraries(inPath), inBusyTimeoutMs)
{
}

Database::Database(const std::string& inPath, const std::vector<std::string>& inLibraries, int inBusyTimeoutMs)
    : mPath(inPath), mRetryWhenBusy(inBusyTimeoutMs >= kDefaultBusyTimeoutMs)
{
    LoadLibrary(inLibraries);
    if (!mReady)
        return;
    openDatabase(mPath, inBusyTimeoutMs);
    CheckIntegrity();
}

Database::~Database()
{
    if (mReady)
        Close();
}

std::vector<std::string> Database::DefaultLibraries(const std::string& inDatabasePath)
{
    std::vector<std::string> libraries;
    AddIfPresent(libraries, fs::path(inDatabasePath).parent_path() / "..");
    AddIfPresent(libraries, fs::path(Resources::GetInstance()->GetResourcesFolder()) / "..");
    libraries.emplace_back(kLibrarySoname);
    return libraries;
}

void Database::LoadLibrary(const std::vector<std::string>& inLibraries)
{
    std::string tried;
    for (const std::string& library : inLibraries)
    {
        if (mSharedSQLite.Open(library))
            break;
        BREVONI_LOG(kChannel, CLog::kError,
                    "Failed to load sqlite dynamic library from " << library << ": " << mSharedSQLite.GetLastError());
        tried += (tried.empty() ? "" : "  ; ") + library;
    }
    if (!mSharedSQLite.IsOpen())
    {
        BREVONI_LOG(kChannel, CLog::kError, "Failed to find sqlite dynamic library" << tried);
        return;
    }
    std::string missing;
    if (!mApi.Bind(mSharedSQLite, missing))
    {
        BREVONI_LOG(kChannel, CLog::kError, "Failed to load sqlite functions (" << missing << ")");
        mSharedSQLite.Close();
        return;
    }
    mReady = true;
}

void Database::openDatabase(const std::string& inPath, int inBusyTimeoutMs)
{
    if (!mReady)
        return;
    BREVONI_LOG(kChannel, CLog::kNotice, "openDatabase");
    Close();
    mPath = inPath;
    const int result = mApi.mOpen(inPath.c_str(), &mConnection);
    if (result != SQLITE_OK)
    {
        const std::string message = ConnectionMessage();
        Close();
        throw DatabaseError("Failed to open/create database : " + inPath + " : " + message, result);
    }
    mApi.mBusyHandler(mConnection, WaitWhileBusy, this);
    SetBusyTimeout(inBusyTimeoutMs);
    UseWriteAheadJournal();
}

void Database::SetBusyTimeout(int inBusyTimeoutMs)
{
    mBusyTimeoutMs = inBusyTimeoutMs;
}

// SQLite's own timed wait, with a log line for every statement that waits: a wait
// where none may happen (during a host's call) shows in the log.
int Database::WaitWhileBusy(void* ioDatabase, int inAttempt)
{
    const auto* database = static_cast<const Database*>(ioDatabase);
    if (database->mBusyTimeoutMs <= 0)
        return 0;
    const long waited = static_cast<long>(inAttempt) * kBusyPauseStepMs;
    if (waited >= database->mBusyTimeoutMs)
        return 0;
    if (inAttempt == 0)
        BREVONI_LOG(kChannel, CLog::kNotice,
                    "[execute] database busy: waiting up to " << database->mBusyTimeoutMs << " ms for its lock");
    const long pause = std::min<long>(kBusyPauseStepMs, database->mBusyTimeoutMs - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    return 1;
}

void Database::UseWriteAheadJournal()
{
    std::string mode;
    if (executeToString("PRAGMA journal_mode", mode) != SQLITE_OK)
        return;
    if (mode != "wal" && mode != "WAL")
        execute("PRAGMA journal_mode=WAL");
}

// Only a verdict from SQLite itself condemns the file: a check that could not run
// (the file busy in another process, say) keeps it as it is, and it is checked again
// by the next connection. The check reads the whole file, so a file found sound is not
// checked again until it changed on disk.
void Database::CheckIntegrity()
{
    const CheckedDatabaseFiles::Look look = CheckedDatabaseFiles::LookUp(mPath);
    if (look.mKnownSound)
        return;
    std::string answer;
    const int result = executeToString("PRAGMA integrity_check", answer);
    if (result == SQLITE_OK && answer == "ok")
        CheckedDatabaseFiles::RecordSound(look);
    const bool damaged =
        result == SQLITE_CORRUPT || result == SQLITE_NOTADB || (result == SQLITE_OK && answer != "ok");
    if (!damaged)
        return;
    BREVONI_LOG(kChannel, CLog::kError,
                "Database " << mPath << " is damaged (" << result << ": " << answer << "), recreating it");
    mMovedAsidePath.clear();
    ReCreateDatabase();
    const std::string kept = mMovedAsidePath.empty() ? std::string()
                                                     : " The old file is kept as " +
                                                           fs::path(mMovedAsidePath).filename().string() + ".";
    UserNotices::GetInstance()->Post(
        "database-rebuilt:" + mPath,
        "Your preset library was damaged and has been rebuilt from the preset files: ratings and tags set in the "
        "browser may be missing." + kept,
        "The database " + mPath + " failed its check (" + std::to_string(result) + ": " + answer + ").");
}

void Database::ReCreateDatabase()
{
    if (!mReady)
        return;
    BREVONI_LOG(kChannel, CLog::kNotice, "ReCreateDatabase");
    Close();
    MoveFileAside();
    openDatabase(mPath, mBusyTimeoutMs);
}

// The last connection to close writes the journal into the file.
void Database::Close()
{
    if (mConnection == nullptr)
        return;
    const CheckedDatabaseFiles::Look before = CheckedDatabaseFiles::LookUp(mPath);
    mApi.mClose(mConnection);
    mConnection = nullptr;
    CheckedDatabaseFiles::KeepSound(before);
}

// The old file is kept under a new name, never deleted: it may still hold the only
// copy of what the user tagged and rated. Its journal files go with it, since a
// journal left behind would be replayed into the new, empty file.
void Database::MoveFileAside()
{
    std::error_code error;
    if (!fs::exists(mPath, error))
        return;
    std::string target = mPath + ".damaged";
    for (int n = 1; fs::exists(target, error); ++n)
        target = mPath + ".damaged-" + std::to_string(n);
    fs::rename(mPath, target, error);
    if (error)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Couldn't move database " << mPath << " aside: " << error.message());
        return;
    }
    mMovedAsidePath = target;
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string journal = mPath + suffix;
        if (!fs::exists(journal, error))
            continue;
        fs::rename(journal, target + suffix, error);
        if (error)
            fs::remove(journal, error);
    }
}

int Database::execute(const std::string& inSql, DatabaseRowCallback inCallback, void* ioContext)
{
    if (!mReady)
        return kNotReady;
    std::string message;
    return RunWithRetries(inSql, nullptr, inCallback, ioContext, message);
}

int Database::execute(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inCallback,
                      void* ioContext)
{
    if (!mReady)
        return kNotReady;
    std::string message;
    return RunWithRetries(inSql, &inValues, inCallback, ioContext, message);
}

int Database::executeToString(const std::string& inSql, std::string& outText)
{
    return execute(inSql, CollectSingleColumn, &outText);
}

int Database::executeToString(const std::string& inSql, const SqlValues& inValues, std::string& outText)
{
    return execute(inSql, inValues, CollectSingleColumn, &outText);
}

int Database::RunWithRetries(const std::string& inSql, const SqlValues* inValues, DatabaseRowCallback inCallback,
                             void* ioContext, std::string& outMessage)
{
    BREVONI_LOG(kChannel, CLog::kNotice, "[execute] " << inSql);
    int result = RunOnce(inSql, inValues, inCallback, ioContext, outMessage);
    const int retries = mRetryWhenBusy ? kBusyRetries : 0;
    for (int retry = 1; result == SQLITE_BUSY && retry <= retries; ++retry)
    {
        BREVONI_LOG(kChannel, CLog::kWarning, "[execute] database busy, retry " << retry << " of " << retries);
        std::this_thread::sleep_for(kBusyRetryPause);
        outMessage.clear();
        result = RunOnce(inSql, inValues, inCallback, ioContext, outMessage);
    }
    if (result == SQLITE_OK)
        return result;
    if (outMessage.empty())
        outMessage = "Unknown sqlite error";
    BREVONI_LOG(kChannel, CLog::kError,
                "[execute] query failed with error code " << result << " (" << outMessage << "): " << inSql);
    return result;
}

int Database::RunOnce(const std::string& inSql, const SqlValues* inValues, DatabaseRowCallback inCallback,
                      void* ioContext, std::string& outMessage)
{
    // After a failed open there is no connection; SQLite must never see a null one.
    if (mConnection == nullptr)
    {
        outMessage = "no open database";
        return SQLITE_MISUSE;
    }
    if (inValues != nullptr)
        return RunBound(inSql, *inValues, inCallback, ioContext, outMessage);
    CallbackFrame frame{inCallback, ioContext};
    char* message = nullptr;
    const int result = mApi.mExec(mConnection, inSql.c_str(), inCallback != nullptr ? CallRowCallback : nullptr,
                                  &frame, &message);
    if (message != nullptr)
    {
        outMessage = message;
        mApi.mFree(message);
    }
    if (frame.mThrew)
        BREVONI_LOG(kChannel, CLog::kNotice, "[execute] PREVIOUS CMD THROW");
    return result;
}

int Database::RunBound(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inCallback,
                       void* ioContext, std::string& outMessage)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int result = mApi.mPrepareV2(mConnection, inSql.c_str(), static_cast<int>(inSql.size()), &statement, &tail);
    if (result != SQLITE_OK)
    {
        outMessage = ConnectionMessage();
        return result;
    }
    if (statement == nullptr)
        return SQLITE_OK;
    if (tail != nullptr && !IsBlank(tail))
    {
        outMessage = "a statement with bound values must stand alone";
        result = SQLITE_MISUSE;
    }
    else
    {
        result = BindValues(statement, inValues);
        if (result == SQLITE_RANGE)
            outMessage = "expected " + std::to_string(mApi.mBindParameterCount(statement)) + " values, got " +
                         std::to_string(inValues.size());
        else if (result != SQLITE_OK)
            outMessage = ConnectionMessage();
    }
    CallbackFrame frame{inCallback, ioContext};
    std::vector<char*> texts;
    std::vector<char*> names;
    while (result == SQLITE_OK)
    {
        const int step = mApi.mStep(statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
        {
            result = step;
            outMessage = ConnectionMessage();
            break;
        }
        if (inCallback == nullptr)
            continue;
        const int columns = mApi.mColumnCount(statement);
        texts.assign(static_cast<size_t>(columns), nullptr);
        names.assign(static_cast<size_t>(columns), nullptr);
        for (int column = 0; column < columns; ++column)
        {
            texts[static_cast<size_t>(column)] =
                reinterpret_cast<char*>(const_cast<unsigned char*>(mApi.mColumnText(statement, column)));
            names[static_cast<size_t>(column)] = const_cast<char*>(mApi.mColumnName(statement, column));
        }
        if (CallRowCallback(&frame, columns, texts.data(), names.data()) != 0)
        {
            result = SQLITE_ABORT;
            outMessage = "query aborted";
        }
    }
    mApi.mFinalize(statement);
    if (frame.mThrew)
        BREVONI_LOG(kChannel, CLog::kNotice, "[execute] PREVIOUS CMD THROW");
    return result;
}

int Database::BindValues(sqlite3_stmt* ioStatement, const SqlValues& inValues)
{
    if (mApi.mBindParameterCount(ioStatement) != static_cast<int>(inValues.size()))
        return SQLITE_RANGE;
    int position = 1;
    for (const SqlValue& value : inValues)
    {
        int result = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value))
            result = mApi.mBindNull(ioStatement, position);
        else if (const auto* number = std::get_if<int64_t>(&value))
            result = mApi.mBindInt64(ioStatement, position, *number);
        else if (const auto* real = std::get_if<double>(&value))
            result = mApi.mBindDouble(ioStatement, position, *real);
        else
        {
            const std::string& text = std::get<std::string>(value);
            result = mApi.mBindText(ioStatement, position, text.data(), static_cast<int>(text.size()),
                                    SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            return result;
        ++position;
    }
    return SQLITE_OK;
}

void Database::CallBoundFunction(uint8_t inMode)
{
    if (!mReady || mConnection == nullptr)
        return;
    const CheckedDatabaseFiles::Look before = CheckedDatabaseFiles::LookUp(mPath);
    mApi.mWalCheckpoint(mConnection, nullptr, inMode, nullptr, nullptr);
    CheckedDatabaseFiles::KeepSound(before);
}

std::string Database::ConnectionMessage() const
{
    const char* message = mConnection != nullptr ? mApi.mErrmsg(mConnection) : nullptr;
    return message != nullptr ? message : "Unknown sqlite error";
}
} // namespace Brevoni::JuceBrevoniLib
