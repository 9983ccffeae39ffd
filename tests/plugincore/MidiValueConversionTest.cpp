#include "MidiAssignment/MidiConfigManager.h"
#include "MidiAssignment/MidiConfigNames.h"
#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr float kStep = 1.0f / 127.0f;

class MidiValueConversionTest : public ::testing::Test
{
protected:
    // One message of the control on (controller 1, channel 0); the parameter stands at
    // mValue and takes the answer when it is applied.
    bool Move(int32_t inMode, float inPosition)
    {
        float value = mValue;
        const bool applied = mManager->ComputeValueFromCC(1, 0, inMode, inPosition, value);
        if (applied)
            mValue = value;
        else
            EXPECT_EQ(value, mValue) << "a refused message changed the value";
        return applied;
    }

    // A user table "Keys" (selected) binding inParamId to (controller, channel).
    void BindInUserTable(int32_t inParamId, int32_t inMidiCC, int32_t inChannel)
    {
        mManager->SetMIDIConfig("Keys", MidiAssignmentConfig("Keys"), false);
        mManager->SetCurrentMIDIConfig("Keys");
        ASSERT_TRUE(mManager->SetMIDICCAssigned(inParamId, inMidiCC, inChannel, false));
    }

    std::unique_ptr<MidiConfigManager> mManager = std::make_unique<MidiConfigManager>();
    float mValue = 0.5f;
};

TEST_F(MidiValueConversionTest, LegacyRelativeStepsAreCodedAroundTheCentre)
{
    const struct
    {
        float mPosition;
        float mExpected;
    } cases[] = {{64 * kStep, 0.503937f}, {1 * kStep, 65 * kStep}, {65 * kStep, 63 * kStep},
                 {1.0f, 1 * kStep},       {0.0f, 64 * kStep},      {-0.5f, 64 * kStep}};
    for (const auto& step : cases)
    {
        float value = 0.9f;
        EXPECT_TRUE(mManager->ComputeValueFromCC(1, 0, kMidiTakeoverLegacyRelative, step.mPosition, value));
        EXPECT_FLOAT_EQ(value, step.mExpected) << "position " << step.mPosition;
    }
}

TEST_F(MidiValueConversionTest, HookWaitsUntilTheControlCrossesTheValue)
{
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.2f));
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.4f));
    EXPECT_TRUE(Move(kMidiTakeoverHook, 0.6f));
    EXPECT_FLOAT_EQ(mValue, 0.6f);
    EXPECT_TRUE(Move(kMidiTakeoverHook, 0.1f));
    EXPECT_FLOAT_EQ(mValue, 0.1f);
}

TEST_F(MidiValueConversionTest, HookTakesOverAtOnceWithinThePickUpWindow)
{
    EXPECT_TRUE(Move(kMidiTakeoverHook, 0.505f));
    EXPECT_FLOAT_EQ(mValue, 0.505f);
}

TEST_F(MidiValueConversionTest, ParameterMovedElsewhereUnhooksTheControl)
{
    ASSERT_TRUE(Move(kMidiTakeoverHook, 0.5f));
    ASSERT_TRUE(Move(kMidiTakeoverHook, 0.55f));
    mValue = 0.9f;
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.6f));
    EXPECT_FLOAT_EQ(mValue, 0.9f);
}

TEST_F(MidiValueConversionTest, RepeatedPositionChangesNothing)
{
    mValue = 0.2f;
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.5f));
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.5f));

    mManager = std::make_unique<MidiConfigManager>();
    EXPECT_FALSE(Move(kMidiTakeoverScale, 0.5f));
    ASSERT_TRUE(Move(kMidiTakeoverScale, 0.6f));
    const float reached = mValue;
    EXPECT_FALSE(Move(kMidiTakeoverScale, 0.6f));
    EXPECT_EQ(mValue, reached);
}

TEST_F(MidiValueConversionTest, ScaleMovesInProportionToTheRoomLeft)
{
    const struct
    {
        float mValue;
        float mExpected;
    } cases[] = {{0.2f, 0.4f}, {0.8f, 0.84f}};
    for (const auto& scale : cases)
    {
        mManager = std::make_unique<MidiConfigManager>();
        mValue = scale.mValue;
        EXPECT_FALSE(Move(kMidiTakeoverScale, 0.5f));
        EXPECT_TRUE(Move(kMidiTakeoverScale, 0.6f));
        EXPECT_NEAR(mValue, scale.mExpected, 1e-5f) << "from " << scale.mValue;
    }
}

