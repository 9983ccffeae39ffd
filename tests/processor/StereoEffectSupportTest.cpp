#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/StereoEffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine;
using Support = StereoEffectSupport;

TEST(StereoEffectSupport, CurvesMeetTheirReferencePoints)
{
    const float table[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Support::LookupCurve(table, 9, 0.5f), 4.0f);
    EXPECT_EQ(Support::LookupCurve(table, 9, 1.0f), 8.0f);
    EXPECT_EQ(Support::LookupCurve(table, 9, 1.5f), 8.0f);
    EXPECT_EQ(Support::LookupCurve(table, 9, -0.1f), 0.0f);

    EXPECT_FLOAT_EQ(Support::LevelToGain(0.75f), 1.0f);
    EXPECT_NEAR(Support::LevelToGain(0.05f), 1e-4f, 1e-7f);
    EXPECT_NEAR(Support::LevelToGain(std::nextafter(0.05f, 0.0f)), 1e-4f, 1e-7f);
    EXPECT_FLOAT_EQ(Support::LevelToDecibels(1.0f), 12.0f);
    EXPECT_FLOAT_EQ(Support::LevelToDecibels(0.0f), -100.0f);

    EXPECT_EQ(Support::SyncDivision(0.45f), 1);
    EXPECT_EQ(Support::SyncDivision(0.43f), -2);
    EXPECT_EQ(Support::SyncDivision(1.0f), 9);
    EXPECT_EQ(Support::SyncDivision(0.0f), -8);
    EXPECT_FLOAT_EQ(Support::SyncedRate(-4, 120.0f), 0.5f);
    EXPECT_FLOAT_EQ(Support::SyncedRate(2, 120.0f), 4.0f);

    EXPECT_EQ(Support::SoftSaturate6(0.0), 0.0);
    EXPECT_EQ(Support::SoftSaturate6(-0.7), -Support::SoftSaturate6(0.7));
    EXPECT_NEAR(Support::SoftSaturate6(0.3), std::tanh(0.3), 1e-4);
    EXPECT_NEAR(Support::SoftSaturate6(40.0), 1.0, 1e-6);

    EXPECT_FLOAT_EQ(Support::SemitoneRatio(12.0f), 2.0f);
    EXPECT_FLOAT_EQ(Support::SemitoneRatio(200.0f), 65534.88f);
    EXPECT_FLOAT_EQ(Support::SemitoneRatio(-130.0f), 0.000977f);
    // Truncation toward zero blends 0 and +1 semitones for -0.5.
    EXPECT_FLOAT_EQ(Support::SemitoneRatio(-0.5f), 1.5f - 0.5f * std::pow(2.0f, 1.0f / 12.0f));

    EXPECT_FLOAT_EQ(Support::ReadLfo(2, 1u << 30), 1.0f);
    EXPECT_FLOAT_EQ(Support::ReadLfo(3, 1u << 30), 1.0f);
    EXPECT_FLOAT_EQ(Support::ReadLfo(1, 0x90000000u), -1.0f);
    EXPECT_FLOAT_EQ(Support::ReadLfo(0, 0), -1.0f);
}

TEST(StereoEffectSupport, ControlInputsSumValueSourcesThroughTheirCurves)
{
    BlockBufferPool pool;
    ModuleOutput buffer;
    buffer.ResetAsBuffer(&pool);
    buffer.AddReader();
    ModuleOutput values[3];
    values[0].SetValue(0.5f);
    values[1].SetValue(1e-31f);
    values[2].SetValue(2.0f);

    ModuleConnection connections[4];
    connections[0].mAmount = -16384; // curve 0: the amount as it is
    connections[1].mAmount = 16384;
    connections[2].mAmount = 16384;
    connections[3].mAmount = -16384;
    connections[3].mShape = 1; // curve 1: below 0 gives its first point
    ModuleOutput* inputs[4] = {&values[0], &values[1], &buffer, &values[2]};
    const InputCount counts[3] = {2, 1, 1};
    float results[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(Support::SumModuleInputs(connections, inputs, counts, 3, results), 4);
    EXPECT_FLOAT_EQ(results[0], -0.5f);
    EXPECT_EQ(results[1], 0.0f);
    EXPECT_EQ(results[2], 0.0f);

    // A scale index from the shape word's upper bits.
    connections[0].mShape = 2 << 4;
    Support::SumModuleInputs(connections, inputs, counts, 1, results);
    EXPECT_FLOAT_EQ(results[0], -4.5f);

    EXPECT_EQ(Support::SumModuleInputs(nullptr, nullptr, nullptr, 3, results), 0);
    EXPECT_EQ(results[0], 0.0f);
}
