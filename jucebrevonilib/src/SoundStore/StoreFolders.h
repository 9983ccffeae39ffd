#pragma once

#include <filesystem>
#include <string>

// The store's file operations: its staging folder, and the copies that install a
// staged pack into the content folders. None of them throws: file-system errors are
// logged where they arise and answered as failures.
namespace Brevoni::JuceBrevoniLib
{
// A new, not yet existing folder under the staging base: the "tmp" folder beside the
// resources folder, or the system's temporary folder when there is no resources
// folder. Always absolute; empty after a failure.
std::string MakeStagingFolderPath();
// MakeStagingFolderPath created on disk; the path is kept even when creating fails.
std::filesystem::path CreateStagingFolder();
void EnsureStagingFolder(const std::filesystem::path& inFolder);
void RemoveStagingFolder(const std::filesystem::path& inFolder);

// A pack name may enter a path only as one plain component: not empty, not "." or
// "..", and without "/", "\", NUL or other control characters.
bool IsPlainPathComponent(const std::string& inName);
// The preset database and its journal files, which no copy may replace.
bool IsDatabaseFileName(const std::string& inName);

// Copies inSource into inDestinationFolder under its own name. A file goes in under
// a temporary name and is renamed over its target, so an interrupted copy never
// leaves a half-written file in its place; a folder is merged with an existing
// folder of the same name. Symbolic links are skipped, a file in the way of a folder
// is replaced, a folder in the way of a file is not. False when any entry failed.
bool CopyPathRecursive(const std::filesystem::path& inSource, const std::filesystem::path& inDestinationFolder);
// Every entry of inSourceFolder copied into inDestinationFolder; false when the
// source is no folder or any entry failed.
bool CopyFolderContents(const std::filesystem::path& inSourceFolder, const std::filesystem::path& inDestinationFolder);
} // namespace Brevoni::JuceBrevoniLib
