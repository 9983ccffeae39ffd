#pragma once

#include <cstdint>
#include <string>

namespace Brevoni
{
// Reads each description file once per process. The edit controller and the
// processor component of every plug-in instance load the same file, possibly at
// the same moment on different threads: the first caller reads it, a caller that
// arrives during that read waits for it, later callers return at once and use
// what the first read registered. A subclass supplies the reader.
class MultiThreadLoader
{
public:
    // Answers of LoadFile besides the reader's own result.
    static constexpr std::int32_t kAlreadyLoaded = 1;
    static constexpr std::int32_t kLoadedByOtherThread = 2;
    static constexpr std::int32_t kLoadFailed = 3;

    // What the process knows about a path; a path never asked for has no state.
    enum class eState : std::int32_t
    {
        kInProgress = 1,
        kInitialized = 2,
        kFailed = 3,
    };

    virtual ~MultiThreadLoader() = default;

    // Reads the file at GetCurrentPath(). Runs under the process-wide read lock:
    // one description file is read at a time, and a reader must not call LoadFile.
    // Returning kLoadFailed or throwing marks the path as failed.
    virtual std::int32_t ReadContent(void* inData) = 0;

    // kAlreadyLoaded when an earlier call read the path, kLoadedByOtherThread after
    // waiting for another thread's read, kLoadFailed when this or an earlier read of
    // the path failed (logged, nothing propagates), otherwise the reader's result.
    static std::int32_t LoadFile(MultiThreadLoader& inLoader, const std::string& inPath, void* inData);

protected:
    const std::string& GetCurrentPath() const { return mCurrentPath; }

private:
    std::int32_t ReadOnce(const std::string& inPath, void* inData);
    std::int32_t RunReader(void* inData);

    std::string mCurrentPath;
};
} // namespace Brevoni
