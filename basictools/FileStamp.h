#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Brevoni
{
// What tells a file on disk from the same path's file at another time without reading
// it: which file it is, its size and its modification time. A file written twice
// within one tick of the file system's clock, its size unchanged, keeps its stamp:
// IsSettled tells a stamp that a later write could still share.
struct FileStamp
{
    uint64_t mDevice = 0;
    uint64_t mNode = 0;
    int64_t mSize = 0;
    int64_t mModifiedNs = 0;

    bool operator==(const FileStamp&) const = default;

    // None when the path names no regular file or cannot be asked; links are followed.
    static std::optional<FileStamp> Read(const std::string& inPath);
    // Whether the file was last modified long enough ago for the clock to have moved on.
    bool IsSettled() const;
};
} // namespace Brevoni
