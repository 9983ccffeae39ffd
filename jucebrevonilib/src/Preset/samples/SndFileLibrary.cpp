#include "Preset/samples/SndFileLibrary.h"

#include "basictools/Resources.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ProcessInfo.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
std::mutex sLibraryMutex;
std::unique_ptr<SndFileLibrary> sLibrary;

template <typename FunctionT>
void Bind(Platform::DynamicLibrary& ioLibrary, const char* inName, std::function<FunctionT>& outSlot)
{
    if (auto* address = ioLibrary.GetFunction<FunctionT*>(inName))
        outSlot = address;
}

void BindAll(SndFileLibrary& ioTable)
{
    Platform::DynamicLibrary& library = ioTable.mLibrary;
    Bind(library, "sf_open", ioTable.sf_open);
    Bind(library, "sf_wchar_open", ioTable.sf_wchar_open);
    Bind(library, "sf_close", ioTable.sf_close);
    Bind(library, "sf_readf_float", ioTable.sf_readf_float);
    Bind(library, "sf_seek", ioTable.sf_seek);
    Bind(library, "sf_strerror", ioTable.sf_strerror);
    Bind(library, "sf_writef_float", ioTable.sf_writef_float);
    Bind(library, "sf_write_sync", ioTable.sf_write_sync);
    Bind(library, "sf_get_chunk_iterator", ioTable.sf_get_chunk_iterator);
    Bind(library, "sf_get_chunk_size", ioTable.sf_get_chunk_size);
    Bind(library, "sf_get_chunk_data", ioTable.sf_get_chunk_data);
    Bind(library, "sf_open_virtual", ioTable.sf_open_virtual);
}

bool HoldsLibrary(const fs::path& inFolder)
{
    std::error_code error;
    return inFolder.is_absolute() && fs::is_regular_file(inFolder / SndFileLibrary::kLibraryFileName, error);
}

std::vector<std::string> DefaultLibraries()
{
    const std::string folder = FindSndFileFolder(Resources::GetInstance()->GetResourcesFolder());
    if (folder.empty())
        return {SndFileLibrary::kLibraryFileName};
    return {folder + "/" + SndFileLibrary::kLibraryFileName};
}
} // namespace

std::string FindSndFileFolder(const std::string& inResourcesFolder)
{
    std::vector<fs::path> candidates;
    if (!inResourcesFolder.empty())
        candidates.push_back(fs::path(inResourcesFolder) / ".." / "Shared");
    const fs::path module = Platform::GetModuleFilePath(reinterpret_cast<const void*>(&FindSndFileFolder));
    if (!module.empty())
        candidates.push_back(module.parent_path().parent_path().parent_path() / "Shared");
    std::string dataRoot;
    if (Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, dataRoot))
        candidates.push_back(fs::path(dataRoot) / "Brevoni" / "Shared");
    for (const fs::path& candidate : candidates)
        if (HoldsLibrary(candidate))
            return candidate.lexically_normal().string();
    return {};
}

std::unique_ptr<SndFileLibrary> LoadSndFileLibrary(const std::vector<std::string>& inLibraries)
{
    auto table = std::make_unique<SndFileLibrary>();
    for (const std::string& library : inLibraries)
    {
        if (!table->mLibrary.Open(library))
            continue;
        BindAll(*table);
        return table;
    }
    throw std::runtime_error("ERROR : unable to find libsndfile at " +
                             (inLibraries.empty() ? std::string() : inLibraries.front()));
}

SndFileLibrary& GetSndFileLibrary()
{
    std::lock_guard<std::mutex> lock(sLibraryMutex);
    if (!sLibrary)
        sLibrary = LoadSndFileLibrary(DefaultLibraries());
    return *sLibrary;
}

void UnloadSndFileLibrary()
{
    std::lock_guard<std::mutex> lock(sLibraryMutex);
    sLibrary.reset();
}
} // namespace Brevoni::JuceBrevoniLib
