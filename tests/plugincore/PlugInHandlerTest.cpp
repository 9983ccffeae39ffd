#include "BrevoniProcessor/PlugInHandler.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::GetProcessorInterfaceVersion;
using Brevoni::WrapperLib::PlugInHandler;

std::int32_t CountCalls(const TestEngine& inEngine, const std::string& inCall)
{
    return static_cast<std::int32_t>(std::count(inEngine.mCalls.begin(), inEngine.mCalls.end(), inCall));
}

class PlugInHandlerTest : public ::testing::Test
{
protected:
    PlugInHandler& MakeHandler(const TestEngine::Settings& inSettings = {})
    {
        mFactory.mSettings = inSettings;
        mHandler = std::make_unique<PlugInHandler>("TestEngine", &mFactory);
        return *mHandler;
    }
    TestEngine& Engine() { return *mFactory.mLast; }

    LogCapture mLog;
    TestEngineFactory mFactory;
    std::unique_ptr<PlugInHandler> mHandler;
};

TEST_F(PlugInHandlerTest, InitializeCollectsTheParametersByIdAndByName)
{
    PlugInHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.IsInitialized());
    EXPECT_EQ(Engine().mHandler, &handler);

    const auto& infos = handler.GetParamInfos();
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_STREQ(infos.at(100).mName, "Param0");
    EXPECT_EQ(infos.at(101).mValuesNb, 5);
    // Pre-filled fields the engine did not write keep their defaults.
    EXPECT_EQ(infos.at(102).mMax, 1.0f);
    EXPECT_EQ(infos.at(102).mType, ParamInfo::kType_Float);
    const auto& ids = handler.GetParamIdsByName();
    EXPECT_EQ(ids.at("Param2"), 102);
}

TEST_F(PlugInHandlerTest, InfoIsCopiedAsFarAsTheInterfaceVersionKnowsIt)
{
    struct Case
    {
        bool mLegacy;
        std::int32_t mVersion;
        std::int32_t mExpectedVersion;
        std::int32_t mExpectedBlockSize;
        std::int32_t mExpectedAux;
    };
    const Case cases[] = {
        {true, 4, 0, 0, 0}, {false, 1, 0, 0, 0}, {false, 2, 2, 32, 0}, {false, 3, 3, 32, 0}, {false, 4, 4, 32, 2},
    };
    for (const Case& testCase : cases)
    {
        TestEngine::Settings settings;
        settings.mVersion = testCase.mVersion;
        settings.mAux = 2;
        settings.mFeedback = 1;
        PlugInHandler& handler = MakeHandler(settings);
        ASSERT_TRUE(handler.Initialize(testCase.mLegacy));
        const ProcessorInfo& info = handler.GetInfo();
        EXPECT_EQ(info.mParameterNumber, 3) << testCase.mVersion;
        EXPECT_EQ(info.mOutputChannelCount, 2);
        EXPECT_EQ(info.mInputChannelCount, 2);
        EXPECT_EQ(info.mFeedbackChannelCount, testCase.mExpectedVersion >= 2 ? 1 : 0);
        EXPECT_EQ(info.mBlockSize, testCase.mExpectedBlockSize);
        EXPECT_EQ(info.mVersion, testCase.mExpectedVersion);
        // The blocks use what the processor implements, even where the info is legacy.
        EXPECT_EQ(handler.GetInterfaceVersion(), static_cast<unsigned>(testCase.mVersion));
        EXPECT_EQ(info.mAuxInputCount, testCase.mExpectedAux);
        EXPECT_EQ(handler.GetRebufferizer().IsReady(), testCase.mExpectedVersion >= 2);
    }
}

TEST_F(PlugInHandlerTest, InterfaceVersionOfAProcessor)
{
    EXPECT_EQ(GetProcessorInterfaceVersion(nullptr), 0u);
    TestEngine::Settings settings;
    settings.mVersion = 3;
    TestEngine engine(settings);
    EXPECT_EQ(GetProcessorInterfaceVersion(&engine), 3u);
}

TEST_F(PlugInHandlerTest, InitializeRefusals)
{
    PlugInHandler withoutProcessor("none", nullptr);
    EXPECT_FALSE(withoutProcessor.Initialize(false));

    PlugInHandler& handler = MakeHandler();
    Engine().mInitAnswer = false;
    EXPECT_FALSE(handler.Initialize(false));
    EXPECT_FALSE(handler.IsInitialized());

    TestEngine::Settings negative;
    negative.mOutputs = -1;
    EXPECT_FALSE(MakeHandler(negative).Initialize(false));

    EXPECT_TRUE(mLog.Contains("process | error | Processor has not been initialized"));
    EXPECT_TRUE(mLog.Contains("process | error | Processor init failed"));
    EXPECT_TRUE(mLog.Contains("process | error | Rebufferizer init failed"));
}

