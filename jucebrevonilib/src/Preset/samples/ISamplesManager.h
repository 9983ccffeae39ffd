#pragma once

#include "Preset/samples/SampleLoadResult.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What the sample widgets, the missing-samples popup and the bundle code ask of an
// instrument's samples manager.
class ISamplesManager
{
public:
    // The reference a preset stores for a sample: a path relative to entry mIndex of
    // the table mIndexerId, or a full path when mIndex is -1.
    struct AudioSample
    {
        static constexpr size_t kPathBytes = 256;
        static constexpr size_t kMaxPathLength = kPathBytes - 1;

        AudioSample();
        // The default record, then whatever the archive data holds; unreadable data
        // is logged and leaves the default values for what could not be read.
        explicit AudioSample(const std::string& inArchiveData);

        // Keeps at most kMaxPathLength bytes.
        void SetPath(const std::string& inPath);
        std::string GetPath() const;

        char mPath[kPathBytes];
        uint64_t mLength = 0;
        int32_t mIndexerId = -1;
        int32_t mIndex = -1;
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void SampleStatusChanged(uint32_t inSampleParamId, SampleLoadResult inResult,
                                         const std::string& inPath) = 0;
    };

    virtual ~ISamplesManager() = default;

    virtual bool AddIndexerPath(int32_t inTableId, const std::string& inPath, int32_t& outIndex,
                                int32_t inParentIndex) = 0;
    virtual bool SplitSamplePath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                                 int32_t& outIndex) = 0;
    virtual SampleLoadResult ResolveSamplePath(const AudioSample& inSample, std::string& outPath) = 0;
    virtual bool SetIndexerPath(int32_t inTableId, int32_t inIndex, const std::string& inPath,
                                int32_t inParentIndex) = 0;
    virtual SampleLoadResult LoadSample(const AudioSample& inSample, uint32_t inSampleParamId, bool inRewrite,
                                        std::string& outPath) = 0;
    virtual SampleLoadResult SetSamplePath(const std::string& inPath, uint32_t inSampleParamId,
                                           bool inAlsoProcessorPath) = 0;
    virtual SampleLoadResult SetProcessorSamplePath(const std::string& inPath, uint32_t inParamId) = 0;
    virtual std::string GetDefaultSamplesFolder() const = 0;
    virtual AudioSample GetAudioSample(uint32_t inSampleParamId) = 0;
    virtual const std::vector<uint32_t>& GetSampleParamIds() const = 0;
    virtual const std::vector<std::string>& GetExtensions() const = 0;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }

protected:
    std::set<IListener*> mListeners;
};

std::string SaveAudioSampleToString(const ISamplesManager::AudioSample& inSample);
} // namespace Brevoni::JuceBrevoniLib
