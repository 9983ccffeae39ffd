#pragma once

#include "basictools/platform/DynamicLibrary.h"

#include <sqlite3.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The SQLite entry points the database layer calls, resolved by name from a library
// loaded at run time: the plug-in links no SQLite of its own, so it shares the one
// the system (or the maker's shared folder) provides.
struct SqliteApi
{
    decltype(&sqlite3_close) mClose = nullptr;
    decltype(&sqlite3_open) mOpen = nullptr;
    decltype(&sqlite3_busy_timeout) mBusyTimeout = nullptr;
    decltype(&sqlite3_busy_handler) mBusyHandler = nullptr;
    decltype(&sqlite3_exec) mExec = nullptr;
    decltype(&sqlite3_free) mFree = nullptr;
    decltype(&sqlite3_wal_checkpoint_v2) mWalCheckpoint = nullptr;
    decltype(&sqlite3_errmsg) mErrmsg = nullptr;
    decltype(&sqlite3_prepare) mPrepare = nullptr;
    decltype(&sqlite3_prepare_v2) mPrepareV2 = nullptr;
    decltype(&sqlite3_bind_blob) mBindBlob = nullptr;
    decltype(&sqlite3_step) mStep = nullptr;
    decltype(&sqlite3_finalize) mFinalize = nullptr;
    decltype(&sqlite3_column_bytes) mColumnBytes = nullptr;
    decltype(&sqlite3_column_blob) mColumnBlob = nullptr;
    // Bound statements: every value from users or files reaches SQL through these.
    decltype(&sqlite3_bind_parameter_count) mBindParameterCount = nullptr;
    decltype(&sqlite3_bind_text) mBindText = nullptr;
    decltype(&sqlite3_bind_int64) mBindInt64 = nullptr;
    decltype(&sqlite3_bind_double) mBindDouble = nullptr;
    decltype(&sqlite3_bind_null) mBindNull = nullptr;
    decltype(&sqlite3_column_count) mColumnCount = nullptr;
    decltype(&sqlite3_column_text) mColumnText = nullptr;
    decltype(&sqlite3_column_name) mColumnName = nullptr;

    // Resolves every entry point; false (with the missing name) when one is absent.
    bool Bind(Platform::DynamicLibrary& ioLibrary, std::string& outMissing);
};
} // namespace Brevoni::JuceBrevoniLib
