#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The outcome of resolving a sample reference. SampleOk and SampleEmptyPath mean "no
// error"; every other value is a missing or unusable sample.
enum SampleLoadResult : int
{
    SampleOk = 0,
    SampleNotManaged = 1,
    SampleIndexerNotFound = 2,
    SamplePathNotInIndexer = 3,
    SampleFolderNotFound = 4,
    SampleFolderIsFile = 5,
    SampleFileNotFound = 6,
    SampleInvalidFile = 7,
    SampleInvalidNodeDependency = 8,
    SampleEmptyPath = 9,
    SamplePathTooLong = 10,
};

inline bool IsSampleError(SampleLoadResult inResult)
{
    return inResult != SampleOk && inResult != SampleEmptyPath;
}
} // namespace Brevoni::JuceBrevoniLib
