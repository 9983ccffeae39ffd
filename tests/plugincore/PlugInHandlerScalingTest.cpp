#include "BrevoniProcessor/PlugInHandler.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::GetDiscreteProcessorValue;
using Brevoni::WrapperLib::ParamDescriptor;
using Brevoni::WrapperLib::PlugInHandler;

// The test engine announces 5 values for engine id 101 and none for 100.
constexpr std::int32_t kFiveValues = 101;
constexpr std::int32_t kNoCount = 100;

ParamDescriptor ThreeItems(std::int32_t inEngineId, std::vector<std::int32_t> inEngineValues = {0, 2, 4})
{
    ParamDescriptor descriptor;
    descriptor.mName = "Shape";
    descriptor.mIsDiscrete = true;
    descriptor.mItemNames = {"sine", "saw", "square"};
    descriptor.mItemProcessorValues = std::move(inEngineValues);
    descriptor.mEngineParamIndex = inEngineId;
    return descriptor;
}

class PlugInHandlerScalingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHandler = std::make_unique<PlugInHandler>("TestEngine", &mFactory);
        ASSERT_TRUE(mHandler->Initialize(false));
    }

    const ProcessorParamInfo& Info(std::int32_t inEngineId) { return mHandler->GetParamInfos().at(inEngineId); }

    LogCapture mLog{"parameters debug\ninternal debug\nprocess debug\n"};
    TestEngineFactory mFactory;
    std::unique_ptr<PlugInHandler> mHandler;
};

TEST_F(PlugInHandlerScalingTest, DiscreteValuesTravelBetweenItemsAndEngineIntegers)
{
    const ParamDescriptor descriptor = ThreeItems(kFiveValues);
    const struct
    {
        float mPlugIn;
        float mEngine;
    } toEngine[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.34f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-3.0f, 0.0f}, {7.0f, 1.0f}};
    for (const auto& test : toEngine)
    {
        float scaled = -7.0f;
        EXPECT_TRUE(mHandler->ScaleParamValueToIProcessor(descriptor, test.mPlugIn, Info(kFiveValues), &scaled));
        EXPECT_EQ(scaled, test.mEngine) << "plug-in value " << test.mPlugIn;
    }

    const struct
    {
        float mEngine;
        float mPlugIn;
    } fromEngine[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& test : fromEngine)
        EXPECT_EQ(mHandler->ScaleIProcessorValueToParam(descriptor, test.mEngine), test.mPlugIn)
            << "engine value " << test.mEngine;

    // Engine value 1 (0.2 of 5) is no item's: logged, answered as the first item.
    EXPECT_EQ(mHandler->ScaleIProcessorValueToParam(descriptor, 0.2f), 0.0f);
    EXPECT_TRUE(std::any_of(mLog.mLines.begin(), mLog.mLines.end(), [](const std::string& inLine) {
        return inLine.find("wrong value to map\n[LOG] ## inDesc.mName = Shape") != std::string::npos;
    }));
}

TEST_F(PlugInHandlerScalingTest, WithoutAnEngineCountTheItemCountIsUsed)
{
    const ParamDescriptor descriptor = ThreeItems(kNoCount);
    float scaled = -7.0f;
    EXPECT_TRUE(mHandler->ScaleParamValueToIProcessor(descriptor, 0.5f, Info(kNoCount), &scaled));
    EXPECT_EQ(scaled, 1.0f);
    // Item 2 is the engine's 4, at or above the 3 values counted: no mapping.
    EXPECT_FALSE(mHandler->ScaleParamValueToIProcessor(descriptor, 1.0f, Info(kNoCount), &scaled));

    Brevoni::WrapperLib::ParameterPacket packet;
    EXPECT_TRUE(mHandler->CreateParameterPacket(descriptor, 1.0f, &packet));
    EXPECT_EQ(packet.mId, kNoCount);
    EXPECT_EQ(packet.mSampleOffset, 0);
    EXPECT_EQ(packet.mValue, -1.0f);
}

TEST_F(PlugInHandlerScalingTest, ContinuousValuesPassUnchanged)
{
    ParamDescriptor descriptor;
    descriptor.mEngineParamIndex = kNoCount;
    float scaled = 0.0f;
    EXPECT_TRUE(mHandler->ScaleParamValueToIProcessor(descriptor, 0.3f, Info(kNoCount), &scaled));
    EXPECT_EQ(scaled, 0.3f);
    EXPECT_EQ(mHandler->ScaleIProcessorValueToParam(descriptor, 0.7f), 0.7f);
    Brevoni::WrapperLib::ParameterPacket packet;
    EXPECT_TRUE(mHandler->CreateParameterPacket(descriptor, 0.3f, &packet));
    EXPECT_EQ(packet.mValue, 0.3f);
}

TEST_F(PlugInHandlerScalingTest, ItemsWithoutEngineValuesCannotBeMapped)
{
    float scaled = -7.0f;
    EXPECT_FALSE(mHandler->ScaleParamValueToIProcessor(ThreeItems(kFiveValues, {0}), 0.9f, Info(kFiveValues), &scaled));
    EXPECT_EQ(scaled, -7.0f);
    EXPECT_TRUE(mLog.Contains("parameters | error | wrong value to map\n[LOG] ## position = 2\n[LOG] ## "
                              "engineValues.size() = 1"));
    // Negative engine values are as wrong as values past the end.
    EXPECT_FALSE(
        mHandler->ScaleParamValueToIProcessor(ThreeItems(kFiveValues, {-1, 0, 1}), 0.0f, Info(kFiveValues), &scaled));
}

TEST_F(PlugInHandlerScalingTest, PacketsNeedAnInitialisedHandlerAndAKnownParameter)
{
    Brevoni::WrapperLib::ParameterPacket packet;
    EXPECT_FALSE(mHandler->CreateParameterPacket(ThreeItems(55), 0.5f, &packet));
    EXPECT_EQ(packet.mId, 55);
    EXPECT_EQ(mHandler->ScaleIProcessorValueToParam(ThreeItems(55), 0.5f), 0.0f);

    PlugInHandler uninitialised("TestEngine", &mFactory);
    EXPECT_FALSE(uninitialised.CreateParameterPacket(ThreeItems(kFiveValues), 0.5f, &packet));
    EXPECT_TRUE(std::any_of(mLog.mLines.begin(), mLog.mLines.end(), [](const std::string& inLine) {
        return inLine.find(" The Pluginhandler is not initialized ") != std::string::npos;
    }));
}

TEST(DiscreteProcessorValueTest, SelectsTheItemsEngineInteger)
{
    const ParamDescriptor descriptor = ThreeItems(kFiveValues);
    const std::pair<float, std::int32_t> cases[] = {
        {0.0f, 0}, {0.4f, 2}, {0.99f, 4}, {1.0f, 4}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(GetDiscreteProcessorValue(descriptor, value), expected) << value;
    EXPECT_EQ(GetDiscreteProcessorValue(ThreeItems(kFiveValues, {}), 0.5f), -1);
}
} // namespace
} // namespace BrevoniTest
