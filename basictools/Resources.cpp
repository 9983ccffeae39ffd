#include "Resources.h"

#include "CLog.h"
#include "StringTools.h"
#include "platform/ProcessInfo.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace Brevoni
{
namespace
{
const char* const kChannel = "description";

std::string WithTrailingSeparator(std::string inFolder)
{
    if (!inFolder.empty() && inFolder.back() != '/')
        inFolder += '/';
    return inFolder;
}

std::string WithoutTrailingSeparators(std::string inPath)
{
    while (!inPath.empty() && (inPath.back() == '/' || inPath.back() == '\\'))
        inPath.pop_back();
    return inPath;
}

// A folder of that name counts too: callers look sub-folders up the same way.
bool Exists(const std::string& inPath)
{
    std::error_code error;
    return std::filesystem::exists(inPath, error);
}

std::string ProductNameOf(const std::string& inModulePath)
{
    const std::size_t lastSeparator = inModulePath.find_last_of("/\\");
    std::string name = lastSeparator == std::string::npos ? inModulePath : inModulePath.substr(lastSeparator + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    // The previous product generation shares its installation layout with this one.
    if (name == "Patchdeck 3")
        name = "Patchdeck 4";
    return name;
}

// A module inside a VST3 bundle (<bundle>/Contents/<architecture>/<module>) keeps its
// read-only files in <bundle>/Contents/Resources/; empty for a module elsewhere.
std::string BundleResourcesFolder(const std::string& inModuleFolder)
{
    const std::string contents = GetParentFolder(inModuleFolder);
    const std::size_t lastSeparator = contents.rfind('/');
    if (contents.empty() || contents.compare(lastSeparator + 1, std::string::npos, "Contents") != 0)
        return {};
    return contents + "/Resources/";
}

std::string ReadProgramDataPath()
{
    std::string path;
    const bool found = GetKnownFolderPath(Platform::KnownFolder::ProgramData, path);
    CLog* log = CLog::GetInstance();
    log->LogTextAndString(kChannel, CLog::kInfo, "[CONF] ProgramData Path : ", path);
    if (!found)
        log->LogTextAndString(kChannel, CLog::kError, "[CONF] ProgramData not found - Path : ", path);
    return path;
}
} // namespace

Resources::Resources()
    : Resources(GetDyLibFullPath(), ReadProgramDataPath())
{
}

Resources::Resources(const std::string& inModulePath, const std::string& inProgramDataPath)
    : mModulePath(inModulePath), mProgramDataPath(WithoutTrailingSeparators(inProgramDataPath))
{
    CLog* log = CLog::GetInstance();
    log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] GetDyLibFullPath filename:", mModulePath);
    if (mModulePath.empty())
    {
        log->LogText(kChannel, CLog::kNotice, "[CONF] DyLibFullPath not found - Path : ");
        return;
    }
    mProductName = ProductNameOf(mModulePath);
    log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] productname:", mProductName);
}

bool Resources::FindFile(const std::string& inName, std::string& outFolder, bool inWarnIfMissing)
{
    return FindFileIn(inName, outFolder, inWarnIfMissing, false);
}

bool Resources::FindCodeFile(const std::string& inName, std::string& outFolder)
{
    return FindFileIn(inName, outFolder, true, true);
}

bool Resources::FindFileIn(const std::string& inName, std::string& outFolder, bool inWarnIfMissing,
                           bool inAbsoluteOnly)
{
    std::lock_guard<std::mutex> lock(mMutex);
    BuildSearchListIfEmpty();
    CLog* log = CLog::GetInstance();

    std::string triedPaths;
    auto tryFolder = [&](const std::string& inFolder) {
        if (inAbsoluteOnly && !std::filesystem::path(inFolder).is_absolute())
            return false;
        const std::string path = inFolder + inName;
        if (!Exists(path))
        {
            triedPaths += path + "\n";
            return false;
        }
        outFolder = inFolder;
        log->LogTextAndString(kChannel, CLog::kInfo, "[CONF] File found on ", path);
        return true;
    };

    if (tryFolder(mResourcesFolder))
        return true;
    // An unset resources folder only repeated the working-directory entry of the list.
    if (mResourcesFolder.empty())
        triedPaths.clear();
    if (std::any_of(mSearchList.begin(), mSearchList.end(), tryFolder))
        return true;
    log->LogTextAndString(kChannel, inWarnIfMissing ? CLog::kWarning : CLog::kInfo, "[CONF] File not found on ",
                          triedPaths);
    return false;
}

