#include "PresetBrowser/database/CheckedDatabaseFiles.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
std::mutex CheckedDatabaseFiles::sMutex;
std::map<std::string, FileStamp> CheckedDatabaseFiles::sFiles;

CheckedDatabaseFiles::Look CheckedDatabaseFiles::LookUp(const std::string& inPath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(inPath, error);
    if (error)
        return {};
    Look look{canonical.string(), FileStamp::Read(canonical.string())};
    if (!look.mStamp.has_value())
        return look;
    const std::lock_guard<std::mutex> lock(sMutex);
    const auto found = sFiles.find(look.mCanonicalPath);
    look.mKnownSound = found != sFiles.end() && found->second == *look.mStamp;
    return look;
}

void CheckedDatabaseFiles::RecordSound(const Look& inLook)
{
    if (!inLook.mStamp.has_value() || !inLook.mStamp->IsSettled())
        return;
    const std::lock_guard<std::mutex> lock(sMutex);
    sFiles[inLook.mCanonicalPath] = *inLook.mStamp;
}

void CheckedDatabaseFiles::KeepSound(const Look& inBefore)
{
    if (!inBefore.mKnownSound)
        return;
    const std::optional<FileStamp> after = FileStamp::Read(inBefore.mCanonicalPath);
    if (!after.has_value() || after->mDevice != inBefore.mStamp->mDevice || after->mNode != inBefore.mStamp->mNode)
        return;
    const std::lock_guard<std::mutex> lock(sMutex);
    const auto found = sFiles.find(inBefore.mCanonicalPath);
    if (found != sFiles.end() && found->second == *inBefore.mStamp)
        found->second = *after;
}
} // namespace Brevoni::JuceBrevoniLib
