#include "look/ResourceFiles.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
bool FindResourceFolder(const std::string& inRelativePath, std::string& outFolder, bool inWarnIfMissing)
{
    std::string folder;
    if (!Resources::GetInstance()->FindFile(inRelativePath, folder, inWarnIfMissing))
        return false;
    if (!std::filesystem::path(folder).is_absolute())
    {
        BREVONI_LOG("description", CLog::kWarning,
                    "[CONF] File found only in the working directory, ignored: " << folder << inRelativePath);
        return false;
    }
    outFolder = folder;
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
