// Drives the built shared library exactly as the plug-in does: load it by
// path, resolve its only export and reach everything else through the
// interface header.
#include "basictools/platform/DynamicLibrary.h"
#include "common/AllocationCounter.h"
#include "processor/interface/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
struct FactoryDeleter
{
    void operator()(IProcessorFactory* inFactory) const { delete inFactory; }
};
struct ProcessorDeleter
{
    void operator()(IProcessor* inProcessor) const { delete inProcessor; }
};
using FactoryPtr = std::unique_ptr<IProcessorFactory, FactoryDeleter>;
using ProcessorPtr = std::unique_ptr<IProcessor, ProcessorDeleter>;

class ProcessorLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mLibrary.Open(TARSINE_PROCESSOR_LIBRARY)) << mLibrary.GetLastError();
        mGetFactory = mLibrary.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        ASSERT_NE(mGetFactory, nullptr) << mLibrary.GetLastError();
    }

    FactoryPtr MakeFactory() { return FactoryPtr(mGetFactory()); }

    // A processor set up the way the plug-in does before the first block.
    ProcessorPtr MakeReadyProcessor(float inSampleRate = 48000.0f)
    {
        FactoryPtr factory = MakeFactory();
        ProcessorPtr processor(factory->CreateProcessor());
        auto* v4 = dynamic_cast<IProcessor_V4*>(processor.get());
        EXPECT_NE(v4, nullptr);
        EXPECT_TRUE(processor->Init(nullptr, false, 0));
        EXPECT_EQ(v4->SetupProcessing(inSampleRate), 32);
        EXPECT_TRUE(processor->SetSampleRate(&inSampleRate));
        return processor;
    }

    Brevoni::Platform::DynamicLibrary mLibrary;
    GetProcessorFactoryFunction mGetFactory = nullptr;
};

// Output buffers of an engine block, pre-filled with a value the engine never
// writes so that untouched samples show.
struct EngineBlock
{
    static constexpr float kUntouched = 12345.0f;

    explicit EngineBlock(int inChannels, int inSamples = 32)
        : mSamples(static_cast<std::size_t>(inChannels), std::vector<float>(static_cast<std::size_t>(inSamples), kUntouched))
    {
        for (auto& channel : mSamples)
            mChannels.push_back(channel.data());
        mData.mOutputs = mChannels.data();
        mData.mOutputChannelCount = inChannels;
        mData.mSampleCount = inSamples;
    }

    std::vector<std::vector<float>> mSamples;
    std::vector<float*> mChannels;
    BrevoniProcessData mData;
};

IProcessor_V4* AsV4(const ProcessorPtr& inProcessor)
{
    return dynamic_cast<IProcessor_V4*>(inProcessor.get());
}
} // namespace

TEST_F(ProcessorLibrary, FactoriesAreIndependentAndCarryTheirTexts)
{
    FactoryPtr first = MakeFactory();
    FactoryPtr second = MakeFactory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    for (IProcessorFactory* factory : {first.get(), second.get()})
    {
        EXPECT_EQ(factory->GetInterfaceVersion(), 4);
        EXPECT_STREQ(factory->mVersion, "?.?.?");
        EXPECT_STREQ(factory->mVendor, "Brevoni");
        EXPECT_STREQ(factory->mName, "Tarsine");
        EXPECT_NE(std::memchr(factory->mVersion, 0, sizeof(factory->mVersion)), nullptr);
    }
    // The plug-in reads the texts at fixed offsets of the object.
    const auto* bytes = reinterpret_cast<const char*>(first.get());
    EXPECT_STREQ(bytes + 8, "?.?.?");
    EXPECT_STREQ(bytes + 264, "Brevoni");
    EXPECT_STREQ(bytes + 520, "Tarsine");

    first.reset();
    ProcessorPtr processor(second->CreateProcessor());
    ASSERT_NE(processor, nullptr);
}

