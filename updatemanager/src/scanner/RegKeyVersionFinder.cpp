#include "updatemanager/src/scanner/RegKeyVersionFinder.h"

#include "basictools/CLog.h"
#include "updatemanager/src/system/FileVersionResource.h"
#include "updatemanager/src/system/Registry.h"

#include <boost/algorithm/string/predicate.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <utility>

namespace Brevoni::UpdateManager
{
namespace
{
std::optional<RegistryRoot> ResolveRoot(const std::string& inKeyPath)
{
    static const std::array<std::pair<const char*, RegistryRoot>, 3> sRoots{{
        {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
        {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
        {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
    }};
    for (const auto& [name, root] : sRoots)
        if (boost::algorithm::istarts_with(inKeyPath, name))
            return root;
    return std::nullopt;
}
} // namespace

RegKeyVersionFinder::RegKeyVersionFinder(const std::string& inRegistryPath, std::string inFileName,
                                         std::string inSubFolder)
    : mFileName(std::move(inFileName))
    , mSubFolder(std::move(inSubFolder))
{
    const std::size_t separator = inRegistryPath.find_last_of("/\\");
    mKeyPath = separator == std::string::npos ? inRegistryPath : inRegistryPath.substr(0, separator);
    mValueName = separator == std::string::npos ? inRegistryPath : inRegistryPath.substr(separator + 1);
}

bool RegKeyVersionFinder::FindVersion(std::string& ioVersion, bool& outFound) const
{
    outFound = false;
    const std::optional<RegistryRoot> root = ResolveRoot(mKeyPath);
    if (!root)
    {
        BREVONI_LOG("external", ::Brevoni::CLog::kError,
                    "Reg Key is none of {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}\n"
                    " The registrykey could not be resolved.");
        return false;
    }
    const std::size_t slash = mKeyPath.find('\\');
    const std::string subKey = slash == std::string::npos ? mKeyPath : mKeyPath.substr(slash + 1);

    std::string folder;
    if (!ReadRegistryText(*root, subKey, mValueName, folder))
        return false;

    std::error_code error;
    const std::filesystem::path file = std::filesystem::path(folder) / mSubFolder / mFileName;
    if (!std::filesystem::exists(file, error) || error)
        return false;
    outFound = true;
    if (!ReadFileVersionResource(file.string(), ioVersion))
        return false;
    BREVONI_LOG("update_manager", ::Brevoni::CLog::kDebug,
                "RegKeyVersion: Found version " << ioVersion << " for item " << mKeyPath << "/" << mValueName);
    return true;
}
} // namespace Brevoni::UpdateManager
