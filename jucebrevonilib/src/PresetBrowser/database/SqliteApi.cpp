#include "PresetBrowser/database/SqliteApi.h"

#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
template <typename FunctionT>
bool Resolve(Platform::DynamicLibrary& ioLibrary, const char* inName, FunctionT& outFunction, std::string& outMissing)
{
    outFunction = ioLibrary.GetFunction<FunctionT>(inName);
    if (outFunction != nullptr)
        return true;
    if (outMissing.empty())
        outMissing = inName;
    return false;
}
} // namespace

bool SqliteApi::Bind(Platform::DynamicLibrary& ioLibrary, std::string& outMissing)
{
    outMissing.clear();
    bool all = true;
    // Every name is tried so that the log names the first missing one whatever the order.
    all &= Resolve(ioLibrary, "sqlite3_close", mClose, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_open", mOpen, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_busy_timeout", mBusyTimeout, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_busy_handler", mBusyHandler, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_exec", mExec, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_free", mFree, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_wal_checkpoint_v2", mWalCheckpoint, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_errmsg", mErrmsg, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_prepare", mPrepare, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_prepare_v2", mPrepareV2, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_blob", mBindBlob, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_step", mStep, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_finalize", mFinalize, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_column_bytes", mColumnBytes, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_column_blob", mColumnBlob, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_parameter_count", mBindParameterCount, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_text", mBindText, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_int64", mBindInt64, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_double", mBindDouble, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_bind_null", mBindNull, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_column_count", mColumnCount, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_column_text", mColumnText, outMissing);
    all &= Resolve(ioLibrary, "sqlite3_column_name", mColumnName, outMissing);
    return all;
}
} // namespace Brevoni::JuceBrevoniLib
