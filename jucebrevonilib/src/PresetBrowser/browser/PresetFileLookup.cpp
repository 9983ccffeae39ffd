#include "PresetBrowser/browser/PresetFileLookup.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

std::optional<fs::path> FindIgnoringCase(const fs::path& inFolder, const std::string& inName)
{
    std::error_code error;
    for (fs::directory_iterator entry(inFolder, error), end; !error && entry != end; entry.increment(error))
        if (juce::String::fromUTF8(entry->path().filename().string().c_str())
                .equalsIgnoreCase(juce::String::fromUTF8(inName.c_str())))
            return entry->path();
    return std::nullopt;
}

bool PresetFileExistsIgnoringCase(const IPresetManager& inPresetManager, const PresetDataId& inId)
{
    const fs::path folder = fs::path(inPresetManager.GetPresetsRoot())
                            / GetInstrumentFullName(static_cast<unsigned>(inId.mInstrumentId))
                            / (inId.mIsFactory ? "Factory" : "User");
    const std::optional<fs::path> bank = FindIgnoringCase(folder, inId.mPack);
    return bank.has_value() && FindIgnoringCase(*bank, inId.mName).has_value();
}
} // namespace Brevoni::JuceBrevoniLib
