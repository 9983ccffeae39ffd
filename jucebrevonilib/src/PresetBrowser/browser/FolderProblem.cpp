#include "PresetBrowser/browser/FolderProblem.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"

#include <algorithm>

#include <unistd.h>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
// Less than a preset file and its temporary copy.
constexpr std::uintmax_t kLeastFreeBytes = 256 * 1024;
} // namespace

std::string DescribeFolderProblem(const fs::path& inFolder)
{
    std::error_code error;
    fs::path folder = inFolder;
    while (!folder.empty() && fs::status(folder, error).type() == fs::file_type::not_found &&
           folder != folder.root_path())
        folder = folder.parent_path();
    if (folder.empty())
        return {};
    const fs::file_type type = fs::status(folder, error).type();
    // A parent that may not be looked into, or a loop of links.
    if (error)
        return folder.string() + " cannot be read";
    if (type != fs::file_type::directory)
        return folder.string() + " is a file, not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return folder.string() + " cannot be written";
    const fs::space_info space = fs::space(folder, error);
    if (!error && space.available < kLeastFreeBytes)
        return "the disk of " + folder.string() + " is full";
    return {};
}

fs::path GetPresetSaveFolder(const IPresetManager& inManager, int32_t inInstrument)
{
    return fs::path(inManager.GetPresetsRoot()) / GetInstrumentFullName(static_cast<unsigned>(std::max(inInstrument, 0)));
}

std::string DescribePresetWriteRefusal(const IPresetManager& inManager)
{
    const std::string problem =
        DescribeFolderProblem(GetPresetSaveFolder(inManager, static_cast<int32_t>(GetCurrentInstrumentIndex())));
    return problem.empty() ? problem : "Presets cannot be saved or deleted: " + problem + ".";
}
} // namespace Brevoni::JuceBrevoniLib