TEST_F(PlugInHandlerTest, ProcessorWithoutParametersInitialisesWithTheAssertionLine)
{
    TestEngine::Settings settings;
    settings.mParameters = 0;
    PlugInHandler& handler = MakeHandler(settings);
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.GetParamInfos().empty());
    EXPECT_TRUE(handler.GetParamIdsByName().empty());

    const std::vector<std::string> entries = mLog.Entries();
    const std::regex assertion("process \\| error \\| assert fail  => mProcessor->GetInfo\\(\\)\\.mParameterNumber!=0\n"
                               "at file : PlugInHandler\\.cpp \\+[0-9]+\n"
                               "ERROR : mProcessor->GetInfo\\(\\)\\.mParameterNumber empty !");
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const std::string& inEntry) { return std::regex_match(inEntry, assertion); }));
}

TEST_F(PlugInHandlerTest, SetupProcessingRefusesEngineBlocksOf4096AndAbove)
{
    struct Case
    {
        std::int32_t mAnswer;
        bool mAccepted;
        const char* mLine;
    };
    const Case cases[] = {
        {4096, false, "process | error | New buffer size (4096) is bigger than max allowed (4096)"},
        {-1, false, "process | error | New buffer size (-1) is bigger than max allowed (4096)"},
        {0, false, "process | error | New buffer size (0) cannot hold an engine block"},
        {4095, true, "process | notice | Changed rebufferized buffer size to 4095 samples"},
    };
    for (const Case& testCase : cases)
    {
        TestEngine::Settings settings;
        settings.mSetupAnswer = testCase.mAnswer;
        PlugInHandler& handler = MakeHandler(settings);
        ASSERT_TRUE(handler.Initialize(false));
        const float rate = 48000.0f;
        EXPECT_EQ(handler.SetupProcessing(&rate), testCase.mAccepted) << testCase.mAnswer;
        EXPECT_TRUE(mLog.Contains(testCase.mLine)) << testCase.mLine;
        // A version-4 engine is told its block size before it is checked.
        EXPECT_EQ(Engine().mInfo.mBlockSize, testCase.mAnswer);
        EXPECT_EQ(Engine().mSetupRate, 48000.0);
        EXPECT_EQ(Engine().mSampleRate, testCase.mAccepted ? 48000.0f : 0.0f);
        // No hidden engine block of a size the handler has no room for.
        EXPECT_EQ(handler.Settle(), testCase.mAccepted) << testCase.mAnswer;
    }
    EXPECT_EQ(mHandler->GetRebufferizer().GetBlockSize(), 4095);
    EXPECT_TRUE(mLog.Contains("process | notice | SetUpProcessing to audio engine, samplerate=48000"));
}

TEST_F(PlugInHandlerTest, SetupProcessingByVersion)
{
    const float rate = 44100.0f;
    EXPECT_FALSE(MakeHandler().SetupProcessing(&rate));
    EXPECT_TRUE(mLog.Contains("init | error | PlugInHandler : audio engine not yet initialized"));

    // A legacy or version-1 engine only gets the rate.
    PlugInHandler& legacy = MakeHandler();
    ASSERT_TRUE(legacy.Initialize(true));
    EXPECT_TRUE(legacy.SetupProcessing(&rate));
    EXPECT_EQ(Engine().mSetupRate, 0.0);
    EXPECT_EQ(Engine().mSampleRate, 44100.0f);

    // Version 2 has its block size checked, but its info is not written back.
    TestEngine::Settings settings;
    settings.mVersion = 2;
    settings.mSetupAnswer = 64;
    PlugInHandler& second = MakeHandler(settings);
    ASSERT_TRUE(second.Initialize(false));
    EXPECT_TRUE(second.SetupProcessing(&rate));
    EXPECT_EQ(second.GetRebufferizer().GetBlockSize(), 64);
    EXPECT_EQ(second.GetInfo().mBlockSize, 32);
    EXPECT_EQ(Engine().mInfo.mBlockSize, 32);
}

TEST_F(PlugInHandlerTest, HostBlocksReachTheEngineWholeOrInEngineBlocksByVersion)
{
    struct Case
    {
        bool mLegacy;
        std::int32_t mVersion;
        const char* mCall;
        std::int32_t mCalls;
    };
    const Case cases[] = {
        {true, 4, "Process", 1},
        {false, 2, "Process", 1},
        {false, 3, "ProcessBlockV3", 3},
        {false, 4, "ProcessBlockV4", 3},
    };
    for (const Case& testCase : cases)
    {
        TestEngine::Settings settings;
        settings.mVersion = testCase.mVersion;
        PlugInHandler& handler = MakeHandler(settings);
        ASSERT_TRUE(handler.Initialize(testCase.mLegacy));
        const float rate = 44100.0f;
        ASSERT_TRUE(handler.SetupProcessing(&rate));
        HostBlock host(2, 2);
        EXPECT_TRUE(handler.Process(&host.Record(100)));
        EXPECT_EQ(CountCalls(Engine(), testCase.mCall), testCase.mCalls) << testCase.mVersion;
        EXPECT_EQ(Engine().mBlocks.size(), static_cast<std::size_t>(testCase.mCalls));
        EXPECT_EQ(Engine().mBlocks.front().mSampleCount, testCase.mCalls == 1 ? 100 : 32);
    }
    EXPECT_EQ(mHandler->GetRebufferizer().GetFillPosition(), 4);
}

