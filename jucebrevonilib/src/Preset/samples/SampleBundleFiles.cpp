#include "Preset/samples/SampleBundleFiles.h"

#include "Preset/samples/ISamplesManager.h"
#include "Preset/samples/SampleFileIdentity.h"
#include "Preset/samples/SamplePathTools.h"
#include "Preset/WideText.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
using AudioSample = ISamplesManager::AudioSample;

// Numbered names are tried up to here; a folder holding more copies than that of one
// sample is left as it is.
constexpr int kMaxNumberedCopies = 100000;

void StoreSample(PresetData& ioPreset, const std::string& inKey, AudioSample inSample, const fs::path& inPath,
                 bool inResetIndex)
{
    inSample.SetPath(ToSlashUtf8Path(inPath));
    inSample.mIndexerId = 0;
    if (inResetIndex)
        inSample.mIndex = 0;
    ioPreset.mStringParams[inKey] = SaveAudioSampleToString(inSample);
}

bool HasIgnoredExtension(const fs::path& inPath, const std::vector<std::string>& inIgnored)
{
    return std::find(inIgnored.begin(), inIgnored.end(), inPath.extension().string()) != inIgnored.end();
}

// Bundles made on other systems name their files with backslashes.
std::string NormalizedEntryPath(const FileToImport& inFile)
{
    std::string path = WideToUtf8(inFile.mPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return NormalizeUtf8Path(path);
}
} // namespace

void SampleBundleFiles::AddSampleFilesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles,
                                               const SamplesManagerDescription& inDescription,
                                               const std::string& inPrefix)
{
    for (const std::string& name : inDescription.mSampleParamNames)
    {
        const std::string key = inPrefix + name;
        const auto value = ioPreset.mStringParams.find(key);
        if (value == ioPreset.mStringParams.end())
            continue;
        const AudioSample sample(value->second);
        const fs::path path = Utf8ToPath(sample.GetPath());
        if (path.empty())
            continue;
        fs::path source;
        fs::path inBundle;
        if (path.is_absolute())
        {
            source = path;
            inBundle = fs::path(ioPreset.mId.mIsFactory ? "Factory" : "User") / path.filename();
        }
        else if (IsLexicallyInside(path, inDescription.mSamplesFolder))
        {
            source = fs::path(inDescription.mSamplesFolder) / path;
            inBundle = path;
        }
        else
        {
            // A relative reference that climbs out of the samples folder would carry
            // an arbitrary file of this machine into a bundle meant for others.
            BREVONI_LOG("internal", CLog::kError,
                        "Sample " << sample.GetPath() << " lies outside the samples folder; not exported.");
            continue;
        }
        StoreSample(ioPreset, key, sample, inBundle, true);
        if (!HasIgnoredExtension(inBundle, inDescription.mIgnoredExportExtensions))
            ioFiles.push_back({source.string(), inBundle.wstring()});
    }
}

void SampleBundleFiles::ImportSamplesFromArchive(PresetData& ioPreset, std::vector<FileToImport>& ioFiles,
                                                 const SamplesManagerDescription& inDescription,
                                                 const std::string& inPrefix)
{
    for (const std::string& name : inDescription.mSampleParamNames)
        ImportOne(ioPreset, ioFiles, inDescription.mSamplesFolder, inPrefix + name);
}

void SampleBundleFiles::ImportOne(PresetData& ioPreset, std::vector<FileToImport>& ioFiles,
                                  const std::string& inSamplesFolder, const std::string& inKey)
{
    const auto value = ioPreset.mStringParams.find(inKey);
    if (value == ioPreset.mStringParams.end())
        return;
    const AudioSample sample(value->second);
    std::string wanted = sample.GetPath();
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    wanted = NormalizeUtf8Path(wanted);
    if (wanted.empty())
        return;
    const auto found = std::find_if(ioFiles.begin(), ioFiles.end(), [&wanted](const FileToImport& inFile)
                                    { return NormalizedEntryPath(inFile) == wanted; });
    if (found == ioFiles.end())
    {
        BREVONI_LOG("internal", CLog::kError, "Couldn't find sample file " << wanted << " in imported archive.");
        return;
    }
    FileToImport& file = *found;
    const fs::path folder = inSamplesFolder;
    fs::path relative = Utf8ToPath(NormalizedEntryPath(file));
    if (relative.is_absolute() || !IsLexicallyInside(relative, folder))
    {
        BREVONI_LOG("internal", CLog::kError,
                    "Sample file " << wanted << " of the imported archive would land outside the samples folder.");
        ioFiles.erase(found);
        return;
    }
    std::error_code error;
    fs::path destination = folder / relative;
    if (!fs::exists(destination, error))
    {
        if (!relative.parent_path().parent_path().empty())
        {
            file.mPath = destination.wstring();
            return;
        }
        // A file one level deep ("User/x.wav") goes into a folder of the preset's pack,
        // so that packs sharing a file name keep their own files.
        relative = relative.parent_path().filename() / ioPreset.mId.mPack / relative.filename();
        destination = folder / relative;
        StoreSample(ioPreset, inKey, sample, relative, false);
        if (!fs::exists(destination, error))
        {
            file.mPath = destination.wstring();
            return;
        }
        file.mPath = relative.wstring();
    }
    if (fs::is_regular_file(destination, error) && IsSameFileContent(destination, file.mData))
    {
        ioFiles.erase(found);
        return;
    }
    int number = 1;
    bool isCopy = false;
    for (; number < kMaxNumberedCopies; ++number)
    {
        const fs::path candidate = MakeNumberedPath(destination, number);
        if (!fs::exists(candidate, error))
            break;
        if (fs::is_regular_file(candidate, error) && IsSameFileContent(candidate, file.mData))
        {
            isCopy = true;
            break;
        }
    }
    if (number == kMaxNumberedCopies)
    {
        BREVONI_LOG("internal", CLog::kError, "No free name left for sample file " << destination.string());
        ioFiles.erase(found);
        return;
    }
    const fs::path numbered = MakeNumberedPath(relative, number);
    StoreSample(ioPreset, inKey, sample, numbered, false);
    if (isCopy)
        ioFiles.erase(found);
    else
        file.mPath = (folder / numbered).wstring();
}
} // namespace Brevoni::JuceBrevoniLib
