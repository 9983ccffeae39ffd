#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager::Testing
{
// One entry of a zip archive made by BuildZip; a name ending in "/" is a folder.
struct ZipEntry
{
    std::string mName;
    std::string mContent;
    // Records a wrong CRC, as a damaged archive would.
    bool mBadCrc = false;
};

// A zip archive of stored (uncompressed) entries with their names exactly as given,
// so that archives no well-behaved tool would write can be made too. Without the
// central directory the archive is cut off as an interrupted copy would be.
std::string BuildZip(const std::vector<ZipEntry>& inEntries, bool inWithCentralDirectory = true);

// A shell script standing in for an installer, written without execute permission
// as a download would be.
void WriteScript(const std::filesystem::path& inFile, const std::string& inBody);

bool IsOwnerExecutable(const std::filesystem::path& inFile);

// Sets an environment variable for the length of a scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* inName, const std::string& inValue);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};
} // namespace Brevoni::UpdateManager::Testing