TEST_F(PlugInHandlerTest, StateAndParameterCallsWaitForInitialisation)
{
    PlugInHandler& handler = MakeHandler();
    std::uint64_t size = 0;
    void* buffer = nullptr;
    float value = 0.0f;
    std::int32_t dataSize = 3;
    EXPECT_FALSE(handler.SetState("abc", 3));
    EXPECT_FALSE(handler.GetState(buffer, &size));
    EXPECT_FALSE(handler.SetParameter(100, 0.5f));
    EXPECT_FALSE(handler.GetParameter(0, &value));
    EXPECT_FALSE(handler.SetParameterData(5, "abc", &dataSize));
    EXPECT_FALSE(handler.GetParameterData(5, nullptr, &dataSize));
    EXPECT_TRUE(mLog.Contains("state | error | call SetState before plug engine initialization"));
    EXPECT_TRUE(mLog.Contains("state | error | call GetState before plug engine initialization"));
    EXPECT_TRUE(Engine().mCalls.empty());

    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.SetState("abc", 3));
    EXPECT_EQ(Engine().mLastState, "abc");
    char target[8];
    buffer = target;
    EXPECT_TRUE(handler.GetState(buffer, &size));
    EXPECT_EQ(Engine().mLastGetStateBuffer, target);
    EXPECT_EQ(size, 42u);
    EXPECT_TRUE(handler.SetParameter(0, 0.25f));
    EXPECT_TRUE(handler.GetParameter(0, &value));
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(handler.SetParameterData(5, "abc", &dataSize));
    ASSERT_EQ(Engine().mParameterData.size(), 1u);
    EXPECT_EQ(Engine().mParameterData[0].second, "abc");
}

TEST_F(PlugInHandlerTest, TerminateAndInitialiseAgain)
{
    EXPECT_FALSE(MakeHandler().Terminate());
    EXPECT_TRUE(mLog.Contains("process | error | ERROR : Handler is not initialized, always call initialize first"));

    PlugInHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.Initialize(false));
    ASSERT_TRUE(handler.Terminate());
    EXPECT_FALSE(handler.IsInitialized());
    EXPECT_TRUE(handler.GetParamInfos().empty());
    HostBlock host(2, 2);
    EXPECT_FALSE(handler.Process(&host.Record(32)));
    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.Process(&host.Record(32)));
}

// The engine's stores are gone once it was asked to stop, whatever it answered.
TEST_F(PlugInHandlerTest, EngineThatRefusesToTerminateIsNotProcessedAgainUntilInitialised)
{
    PlugInHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.Initialize(false));
    Engine().mTerminateAnswer = false;
    EXPECT_FALSE(handler.Terminate());
    EXPECT_TRUE(handler.IsInitialized());

    HostBlock host(2, 2);
    std::fill(host.mOutputs[0].begin(), host.mOutputs[0].end(), 0.5f);
    EXPECT_FALSE(handler.Process(&host.Record(64)));
    EXPECT_EQ(CountCalls(Engine(), "ProcessBlockV4"), 0);
    EXPECT_EQ(host.mOutputs[0][63], 0.0f);

    ASSERT_TRUE(handler.Initialize(false));
    EXPECT_TRUE(handler.Process(&host.Record(64)));
    Engine().mTerminateAnswer = true;
}

TEST_F(PlugInHandlerTest, DestructionTerminatesAnInitialisedEngine)
{
    PlugInHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.Initialize(false));
    bool terminated = false;
    Engine().mOnTerminate = [&terminated] { terminated = true; };
    mHandler.reset();
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(mLog.Contains("process | info | Dtor (call terminate) for plugins TestEngine..."));
}

TEST_F(PlugInHandlerTest, EngineLogLinesGoToTheExternalChannelByType)
{
    PlugInHandler& handler = MakeHandler();
    handler.Log("careful", 1);
    handler.Log("broken", 2);
    handler.Log("hello", 7);
    handler.Log(nullptr, 0);
    const std::vector<std::string> expected = {"external | warning | careful", "external | error | broken",
                                               "external | notice | hello", "external | notice | "};
    EXPECT_EQ(mLog.Entries(), expected);
}

TEST_F(PlugInHandlerTest, DumpDataWritesTheBlockToATimeNamedFile)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarsine-dump-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    const char block[] = {'a', '\0', 'b', '\n', 'c'};
    MakeHandler().DumpData(block, sizeof(block));

    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    std::filesystem::current_path(previous);
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    const std::regex pattern("[A-Z][a-z]{2}[A-Z][a-z]{2}[0-9]{1,2}[0-9]{2}:[0-9]{2}:[0-9]{2}[0-9]{4}\\.dumplog");
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    std::ifstream file(files[0], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string(block, sizeof(block)));
    EXPECT_TRUE(mLog.Contains("external | notice | Dump data in file " + name));
    std::filesystem::remove_all(folder);
}
} // namespace
} // namespace BrevoniTest
