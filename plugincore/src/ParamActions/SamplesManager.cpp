#include "ParamActions/SamplesManager.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Preset/samples/SampleBundleFiles.h"
#include "Preset/samples/SamplePathTools.h"
#include "Preset/samples/SamplesFolder.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;
using namespace JuceBrevoniLib;

namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/SamplesManager";

std::vector<std::string> SplitList(const XMLNode& inElement, const char* inAttribute)
{
    std::vector<std::string> items;
    const XMLAttribute* attribute = inElement.first_attribute(inAttribute);
    if (attribute == nullptr)
        return items;
    const std::string text(attribute->value(), attribute->value_size());
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string RequiredName(const XMLNode& inElement, const char* inAttribute, const std::string& inError)
{
    const XMLAttribute* attribute = inElement.first_attribute(inAttribute);
    if (attribute == nullptr)
        throw CException(inError + std::string(inElement.name(), inElement.name_size()), kLocation, __LINE__);
    return std::string(attribute->value(), attribute->value_size());
}

std::vector<uint32_t> ResolveNames(const std::vector<std::string>& inNames, const ParamNameResolver& inResolver)
{
    std::vector<uint32_t> ids;
    for (const std::string& name : inNames)
    {
        const uint32_t id = inResolver(name);
        if (id == ParamIds::kInvalidId)
            throw CException("[SAMPLES MANAGER] unknown parameter " + name, kLocation, __LINE__);
        ids.push_back(id);
    }
    return ids;
}

// Parameter data handed to the engine ends at the first NUL.
std::string UpToNul(const std::string& inBytes)
{
    return inBytes.substr(0, inBytes.find('\0'));
}

std::string Canonical(const std::string& inPath)
{
    return ToSlashUtf8Path(WeaklyCanonicalPath(Utf8ToPath(inPath)));
}
} // namespace

SamplesManager::ElementContent SamplesManager::GetAllParametersAndExtensions(const XMLNode& inElement,
                                                                             const std::string& inInstrumentName)
{
    ElementContent content;
    SamplesManagerDescription& description = content.mDescription;
    description.mIgnoredExportExtensions = SplitList(inElement, "ignore-export-ext");
    for (const XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name == "indexer")
        {
            description.mIndexerParamNames.push_back(
                RequiredName(*child, "param", "[SAMPLES MANAGER] missing param id for indexer "));
            for (std::string& extension : SplitList(*child, "extension"))
                content.mExtensions.push_back(std::move(extension));
        }
        else if (name == "sample")
        {
            const std::string error = "[SAMPLES MANAGER] missing param id for sample and/or processor path ";
            description.mSampleParamNames.push_back(RequiredName(*child, "param", error));
            description.mProcessorPathParamNames.push_back(RequiredName(*child, "processor_param", error));
        }
        else
        {
            throw CException("[SAMPLES MANAGER] unknown tag name " + name, kLocation, __LINE__);
        }
    }
    description.mSamplesFolder = GetSamplesFolder(inInstrumentName);
    return content;
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const XMLNode* inElement, const ParamNameResolver& inResolver,
                                                       IParamManager* inController, JuceBrevoniLib::IPresetManager* inPresetManager,
                                                       int32_t inChangeSource, const std::string& inInstrumentName)
{
    if (inElement == nullptr)
        throw CException("No samplesmanager node.", kLocation, __LINE__);
    ElementContent content = GetAllParametersAndExtensions(*inElement, inInstrumentName);
    Ids ids;
    ids.mIndexers = ResolveNames(content.mDescription.mIndexerParamNames, inResolver);
    ids.mSamples = ResolveNames(content.mDescription.mSampleParamNames, inResolver);
    ids.mProcessorPaths = ResolveNames(content.mDescription.mProcessorPathParamNames, inResolver);
    if (content.mExtensions.empty())
        content.mExtensions.push_back(".wav");
    return std::unique_ptr<SamplesManager>(
        new SamplesManager(ids, std::move(content), inController, inPresetManager, inChangeSource));
}

