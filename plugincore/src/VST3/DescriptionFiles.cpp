#include "VST3/DescriptionFiles.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <atomic>
#include <fstream>
#include <iostream>

namespace Brevoni::WrapperLib::DescriptionFiles
{
namespace
{
constexpr const char* kPresetPlayerOldName = "Patchdeck 3";
constexpr const char* kPresetPlayerName = "Patchdeck 4";

bool IsReadable(const std::string& inPath)
{
    return !inPath.empty() && std::ifstream(inPath).good();
}

// Without its files the plug-in has no log configuration either, so the log line may
// go nowhere: the host's own output gets one line per process that says what to fix.
void ReportMissingResources(const std::string& inFileName)
{
    static std::atomic<bool> sReported{false};
    const std::string message = inFileName + " not found: the plug-in's resources (Contents/Resources in its "
                                             "bundle) are missing; it refuses to initialize";
    BREVONI_LOG_PLAIN("init", CLog::kError, message);
    if (!sReported.exchange(true))
        std::cerr << GetModuleName() << ": " << message << std::endl;
}
} // namespace

std::string GetModuleName()
{
    std::string name = GetDyLibFullPath();
    if (const size_t separator = name.find_last_of("/\\"); separator != std::string::npos)
        name.erase(0, separator + 1);
    if (name.rfind("lib", 0) == 0)
        name.erase(0, 3);
    return name;
}

std::string FindDescriptionFile(const std::string& inModuleName)
{
    std::string baseName = inModuleName;
    const size_t dot = baseName.rfind('.');
    const size_t separator = baseName.find_last_of("/\\");
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        baseName.erase(dot);
    if (baseName == kPresetPlayerOldName)
        baseName = kPresetPlayerName;

    const std::string fileName = baseName + ".xml";
    std::string folder;
    if (Resources::GetInstance()->FindFile(fileName, folder, true))
        return folder + fileName;
    CLog::GetInstance()->LogAssert("description", "fileStatus", CLog::FileName(__FILE__), __LINE__,
                                   {{"text", "[XML] File not found, unlock and exit."}, {"filename", fileName}});
    ReportMissingResources(fileName);
    return {};
}

std::string FindControllersMidiFile(const std::string& inDescriptionPath)
{
    if (inDescriptionPath.empty())
        return {};
    const std::string controllers = GetParentFolder(inDescriptionPath) + "/controllers/";
    for (const char* name : {"controllers.prefmidi.xml", "controllers-common.prefmidi.xml"})
    {
        if (IsReadable(controllers + name))
            return controllers + name;
    }
    return {};
}
} // namespace Brevoni::WrapperLib::DescriptionFiles
