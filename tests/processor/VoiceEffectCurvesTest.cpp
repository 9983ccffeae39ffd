#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/VoiceEffectCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine;
using Curves = VoiceEffectCurves;

TEST(VoiceEffectCurves, BreakpointsLevelsAndDivisions)
{
    const float table[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Curves::LookupCurve(table, 9, 0.5f), 4.0f);
    EXPECT_EQ(Curves::LookupCurve(table, 9, 1.0f), 8.0f);
    EXPECT_EQ(Curves::LookupCurve(table, 9, 1.5f), 8.0f);
    EXPECT_EQ(Curves::LookupCurve(table, 9, -0.1f), 0.0f);
    EXPECT_EQ(Curves::LookupCurve(table, 9, std::nanf("")), 0.0f);

    EXPECT_NEAR(Curves::LevelToGain(0.75f), 1.0f, 1e-6);
    EXPECT_NEAR(Curves::LevelToDecibels(0.0f), -100.0f, 1e-4);
    EXPECT_NEAR(Curves::LevelToDecibels(1.0f), 12.0f, 1e-4);
    EXPECT_NEAR(Curves::LevelToDecibels(0.05f), -80.0f, 1e-3);
    EXPECT_NEAR(Curves::LevelToDecibels(std::nextafter(0.05f, 0.0f)), -80.0f, 1e-3);

    const struct
    {
        float mFraction;
        int mDivision;
    } divisions[] = {{0.0f, -8}, {0.43f, -2}, {0.45f, 1}, {0.5f, 2}, {1.0f, 9}, {-3.0f, -8}, {5.0f, 9}};
    for (const auto& entry : divisions)
        EXPECT_EQ(Curves::SyncDivision(entry.mFraction), entry.mDivision) << entry.mFraction;
    EXPECT_NEAR(Curves::SyncedRate(-4, 120.0f), 0.5f, 1e-6);
    EXPECT_NEAR(Curves::SyncedRate(2, 120.0f), 4.0f, 1e-5);
}

TEST(VoiceEffectCurves, SaturationsAndRatios)
{
    EXPECT_EQ(Curves::SoftSaturate6(0.0), 0.0);
    for (const double x : {0.1, 0.5, 1.0, 3.0})
    {
        EXPECT_EQ(Curves::SoftSaturate6(-x), -Curves::SoftSaturate6(x));
        EXPECT_NEAR(Curves::SoftSaturate6(x), std::tanh(x), 0.02 + 0.01 * x) << x;
        EXPECT_NEAR(Curves::SoftSaturate5(static_cast<float>(x)), std::tanh(x), 0.05 * x) << x;
    }
    EXPECT_NEAR(Curves::SoftSaturate6(1e6), 1.0, 1e-12);
    EXPECT_NEAR(Curves::SemitoneRatio(12.0f), 2.0f, 1e-6);
    EXPECT_EQ(Curves::SemitoneRatio(200.0f), 65534.88f);
    EXPECT_NEAR(Curves::SemitoneRatio(192.0f), std::pow(2.0f, 16.0f), 1.0f);
    EXPECT_EQ(Curves::SemitoneRatio(std::nanf("")), 0.000977f);
    EXPECT_NEAR(Curves::SemitoneRatio(-0.5f), 1.5f - 0.5f * std::pow(2.0f, 1.0f / 12.0f), 1e-6);
    EXPECT_NEAR(Curves::ReadLfo(2, 1u << 30), 1.0f, 1e-6);
    EXPECT_NEAR(Curves::ReadLfo(3, 1u << 30), 1.0f, 1e-6);
    EXPECT_EQ(Curves::FlushTiny(1e-31f), 0.0f);
}

TEST(VoiceEffectCurves, ControlInputsSumShapedValueSources)
{
    ModuleOutput values[3];
    ModuleOutput buffer;
    for (ModuleOutput& value : values)
        value.ResetAsValue();
    buffer.ResetAsBuffer(nullptr);
    values[0].SetValue(1.0f);
    values[1].SetValue(0.5f);
    values[2].SetValue(1e-31f);
    auto wire = [](std::int16_t inAmount, std::uint16_t inShape) {
        ModuleConnection connection;
        connection.mAmount = inAmount;
        connection.mShape = inShape;
        return connection;
    };
    // Input 0: curve 0 with -1 x scale 7; input 1: a buffer source beside two
    // values, curve 2 at amount 1.5 (its last point); input 2: a tiny value.
    const ModuleConnection connections[] = {wire(-16384, 0x10), wire(16384, 0), wire(24576, 0x2),
                                            wire(16384, 0), wire(16384, 0)};
    ModuleOutput* const inputs[] = {&values[0], &buffer, &values[0], &values[1], &values[2]};
    const InputCount counts[] = {1, 3, 1};
    float results[3] = {9, 9, 9};
    EXPECT_EQ(Curves::SumModuleInputs(connections, inputs, counts, 3, results), 5);
    EXPECT_FLOAT_EQ(results[0], -7.0f);
    EXPECT_FLOAT_EQ(results[1], 1.0f + 0.5f);
    EXPECT_EQ(results[2], 0.0f);
    EXPECT_EQ(Curves::SumModuleInputs(nullptr, nullptr, nullptr, 3, results), 0);
    EXPECT_EQ(results[0], 0.0f);
}