SamplesManager::SamplesManager(const Ids& inIds, ElementContent inContent, IParamManager* inController,
                               JuceBrevoniLib::IPresetManager* inPresetManager, int32_t inChangeSource)
    : mController(inController)
    , mPresetManager(inPresetManager)
    , mChangeSource(inChangeSource)
    , mIndexerParamIds(inIds.mIndexers)
    , mSampleParamIds(inIds.mSamples)
    , mProcessorPathParamIds(inIds.mProcessorPaths)
    , mExtensions(std::move(inContent.mExtensions))
    , mIgnoredExportExtensions(std::move(inContent.mDescription.mIgnoredExportExtensions))
    , mDefaultSamplesFolder(std::move(inContent.mDescription.mSamplesFolder))
{
    if (mController == nullptr)
        throw CException("[SamplesManager] Controller not initialized", kLocation, __LINE__);
    if (mPresetManager == nullptr)
        throw CException("[SamplesManager] Preset Manager not initialized", kLocation, __LINE__);
    for (uint32_t id : mSampleParamIds)
        mRegistrations.Register(*mController, id);
    for (uint32_t id : mProcessorPathParamIds)
        mRegistrations.Register(*mController, id);
    for (size_t i = 0; i < mIndexerParamIds.size(); ++i)
    {
        const std::string data = ReadData(mIndexerParamIds[i]);
        const int32_t capacity = data.empty() ? FilePathIndexer::kDefaultCapacity : FilePathIndexer(data).mCapacity;
        if (mTables.Find(static_cast<int32_t>(i)) == nullptr)
            mTables.GetTables().push_back(std::make_unique<FilePathIndexer>(static_cast<int32_t>(i), capacity));
    }
    if (mTables.GetTables().empty())
        throw CException("[SAMPLE MGR] Indexer count insufficient", kLocation, __LINE__);
    int32_t index = -1;
    AddIndexerPath(0, mDefaultSamplesFolder, index, -1);
    mPresetManager->AddListener(this);
    OnCurrentPresetChanged();
}

SamplesManager::~SamplesManager()
{
    mPresetManager->RemoveListener(this);
}

bool SamplesManager::AddIndexerPath(int32_t inTableId, const std::string& inPath, int32_t& outIndex,
                                    int32_t inParentIndex)
{
    return mTables.AddIndexerPath(inTableId, inPath, outIndex, inParentIndex);
}

bool SamplesManager::SetIndexerPath(int32_t inTableId, int32_t inIndex, const std::string& inPath,
                                    int32_t inParentIndex)
{
    return mTables.SetIndexerPath(inTableId, inIndex, inPath, inParentIndex);
}

bool SamplesManager::SplitSamplePath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                                     int32_t& outIndex)
{
    const FilePathIndexer* table = mTables.Find(0);
    if (table == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "Unable to find indexer " << 0);
        return false;
    }
    return mTables.SplitPathByIndexer(*table, Canonical(inPath), outRoot, outRelativePath, outIndex);
}

SampleLoadResult SamplesManager::ResolveSamplePath(const AudioSample& inSample, std::string& outPath)
{
    return mTables.ResolveSamplePath(inSample, mExtensions, outPath);
}

SampleLoadResult SamplesManager::LoadSample(const AudioSample& inSample, uint32_t inSampleParamId, bool inRewrite,
                                            std::string& outPath)
{
    outPath.clear();
    const int64_t pathParam = ProcessorPathOf(inSampleParamId);
    if (pathParam < 0)
        return SampleNotManaged;
    const auto pathId = static_cast<uint32_t>(pathParam);
    const SampleLoadResult result = ResolveSamplePath(inSample, outPath);
    if (result != SampleOk)
    {
        WriteData(pathId, "");
        return result;
    }
    if (!SaveIndexerChain(inSample.mIndexerId))
        return SampleIndexerNotFound;
    if (outPath.size() > kMaxLoadedPathLength)
    {
        WriteData(pathId, "");
        return SamplePathTooLong;
    }
    WriteData(pathId, outPath);
    if (inRewrite)
        WriteData(inSampleParamId, SaveAudioSampleToString(inSample));
    return SampleOk;
}

SampleLoadResult SamplesManager::SetSamplePath(const std::string& inPath, uint32_t inSampleParamId,
                                               bool inAlsoProcessorPath)
{
    const AudioSample sample = MakeAudioSample(inPath);
    const bool managed = IsSampleParam(inSampleParamId);
    if (managed && SaveIndexerChain(sample.mIndexerId))
        WriteData(inSampleParamId, SaveAudioSampleToString(sample));
    if (!inAlsoProcessorPath)
        return SampleOk;
    if (!managed)
        return SampleNotManaged;
    const auto pathId = static_cast<uint32_t>(ProcessorPathOf(inSampleParamId));
    if (inPath.empty())
    {
        WriteData(pathId, "");
        return SampleEmptyPath;
    }
    return SetProcessorSamplePath(inPath, pathId);
}

