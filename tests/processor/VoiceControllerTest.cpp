// The voice controller: velocity and aftertouch curves, key outputs, the
// smoothed pitch wheel and the glide.
#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/DefaultModuleBlocks.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/VoiceControllerModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace tarsine;

namespace
{
constexpr int kBlockLength = 39;

std::int16_t Word(float inFraction)
{
    return static_cast<std::int16_t>(std::lround(inFraction * 16384.0f));
}

class VoiceController : public ::testing::Test
{
protected:
    VoiceController()
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(48000.0);
        std::vector<std::uint16_t> block(kBlockLength);
        DefaultModuleBlocks::WriteDefaultModuleBlock(VoiceControllerModule::kModuleType, 0, 0, block.data(),
                                                     kBlockLength);
        std::vector<std::int16_t> words(block.size() + 2);
        for (std::size_t index = 0; index < block.size(); ++index)
            words[index + 2] = static_cast<std::int16_t>(block[index]);
        ModuleTypeTable::Init(VoiceControllerModule::kModuleType, words.data(), kBlockLength, &mRecord, &mContext);
        Build();
    }

    void Build()
    {
        mController = static_cast<VoiceControllerModule*>(
            KernelModule::Construct(mStorage.get(), VoiceControllerModule::kModuleType, &mRecord, 3, &mContext));
        for (int output = 0; output < VoiceControllerModule::kOutputCount; ++output)
            mController->GetOutput(output)->AddReader();
        mController->ConnectProgram(&mWheel, &mChannelPressure);
    }

    float Set(int inIndex, std::int16_t inValue, int* outKind = nullptr)
    {
        float display = -99.0f;
        int kind = -1;
        ModuleTypeTable::SetParameter(VoiceControllerModule::kModuleType, inValue, inIndex, &display, &kind, &mRecord,
                                      &mContext);
        if (outKind != nullptr)
            *outKind = kind;
        return display;
    }

    void SetCurve(int inFirstIndex, float inY0, float inX1, float inY1, float inY2)
    {
        Set(inFirstIndex, Word(inY0));
        Set(inFirstIndex + 1, Word(inX1));
        Set(inFirstIndex + 2, Word(inY1));
        Set(inFirstIndex + 3, Word(inY2));
    }

    float Output(int inOutput) { return mController->GetOutput(inOutput)->GetValue(); }
    void Run() { static_cast<KernelModule*>(mController)->Process(nullptr, nullptr, nullptr); }

    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModuleParameters mRecord;
    std::unique_ptr<VoiceModuleWrapperA> mStorage = std::make_unique<VoiceModuleWrapperA>();
    VoiceControllerModule* mController = nullptr;
    float mWheel = 0.0f;
    float mChannelPressure = 0.0f;
};
} // namespace

TEST(VoiceControllerCurve, StraightControlPointGivesTheDiagonalWithinTheSearchTolerance)
{
    std::array<float, 7> points{};
    VoiceControllerModule::BuildCurve(0.0f, 0.5f, 0.5f, 1.0f, points.data());
    const float expected[7] = {0.0f, 0.15476f, 0.32391f, 0.48978f, 0.65433f, 0.81739f, 1.0f};
    for (int point = 0; point < 7; ++point)
        EXPECT_NEAR(points[static_cast<std::size_t>(point)], expected[point], 2e-5) << point;
    EXPECT_EQ(points[0], 0.0f);
    EXPECT_EQ(points[6], 1.0f);
}

TEST(VoiceControllerCurve, PointsOutsideMinusOneToOneAreClamped)
{
    std::array<float, 7> points{};
    VoiceControllerModule::BuildCurve(-3.0f, 0.5f, 4.0f, 1.0f, points.data());
    EXPECT_EQ(points[0], -1.0f);
    EXPECT_EQ(points[3], 1.0f);
    for (float point : points)
    {
        EXPECT_GE(point, -1.0f);
        EXPECT_LE(point, 1.0f);
    }
}