TEST_F(ProcessorLibrary, ProcessorOutlivesItsFactory)
{
    FactoryPtr factory = MakeFactory();
    ProcessorPtr processor(factory->CreateProcessor());
    ProcessorPtr other(factory->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_NE(processor.get(), other.get());
    factory.reset();

    ASSERT_TRUE(processor->Init(nullptr, false, 0));
    EngineBlock block(2);
    EXPECT_TRUE(AsV4(processor)->ProcessBlockV4(&block.mData));
    EXPECT_EQ(block.mSamples[0][0], 0.0f);
}

TEST_F(ProcessorLibrary, DescribesItselfAfterInit)
{
    FactoryPtr factory = MakeFactory();
    ProcessorPtr processor(factory->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_NE(dynamic_cast<IProcessor_V2*>(processor.get()), nullptr);
    EXPECT_NE(dynamic_cast<IProcessor_V3*>(processor.get()), nullptr);
    IProcessor_V4* v4 = AsV4(processor);
    ASSERT_NE(v4, nullptr);
    EXPECT_EQ(processor->GetInfo().mParameterNumber, 0);

    struct NullHandler : IProcessorHandler
    {
        void Log(const char*, int) override {}
        void DumpData(const void*, std::size_t) override {}
    } handler;
    ASSERT_TRUE(processor->Init(&handler, true, 7));
    EXPECT_EQ(processor->mHandler, &handler);

    const ProcessorInfo& info = processor->GetInfo();
    EXPECT_EQ(&info, &processor->mInfo);
    const std::int32_t expected[7] = {1114, 2, 0, 0, 32, 4, 0};
    EXPECT_EQ(std::memcmp(&info, expected, sizeof(expected)), 0);
    EXPECT_EQ(processor->mLegacyInfo.mParameterNumber, 1114);
    EXPECT_EQ(processor->mLegacyInfo.mVersion, 3);
    EXPECT_EQ(processor->GetParameterCount(), 1114);
    EXPECT_EQ(processor->GetProcessorVersion(), 4);

    for (double rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 0.0})
        EXPECT_EQ(v4->SetupProcessing(rate), 32) << rate;
    EXPECT_EQ(v4->GetLatencySamples(), 32);
    EXPECT_TRUE(processor->Terminate());
}

TEST_F(ProcessorLibrary, SilentWithoutNotes)
{
    ProcessorPtr processor = MakeReadyProcessor();
    for (int index = 0; index < 200; ++index)
    {
        EngineBlock block(2);
        block.mData.mTransportV3.mPlaying = static_cast<std::uint8_t>(index / 50 % 2);
        ASSERT_TRUE(AsV4(processor)->ProcessBlockV4(&block.mData));
        for (const auto& channel : block.mSamples)
            for (float sample : channel)
                ASSERT_EQ(sample, 0.0f);
    }
}

TEST_F(ProcessorLibrary, LeavesMissingChannelsUnwritten)
{
    ProcessorPtr processor = MakeReadyProcessor();
    IProcessor_V4* v4 = AsV4(processor);

    EngineBlock leftMissing(2);
    leftMissing.mChannels[0] = nullptr;
    ASSERT_TRUE(v4->ProcessBlockV4(&leftMissing.mData));
    EXPECT_EQ(leftMissing.mSamples[0][0], EngineBlock::kUntouched);
    EXPECT_EQ(leftMissing.mSamples[1][31], 0.0f);

    EngineBlock rightMissing(2);
    rightMissing.mChannels[1] = nullptr;
    ASSERT_TRUE(v4->ProcessBlockV4(&rightMissing.mData));
    EXPECT_EQ(rightMissing.mSamples[0][31], 0.0f);
    EXPECT_EQ(rightMissing.mSamples[1][0], EngineBlock::kUntouched);

    // A record with one output channel has no second pointer to write through.
    EngineBlock mono(1);
    ASSERT_TRUE(v4->ProcessBlockV4(&mono.mData));
    EXPECT_EQ(mono.mSamples[0][0], 0.0f);

    EngineBlock noChannels(2);
    noChannels.mData.mOutputs = nullptr;
    EXPECT_TRUE(v4->ProcessBlockV4(&noChannels.mData));
    EXPECT_FALSE(v4->ProcessBlockV4(nullptr));
}

TEST_F(ProcessorLibrary, OlderProcessCallsAreRefused)
{
    ProcessorPtr processor = MakeReadyProcessor();
    EngineBlock block(2);
    EXPECT_FALSE(processor->Process(&block.mData));
    EXPECT_FALSE(AsV4(processor)->ProcessBlockV3(&block.mData));
    EXPECT_EQ(block.mSamples[0][0], EngineBlock::kUntouched);
}

TEST_F(ProcessorLibrary, IgnoresParameterIndicesOutsideItsRange)
{
    ProcessorPtr processor = MakeReadyProcessor();
    for (std::int32_t index : {-1, 1114, 5000, INT_MIN, INT_MAX})
    {
        EXPECT_FALSE(processor->SetParameter(index, 0.5f)) << index;
        float value = -7.0f;
        EXPECT_FALSE(processor->GetParameter(index, &value)) << index;
        EXPECT_EQ(value, -7.0f);
        ParamInfo info;
        std::int32_t id = -1;
        EXPECT_FALSE(processor->GetParameterInfo(index, &id, &info)) << index;
        EXPECT_EQ(id, -1);
        EXPECT_EQ(info.mName[0], '\0');
        EXPECT_FALSE(processor->GetParameterInfoAt(index, &info));
    }
    EXPECT_FALSE(processor->GetParameter(0, nullptr));
    EXPECT_FALSE(processor->GetParameterInfo(0, nullptr, nullptr));

    float value = 0.0f;
    EXPECT_TRUE(processor->SetParameter(12, 0.6f));
    EXPECT_TRUE(processor->GetParameter(12, &value));
    // Read back from the engine's 16-bit word: 9830 / 16384.
    EXPECT_FLOAT_EQ(value, 9830.0f / 16384.0f);
}

TEST_F(ProcessorLibrary, NoteColoursKeepTheLowByteOfTheTruncatedValue)
{
    ProcessorPtr processor = MakeReadyProcessor();
    struct Case
    {
        std::int32_t mIndex;
        float mValue;
        float mStored;
    };
    const Case cases[] = {{1000, 3.7f, 3.0f}, {1000, 300.0f, 44.0f}, {986, 255.9f, 255.0f}, {1113, -3.0f, 253.0f}};
    for (const Case& testCase : cases)
    {
        EXPECT_TRUE(processor->SetParameter(testCase.mIndex, testCase.mValue));
        float value = -1.0f;
        EXPECT_TRUE(processor->GetParameter(testCase.mIndex, &value));
        EXPECT_EQ(value, testCase.mStored) << testCase.mIndex << " " << testCase.mValue;
    }
}

TEST_F(ProcessorLibrary, DescribesItsParameters)
{
    ProcessorPtr processor = MakeReadyProcessor();
    struct Case
    {
        std::int32_t mIndex;
        const char* mName;
        std::int32_t mValuesNb;
        std::int32_t mType;
        std::int64_t mDataSize;
    };
    const Case cases[] = {
        {986, "NoteColor1", 0, ParamInfo::kType_Float, 0},
        {1113, "NoteColor128", 0, ParamInfo::kType_Float, 0},
        {967, "UNUSED", 0, ParamInfo::kType_Float, 0},
        {981, "TOOLTIP_TEXT", 0, ParamInfo::kType_Data, 256},
        {928, "SplitKey", 98, ParamInfo::kType_Float, 0},
        {966, "Polyphon", 31, ParamInfo::kType_Float, 0},
        {559, "PROG1_SeqQ", 129, ParamInfo::kType_Float, 0},
        {0, "PROG1_LfoRate", 0, ParamInfo::kType_Float, 0},
    };
    for (const Case& testCase : cases)
    {
        ParamInfo info;
        std::int32_t id = -1;
        ASSERT_TRUE(processor->GetParameterInfo(testCase.mIndex, &id, &info)) << testCase.mIndex;
        EXPECT_EQ(id, testCase.mIndex);
        EXPECT_STREQ(info.mName, testCase.mName);
        EXPECT_EQ(info.mValuesNb, testCase.mValuesNb) << testCase.mIndex;
        EXPECT_EQ(info.mType, testCase.mType) << testCase.mIndex;
        EXPECT_EQ(info.mDataSize, testCase.mDataSize) << testCase.mIndex;
        EXPECT_EQ(info.mMin, 0.0f);
        EXPECT_EQ(info.mMax, 1.0f);
    }
    // The plug-in reads every description before it binds parameters.
    for (std::int32_t index = 0; index < processor->GetInfo().mParameterNumber; ++index)
    {
        ParamInfo info;
        ASSERT_TRUE(processor->GetParameterInfoAt(index, &info)) << index;
    }
}

TEST_F(ProcessorLibrary, StateSizeIsAskedFirstAndCheckedAfter)
{
    ProcessorPtr processor = MakeReadyProcessor();
    std::uint64_t size = 0;
    ASSERT_TRUE(processor->GetState(nullptr, &size));
    ASSERT_GT(size, 0u);
    const std::uint64_t needed = size;

    std::vector<std::uint8_t> buffer(needed + 8, 0xEE);
    for (std::uint64_t wrong : {needed - 1, needed + 1, std::uint64_t{1}})
    {
        size = wrong;
        EXPECT_FALSE(processor->GetState(buffer.data(), &size));
        EXPECT_EQ(size, needed);
        EXPECT_EQ(buffer[0], 0xEE);
    }
    EXPECT_FALSE(processor->GetState(buffer.data(), nullptr));

    size = needed;
    ASSERT_TRUE(processor->GetState(buffer.data(), &size));
    // Header word 0, "MULTI", then the version chunk: magic, 'info', length 12.
    const std::uint8_t start[] = {0,    0,    0,    0,    'M',  'U',  'L',  'T',  'I',  0,    0x6B,
                                  0x68, 0x63, 0x61, 0x6F, 0x66, 0x6E, 0x69, 12,   0,    0,    0,
                                  'v',  'e',  'r',  's',  'i',  'o',  'n',  0,    2,    0,    0,    0};
    ASSERT_GE(needed, sizeof(start));
    EXPECT_EQ(std::memcmp(buffer.data(), start, sizeof(start)), 0);
    // Every section ends with an empty 'end ' chunk and no attached records.
    const std::uint8_t end[] = {0x6B, 0x68, 0x63, 0x61, 0x20, 0x64, 0x6E, 0x65, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer.data() + needed - sizeof(end), end, sizeof(end)), 0);
    EXPECT_EQ(buffer[needed], 0xEE);
}

