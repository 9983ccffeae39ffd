#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Zip archives of whole folder trees (concerts, pack exports). Archives come back
// from users, so extraction checks every entry name before anything is written.
namespace Brevoni::zip
{
// Writes inFolder's tree to a new archive at inArchive, deflated at the highest
// level. With a root name the entries sit under inRootName + "/", whose directory
// entry comes first; without one they start at the folder's contents. The archive
// is written beside its place and renamed over it only when complete. Throws
// CException.
void CompressFolder(const std::string& inArchive, const std::string& inFolder, const std::string& inRootName);

// Every entry name of the archive, as stored. Throws CException when unreadable.
std::vector<std::string> ListArchiveEntries(const std::string& inArchive);

// What an archive declares it holds: its entries and the bytes they expand to.
struct ArchiveTotals
{
    std::size_t mEntries = 0;
    uint64_t mExpandedBytes = 0;
};

// Read from the entries' headers, so an archive can be refused before anything is
// extracted. Throws CException when unreadable.
ArchiveTotals GetArchiveTotals(const std::string& inArchive);

// Relative, with no ".." component, no drive and no backslash tricks.
bool IsSafeEntryName(const std::string& inName);

// Extracts the archive below inTarget (created when missing), keeping its folders.
// Throws CException "Illegal entry name: " + the name, writing nothing, when any
// entry would land outside inTarget; CException when the archive is unreadable or
// an entry cannot be written.
void ExtractArchive(const std::string& inArchive, const std::string& inTarget);
} // namespace Brevoni::zip
