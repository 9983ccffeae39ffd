#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A small table of sample root folders, stored as an internal parameter's data so
// that it travels with presets. Entries may hang below entries of a parent table,
// so a root can be built from a chain of folder pieces.
class FilePathIndexer
{
public:
    static constexpr int32_t kDefaultCapacity = 16;
    // Entries in use never exceed this, whatever the capacity.
    static constexpr int32_t kMaxEntriesInUse = 16;
    static constexpr size_t kPathBytes = 260;

    struct PathNode
    {
        PathNode();
        std::string GetPath() const;

        // Entry of the parent table; -1 for a root of its own.
        int32_t mParent = -1;
        // UTF-8 with "/" separators, NUL-padded.
        char mPath[kPathBytes];
    };

    FilePathIndexer(int32_t inId, int32_t inCapacity);
    // Unreadable data is logged and leaves a table with id -1, which callers take as
    // no stored table at all.
    explicit FilePathIndexer(const std::string& inArchiveData);
    FilePathIndexer(const FilePathIndexer&) = default;
    FilePathIndexer& operator=(const FilePathIndexer&) = default;
    virtual ~FilePathIndexer() = default;

    std::string SaveToString() const;
    // First entry (over all entries) whose path equals inText; -1 when none or when
    // inText cannot fit an entry. An empty text finds the first free entry.
    int32_t FindPath(const std::string& inText) const;

    int32_t mCount = 0;
    int32_t mId = -1;
    int32_t mParentId = -1;
    int32_t mCapacity = kDefaultCapacity;
    std::vector<PathNode> mEntries;

private:
    void Read(const std::string& inArchiveData);
};
} // namespace Brevoni::JuceBrevoniLib