TEST_F(MidiValueConversionTest, ScaleFollowsOnceValueAndControlMeet)
{
    mValue = 0.2f;
    ASSERT_FALSE(Move(kMidiTakeoverScale, 0.5f));
    // The value gains on the control with every movement.
    const struct
    {
        float mPosition;
        float mExpected;
    } steps[] = {{0.6f, 0.4f}, {0.7f, 0.6f}, {0.8f, 0.8f}};
    for (const auto& step : steps)
    {
        ASSERT_TRUE(Move(kMidiTakeoverScale, step.mPosition));
        EXPECT_NEAR(mValue, step.mExpected, 1e-5f);
    }
    // Caught up: the value follows the control in both directions.
    EXPECT_TRUE(Move(kMidiTakeoverScale, 0.3f));
    EXPECT_FLOAT_EQ(mValue, 0.3f);
    EXPECT_TRUE(Move(kMidiTakeoverScale, 0.35f));
    EXPECT_FLOAT_EQ(mValue, 0.35f);
}

TEST_F(MidiValueConversionTest, KnobAtSpeedZeroAndGlobalModeZeroFollowTheControl)
{
    for (int32_t mode : {kMidiTakeoverNone, kMidiTakeoverKnob, kMidiTakeoverGlobal})
    {
        mValue = 0.9f;
        EXPECT_TRUE(Move(mode, 0.1f)) << "mode " << mode;
        EXPECT_FLOAT_EQ(mValue, 0.1f);
    }
}

TEST_F(MidiValueConversionTest, FasterKnobsMoveByTheirScaledMovementAndRestartAtABound)
{
    mManager->SetKnobSpeed(1);
    mValue = 0.5f;
    EXPECT_FALSE(Move(kMidiTakeoverKnob, 0.3f));
    EXPECT_TRUE(Move(kMidiTakeoverKnob, 0.35f));
    EXPECT_NEAR(mValue, 0.6f, 1e-6f);
    EXPECT_TRUE(Move(kMidiTakeoverKnob, 0.6f));
    EXPECT_FLOAT_EQ(mValue, 1.0f);
    // The bound forgot the last position: the next message only records one again.
    EXPECT_FALSE(Move(kMidiTakeoverKnob, 0.5f));
}

TEST_F(MidiValueConversionTest, GlobalModeCannotBeGlobal)
{
    EXPECT_FALSE(mManager->SetGlobalTakeoverMode(kMidiTakeoverGlobal));
    EXPECT_FALSE(mManager->SetGlobalTakeoverMode(-1));
    ASSERT_TRUE(mManager->SetGlobalTakeoverMode(kMidiTakeoverHook));
    EXPECT_FALSE(Move(kMidiTakeoverGlobal, 0.9f));
}

TEST_F(MidiValueConversionTest, SelectingAnotherTableStartsTakeoversAfresh)
{
    mManager->SetMIDIConfig("Other", MidiAssignmentConfig("Other"), false);
    ASSERT_TRUE(Move(kMidiTakeoverHook, 0.5f));
    mManager->SetCurrentMIDIConfig("Other");
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.7f));

    // Reassigning the cell forgets its takeover too.
    ASSERT_TRUE(Move(kMidiTakeoverHook, 0.5f));
    ASSERT_TRUE(mManager->SetMIDICCAssigned(3, 1, 0, false));
    EXPECT_FALSE(Move(kMidiTakeoverHook, 0.7f));
}

TEST_F(MidiValueConversionTest, AssignmentInfoPrefersTheControllerTableUnlessItIsAStandInDefault)
{
    MidiAssignmentConfig shipped(kDefaultMidiConfigName);
    MidiCCAssignment& cell = shipped.GetCell(GetMidiCCIndex(16, 0));
    cell.mAssigned = true;
    cell.mParamId = 100;
    cell.mMax = 127;
    mManager->SetMIDIConfig(kDefaultMidiConfigName, shipped, true);
    mManager->SetCurrentControllerMIDIConfig(kDefaultMidiConfigName);

    EXPECT_EQ(mManager->GetAssignmentInfo(16, 0, true).mParamId, 100);
    EXPECT_EQ(mManager->GetAssignmentInfo(16, 0, false).mParamId, -1);

    BindInUserTable(200, 16, 0);
    EXPECT_EQ(mManager->GetAssignmentInfo(16, 0, true).mParamId, 200);

    shipped.SetName("Tactal");
    mManager->SetMIDIConfig("Tactal", shipped, true);
    mManager->SetCurrentControllerMIDIConfig("Tactal");
    EXPECT_EQ(mManager->GetAssignmentInfo(16, 0, true).mParamId, 100);
    EXPECT_EQ(mManager->GetAssignmentInfo(16, 0, false).mParamId, 200);
    // Where the controller table binds nothing the user table still applies.
    ASSERT_TRUE(mManager->SetMIDICCAssigned(201, 17, 0, false));
    EXPECT_EQ(mManager->GetAssignmentInfo(17, 0, true).mParamId, 201);
    EXPECT_FALSE(mManager->GetAssignmentInfo(-1, 0, true).IsAssigned());
    EXPECT_FALSE(mManager->GetAssignmentInfo(16, -1, true).IsAssigned());
}

