#include "MultiThreadLoader.h"

#include "CLog.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

namespace Brevoni
{
namespace
{
constexpr const char* kChannel = "description";

// Process-wide: every loader of the module shares it.
struct LoadTable
{
    // Guards the states; held only for a look-up or an update.
    std::mutex mutex;
    std::condition_variable stateChanged;
    std::map<std::string, MultiThreadLoader::eState> states;
    // Held for a whole read: the readers fill process-wide stores that must not be
    // written by two reads at once.
    std::mutex readMutex;
};

LoadTable& GetLoadTable()
{
    static LoadTable sTable;
    return sTable;
}

// Set while this thread runs a reader: a nested LoadFile would wait for itself.
thread_local bool tReading = false;

std::optional<MultiThreadLoader::eState> FindState(LoadTable& inTable, const std::string& inPath)
{
    const auto found = inTable.states.find(inPath);
    if (found == inTable.states.end())
        return std::nullopt;
    return found->second;
}

std::int32_t AnswerSettled(MultiThreadLoader::eState inState, const std::string& inPath)
{
    if (inState == MultiThreadLoader::eState::kFailed)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, "File failed to load earlier, not read again " << inPath);
        return MultiThreadLoader::kLoadFailed;
    }
    BREVONI_LOG_PLAIN(kChannel, CLog::kNotice, "File already initialized " << inPath);
    return MultiThreadLoader::kAlreadyLoaded;
}

std::int32_t WaitForOtherReader(const std::string& inPath)
{
    BREVONI_LOG_PLAIN(kChannel, CLog::kNotice, "Init in progress, wait for join" << inPath);
    LoadTable& table = GetLoadTable();
    MultiThreadLoader::eState state;
    {
        std::unique_lock<std::mutex> lock(table.mutex);
        table.stateChanged.wait(lock, [&] { return FindState(table, inPath) != MultiThreadLoader::eState::kInProgress; });
        state = *FindState(table, inPath);
    }
    if (state == MultiThreadLoader::eState::kFailed)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, "Initialization failed in another thread " << inPath);
        return MultiThreadLoader::kLoadFailed;
    }
    BREVONI_LOG_PLAIN(kChannel, CLog::kNotice, "Initialization done, exit");
    return MultiThreadLoader::kLoadedByOtherThread;
}
} // namespace

std::int32_t MultiThreadLoader::LoadFile(MultiThreadLoader& inLoader, const std::string& inPath, void* inData)
{
    if (tReading)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, "[XML] Description file requested while reading another " << inPath);
        return kLoadFailed;
    }
    LoadTable& table = GetLoadTable();
    std::optional<eState> state;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        state = FindState(table, inPath);
    }
    if (!state)
        return inLoader.ReadOnce(inPath, inData);
    if (*state == eState::kInProgress)
        return WaitForOtherReader(inPath);
    return AnswerSettled(*state, inPath);
}

std::int32_t MultiThreadLoader::ReadOnce(const std::string& inPath, void* inData)
{
    LoadTable& table = GetLoadTable();
    std::unique_lock<std::mutex> readLock(table.readMutex);
    {
        // Another thread may have read the path while this one waited for the lock.
        std::lock_guard<std::mutex> lock(table.mutex);
        if (const auto state = FindState(table, inPath))
        {
            readLock.unlock();
            return AnswerSettled(*state, inPath);
        }
        table.states[inPath] = eState::kInProgress;
    }
    BREVONI_LOG_PLAIN(kChannel, CLog::kNotice, "Read Content Structure with path " << inPath);

    const auto start = std::chrono::steady_clock::now();
    mCurrentPath = inPath;
    const std::int32_t result = RunReader(inData);
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        table.states[inPath] = result == kLoadFailed ? eState::kFailed : eState::kInitialized;
    }
    table.stateChanged.notify_all();
    readLock.unlock();

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    BREVONI_LOG_PLAIN("timing", CLog::kNotice,
                      "[XML] Time to read file : " << elapsed.count() << " ms " << inPath);
    return result;
}

std::int32_t MultiThreadLoader::RunReader(void* inData)
{
    tReading = true;
    std::int32_t result = kLoadFailed;
    try
    {
        result = ReadContent(inData);
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance()->LogXmlParseErrorWithReason(mCurrentPath, error.what());
    }
    catch (...)
    {
        CLog::GetInstance()->LogXmlParseError(mCurrentPath);
    }
    tReading = false;
    return result;
}
} // namespace Brevoni
