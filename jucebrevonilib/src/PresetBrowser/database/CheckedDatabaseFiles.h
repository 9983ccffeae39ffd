#pragma once

#include "basictools/FileStamp.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The database files this process has found sound, each as it was on disk then. A
// check reads the whole file, and every instance opens several connections: a file
// is checked once, and again once it was replaced or changed. Connections are made on
// more than one thread.
class CheckedDatabaseFiles
{
public:
    // A file as it is before its check.
    struct Look
    {
        std::string mCanonicalPath;
        std::optional<FileStamp> mStamp;
        bool mKnownSound = false;
    };

    static Look LookUp(const std::string& inPath);
    // The file as it was looked up passed its check. A file written a moment before is
    // not recorded: a write within the same tick of the file system's clock would leave
    // it looking the same.
    static void RecordSound(const Look& inLook);
    // This process's own connection has written the file looked up as sound (a
    // checkpoint, a close): SQLite wrote it, so it stays sound as it is now, unless it
    // was replaced meanwhile.
    static void KeepSound(const Look& inBefore);

private:
    static std::mutex sMutex;
    static std::map<std::string, FileStamp> sFiles;
};
} // namespace Brevoni::JuceBrevoniLib
