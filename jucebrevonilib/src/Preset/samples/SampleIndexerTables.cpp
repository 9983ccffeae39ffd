#include "Preset/samples/SampleIndexerTables.h"

#include "Preset/samples/SamplePathTools.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
void CopyPath(FilePathIndexer::PathNode& ioNode, const std::string& inText)
{
    std::memset(ioNode.mPath, 0, sizeof(ioNode.mPath));
    std::memcpy(ioNode.mPath, inText.data(), std::min(inText.size(), sizeof(ioNode.mPath) - 1));
}

std::string LowerCaseExtension(const fs::path& inPath)
{
    std::string extension = inPath.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
} // namespace

FilePathIndexer* SampleIndexerTables::Find(int32_t inId)
{
    for (const auto& table : mTables)
        if (table->mId == inId)
            return table.get();
    return nullptr;
}

bool SampleIndexerTables::AddIndexerPath(int32_t inTableId, const std::string& inPath, int32_t& outIndex,
                                         int32_t inParentIndex)
{
    outIndex = -1;
    FilePathIndexer* table = Find(inTableId);
    if (table == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "Unable to find indexer with id " << inTableId);
        return false;
    }
    if (inPath.size() > kMaxAddedPathBytes || table->mCount >= FilePathIndexer::kMaxEntriesInUse)
        return false;
    const std::string normalized = NormalizeUtf8Path(inPath);
    const int32_t existing = table->FindPath(normalized);
    if (existing >= 0 && table->mEntries[static_cast<size_t>(existing)].mParent == inParentIndex)
    {
        outIndex = existing;
        return true;
    }
    const int32_t free = table->FindPath("");
    if (free < 0)
        return false;
    FilePathIndexer::PathNode& node = table->mEntries[static_cast<size_t>(free)];
    CopyPath(node, normalized);
    node.mParent = inParentIndex;
    ++table->mCount;
    outIndex = free;
    return true;
}

bool SampleIndexerTables::SetIndexerPath(int32_t inTableId, int32_t inIndex, const std::string& inPath,
                                         int32_t inParentIndex)
{
    FilePathIndexer* table = Find(inTableId);
    if (table == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "Unable to find indexer with id " << inTableId);
        return false;
    }
    if (inPath.size() > kMaxSetPathBytes || inIndex < 0 || inIndex >= table->mCount ||
        static_cast<size_t>(inIndex) >= table->mEntries.size())
        return false;
    if (inPath.empty())
        table->mCount = std::max(0, table->mCount - 1);
    FilePathIndexer::PathNode& node = table->mEntries[static_cast<size_t>(inIndex)];
    CopyPath(node, NormalizeUtf8Path(inPath));
    node.mParent = inParentIndex;
    return true;
}

SampleLoadResult SampleIndexerTables::GetIndexerRootPath(const FilePathIndexer& inTable, int32_t inIndex,
                                                         std::string& outRoot)
{
    const auto inRange = [](const FilePathIndexer& inOwner, int32_t inEntry)
    { return inEntry >= 0 && inEntry < inOwner.mCount && static_cast<size_t>(inEntry) < inOwner.mEntries.size(); };
    if (!inRange(inTable, inIndex))
        return SamplePathNotInIndexer;
    const FilePathIndexer* table = &inTable;
    const FilePathIndexer::PathNode* entry = &inTable.mEntries[static_cast<size_t>(inIndex)];
    std::set<const FilePathIndexer::PathNode*> visited;
    fs::path accumulated;
    while (true)
    {
        if (!visited.insert(entry).second)
            return SampleIndexerNotFound;
        accumulated = accumulated.empty() ? fs::path(entry->GetPath()) : fs::path(entry->GetPath()) / accumulated;
        if (entry->mParent == -1)
        {
            if (entry->GetPath().empty())
                return SamplePathNotInIndexer;
            outRoot = accumulated.string();
            return SampleOk;
        }
        if (table->mParentId == -1)
            return SampleInvalidNodeDependency;
        const int32_t parentEntry = entry->mParent;
        table = Find(table->mParentId);
        if (table == nullptr)
            return SampleIndexerNotFound;
        if (!inRange(*table, parentEntry))
            return SamplePathNotInIndexer;
        entry = &table->mEntries[static_cast<size_t>(parentEntry)];
    }
}

