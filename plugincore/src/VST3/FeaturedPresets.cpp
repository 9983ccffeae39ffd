#include "VST3/FeaturedPresets.h"

#include "Preset/archives/PresetArchive.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/XMLReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Brevoni::WrapperLib
{
namespace
{
namespace fs = std::filesystem;

std::unique_ptr<XMLReader> ReadListIfPresent(const std::string& inPath)
{
    std::error_code error;
    if (!fs::exists(inPath, error))
        return nullptr;
    auto reader = std::make_unique<XMLReader>(inPath);
    return reader->IsOk() ? std::move(reader) : nullptr;
}

int ListVersion(const XMLReader& inList)
{
    return std::stoi(GetRequiredAttribute(inList.GetRootNode(), "version"));
}

// Best effort: whatever list is installed afterwards is the one used.
void InstallOrRefreshList(const std::string& inProductList, const std::string& inInstalledList)
{
    try
    {
        std::error_code error;
        const bool installed = fs::exists(inInstalledList, error);
        if (error || !installed)
        {
            fs::copy_file(inProductList, inInstalledList, fs::copy_options::skip_existing);
            return;
        }
        const auto productList = ReadListIfPresent(inProductList);
        const auto installedList = ReadListIfPresent(inInstalledList);
        if (productList && installedList && ListVersion(*installedList) < ListVersion(*productList))
        {
            fs::remove(inInstalledList);
            fs::copy_file(inProductList, inInstalledList);
        }
    }
    catch (const std::exception&)
    {
    }
}

std::string FirstFactoryPreset(const std::string& inProductName, const std::string& inPresetsFolder)
{
    const std::string relativeFolder = inProductName + "/Factory/Factory/";
    std::error_code error;
    if (!fs::is_directory(inPresetsFolder + "/" + relativeFolder, error))
        return {};
    for (const auto& entry : fs::directory_iterator(inPresetsFolder + "/" + relativeFolder, error))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && (name.size() < 2 || name.front() != '.'))
            return relativeFolder + name;
    }
    return {};
}
} // namespace

std::string FindFeaturedPresetPath(const std::string& inProductName, const std::string& inPresetsFolder,
                                   const std::string& inFileName)
{
    if (inProductName.empty())
        return {};
    const std::string installedPath = inPresetsFolder + "/" + inFileName;
    InstallOrRefreshList(inPresetsFolder + "/" + inProductName + "/" + inFileName, installedPath);

    std::error_code error;
    if (!fs::exists(installedPath, error))
        return {};
    XMLReader installed(installedPath);
    if (!installed.IsOk())
        return {};
    const bool isPresetPlayer = inProductName == JuceBrevoniLib::GetInstrumentFullName(JuceBrevoniLib::kPresetPlayerIndex);
    for (XMLNode* item = installed.GetRootNode()->first_node("item"); item != nullptr;
         item = item->next_sibling("item"))
    {
        std::string path = GetRequiredAttribute(item, "path");
        std::replace(path.begin(), path.end(), '\\', '/');
        const size_t firstSeparator = path.find('/');
        const bool ownedByProduct =
            firstSeparator != std::string::npos && path.compare(0, firstSeparator, inProductName) == 0 &&
            firstSeparator == inProductName.size();
        if (isPresetPlayer || ownedByProduct)
            return path;
    }
    return FirstFactoryPreset(inProductName, inPresetsFolder);
}

bool ReadFeaturedPreset(const std::string& inRelativePath, const std::string& inPresetsFolder,
                        JuceBrevoniLib::PresetData& outPreset)
{
    const std::string path = inPresetsFolder.empty() ? inRelativePath : inPresetsFolder + "/" + inRelativePath;
    std::ifstream file;
    if (!inRelativePath.empty())
        file.open(path, std::ios::binary);
    if (inRelativePath.empty() || !file)
    {
        CLog::GetInstance()->LogLoadPresetFileNotFound(inRelativePath, path);
        return false;
    }
    try
    {
        JuceBrevoniLib::ReadPresetDataFromStream(outPreset, file);
        if (JuceBrevoniLib::GetCurrentInstrumentIndex() == JuceBrevoniLib::kPresetPlayerIndex &&
            outPreset.mId.mInstrumentId != static_cast<int>(JuceBrevoniLib::kPresetPlayerIndex))
            outPreset.ConvertPresetToPatchdeckSlot(1, 0);
        outPreset.UpdateToCurrentVersion();
    }
    catch (const std::exception& exception)
    {
        CLog::GetInstance()->LogReadPresetFailed(exception.what(), inRelativePath, path);
        return false;
    }
    return true;
}
} // namespace Brevoni::WrapperLib