SampleLoadResult SamplesManager::SetProcessorSamplePath(const std::string& inPath, uint32_t inParamId)
{
    if (inPath.size() >= kProcessorPathBytes)
    {
        WriteData(inParamId, "");
        return SamplePathTooLong;
    }
    WriteData(inParamId, inPath + '\0');
    return SampleOk;
}

SamplesManager::AudioSample SamplesManager::GetAudioSample(uint32_t inSampleParamId)
{
    if (!IsSampleParam(inSampleParamId))
        return AudioSample();
    const std::string data = ReadData(inSampleParamId);
    return data.empty() ? AudioSample() : AudioSample(data);
}

void SamplesManager::ReloadTable(size_t inPosition)
{
    auto& tables = mTables.GetTables();
    const std::string data = ReadData(mIndexerParamIds[inPosition]);
    std::unique_ptr<FilePathIndexer> read =
        data.empty() ? std::make_unique<FilePathIndexer>(-1, FilePathIndexer::kDefaultCapacity)
                     : std::make_unique<FilePathIndexer>(data);
    const bool hadEntries = read->mId >= 0 && read->mCount > 0;
    if (read->mId < 0)
        read = std::make_unique<FilePathIndexer>(static_cast<int32_t>(inPosition), read->mCapacity);
    if (inPosition < tables.size())
        tables[inPosition] = std::move(read);
    else
        tables.push_back(std::move(read));
    if (inPosition != 0)
        return;
    // Entry 0 of table 0 is always this machine's samples folder: a preset made
    // elsewhere then finds its samples here.
    int32_t index = -1;
    if (hadEntries)
        SetIndexerPath(0, 0, mDefaultSamplesFolder, -1);
    else
        AddIndexerPath(0, mDefaultSamplesFolder, index, -1);
    // Only a root to look in: the presets' own roots stay as they were stored.
    if (!mProductSamplesFolder.empty())
        AddIndexerPath(0, mProductSamplesFolder, index, -1);
}

void SamplesManager::SetProductSamplesFolder(const std::string& inFolder)
{
    mProductSamplesFolder = inFolder + "/Samples/" + Resources::GetInstance()->GetProductName();
    if (!mIndexerParamIds.empty())
        ReloadTable(0);
}

void SamplesManager::OnCurrentPresetChanged()
{
    for (size_t i = 0; i < mIndexerParamIds.size(); ++i)
        ReloadTable(i);
    for (uint32_t id : mSampleParamIds)
        ResolveAndNotify(id);
}

void SamplesManager::AnnounceSampleStatuses()
{
    for (const uint32_t id : mSampleParamIds)
    {
        std::string path;
        const SampleLoadResult result = ResolveSamplePath(GetAudioSample(id), path);
        NotifyListeners(id, result, path);
    }
}

void SamplesManager::ResolveAndNotify(uint32_t inSampleParamId)
{
    std::string path;
    const SampleLoadResult result = LoadSample(GetAudioSample(inSampleParamId), inSampleParamId, false, path);
    NotifyListeners(inSampleParamId, result, path);
}

// A listener may unregister itself while it is told.
void SamplesManager::NotifyListeners(uint32_t inSampleParamId, SampleLoadResult inResult, const std::string& inPath)
{
    const std::set<ISamplesManager::IListener*> listeners = mListeners;
    for (ISamplesManager::IListener* listener : listeners)
        listener->SampleStatusChanged(inSampleParamId, inResult, inPath);
}

void SamplesManager::ParamChangedNotification(uint32_t inParamId, const ParamValue*, int32_t inChangeSource)
{
    if (inChangeSource == kSourceInternal || mUpdating)
        return;
    mUpdating = true;
    try
    {
        if (IsSampleParam(inParamId))
            ResolveAndNotify(inParamId);
        const auto path = std::find(mProcessorPathParamIds.begin(), mProcessorPathParamIds.end(), inParamId);
        if (path != mProcessorPathParamIds.end())
            ProcessorPathChanged(mSampleParamIds[static_cast<size_t>(path - mProcessorPathParamIds.begin())], inParamId);
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("internal", CLog::kError, "Sample parameter change failed: " << error.what());
    }
    mUpdating = false;
}

