#pragma once

#include "Preset/samples/FilePathIndexer.h"
#include "Preset/samples/ISamplesManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The sample root tables of one instrument and what is done with them: adding roots,
// rebuilding a root from its chain of parent entries, splitting a file's path into a
// root and a relative part, and resolving a stored reference back into a file. A
// table is found by its id (the first with that id).
class SampleIndexerTables
{
public:
    static constexpr size_t kMaxAddedPathBytes = 258;
    static constexpr size_t kMaxSetPathBytes = 259;

    FilePathIndexer* Find(int32_t inId);
    std::vector<std::unique_ptr<FilePathIndexer>>& GetTables() { return mTables; }

    // Returns the index of an equal entry with the same parent, or takes the first
    // free entry. False (index -1) for a text too long, a full table or an unknown id.
    bool AddIndexerPath(int32_t inTableId, const std::string& inPath, int32_t& outIndex, int32_t inParentIndex);
    // Replaces entry inIndex (below the count); an empty text frees one entry.
    bool SetIndexerPath(int32_t inTableId, int32_t inIndex, const std::string& inPath, int32_t inParentIndex);

    // The root folder of entry inIndex of inTable, following parent entries through
    // the parent tables. A chain that comes back on itself ends as
    // SampleIndexerNotFound.
    SampleLoadResult GetIndexerRootPath(const FilePathIndexer& inTable, int32_t inIndex, std::string& outRoot);
    // Splits an already normalized path against the roots of inTable. A root matches
    // only whole folder names: "/a/b" is no root of "/a/bc/x.wav".
    bool SplitPathByIndexer(const FilePathIndexer& inTable, const std::string& inPath, std::string& outRoot,
                            std::string& outRelativePath, int32_t& outIndex);
    // The reference that names inPath below the deepest matching root, or inPath as a
    // full path (table 0, index -1).
    ISamplesManager::AudioSample MakeAudioSample(const std::string& inPath);
    SampleLoadResult ResolveSamplePath(const ISamplesManager::AudioSample& inSample,
                                       const std::vector<std::string>& inExtensions, std::string& outPath);
    // Parent links followed from inTable until a table without parent, an unknown id
    // or a table already visited.
    size_t ChainLength(const FilePathIndexer& inTable);

private:
    std::vector<std::unique_ptr<FilePathIndexer>> mTables;
};
} // namespace Brevoni::JuceBrevoniLib