TEST_F(VoiceController, VelocityAndAftertouchFollowTheirCurves)
{
    int kind = -1;
    EXPECT_NEAR(Set(31, Word(0.2f), &kind), 0.2f, 1e-4);
    EXPECT_EQ(kind, 4);
    SetCurve(31, 0.2f, 0.5f, 0.5f, 0.9f);
    mController->SetPitchTarget(60, 127);
    Run();
    EXPECT_NEAR(Output(VoiceControllerModule::kVelocityOutput), 0.9f, 1e-4);
    mController->SetPitchTarget(60, 0);
    Run();
    EXPECT_NEAR(Output(VoiceControllerModule::kVelocityOutput), 0.2f, 1e-4);

    // Aftertouch: the voice's own pressure plus the program's.
    SetCurve(35, 0.0f, 0.5f, 0.5f, 1.0f);
    mContext.mVoicePressure[3] = 0.25f;
    mChannelPressure = 0.25f;
    Run();
    EXPECT_NEAR(Output(VoiceControllerModule::kAftertouchOutput), 0.48978f, 1e-3);
    mChannelPressure = 1.0f;
    Run();
    EXPECT_EQ(Output(VoiceControllerModule::kAftertouchOutput), 1.0f);
}

TEST_F(VoiceController, KeyOutputsUseFixedScaleAndCentre)
{
    // Attempts to move scale and centre are answered with the fixed values.
    EXPECT_EQ(Set(7, 100), 0.25f);
    EXPECT_EQ(Set(9, 100), 60.0f);
    EXPECT_NEAR(Set(8, 4096), 0.25f, 1e-6);
    mController->SetPitchTarget(72, 100);
    Run();
    for (int output = 0; output < 4; ++output)
        EXPECT_FLOAT_EQ(Output(output), 0.25f) << output;
    EXPECT_EQ(mController->GetVelocity(), 100);
}

TEST_F(VoiceController, PitchWheelIsSmoothedFromItsFirstValue)
{
    mWheel = 0.5f;
    Run();
    EXPECT_FLOAT_EQ(Output(VoiceControllerModule::kPitchWheelOutput), 0.5f);
    mWheel = 1.0f;
    Run();
    EXPECT_FLOAT_EQ(Output(VoiceControllerModule::kPitchWheelOutput), 0.525f);
    Run();
    EXPECT_NEAR(Output(VoiceControllerModule::kPitchWheelOutput), 0.525f + 0.475f * 0.05f, 1e-6);
}

TEST_F(VoiceController, GlideClimbsByItsStepAndLandsOnTheTarget)
{
    // A glide time of 120 ms (fraction 5/12) at 48 kHz.
    Set(20, Word(5.0f / 12.0f));
    const float time = mRecord.Float(VoiceControllerModule::kGlideTimeValue);
    EXPECT_NEAR(time, 120.0f, 0.05f);
    const float z = -1.0f / time;
    EXPECT_NEAR(mRecord.Float(VoiceControllerModule::kGlideCoefficientValue),
                1.0f - (1.0f + z + z * z / 2.0f + z * z * z / 6.0f), 1e-7);

    mController->mGlideCurrent = 48.0f;
    mController->SetPitchTarget(60, 90);
    const float step = mController->GetGlideStep();
    EXPECT_NEAR(step, 12.0f / (120.0f * 0.00001f * 48000.0f + 0.001f), 1e-3);
    float expected = 48.0f;
    while (expected < 60.0f)
    {
        Run();
        expected += step;
        EXPECT_FLOAT_EQ(mController->GetGlideCurrent(), expected);
    }
    // It may pass the target by less than a step for one block.
    EXPECT_LT(mController->GetGlideCurrent() - 60.0f, step);
    Run();
    EXPECT_EQ(mController->GetGlideCurrent(), 60.0f);

    // Downwards the same, mirrored.
    mController->SetPitchTarget(59, 90);
    EXPECT_LT(mController->GetGlideStep(), 0.0f);
    for (int block = 0; block < 200 && mController->GetGlideCurrent() != 59.0f; ++block)
        Run();
    EXPECT_EQ(mController->GetGlideCurrent(), 59.0f);

    // A step of 0 keeps a pitch above the target and lands one below it.
    mController->mGlideStep = 0.0f;
    mController->mGlideTarget = 50.0f;
    Run();
    EXPECT_EQ(mController->GetGlideCurrent(), 59.0f);
    mController->mGlideTarget = 70.0f;
    Run();
    EXPECT_EQ(mController->GetGlideCurrent(), 70.0f);
}

TEST_F(VoiceController, ReconstructionKeepsThePitchSoAReusedVoiceGlides)
{
    mController->SetPitchTarget(64, 100);
    Run();
    EXPECT_EQ(mController->GetGlideCurrent(), 64.0f);
    for (int output = 0; output < VoiceControllerModule::kOutputCount; ++output)
        mController->GetOutput(output)->RemoveReader();
    Build();
    EXPECT_EQ(mController->GetGlideCurrent(), 64.0f);
    EXPECT_EQ(mController->GetGlideStep(), 0.0f);
    EXPECT_EQ(Output(0), 0.0f);
}
