#pragma once

#include "PresetBrowser/database/DatabaseError.h"
#include "PresetBrowser/database/SqliteApi.h"
#include "basictools/platform/DynamicLibrary.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A value bound to a "?" of a statement: values from users and files never become
// SQL text.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
using SqlValues = std::vector<SqlValue>;
// The sqlite3_exec row contract: context, column count, column texts, column names;
// a non-zero answer aborts the statement.
using DatabaseRowCallback = int (*)(void*, int, char**, char**);

// One connection to the preset database ("db.db3"), shared on disk with other
// connections and with the preset player's process. SQLite is loaded at run time;
// without it the object stays inert and every statement answers kNotReady, so the
// browser simply shows nothing.
class Database
{
public:
    static constexpr int kNotReady = 57005;
    static constexpr int kDefaultBusyTimeoutMs = 1000;
    // What a connection of the message thread waits for a lock held elsewhere: the
    // host may be waiting for that thread meanwhile. A connection made with less than
    // the default does not retry either.
    static constexpr int kInteractiveBusyTimeoutMs = 20;
    // What a connection opened during a host's call waits: nothing. A lock held
    // elsewhere then fails its statements at once, and the caller defers the work.
    static constexpr int kNoWaitMs = 0;
    static constexpr const char* kLibrarySoname = "libsqlite3.so.0";

    // Throws DatabaseError when the file cannot be opened; a missing or incomplete
    // library is only logged.
    explicit Database(const std::string& inPath, int inBusyTimeoutMs = kDefaultBusyTimeoutMs);
    // Tries exactly the given libraries, in order (absolute paths or sonames).
    Database(const std::string& inPath, const std::vector<std::string>& inLibraries,
             int inBusyTimeoutMs = kDefaultBusyTimeoutMs);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Closes the connection held, if any, then opens inPath. Throws DatabaseError.
    void openDatabase(const std::string& inPath, int inBusyTimeoutMs);
    // Moves the current file (with its journal files) aside and opens an empty one
    // in its place. Throws DatabaseError when the new file cannot be opened.
    void ReCreateDatabase();

    // 0 on success, the SQLite result code on failure, kNotReady without a library.
    // Never throws.
    int execute(const std::string& inSql, DatabaseRowCallback inCallback = nullptr, void* ioContext = nullptr);
    // One statement whose "?" are bound to inValues in order.
    int execute(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inCallback,
                void* ioContext);
    // The last result row of exactly one column lands in outText.
    int executeToString(const std::string& inSql, std::string& outText);
    int executeToString(const std::string& inSql, const SqlValues& inValues, std::string& outText);

    // How long the next statements wait for a lock held elsewhere; whether they
    // also retry is the constructor's choice.
    void SetBusyTimeout(int inBusyTimeoutMs);

    // Checkpoints the write-ahead journal of every attached database: 0 passive, 1 full.
    void CallBoundFunction(uint8_t inMode);

    bool IsReady() const { return mReady; }
    const std::string& GetPath() const { return mPath; }
    // Where a damaged file was moved to by the last recreation; empty when none.
    const std::string& GetMovedAsidePath() const { return mMovedAsidePath; }

private:
    static std::vector<std::string> DefaultLibraries(const std::string& inDatabasePath);

    static int WaitWhileBusy(void* ioDatabase, int inAttempt);

    void LoadLibrary(const std::vector<std::string>& inLibraries);
    void UseWriteAheadJournal();
    void CheckIntegrity();
    void Close();
    void MoveFileAside();
    int RunWithRetries(const std::string& inSql, const SqlValues* inValues, DatabaseRowCallback inCallback,
                       void* ioContext, std::string& outMessage);
    int RunOnce(const std::string& inSql, const SqlValues* inValues, DatabaseRowCallback inCallback, void* ioContext,
                std::string& outMessage);
    int RunBound(const std::string& inSql, const SqlValues& inValues, DatabaseRowCallback inCallback,
                 void* ioContext, std::string& outMessage);
    int BindValues(sqlite3_stmt* ioStatement, const SqlValues& inValues);
    std::string ConnectionMessage() const;

    Platform::DynamicLibrary mSharedSQLite;
    SqliteApi mApi;
    sqlite3* mConnection = nullptr;
    std::string mPath;
    int mBusyTimeoutMs = kDefaultBusyTimeoutMs;
    bool mReady = false;
    bool mRetryWhenBusy = true;
    std::string mMovedAsidePath;
};
} // namespace Brevoni::JuceBrevoniLib
