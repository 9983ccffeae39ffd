#include "VST3/ParametersModifierHelpers.h"

#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "Preset/ReadablePresetsFolder.h"
#include "VST3/FeaturedPresets.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr size_t kHostNameLength = 128;
constexpr size_t kDumpChunk = 64 * 1024;

bool StateDebugEnabled()
{
    return CLog::GetInstance()->IsEnabled("state", CLog::kDebug);
}

// Debug dumps go with the user's data: the resources folder may be a read-only bundle.
std::string DumpFilePath(const std::string& inFileName)
{
    return Resources::GetInstance()->GetProductFolder() + inFileName;
}

void AddResourcesPath(const std::string& inPath)
{
    BREVONI_LOG_PLAIN("init", CLog::kNotice, "Patchdeck : add new resources path : " << inPath);
    Resources::GetInstance()->AddNewResourcesPath(inPath);
}

std::string Utf16ToUtf8(const Steinberg::Vst::TChar* inText)
{
    std::string result;
    for (size_t index = 0; index < kHostNameLength && inText[index] != 0; ++index)
    {
        char32_t code = static_cast<char16_t>(inText[index]);
        if (code >= 0xD800 && code < 0xDC00 && index + 1 < kHostNameLength && inText[index + 1] >= 0xDC00 &&
            inText[index + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(inText[++index]) - 0xDC00);
        if (code < 0x80)
            result.push_back(static_cast<char>(code));
        else if (code < 0x800)
            result += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        else if (code < 0x10000)
            result += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (code & 0x3F))};
        else
            result += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                       static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    return result;
}

// The instrument's own default preset, the one a new preset starts from, when the
// presets folder holds it.
std::string DefaultPresetPath(const std::string& inPresetsFolder)
{
    const std::optional<std::string> name =
        JuceBrevoniLib::GetDefaultPresetName(static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex()));
    if (!name || name->empty())
        return {};
    const std::string path = std::string(JuceBrevoniLib::kProductFullName) + "/Factory/Factory/" + *name;
    std::error_code error;
    return std::filesystem::is_regular_file(inPresetsFolder + "/" + path, error) ? path : std::string();
}

void CopyStreamToFile(Steinberg::IBStream& ioState, std::ofstream& ioFile)
{
    std::vector<char> buffer(kDumpChunk);
    for (;;)
    {
        Steinberg::int32 read = 0;
        if (ioState.read(buffer.data(), static_cast<Steinberg::int32>(buffer.size()), &read) != Steinberg::kResultOk ||
            read <= 0)
            return;
        ioFile.write(buffer.data(), read);
    }
}
} // namespace

bool InstallFeaturedPresets(IParametersModifier& ioModifier)
{
    try
    {
        const std::string presetsFolder = JuceBrevoniLib::GetReadablePresetsFolder();
        std::string path =
            FindFeaturedPresetPath(JuceBrevoniLib::kProductFullName, presetsFolder, kFeaturedPresetsFileName);
        // A product that features nothing opens with its Default, not with a nameless
        // sound that the browser cannot tell.
        if (path.empty())
            path = DefaultPresetPath(presetsFolder);
        return ReadFeaturedPreset(path, presetsFolder, ioModifier.mFeaturedPresets);
    }
    catch (const std::exception& exception)
    {
        // A damaged list must not stop the component from starting.
        BREVONI_LOG("init", CLog::kError, "Featured presets unavailable : " << exception.what());
        return false;
    }
}

void InitPatchdeckResourcesPaths()
{
    if (JuceBrevoniLib::GetCurrentInstrumentIndex() != JuceBrevoniLib::kPresetPlayerIndex)
        return;
    Resources* resources = Resources::GetInstance();
    const std::string resourcesFolder = resources->GetResourcesFolder();
    BREVONI_LOG_PLAIN("init", CLog::kNotice, "Patchdeck Resources Folder : " << resourcesFolder);
    std::string productFolder;
    const bool belowDataFolder = GetFolderAboveDataFolder(resourcesFolder, productFolder);
    BREVONI_LOG_PLAIN("init", CLog::kNotice, "Patchdeck Product Folder : " << productFolder);
    const std::string productParent = GetParentFolder(productFolder);
    for (unsigned index = JuceBrevoniLib::kPresetPlayerIndex + 1; index < JuceBrevoniLib::kNbInstruments; ++index)
    {
        const std::string name = JuceBrevoniLib::GetInstrumentFullName(index);
        if (!belowDataFolder)
            AddResourcesPath(productParent + "/" + name + "/data/resources/");
        AddResourcesPath(resourcesFolder + name + "/resources/");
    }
    resources->AddNewResourcesPath(resourcesFolder);
}

void DumpStateStreamToFile(Steinberg::IBStream* inState, const std::string& inFileName)
{
    if (inState == nullptr || !StateDebugEnabled())
        return;
    std::ofstream file(DumpFilePath(inFileName), std::ios::binary);
    if (!file)
        return;
    Steinberg::int64 start = 0;
    Steinberg::int64 end = 0;
    if (inState->tell(&start) != Steinberg::kResultOk ||
        inState->seek(0, Steinberg::IBStream::kIBSeekEnd, &end) != Steinberg::kResultOk)
        return;
    if (end == 0)
    {
        BREVONI_LOG("state", CLog::kError, "Error when writing file to stream");
        inState->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
        return;
    }
    inState->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    CopyStreamToFile(*inState, file);
    inState->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
}

void DumpPresetDataToFile(const JuceBrevoniLib::PresetData& inPreset, const std::string& inFileName)
{
    if (!StateDebugEnabled())
        return;
    try
    {
        std::ofstream file(DumpFilePath(inFileName), std::ios::binary);
        if (file)
            JuceBrevoniLib::WritePresetDataToStream(file, inPreset);
    }
    catch (const std::exception&)
    {
    }
}

std::string GetHostApplicationName(Steinberg::FUnknown* inHostContext)
{
    if (inHostContext == nullptr)
        return {};
    Steinberg::Vst::IHostApplication* host = nullptr;
    if (inHostContext->queryInterface(Steinberg::Vst::IHostApplication::iid, reinterpret_cast<void**>(&host)) !=
            Steinberg::kResultOk ||
        host == nullptr)
        return {};
    Steinberg::Vst::String128 name{};
    std::string result;
    if (host->getName(name) == Steinberg::kResultOk)
        result = Utf16ToUtf8(name);
    ReleaseInterface(host);
    return result;
}

bool IsStandaloneHost(Steinberg::FUnknown* inHostContext)
{
    return GetHostApplicationName(inHostContext) == kStandaloneHostName;
}
} // namespace Brevoni::WrapperLib
