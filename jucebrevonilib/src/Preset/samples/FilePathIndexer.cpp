#include "Preset/samples/FilePathIndexer.h"

#include "Preset/archives/PortableArchiveReader.h"
#include "Preset/archives/PortableArchiveWriter.h"
#include "basictools/CLog.h"

#include <cstring>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The smallest stored entry: a one-byte parent and the path bytes.
constexpr size_t kMinEntryBytes = 1 + FilePathIndexer::kPathBytes;

int32_t EffectiveCapacity(int32_t inCapacity)
{
    return inCapacity > 0 ? inCapacity : FilePathIndexer::kDefaultCapacity;
}
} // namespace

FilePathIndexer::PathNode::PathNode()
{
    std::memset(mPath, 0, sizeof(mPath));
}

std::string FilePathIndexer::PathNode::GetPath() const
{
    return std::string(mPath, strnlen(mPath, sizeof(mPath)));
}

FilePathIndexer::FilePathIndexer(int32_t inId, int32_t inCapacity)
    : mId(inId), mCapacity(EffectiveCapacity(inCapacity)), mEntries(static_cast<size_t>(mCapacity))
{
}

FilePathIndexer::FilePathIndexer(const std::string& inArchiveData) : mEntries(kDefaultCapacity)
{
    try
    {
        Read(inArchiveData);
    }
    catch (const PortableArchiveError& error)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: " << error.what());
        mId = -1;
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "[FILE PATH INDEXER]: Unable to deserialize indexer data with error : " << error.what());
        mId = -1;
    }
}

// The whole table is read before any of it is taken, so a table cut short is no
// table rather than half of one whose count points past its entries.
void FilePathIndexer::Read(const std::string& inArchiveData)
{
    PortableArchiveReader reader(inArchiveData);
    reader.SkipPreamble();
    const auto count = static_cast<int32_t>(reader.ReadInteger(0, kInt32Max));
    const auto id = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
    const auto parentId = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
    const auto capacity = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
    reader.SkipPreamble();
    const auto stored = static_cast<size_t>(
        reader.ReadInteger(0, static_cast<int64_t>(reader.GetRemaining() / kMinEntryBytes)));
    if (reader.GetLibraryVersion() > 3)
        reader.ReadInteger(); // item version
    std::vector<PathNode> entries(stored);
    for (size_t i = 0; i < stored; ++i)
    {
        if (i == 0)
            reader.SkipPreamble();
        entries[i].mParent = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
        reader.ReadBytes(entries[i].mPath, kPathBytes);
        entries[i].mPath[kPathBytes - 1] = '\0';
    }
    if (static_cast<size_t>(count) > stored)
        throw PortableArchiveError("more entries in use than stored");
    mCount = count;
    mId = id;
    mParentId = parentId;
    mCapacity = EffectiveCapacity(capacity);
    mEntries = std::move(entries);
}

std::string FilePathIndexer::SaveToString() const
{
    PortableArchiveWriter writer;
    writer.WritePreamble();
    writer.WriteInteger(mCount);
    writer.WriteInteger(mId);
    writer.WriteInteger(mParentId);
    writer.WriteInteger(mCapacity);
    writer.WritePreamble();
    writer.WriteInteger(static_cast<int64_t>(mEntries.size()));
    writer.WriteInteger(0); // item version
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (i == 0)
            writer.WritePreamble();
        writer.WriteInteger(mEntries[i].mParent);
        writer.WriteBytes(mEntries[i].mPath, kPathBytes);
    }
    return writer.GetData();
}

int32_t FilePathIndexer::FindPath(const std::string& inText) const
{
    if (inText.size() > kPathBytes)
        return -1;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].GetPath() == inText)
            return static_cast<int32_t>(i);
    return -1;
}
} // namespace Brevoni::JuceBrevoniLib
