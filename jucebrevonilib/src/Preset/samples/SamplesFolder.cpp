#include "Preset/samples/SamplesFolder.h"

#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ProcessInfo.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

std::string GetSamplesFolder(const std::string& inInstrumentName)
{
    const auto withName = [&inInstrumentName](const fs::path& inBase)
    { return inInstrumentName.empty() ? inBase : inBase / inInstrumentName; };
    std::string dataRoot;
    Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, dataRoot);
    fs::path folder = withName(fs::path(dataRoot) / "Brevoni" / "Samples");
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        const fs::path module = Platform::GetModuleFilePath(reinterpret_cast<const void*>(&GetSamplesFolder));
        folder = withName(module.parent_path().parent_path().parent_path() / "data" / "sample");
    }
    if (!fs::exists(folder, error))
        fs::create_directories(folder, error);
    const std::string text = folder.lexically_normal().string();
    BREVONI_LOG("description", CLog::kInfo, "[CONF] Samples located on " << text);
    return text;
}
} // namespace Brevoni::JuceBrevoniLib