TEST_F(MidiValueConversionTest, ParamValueFollowsRangeRelativeCellsAndLegacySteps)
{
    BindInUserTable(7, 1, 0);
    mManager->SetMIDICCRange(0.25f, 0.75f, 1, 0, false);
    MidiAssignmentInfo info = mManager->GetAssignmentInfo(1, 0, true);
    ASSERT_EQ(info.mParamId, 7);

    float value = 0.0f;
    ASSERT_TRUE(mManager->ComputeParamValueFromCC(1, 0, info, 0.5f, 0.9f, value));
    EXPECT_NEAR(value, 0.5f, 0.005f);

    // Relative cells move from the current value by the raw step around the centre,
    // held inside the range.
    mManager->SetMIDICCRelative(true, 1, 0, false);
    info = mManager->GetAssignmentInfo(1, 0, true);
    ASSERT_TRUE(mManager->ComputeParamValueFromCC(1, 0, info, 0.703937f, 0.4f, value));
    EXPECT_NEAR(value, 0.5f, 0.005f);
    ASSERT_TRUE(mManager->ComputeParamValueFromCC(1, 0, info, 1.0f, 0.7f, value));
    EXPECT_FLOAT_EQ(value, info.mMax);

    // Legacy steps decode the mapped position.
    info.mRelative = false;
    info.mMin = 0.0f;
    info.mMax = 1.0f;
    info.mTakeover = kMidiTakeoverLegacyRelative;
    ASSERT_TRUE(mManager->ComputeParamValueFromCC(1, 0, info, 1 * kStep, 0.1f, value));
    EXPECT_FLOAT_EQ(value, 65 * kStep);

    // A refused takeover leaves the parameter alone.
    info.mTakeover = kMidiTakeoverHook;
    EXPECT_FALSE(mManager->ComputeParamValueFromCC(1, 0, info, 0.9f, 0.1f, value));
}

// The converting thread reads the tables while the message thread replaces them; with
// the sanitizer on, a table freed under the reader shows up as a use after free.
TEST_F(MidiValueConversionTest, ConversionReadsTablesWhileTheyChange)
{
    mManager->SetMIDIConfig("A", MidiAssignmentConfig("A"), false);
    mManager->SetMIDIConfig("B", MidiAssignmentConfig("B"), false);
    std::atomic<bool> stop{false};
    std::atomic<int> strangeIds{0};
    std::thread converter([&] {
        float value = 0.5f;
        while (!stop.load())
        {
            for (int32_t channel = 0; channel < 2; ++channel)
            {
                const MidiAssignmentInfo info = mManager->GetAssignmentInfo(10, channel, true);
                if (info.mParamId != -1 && info.mParamId != 31 && info.mParamId != 32)
                    ++strangeIds;
                if (info.IsAssigned())
                    mManager->ComputeParamValueFromCC(10, channel, info, 0.3f, value, value);
            }
        }
    });
    for (int round = 0; round < 300; ++round)
    {
        mManager->SetCurrentMIDIConfig(round % 2 == 0 ? "A" : "B");
        mManager->SetMIDICCAssigned(31 + round % 2, 10, round % 2, false);
        mManager->SetMIDICCRange(0.1f, 0.9f, 10, round % 2, false);
        mManager->SetMIDICCAssigned(31 + round % 2, -1, -1, false);
        mManager->ReleaseRetiredTables();
    }
    stop = true;
    converter.join();
    EXPECT_EQ(strangeIds.load(), 0);
}
} // namespace
} // namespace Brevoni::WrapperLib