void Resources::AddNewResourcesPath(const std::string& inFolder)
{
    CLog::GetInstance()->LogTextAndString(kChannel, CLog::kInfo, "AddNewResourcesPath : ", inFolder);
    std::lock_guard<std::mutex> lock(mMutex);
    BuildSearchListIfEmpty();
    if (inFolder.empty())
        return;
    const std::string folder = WithTrailingSeparator(inFolder);
    if (const auto listed = std::find(mSearchList.begin(), mSearchList.end(), folder); listed != mSearchList.end())
        mSearchList.erase(listed);
    mSearchList.insert(mSearchList.begin(), folder);
    mResourcesFolder = folder;
}

void Resources::SetResourcesFolder(const std::string& inFolder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResourcesFolder = WithTrailingSeparator(inFolder);
}

std::string Resources::GetResourcesFolder() const
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        folder = mResourcesFolder;
    }
    if (folder.empty())
        CLog::GetInstance()->LogText(kChannel, CLog::kError, "Resources Folder not yet defined");
    return folder;
}

bool Resources::HasResourcesFolder() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mResourcesFolder.empty();
}

std::string Resources::GetProductFolder() const
{
    return mProgramDataPath + "/Brevoni/" + mProductName + "/";
}

std::vector<std::string> Resources::GetSearchList()
{
    std::lock_guard<std::mutex> lock(mMutex);
    BuildSearchListIfEmpty();
    return mSearchList;
}

void Resources::BuildSearchListIfEmpty()
{
    if (!mSearchList.empty())
        return;
    CLog* log = CLog::GetInstance();
    const std::string moduleFolder = GetParentFolder(mModulePath) + "/";
    const std::string aboveModuleFolder = GetParentFolder(moduleFolder);
    log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] Get Current Binary Folder absolute path:", moduleFolder);

    const std::string workingCopy = GetParentFolder(GetParentFolder(GetParentFolder(mModulePath))) + "/data/resources/";
    log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] Get Working copy resources folder:", workingCopy);

    const std::string productFolder = GetProductFolder();
    log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] Get Program Data Product Absolute path:", productFolder);

    mSearchList = {
        moduleFolder,
        moduleFolder + "resources/",
        aboveModuleFolder + "/resources/",
        aboveModuleFolder + "/",
        std::string(),
        workingCopy,
        productFolder,
        productFolder + "resources/",
    };
    // A bundle carries its own files: they win over any other copy on the machine.
    if (const std::string bundle = BundleResourcesFolder(moduleFolder); !bundle.empty())
    {
        log->LogTextAndString(kChannel, CLog::kNotice, "[CONF] Get Bundle resources folder:", bundle);
        mSearchList.insert(mSearchList.begin(), bundle);
    }
}

std::string GetDyLibFullPath()
{
    std::string path = Platform::GetModuleFilePath(reinterpret_cast<const void*>(&GetDyLibFullPath));
    if (path.empty())
        std::cerr << "GetDyLibFullPath: no module holds this code\n";
    UpperCaseDriveLetter(path);
    return path;
}

bool GetFolderAboveDataFolder(const std::string& inPath, std::string& outFolder)
{
    const std::string folder = GetParentFolder(inPath);
    const std::size_t lastSeparator = folder.rfind('/');
    const std::string lastComponent = lastSeparator == std::string::npos ? folder : folder.substr(lastSeparator + 1);
    if (lastComponent == "data")
    {
        outFolder = GetParentFolder(folder);
        return true;
    }
    outFolder = folder;
    return false;
}
} // namespace Brevoni
