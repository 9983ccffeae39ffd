#include "SoundStore/StoreFolders.h"

#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <array>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kCopyChannel = "internal";
constexpr const char* kStagingTemplate = "%%%%-%%%%-%%%%-%%%%";
constexpr std::array<const char*, 4> kDatabaseFiles{"db.db3", "db.db3-wal", "db.db3-shm", "db.db3-journal"};

void LogCopyError(const std::string& inText)
{
    BREVONI_LOG(kCopyChannel, CLog::kError, "Error when copying file:" << inText);
}

// Without a resources folder a relative "tmp" would land wherever the host runs,
// and the folder is removed recursively later: the system's temporary folder is the
// only safe base then.
fs::path GetStagingBase()
{
    Resources* resources = Resources::GetInstance();
    if (!resources->HasResourcesFolder())
        return fs::temp_directory_path() / "tmp";
    const std::string parent = GetParentFolder(resources->GetResourcesFolder());
    return fs::absolute(fs::path(parent) / "tmp");
}

// The file lands beside its target under a name of its own, then replaces it in one
// rename.
void CopyFileThroughTemporary(const fs::path& inSource, const fs::path& inTarget)
{
    const fs::path temporary =
        inTarget.parent_path() / MakeRandomHexName("." + inTarget.filename().string() + ".%%%%%%%%.tmp");
    try
    {
        fs::copy_file(inSource, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, inTarget);
    }
    catch (const fs::filesystem_error&)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

bool CopyFolder(const fs::path& inSource, const fs::path& inTarget)
{
    const fs::file_status target = fs::symlink_status(inTarget);
    if (fs::exists(target) && !fs::is_directory(target))
        fs::remove(inTarget);
    if (!fs::is_directory(fs::symlink_status(inTarget)))
        fs::create_directory(inTarget);
    bool copied = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(inSource))
        copied = CopyPathRecursive(entry.path(), inTarget) && copied;
    return copied;
}
} // namespace

std::string MakeStagingFolderPath()
{
    try
    {
        const fs::path base = GetStagingBase();
        fs::path candidate;
        do
            candidate = base / MakeRandomHexName(kStagingTemplate);
        while (fs::exists(candidate));
        return candidate.string();
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("init", CLog::kError,
                    "SoundStoreController: failed to get temporary directory path: " << inError.what());
        return {};
    }
}

fs::path CreateStagingFolder()
{
    const fs::path folder(MakeStagingFolderPath());
    EnsureStagingFolder(folder);
    return folder;
}

void EnsureStagingFolder(const fs::path& inFolder)
{
    if (inFolder.empty())
        return;
    try
    {
        if (!fs::exists(inFolder))
            fs::create_directories(inFolder);
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("init", CLog::kError, "SoundStoreController: failed to create temporary directory: "
                                              << inError.what());
    }
}

void RemoveStagingFolder(const fs::path& inFolder)
{
    if (inFolder.empty())
        return;
    try
    {
        if (fs::exists(fs::symlink_status(inFolder)))
            fs::remove_all(inFolder);
    }
    catch (const fs::filesystem_error& inError)
    {
        BREVONI_LOG("exit", CLog::kError, "SoundStoreController: failed to delete temporary directory: "
                                              << inError.what());
    }
}

bool IsPlainPathComponent(const std::string& inName)
{
    if (inName.empty() || inName == "." || inName == "..")
        return false;
    for (const char c : inName)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool IsDatabaseFileName(const std::string& inName)
{
    for (const char* name : kDatabaseFiles)
        if (inName == name)
            return true;
    return false;
}

bool CopyPathRecursive(const fs::path& inSource, const fs::path& inDestinationFolder)
{
    try
    {
        const std::string name = inSource.filename().string();
        if (!IsPlainPathComponent(name) || IsDatabaseFileName(name))
        {
            LogCopyError(" refused to copy " + inSource.string() + " into " + inDestinationFolder.string());
            return false;
        }
        const fs::file_status source = fs::symlink_status(inSource);
        if (fs::is_symlink(source))
        {
            BREVONI_LOG(kCopyChannel, CLog::kWarning, "Symbolic link not copied: " << inSource.string());
            return true;
        }
        fs::create_directories(inDestinationFolder);
        const fs::path target = inDestinationFolder / name;
        if (fs::is_directory(source))
            return CopyFolder(inSource, target);
        if (!fs::is_regular_file(source))
            throw fs::filesystem_error("not a regular file", inSource, std::make_error_code(std::errc::not_supported));
        if (fs::is_directory(fs::symlink_status(target)))
            throw fs::filesystem_error("a folder is in the way", target, std::make_error_code(std::errc::is_a_directory));
        CopyFileThroughTemporary(inSource, target);
        return true;
    }
    catch (const fs::filesystem_error& inError)
    {
        LogCopyError(inError.what());
        return false;
    }
}

bool CopyFolderContents(const fs::path& inSourceFolder, const fs::path& inDestinationFolder)
{
    try
    {
        if (!fs::is_directory(fs::symlink_status(inSourceFolder)))
            return false;
        bool copied = true;
        for (const fs::directory_entry& entry : fs::directory_iterator(inSourceFolder))
            copied = CopyPathRecursive(entry.path(), inDestinationFolder) && copied;
        return copied;
    }
    catch (const fs::filesystem_error& inError)
    {
        LogCopyError(inError.what());
        return false;
    }
}
} // namespace Brevoni::JuceBrevoniLib