// A path the engine side (or a host automation) wrote: relative paths are taken below
// the samples folder, and the reference follows unless it already names that file.
void SamplesManager::ProcessorPathChanged(uint32_t inSampleParamId, uint32_t inPathParamId)
{
    std::string text = UpToNul(ReadData(inPathParamId));
    const bool relative = !text.empty() && !Utf8ToPath(text).is_absolute();
    if (relative)
        text = mDefaultSamplesFolder + "/" + text;
    std::string resolved;
    if (ResolveSamplePath(GetAudioSample(inSampleParamId), resolved) == SampleOk &&
        Canonical(resolved) == Canonical(text))
        return;
    SetSamplePath(text, inSampleParamId, relative);
}

bool SamplesManager::SaveIndexerChain(int32_t inTableId)
{
    if (inTableId == -1)
        return false;
    std::set<int32_t> visited;
    for (int32_t id = inTableId; id != -1;)
    {
        const FilePathIndexer* table = mTables.Find(id);
        if (table == nullptr || !visited.insert(id).second || id < 0 ||
            static_cast<size_t>(id) >= mIndexerParamIds.size())
            return false;
        WriteData(mIndexerParamIds[static_cast<size_t>(id)], table->SaveToString());
        id = table->mParentId;
    }
    return true;
}

void SamplesManager::ResolveExportParamNames(SamplesManagerDescription& outDescription)
{
    const InstrumentParamDescProxy& descriptors = mController->GetParametersModifier().mParamDescProxy;
    const auto names = [&descriptors](const std::vector<uint32_t>& inIds)
    {
        std::vector<std::string> result;
        for (uint32_t id : inIds)
            result.push_back(descriptors.GetDescriptorFromParamId(id).mName);
        return result;
    };
    outDescription.mIndexerParamNames = names(mIndexerParamIds);
    outDescription.mSampleParamNames = names(mSampleParamIds);
    outDescription.mProcessorPathParamNames = names(mProcessorPathParamIds);
    outDescription.mIgnoredExportExtensions = mIgnoredExportExtensions;
    outDescription.mSamplesFolder = mDefaultSamplesFolder;
}

void SamplesManager::AddSampleFilesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles,
                                            const SamplesManagerDescription& inDescription,
                                            const std::string& inPrefix)
{
    SampleBundleFiles::AddSampleFilesToExport(ioPreset, ioFiles, inDescription, inPrefix);
}

void SamplesManager::ImportSamplesFromArchive(PresetData& ioPreset, std::vector<FileToImport>& ioFiles,
                                              const SamplesManagerDescription& inDescription,
                                              const std::string& inPrefix)
{
    SampleBundleFiles::ImportSamplesFromArchive(ioPreset, ioFiles, inDescription, inPrefix);
}

std::string SamplesManager::ReadData(uint32_t inParamId)
{
    int32_t size = 0;
    const void* data = nullptr;
    mController->GetParametersModifier().GetInternalValue(static_cast<int32_t>(inParamId), &size, &data);
    return size > 0 && data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                                       : std::string();
}

void SamplesManager::WriteData(uint32_t inParamId, const std::string& inBytes)
{
    const bool previous = std::exchange(mUpdating, true);
    mController->GetParametersModifier().SetInternalValue(static_cast<int32_t>(inParamId),
                                                          static_cast<int32_t>(inBytes.size()), inBytes.data(),
                                                          mChangeSource);
    mUpdating = previous;
}

int64_t SamplesManager::ProcessorPathOf(uint32_t inSampleParamId) const
{
    const auto found = std::find(mSampleParamIds.begin(), mSampleParamIds.end(), inSampleParamId);
    if (found == mSampleParamIds.end())
        return -1;
    const auto position = static_cast<size_t>(found - mSampleParamIds.begin());
    return position < mProcessorPathParamIds.size() ? static_cast<int64_t>(mProcessorPathParamIds[position]) : -1;
}

bool SamplesManager::IsSampleParam(uint32_t inParamId) const
{
    return std::find(mSampleParamIds.begin(), mSampleParamIds.end(), inParamId) != mSampleParamIds.end();
}
} // namespace Brevoni::WrapperLib