bool SampleIndexerTables::SplitPathByIndexer(const FilePathIndexer& inTable, const std::string& inPath,
                                             std::string& outRoot, std::string& outRelativePath, int32_t& outIndex)
{
    for (int32_t i = 0; i < inTable.mCount; ++i)
    {
        std::string root;
        if (GetIndexerRootPath(inTable, i, root) != SampleOk)
        {
            BREVONI_LOG("internal", CLog::kError, "Unable to reconstruct path " << i << " for indexer " << inTable.mId);
            continue;
        }
        root = ToSlashUtf8Path(WeaklyCanonicalPath(Utf8ToPath(root)));
        if (root.empty() || inPath.compare(0, root.size(), root) != 0)
            continue;
        std::string rest = inPath.substr(root.size());
        if (!rest.empty() && rest.front() != '/' && root.back() != '/')
            continue;
        if (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        outRoot = root;
        outRelativePath = rest;
        outIndex = i;
        return true;
    }
    outRoot.clear();
    outRelativePath = inPath;
    outIndex = -1;
    return false;
}

size_t SampleIndexerTables::ChainLength(const FilePathIndexer& inTable)
{
    std::set<const FilePathIndexer*> visited{&inTable};
    size_t length = 0;
    for (const FilePathIndexer* table = &inTable; table->mParentId != -1; ++length)
    {
        table = Find(table->mParentId);
        if (table == nullptr || !visited.insert(table).second)
            break;
    }
    return length;
}

ISamplesManager::AudioSample SampleIndexerTables::MakeAudioSample(const std::string& inPath)
{
    const std::string normalized = ToSlashUtf8Path(WeaklyCanonicalPath(Utf8ToPath(inPath)));
    std::vector<FilePathIndexer*> ordered;
    for (const auto& table : mTables)
        ordered.push_back(table.get());
    std::stable_sort(ordered.begin(), ordered.end(), [this](FilePathIndexer* inLeft, FilePathIndexer* inRight)
                     { return ChainLength(*inLeft) > ChainLength(*inRight); });
    ISamplesManager::AudioSample sample;
    for (FilePathIndexer* table : ordered)
    {
        std::string root;
        std::string relative;
        int32_t index = -1;
        if (SplitPathByIndexer(*table, normalized, root, relative, index))
        {
            sample.SetPath(relative);
            sample.mIndexerId = table->mId;
            sample.mIndex = index;
            return sample;
        }
    }
    sample.SetPath(inPath);
    sample.mIndexerId = 0;
    sample.mIndex = -1;
    return sample;
}

SampleLoadResult SampleIndexerTables::ResolveSamplePath(const ISamplesManager::AudioSample& inSample,
                                                        const std::vector<std::string>& inExtensions,
                                                        std::string& outPath)
{
    // References written on other systems may separate folders with backslashes.
    outPath = ToSlashUtf8Path(Utf8ToPath(inSample.GetPath()));
    if (outPath.empty())
        return SampleEmptyPath;
    std::error_code error;
    if (inSample.mIndex == -1 && fs::exists(Utf8ToPath(outPath), error))
        return SampleOk;
    const FilePathIndexer* table = Find(inSample.mIndexerId);
    if (table == nullptr)
        return SampleIndexerNotFound;
    std::string root;
    const SampleLoadResult rootResult = GetIndexerRootPath(*table, inSample.mIndex, root);
    if (rootResult != SampleOk)
        return rootResult;
    const fs::path candidate = Utf8ToPath(root) / Utf8ToPath(outPath);
    outPath = ToSlashUtf8Path(candidate);
    if (!fs::exists(Utf8ToPath(root), error))
        return SampleFolderNotFound;
    if (fs::is_regular_file(Utf8ToPath(root), error))
        return SampleFolderIsFile;
    if (!fs::exists(candidate, error))
        return SampleFileNotFound;
    if (!fs::is_regular_file(candidate, error))
        return SampleInvalidFile;
    const std::string extension = LowerCaseExtension(candidate);
    if (std::find(inExtensions.begin(), inExtensions.end(), extension) == inExtensions.end())
        return SampleInvalidFile;
    return SampleOk;
}
} // namespace Brevoni::JuceBrevoniLib
