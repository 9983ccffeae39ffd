#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/IPresetManager.h"
#include "Preset/samples/ISamplesManager.h"
#include "Preset/PresetData.h"
#include "Preset/samples/SampleIndexerTables.h"
#include "Preset/samples/SamplesManagerDescription.h"
#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParamManager;
class ParamNameResolver;

// Keeps an instrument's sample references, its sample root tables and the file paths
// its engine reads in step: resolves each reference after every preset load and
// after every change, empties the engine's path when a sample is missing (so it never
// plays a stale file) and tells its listeners the outcome. Declared by the element
// "samplesmanager" of the instrument's actions file. Message thread only.
class SamplesManager : public JuceBrevoniLib::ISamplesManager, public JuceBrevoniLib::IPresetManager::IListener, public IParamAction
{
public:
    using AudioSample = JuceBrevoniLib::ISamplesManager::AudioSample;
    using SampleLoadResult = JuceBrevoniLib::SampleLoadResult;

    static constexpr size_t kProcessorPathBytes = 260;
    static constexpr size_t kMaxLoadedPathLength = 255;

    // The element's parameter names and extensions, and the instrument's samples folder.
    struct ElementContent
    {
        JuceBrevoniLib::SamplesManagerDescription mDescription;
        std::vector<std::string> mExtensions;
    };

    // Throws CException for an element that is malformed.
    static ElementContent GetAllParametersAndExtensions(const XMLNode& inElement, const std::string& inInstrumentName);
    // Throws CException for a missing element, an unknown parameter, a missing
    // controller or preset manager, or no indexer parameter.
    static std::unique_ptr<SamplesManager> Create(const XMLNode* inElement, const ParamNameResolver& inResolver,
                                                  IParamManager* inController, JuceBrevoniLib::IPresetManager* inPresetManager,
                                                  int32_t inChangeSource, const std::string& inInstrumentName);
    ~SamplesManager() override;
    SamplesManager(const SamplesManager&) = delete;
    SamplesManager& operator=(const SamplesManager&) = delete;

    // ISamplesManager
    bool AddIndexerPath(int32_t inTableId, const std::string& inPath, int32_t& outIndex,
                        int32_t inParentIndex) override;
    bool SplitSamplePath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                         int32_t& outIndex) override;
    SampleLoadResult ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override;
    bool SetIndexerPath(int32_t inTableId, int32_t inIndex, const std::string& inPath,
                        int32_t inParentIndex) override;
    SampleLoadResult LoadSample(const AudioSample& inSample, uint32_t inSampleParamId, bool inRewrite,
                                std::string& outPath) override;
    SampleLoadResult SetSamplePath(const std::string& inPath, uint32_t inSampleParamId,
                                   bool inAlsoProcessorPath) override;
    SampleLoadResult SetProcessorSamplePath(const std::string& inPath, uint32_t inParamId) override;
    std::string GetDefaultSamplesFolder() const override { return mDefaultSamplesFolder; }
    AudioSample GetAudioSample(uint32_t inSampleParamId) override;
    const std::vector<uint32_t>& GetSampleParamIds() const override { return mSampleParamIds; }
    const std::vector<std::string>& GetExtensions() const override { return mExtensions; }

    // IPresetManager::IListener
    void OnCurrentPresetChanged() override;

    // IParamListener
    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

    // Samples are also looked for in inFolder's "Samples/<product name>" (a staged
    // store pack's), until another folder is set.
    void SetProductSamplesFolder(const std::string& inFolder);
    const std::string& GetProductSamplesFolder() const { return mProductSamplesFolder; }

    // Resolves every sample held and tells each listener the outcome, so that one
    // registered late knows at once what is missing.
    void AnnounceSampleStatuses();

    bool SaveIndexerChain(int32_t inTableId);
    AudioSample MakeAudioSample(const std::string& inPath) { return mTables.MakeAudioSample(inPath); }

    // Bundles.
    void ResolveExportParamNames(JuceBrevoniLib::SamplesManagerDescription& outDescription);
    void AddSampleFilesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                std::vector<JuceBrevoniLib::FileToExport>& ioFiles,
                                const JuceBrevoniLib::SamplesManagerDescription& inDescription,
                                const std::string& inPrefix);
    void ImportSamplesFromArchive(JuceBrevoniLib::PresetData& ioPreset,
                                  std::vector<JuceBrevoniLib::FileToImport>& ioFiles,
                                  const JuceBrevoniLib::SamplesManagerDescription& inDescription,
                                  const std::string& inPrefix);

private:
    struct Ids
    {
        std::vector<uint32_t> mIndexers;
        std::vector<uint32_t> mSamples;
        std::vector<uint32_t> mProcessorPaths;
    };

    SamplesManager(const Ids& inIds, ElementContent inContent, IParamManager* inController,
                   JuceBrevoniLib::IPresetManager* inPresetManager, int32_t inChangeSource);

    std::string ReadData(uint32_t inParamId);
    void WriteData(uint32_t inParamId, const std::string& inBytes);
    // The processor path parameter paired with a sample parameter; -1 when none.
    int64_t ProcessorPathOf(uint32_t inSampleParamId) const;
    bool IsSampleParam(uint32_t inParamId) const;
    void ReloadTable(size_t inPosition);
    void ResolveAndNotify(uint32_t inSampleParamId);
    void NotifyListeners(uint32_t inSampleParamId, SampleLoadResult inResult, const std::string& inPath);
    void ProcessorPathChanged(uint32_t inSampleParamId, uint32_t inPathParamId);

    IParamManager* mController;
    JuceBrevoniLib::IPresetManager* mPresetManager;
    int32_t mChangeSource;
    JuceBrevoniLib::SampleIndexerTables mTables;
    std::vector<uint32_t> mIndexerParamIds;
    std::vector<uint32_t> mSampleParamIds;
    std::vector<uint32_t> mProcessorPathParamIds;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mIgnoredExportExtensions;
    std::string mDefaultSamplesFolder;
    std::string mProductSamplesFolder;
    bool mUpdating = false;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