TEST_F(ProcessorLibrary, DataParametersAreEmptyAndAnIdleEngineReportsNothingNew)
{
    ProcessorPtr processor = MakeReadyProcessor();
    std::int32_t size = 99;
    EXPECT_TRUE(processor->GetParameterData(981, nullptr, &size));
    EXPECT_EQ(size, 0);
    const char block[4] = {1, 2, 3, 4};
    const std::int32_t blockSize = 4;
    EXPECT_TRUE(processor->SetParameterData(5, block, &blockSize));

    EngineBlock engineBlock(2);
    ASSERT_TRUE(AsV4(processor)->ProcessBlockV4(&engineBlock.mData));
    ParameterPacket* parameters = nullptr;
    ParameterDataRecord* data = nullptr;
    MidiPacket* midi = nullptr;
    std::int32_t count = -1;
    // The first collection reports what differs from the start; the next one
    // has nothing new.
    EXPECT_TRUE(processor->GetOutputParameters(&parameters, &count));
    EXPECT_TRUE(processor->GetOutputParameters(&parameters, &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(processor->GetOutputParameterData(&data, &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(processor->GetOutputMidi(&midi, &count));
    EXPECT_EQ(count, 0);
}

TEST_F(ProcessorLibrary, TooltipRequestDeliversTheEnginesTextOfAParameter)
{
    ProcessorPtr processor = MakeReadyProcessor();
    ASSERT_TRUE(processor->SetParameter(12, 0.6f));
    EngineBlock block(2);
    ASSERT_TRUE(AsV4(processor)->ProcessBlockV4(&block.mData));
    ParameterPacket* parameters = nullptr;
    std::int32_t count = -1;
    processor->GetOutputParameters(&parameters, &count);

    // The request comes with the host's parameters on the audio thread.
    bool requested = false;
    const BrevoniTest::AllocationCount allocated =
        BrevoniTest::CountAllocations([&] { requested = processor->SetParameter(982, 12.0f); });
    ASSERT_TRUE(requested);
    EXPECT_EQ(allocated.mAllocations, 0u);
    EXPECT_EQ(allocated.mFrees, 0u);
    ParameterDataRecord* data = nullptr;
    ASSERT_TRUE(processor->GetOutputParameterData(&data, &count));
    ASSERT_EQ(count, 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mId, 981);
    EXPECT_EQ(data->mSize, 256u);
    const std::string text(static_cast<const char*>(data->mData));
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), " Hz") << text;
    // Delivered once.
    EXPECT_FALSE(processor->GetOutputParameterData(&data, &count));
    EXPECT_EQ(count, 0);
    // An index outside the filter's parameters asks for nothing.
    ASSERT_TRUE(processor->SetParameter(982, 2000.0f));
    EXPECT_FALSE(processor->GetOutputParameterData(&data, &count));
}

TEST_F(ProcessorLibrary, RefusesUnusableSampleRates)
{
    ProcessorPtr processor = MakeReadyProcessor();
    // Below 8 kHz and above 384 kHz the engine cannot keep its filters and delay lines stable.
    for (float rate : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       4000.0f, 7999.0f, 384001.0f, 768000.0f})
        EXPECT_FALSE(processor->SetSampleRate(&rate)) << rate;
    EXPECT_FALSE(processor->SetSampleRate(nullptr));

    EngineBlock block(2);
    ASSERT_TRUE(AsV4(processor)->ProcessBlockV4(&block.mData));
    EXPECT_EQ(block.mSamples[0][0], 0.0f);
}

namespace
{
int CountThreads()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

bool IsMapped(const std::string& inPath)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.find(inPath) != std::string::npos)
            return true;
    }
    return false;
}

