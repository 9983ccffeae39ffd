#pragma once

#include "Preset/samples/ISamplesManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
// A samples manager that keeps the paths it is given and answers what the test sets:
// the empty path is "no sample" and a path over 259 bytes is too long, as with the
// real one; any other path gets mNextResult. Setting a sample with send tells the
// listeners, as a change of the sample parameter would.
class FakeSamplesManager : public Brevoni::JuceBrevoniLib::ISamplesManager
{
public:
    using SampleLoadResult = Brevoni::JuceBrevoniLib::SampleLoadResult;

    explicit FakeSamplesManager(std::vector<std::uint32_t> inIds, bool inTellsListeners = true)
        : mIds(std::move(inIds)), mTellsListeners(inTellsListeners)
    {
    }

    SampleLoadResult SetSamplePath(const std::string& inPath, std::uint32_t inId, bool inSend) override
    {
        mCalls.emplace_back(inPath, inId);
        SampleLoadResult result = mNextResult;
        if (inPath.empty())
            result = Brevoni::JuceBrevoniLib::SampleEmptyPath;
        else if (inPath.size() > 259)
            result = Brevoni::JuceBrevoniLib::SamplePathTooLong;
        if (result != Brevoni::JuceBrevoniLib::SamplePathTooLong)
            mStored[inId].SetPath(inPath);
        if (inSend && mTellsListeners)
            Tell(inId, result, inPath);
        return result;
    }

    void Tell(std::uint32_t inId, SampleLoadResult inResult, const std::string& inPath)
    {
        const auto listeners = mListeners;
        for (IListener* listener : listeners)
            listener->SampleStatusChanged(inId, inResult, inPath);
    }

    std::size_t ListenerCount() const { return mListeners.size(); }

    AudioSample GetAudioSample(std::uint32_t inId) override { return mStored[inId]; }
    SampleLoadResult ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override
    {
        outPath = inSample.GetPath();
        return mResolveResult;
    }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetExtensions() const override { return mExtensions; }

    bool AddIndexerPath(std::int32_t, const std::string&, std::int32_t&, std::int32_t) override { return false; }
    bool SplitSamplePath(const std::string&, std::string&, std::string&, std::int32_t&) override { return false; }
    bool SetIndexerPath(std::int32_t, std::int32_t, const std::string&, std::int32_t) override { return false; }
    SampleLoadResult LoadSample(const AudioSample&, std::uint32_t, bool, std::string&) override
    {
        return Brevoni::JuceBrevoniLib::SampleNotManaged;
    }
    SampleLoadResult SetProcessorSamplePath(const std::string&, std::uint32_t) override
    {
        return Brevoni::JuceBrevoniLib::SampleNotManaged;
    }
    std::string GetDefaultSamplesFolder() const override { return {}; }

    std::vector<std::uint32_t> mIds;
    std::vector<std::string> mExtensions{".wav", ".aif"};
    std::vector<std::pair<std::string, std::uint32_t>> mCalls;
    std::map<std::uint32_t, AudioSample> mStored;
    SampleLoadResult mNextResult = Brevoni::JuceBrevoniLib::SampleOk;
    SampleLoadResult mResolveResult = Brevoni::JuceBrevoniLib::SampleOk;
    bool mTellsListeners;
};
} // namespace TestSupport
