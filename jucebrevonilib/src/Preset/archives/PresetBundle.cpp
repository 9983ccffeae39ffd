#include "Preset/archives/PresetBundle.h"

#include "Preset/archives/PlaylistArchive.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/archives/SafeFileWrite.h"
#include "Preset/samples/SamplePathTools.h"
#include "Preset/WideText.h"

#include "ZipFile.h"
#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kPlaylistEntry = "PLAYLIST";
constexpr std::streamsize kReadChunk = 8192;

void TrimTrailingBlanks(std::string& ioText)
{
    const auto last = ioText.find_last_not_of(' ');
    ioText.erase(last == std::string::npos ? 0 : last + 1);
}

void WriteExtraFile(const FileToImport& inFile, const fs::path& inRoot)
{
    const fs::path path = fs::path(inFile.mPath).lexically_normal();
    if (!path.is_absolute() || !IsCanonicallyInside(path, inRoot))
    {
        BREVONI_LOG("preset", CLog::kError, "Skipped additional file outside the samples folder: " << path.string());
        return;
    }
    if (path.parent_path().empty())
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Additional file: " << path.string() << " has an empty parent directory");
        return;
    }
    try
    {
        fs::create_directories(path.parent_path());
        WriteFileSafely(path.string(), inFile.mData);
    }
    catch (const std::exception&)
    {
        BREVONI_LOG("preset", CLog::kError, "Couldn't import additional file: " << path.string());
    }
}

std::vector<FileToImport> ReadExtraFiles(std::istringstream& ioEntry, size_t inLength)
{
    std::vector<FileToImport> files;
    const auto position = ioEntry.tellg();
    if (position < 0 || static_cast<size_t>(position) + 1 >= inLength)
        return files;
    try
    {
        ReadFilesToImportFromStream(files, ioEntry);
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Failed to read additional files in imported archive. With error : " << error.what());
        files.clear();
    }
    return files;
}

// Answers false when the entry holds no preset to import.
bool ImportPresetEntry(const std::string& inBytes, PresetData& outPreset, const PlaceFilesFunction& inPlaceFiles,
                       const fs::path& inFilesRoot)
{
    std::istringstream entry(inBytes);
    ReadPresetDataFromStream(outPreset, entry);
    outPreset.mId.mPlaylistPreset = 0;
    TrimTrailingBlanks(outPreset.mId.mPack);
    TrimTrailingBlanks(outPreset.mId.mName);
    if (outPreset.mId.mPack.empty() && outPreset.mId.mName.empty())
        return false;
    if (!outPreset.mId.HasPlainNameAndPack())
        throw std::runtime_error("pack or name is not a plain name");
    std::vector<FileToImport> files = ReadExtraFiles(entry, inBytes.size());
    if (inPlaceFiles)
        inPlaceFiles(outPreset, files);
    for (const FileToImport& file : files)
        WriteExtraFile(file, inFilesRoot);
    return true;
}

bool AddPresetEntry(zip::ZipFile& ioZip, PresetData& ioPreset, const AddFilesFunction& inAddFiles)
{
    const std::string name = ioPreset.mId.mPack + "/" + ioPreset.mId.mName;
    if (ioPreset.mId.mInstrumentId == 1 && ioPreset.mId.mMode == 0)
        ioPreset.ConvertPatchdeckSlotToPluginSingle(1);
    std::vector<FileToExport> files;
    if (inAddFiles)
        inAddFiles(ioPreset, files);
    if (ioZip.GetDatas().count(name) != 0)
        return true;
    std::stringstream entry;
    WritePresetDataToStream(entry, ioPreset);
    AddFilesToStream(entry, files);
    return ioZip.AddFile(name, entry);
}
} // namespace

std::string GetBundleFilesRoot()
{
    std::string dataRoot;
    Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, dataRoot);
    return (fs::path(dataRoot) / "Brevoni" / "Samples").string();
}

std::string ReadWholeFile(std::istream& ioStream)
{
    ioStream.seekg(0, std::ios::end);
    const auto end = ioStream.tellg();
    ioStream.seekg(0, std::ios::beg);
    if (end <= 0)
        return {};
    std::string bytes(static_cast<size_t>(end), '\0');
    std::streamsize done = 0;
    while (done < end && ioStream)
    {
        const std::streamsize chunk = std::min<std::streamsize>(kReadChunk, end - done);
        ioStream.read(bytes.data() + done, chunk);
        if (ioStream.gcount() < chunk)
            throw std::runtime_error("Failed to read file.");
        done += chunk;
    }
    return bytes;
}

void AddFilesToStream(std::ostream& ioStream, const std::vector<FileToExport>& inFiles)
{
    std::vector<FileToImport> collected;
    for (const FileToExport& file : inFiles)
    {
        if (!fs::exists(file.mSourcePath))
            BREVONI_LOG("preset", CLog::kError, "Couldn't find file to export: " << file.mSourcePath);
        std::ifstream source(file.mSourcePath, std::ios::binary);
        if (!source)
            continue;
        try
        {
            collected.push_back({file.mPathInBundle, ReadWholeFile(source)});
        }
        catch (const std::runtime_error&)
        {
            BREVONI_LOG("preset", CLog::kError, "Failed to read file for export: " << file.mSourcePath);
        }
    }
    if (!collected.empty())
        WriteFilesToImportToStream(ioStream, collected);
}

bool Export(const std::string& inFile, std::vector<PresetData>& ioPresets, const SPlaylists& inPlaylists,
            const AddFilesFunction& inAddFiles)
{
    zip::ZipFile zip;
    for (PresetData& preset : ioPresets)
        if (!AddPresetEntry(zip, preset, inAddFiles))
            return false;
    if (!inPlaylists.mPlaylists.empty())
    {
        std::stringstream entry;
        WritePlaylistsToStream(entry, inPlaylists);
        if (!zip.AddFile(kPlaylistEntry, entry))
            return false;
    }
    std::stringstream bundle;
    zip::WriteZipFile(bundle, zip);
    try
    {
        WriteFileSafely(inFile, bundle.str());
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("preset", CLog::kError, "Couldn't write bundle " << inFile << ": " << error.what());
        return false;
    }
    return true;
}

bool Import(const std::string& inFile, std::vector<PresetData>& ioPresets, SPlaylists* outPlaylists,
            const PlaceFilesFunction& inPlaceFiles)
{
    std::error_code error;
    if (!fs::is_regular_file(inFile, error))
    {
        BREVONI_LOG("preset", CLog::kError, "can only import regular files : " << inFile);
        return false;
    }
    std::ifstream in(inFile, std::ios::binary);
    zip::ZipFile zip;
    zip.ReadFromStream(in);
    std::vector<PresetData> result = ioPresets;
    const fs::path filesRoot = GetBundleFilesRoot();
    for (const auto& [name, bytes] : zip.GetDatas())
    {
        try
        {
            if (name == kPlaylistEntry)
            {
                std::istringstream entry(bytes);
                SPlaylists playlists;
                ReadPlaylistsFromStream(playlists, entry);
                if (outPlaylists != nullptr)
                    *outPlaylists = std::move(playlists);
                continue;
            }
            PresetData preset;
            if (ImportPresetEntry(bytes, preset, inPlaceFiles, filesRoot))
                result.push_back(std::move(preset));
        }
        catch (...)
        {
            BREVONI_LOG("preset", CLog::kError, "Couldn't import file: " << name);
        }
    }
    ioPresets = std::move(result);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