std::int32_t HeaderWordOf(IProcessor& ioProcessor)
{
    std::uint64_t size = 0;
    ioProcessor.GetState(nullptr, &size);
    std::vector<std::uint8_t> state(size);
    ioProcessor.GetState(state.data(), &size);
    std::int32_t headerWord = 0;
    std::memcpy(&headerWord, state.data(), sizeof(headerWord));
    return headerWord;
}
} // namespace

TEST(ProcessorLibraryUnload, AStateIsAppliedOnTheLibrarysThreadWhichEndsWithTheLibrary)
{
    const int threadsBefore = CountThreads();
    {
        Brevoni::Platform::DynamicLibrary library;
        ASSERT_TRUE(library.Open(TARSINE_PROCESSOR_LIBRARY)) << library.GetLastError();
        auto getFactory = library.GetFunction<GetProcessorFactoryFunction>(kGetProcessorFactoryName);
        ASSERT_NE(getFactory, nullptr);
        FactoryPtr factory(getFactory());
        ProcessorPtr processor(factory->CreateProcessor());
        ASSERT_TRUE(processor->Init(nullptr, false, 0));

        std::uint64_t size = 0;
        ASSERT_TRUE(processor->GetState(nullptr, &size));
        std::vector<std::uint8_t> state(size);
        ASSERT_TRUE(processor->GetState(state.data(), &size));
        const std::int32_t headerWord = 42;
        std::memcpy(state.data(), &headerWord, sizeof(headerWord));
        EXPECT_TRUE(processor->SetState(state.data(), state.size()));
        for (int attempt = 0; attempt < 1000 && HeaderWordOf(*processor) != headerWord; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(HeaderWordOf(*processor), headerWord);
        EXPECT_EQ(CountThreads(), threadsBefore + 1);

        processor.reset();
        factory.reset();
        // Deleting the processors leaves the thread to the library.
        EXPECT_EQ(CountThreads(), threadsBefore + 1);
        library.Close();
    }
    EXPECT_FALSE(IsMapped(TARSINE_PROCESSOR_LIBRARY));
    EXPECT_EQ(CountThreads(), threadsBefore);
}
