#pragma once

// A small engine of our own behind the processor interface, a host block holder and a
// log capture, shared by the tests of the engine hosting.

#include "BrevoniProcessor/BrevoniProcessData.h"
#include "BrevoniProcessor/ScopedDenormalFlush.h"
#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace BrevoniTest
{
using Brevoni::WrapperLib::BrevoniProcessData;
using Brevoni::WrapperLib::IProcessor;
using Brevoni::WrapperLib::IProcessor_V4;
using Brevoni::WrapperLib::IProcessorFactory;
using Brevoni::WrapperLib::IProcessorHandler;
using Brevoni::WrapperLib::MidiPacket;
using Brevoni::WrapperLib::ParameterDataRecord;
using Brevoni::WrapperLib::ParameterPacket;
using Brevoni::WrapperLib::ProcessorInfo;
using Brevoni::WrapperLib::ProcessorParamInfo;
using Brevoni::WrapperLib::TransportInfo;
using Brevoni::Processor::ParamInfo;

inline MidiPacket NoteOn(std::uint8_t inPitch, std::int32_t inOffset, std::uint8_t inVelocity = 100)
{
    return MidiPacket{0x90, inPitch, inVelocity, 0, inOffset, 3};
}

inline MidiPacket NoteOff(std::uint8_t inPitch, std::int32_t inOffset)
{
    return MidiPacket{0x80, inPitch, 0, 0, inOffset, 3};
}

// What the engine saw of one engine block (or one whole block for old versions).
struct SeenBlock
{
    std::int32_t mSampleCount = 0;
    std::int32_t mOutputChannelCount = 0;
    bool mHadInputList = false;
    std::vector<MidiPacket> mMidi;
    std::vector<ParameterPacket> mParameters;
    TransportInfo mTransport;
    TransportInfo mTransportV3;
    float mMusicalPosition = 0.0f;
    unsigned mControlState = 0;
};

// A deterministic instrument. Every note is a sawtooth of period pitch + 2 samples,
// started and stopped exactly at its packet's sample offset and counted in samples
// since the engine's start, so its output depends only on where events land; input
// channels are added through unchanged; parameter 0 is the output gain.
class TestEngine : public IProcessor_V4
{
public:
    struct Settings
    {
        std::int32_t mVersion = 4;
        std::int32_t mOutputs = 2;
        std::int32_t mInputs = 2;
        std::int32_t mFeedback = 0;
        std::int32_t mAux = 0;
        std::int32_t mBlockSize = 32;
        std::int32_t mParameters = 3;
        std::int32_t mSetupAnswer = 32;
        bool mRenders = true;
        bool mRecords = true;
    };

    explicit TestEngine(const Settings& inSettings)
        : mSettings(inSettings)
    {
        mInfo = ProcessorInfo{0,
                              inSettings.mOutputs,
                              inSettings.mInputs,
                              inSettings.mFeedback,
                              inSettings.mBlockSize,
                              inSettings.mVersion,
                              inSettings.mAux};
    }

    const ProcessorInfo& GetInfo() override { return mInfo; }
    bool Process(BrevoniProcessData* ioData) override
    {
        Note("Process");
        for (std::int32_t i = 0; i < ioData->mMidiCount; ++i)
            ProcessMidiEvent(&ioData->mMidi[i]);
        return Render(*ioData);
    }
    bool SetSampleRate(const float* inSampleRate) override
    {
        mSampleRate = *inSampleRate;
        return true;
    }
    bool Init(IProcessorHandler* inHandler, bool, std::int64_t) override
    {
        mHandler = inHandler;
        mInfo.mParameterNumber = mSettings.mParameters;
        return mInitAnswer;
    }
    bool Terminate() override
    {
        Note("Terminate");
        if (mOnTerminate)
            mOnTerminate();
        return mTerminateAnswer;
    }
    bool SetState(const void* inData, std::uint64_t inSize) override
    {
        mLastState.assign(static_cast<const char*>(inData), inSize);
        return true;
    }
    bool GetState(void* outBuffer, std::uint64_t* ioSize) override
    {
        mLastGetStateBuffer = outBuffer;
        *ioSize = 42;
        return true;
    }
    bool GetParameter(std::int32_t inIndex, float* outValue) override
    {
        *outValue = inIndex == 0 ? mGain : 0.0f;
        return true;
    }
    bool SetParameter(std::int32_t inIndex, float inValue) override
    {
        Note("SetParameter");
        if (inIndex == 0)
            mGain = inValue;
        mLastParameter = {inIndex, 0, inValue};
        return true;
    }
    bool SetParameterData(std::int32_t inId, const void* inData, const std::int32_t* inSize) override
    {
        Note("SetParameterData");
        if (mSettings.mRecords)
            mParameterData.emplace_back(inId, std::string(static_cast<const char*>(inData), *inSize));
        return true;
    }
    bool GetParameterInfoAt(std::int32_t inIndex, ParamInfo* outInfo) override
    {
        std::int32_t id = 0;
        return GetParameterInfo(inIndex, &id, outInfo);
    }
    // Engine ids are the index plus 100, so that maps by id and by index differ.
    bool GetParameterInfo(std::int32_t inIndex, std::int32_t* outId, ParamInfo* outInfo) override
    {
        if (inIndex < 0 || inIndex >= mSettings.mParameters)
            return false;
        *outId = inIndex + 100;
        std::snprintf(outInfo->mName, sizeof(outInfo->mName), "Param%d", inIndex);
        if (inIndex == 1)
            outInfo->mValuesNb = 5;
        return true;
    }
    std::int32_t GetProcessorVersion() override { return mSettings.mVersion; }
    std::int32_t GetParameterCount() override { return mSettings.mParameters; }
    bool ReservedQueryA() override { return false; }
    bool ProcessMidiEvent(const MidiPacket* inPacket) override
    {
        Note("ProcessMidiEvent");
        if (mPendingCount < mPending.size())
            mPending[mPendingCount++] = *inPacket;
        return true;
    }
    bool OnInit() override { return true; }
    bool OnTerminate() override { return true; }
    bool ReservedQueryB() override { return false; }
    bool BeginParameterChanges() override
    {
        Note("BeginParameterChanges");
        return true;
    }
    bool EndParameterChanges() override
    {
        Note("EndParameterChanges");
        return true;
    }
    bool GetOutputParameters(ParameterPacket** outList, std::int32_t* outCount) override
    {
        *outList = mOutputParameters.data();
        *outCount = static_cast<std::int32_t>(mOutputParameters.size());
        return !mOutputParameters.empty();
    }
    bool GetOutputParameterData(ParameterDataRecord** outList, std::int32_t* outCount) override
    {
        *outList = nullptr;
        *outCount = 0;
        return false;
    }
    bool GetOutputMidi(MidiPacket** outList, std::int32_t* outCount) override
    {
        *outList = mOutputMidi.data();
        *outCount = static_cast<std::int32_t>(mOutputMidi.size());
        return !mOutputMidi.empty();
    }
    std::int32_t SetupProcessing(double inSampleRate) override
    {
        mSetupRate = inSampleRate;
        return mSettings.mSetupAnswer;
    }
    bool ProcessBlockV3(BrevoniProcessData* ioData) override
    {
        Note("ProcessBlockV3");
        return Render(*ioData);
    }
    bool ProcessBlockV4(BrevoniProcessData* ioData) override
    {
        Note("ProcessBlockV4");
        if (mThrowInProcess)
            throw std::runtime_error("engine fault");
        return Render(*ioData);
    }
    std::int32_t GetLatencySamples() override { return mInfo.mBlockSize; }
    std::int32_t GetExtraLatency() override { return 0; }

    Settings mSettings;
    bool mInitAnswer = true;
    bool mTerminateAnswer = true;
    bool mThrowInProcess = false;
    std::function<void()> mOnTerminate;
    float mSampleRate = 0.0f;
    double mSetupRate = 0.0;
    float mGain = 1.0f;
    std::string mLastState;
    void* mLastGetStateBuffer = nullptr;
    ParameterPacket mLastParameter;
    std::vector<std::pair<std::int32_t, std::string>> mParameterData;
    std::vector<ParameterPacket> mOutputParameters;
    std::vector<MidiPacket> mOutputMidi;
    // Filled only when the settings ask for records.
    std::vector<std::string> mCalls;
    std::vector<SeenBlock> mBlocks;

private:
    struct Voice
    {
        bool mActive = false;
        std::int64_t mStart = 0;
        float mLevel = 0.0f;
    };

    void Note(const char* inCall)
    {
        if (mSettings.mRecords)
            mCalls.emplace_back(inCall);
    }

    bool Render(BrevoniProcessData& ioData)
    {
        if (mSettings.mRecords)
            Remember(ioData);
        const std::size_t pendingCount = mPendingCount;
        mPendingCount = 0;
        if (!mSettings.mRenders)
            return false;
        for (std::int32_t i = 0; i < ioData.mSampleCount; ++i)
        {
            const std::int64_t now = mSamplePosition + i;
            for (std::size_t e = 0; e < pendingCount; ++e)
            {
                if (mPending[e].mSampleOffset == i)
                    Apply(mPending[e], now);
            }
            const float value = mGain * Voices(now);
            for (std::int32_t channel = 0; channel < ioData.mOutputChannelCount; ++channel)
            {
                const float input = ioData.mInputs != nullptr && channel < ioData.mInputChannelCount
                                        ? ioData.mInputs[channel][i]
                                        : 0.0f;
                ioData.mOutputs[channel][i] = value + input;
            }
            for (std::int32_t channel = 0; channel < ioData.mFeedbackChannelCount; ++channel)
                ioData.mFeedback[channel][i] = 0.5f * value;
        }
        mSamplePosition += ioData.mSampleCount;
        return true;
    }

    void Apply(const MidiPacket& inPacket, std::int64_t inNow)
    {
        if (inPacket.mData1 >= mVoices.size())
            return;
        Voice& voice = mVoices[inPacket.mData1];
        const std::uint8_t kind = inPacket.mStatus & 0xF0;
        if (kind == 0x90 && inPacket.mData2 != 0)
            voice = Voice{true, inNow, inPacket.mData2 / 127.0f};
        else if (kind == 0x80 || kind == 0x90)
            voice.mActive = false;
    }

    float Voices(std::int64_t inNow) const
    {
        float sum = 0.0f;
        for (std::size_t pitch = 0; pitch < mVoices.size(); ++pitch)
        {
            const Voice& voice = mVoices[pitch];
            if (!voice.mActive)
                continue;
            const std::int64_t period = static_cast<std::int64_t>(pitch) + 2;
            sum += voice.mLevel * static_cast<float>((inNow - voice.mStart) % period) / static_cast<float>(period);
        }
        return sum;
    }

    void Remember(const BrevoniProcessData& inData)
    {
        SeenBlock seen;
        seen.mSampleCount = inData.mSampleCount;
        seen.mOutputChannelCount = inData.mOutputChannelCount;
        seen.mHadInputList = inData.mInputs != nullptr;
        seen.mMidi.assign(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(mPendingCount));
        seen.mParameters.assign(inData.mParameters, inData.mParameters + inData.mParameterCount);
        seen.mTransport = inData.mTransport;
        seen.mTransportV3 = inData.mTransportV3;
        seen.mMusicalPosition = inData.mMusicalPosition;
        seen.mControlState = Brevoni::WrapperLib::ScopedDenormalFlush::GetControlState();
        mBlocks.push_back(std::move(seen));
    }

    std::int64_t mSamplePosition = 0;
    std::array<Voice, 128> mVoices{};
    std::array<MidiPacket, 2048> mPending{};
    std::size_t mPendingCount = 0;
};

// Creates test engines with one set of settings and remembers the last one.
class TestEngineFactory : public IProcessorFactory
{
public:
    explicit TestEngineFactory(const TestEngine::Settings& inSettings = {})
        : mSettings(inSettings)
    {
    }
    std::int32_t GetInterfaceVersion() override { return 4; }
    IProcessor* CreateProcessor() override
    {
        mLast = new TestEngine(mSettings);
        return mLast;
    }

    TestEngine::Settings mSettings;
    TestEngine* mLast = nullptr;
};

// The channel buffers and event lists of one host block, with its record.
class HostBlock
{
public:
    HostBlock(std::int32_t inOutputs, std::int32_t inInputs, std::int32_t inFeedback = 0)
        : mOutputs(static_cast<std::size_t>(inOutputs), std::vector<float>(4096, 0.0f)),
          mInputs(static_cast<std::size_t>(inInputs), std::vector<float>(4096, 0.0f)),
          mFeedback(static_cast<std::size_t>(inFeedback), std::vector<float>(4096, 0.0f))
    {
        for (std::vector<float>& channel : mOutputs)
            mOutputPointers.push_back(channel.data());
        for (std::vector<float>& channel : mInputs)
            mInputPointers.push_back(channel.data());
        for (std::vector<float>& channel : mFeedback)
            mFeedbackPointers.push_back(channel.data());
    }

    // The record for a block of inSamples with the events added so far.
    BrevoniProcessData& Record(std::int32_t inSamples)
    {
        mRecord.mSampleCount = inSamples;
        mRecord.mOutputs = mOutputPointers.empty() ? nullptr : mOutputPointers.data();
        mRecord.mOutputChannelCount = static_cast<std::int32_t>(mOutputPointers.size());
        mRecord.mInputs = mInputPointers.empty() ? nullptr : mInputPointers.data();
        mRecord.mInputChannelCount = static_cast<std::int32_t>(mInputPointers.size());
        mRecord.mFeedback = mFeedbackPointers.empty() ? nullptr : mFeedbackPointers.data();
        mRecord.mFeedbackChannelCount = static_cast<std::int32_t>(mFeedbackPointers.size());
        mRecord.mMidi = mMidi.data();
        mRecord.mMidiCount = static_cast<std::int32_t>(mMidi.size());
        mRecord.mParameters = mParameters.data();
        mRecord.mParameterCount = static_cast<std::int32_t>(mParameters.size());
        mRecord.mData = mData.data();
        mRecord.mDataCount = static_cast<std::int32_t>(mData.size());
        return mRecord;
    }

    void ClearEvents()
    {
        mMidi.clear();
        mParameters.clear();
        mData.clear();
    }

    std::vector<std::vector<float>> mOutputs;
    std::vector<std::vector<float>> mInputs;
    std::vector<std::vector<float>> mFeedback;
    std::vector<float*> mOutputPointers;
    std::vector<float*> mInputPointers;
    std::vector<float*> mFeedbackPointers;
    std::vector<MidiPacket> mMidi;
    std::vector<ParameterPacket> mParameters;
    std::vector<ParameterDataRecord> mData;
    BrevoniProcessData mRecord;
};

// Keeps the messages the logger writes while the test runs; log.conf-style lines set
// channel thresholds.
class LogCapture : public Brevoni::CLog::Output
{
public:
    explicit LogCapture(const std::string& inConfiguration = "process debug\nexternal debug\ninit debug\nstate debug\n")
    {
        Brevoni::CLog::DestroyInstance();
        Brevoni::CLog* log = Brevoni::CLog::GetInstance();
        const std::filesystem::path conf =
            std::filesystem::temp_directory_path() /
            ("tarsine-enginehost-" + std::to_string(std::random_device()()) + ".conf");
        std::ofstream(conf) << inConfiguration;
        log->Configure(conf.string(), std::string());
        std::filesystem::remove(conf);
        log->mOutput = this;
    }
    ~LogCapture() override
    {
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        Brevoni::CLog::DestroyInstance();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const std::string& inLine) override { mLines.push_back(inLine); }

    // "channel | level | message" of every line, without the fields' padding.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const std::string& line : mLines)
        {
            // "[LOG] elapsed | thread | channel | level | message\n"
            std::vector<std::string> fields;
            std::size_t position = 0;
            for (int field = 0; field < 4; ++field)
            {
                const std::size_t end = line.find(" | ", position);
                fields.push_back(line.substr(position, end - position));
                position = end + 3;
            }
            const auto trimmed = [](std::string inText) {
                inText.erase(inText.find_last_not_of(' ') + 1);
                return inText;
            };
            entries.push_back(trimmed(fields[2]) + " | " + trimmed(fields[3]) + " | " +
                              line.substr(position, line.size() - position - 1));
        }
        return entries;
    }

    bool Contains(const std::string& inEntry) const
    {
        for (const std::string& entry : Entries())
        {
            if (entry == inEntry)
                return true;
        }
        return false;
    }

    std::vector<std::string> mLines;
};
} // namespace BrevoniTest
