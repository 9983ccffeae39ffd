// The value curves that the module types share.
#include "processor/modules/EffectCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarsine;

namespace
{
struct CurveCase
{
    const char* mName;
    float mActual;
    double mExpected;
    double mTolerance;
};

void ExpectCases(const std::vector<CurveCase>& inCases)
{
    for (const CurveCase& entry : inCases)
        EXPECT_NEAR(entry.mActual, entry.mExpected, entry.mTolerance) << entry.mName;
}
} // namespace

TEST(EffectCurves, TableOfCases)
{
    const float nine[9] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    ExpectCases({
        {"LookupCurve 0.5 is the middle point", EffectCurves::LookupCurve(nine, 9, 0.5f), 14.0, 0.0},
        {"LookupCurve 1.0 is the last point", EffectCurves::LookupCurve(nine, 9, 1.0f), 18.0, 0.0},
        {"LookupCurve 1.5 is the last point", EffectCurves::LookupCurve(nine, 9, 1.5f), 18.0, 0.0},
        {"LookupCurve -0.1 is the first point", EffectCurves::LookupCurve(nine, 9, -0.1f), 10.0, 0.0},
        {"LookupCurve NaN is the first point", EffectCurves::LookupCurve(nine, 9, std::nanf("")), 10.0, 0.0},
        {"LookupCurve between points", EffectCurves::LookupCurve(nine, 9, 0.5625f), 14.5, 1e-5},
        {"LevelToGain 0.75 is unity", EffectCurves::LevelToGain(0.75f), 1.0, 0.0},
        {"LevelToGain 0 is -100 dB", EffectCurves::LevelToGain(0.0f), 1e-5, 1e-9},
        {"LevelToGain 1 is +12 dB", EffectCurves::LevelToGain(1.0f), std::pow(10.0, 0.6), 1e-4},
        {"LevelToGain just below 0.05", EffectCurves::LevelToGain(0.0499999f), 1e-4, 1e-6},
        {"LevelToGain next below 0.05", EffectCurves::LevelToGain(std::nextafter(0.05f, 0.0f)), 1e-4, 1e-7},
        {"LevelToGain 0.05", EffectCurves::LevelToGain(0.05f), 1e-4, 1e-6},
        {"LevelToDecibels 0.5", EffectCurves::LevelToDecibels(0.5f), -12.0, 1e-5},
        {"LevelToDecibels 0", EffectCurves::LevelToDecibels(0.0f), -100.0, 1e-4},
        {"LevelToDecibels 1", EffectCurves::LevelToDecibels(1.0f), 12.0, 1e-4},
        {"LevelToDecibels 0.05", EffectCurves::LevelToDecibels(0.05f), -80.0, 1e-3},
        {"LevelToDecibels next below 0.05", EffectCurves::LevelToDecibels(std::nextafter(0.05f, 0.0f)), -80.0, 1e-3},
        {"SyncedRate -4 at 120 bpm", EffectCurves::SyncedRate(-4, 120.0f), 0.5, 1e-6},
        {"SyncedRate 2 at 120 bpm", EffectCurves::SyncedRate(2, 120.0f), 4.0, 1e-5},
        {"SoftSaturate6 0", static_cast<float>(EffectCurves::SoftSaturate6(0.0)), 0.0, 0.0},
        {"SoftSaturate6 0.5 near tanh", static_cast<float>(EffectCurves::SoftSaturate6(0.5)), std::tanh(0.5), 1e-3},
        {"SoftSaturate6 0.3 near tanh", static_cast<float>(EffectCurves::SoftSaturate6(0.3)), std::tanh(0.3), 1e-4},
        {"SoftSaturate6 large", static_cast<float>(EffectCurves::SoftSaturate6(40.0)), 1.0, 1e-6},
        {"SoftSaturate6 huge", static_cast<float>(EffectCurves::SoftSaturate6(1e6)), 1.0, 1e-12},
        {"SoftSaturate5 0", static_cast<float>(EffectCurves::SoftSaturate5(0.0f)), 0.0, 0.0},
        {"SoftSaturate5 -0.5 near tanh", static_cast<float>(EffectCurves::SoftSaturate5(-0.5f)), std::tanh(-0.5), 1e-3},
        {"SoftSaturate5 large", static_cast<float>(EffectCurves::SoftSaturate5(-470.0f)), -1.0, 1e-6},
        {"SemitoneRatio 12", EffectCurves::SemitoneRatio(12.0f), 2.0, 0.0},
        {"SemitoneRatio 0", EffectCurves::SemitoneRatio(0.0f), 1.0, 0.0},
        {"SemitoneRatio 200", EffectCurves::SemitoneRatio(200.0f), 65534.88, 0.01},
        {"SemitoneRatio 192", EffectCurves::SemitoneRatio(192.0f), 65536.0, 0.01},
        {"SemitoneRatio -130", EffectCurves::SemitoneRatio(-130.0f), 0.000977, 1e-9},
        {"SemitoneRatio -120", EffectCurves::SemitoneRatio(-120.0f), 1.0 / 1024.0, 1e-9},
        {"SemitoneRatio 6.5 blends", EffectCurves::SemitoneRatio(6.5f),
         0.5 * std::pow(2.0, 0.5) + 0.5 * std::pow(2.0, 7.0 / 12.0), 1e-6},
        // Truncation toward zero blends entries 0 and +1 for -0.5.
        {"SemitoneRatio -0.5", EffectCurves::SemitoneRatio(-0.5f), 1.5 - 0.5 * std::pow(2.0, 1.0 / 12.0), 1e-6},
        {"SemitoneRatio NaN", EffectCurves::SemitoneRatio(std::nanf("")), 1.0, 0.0},
        {"ExponentialCoefficient", EffectCurves::ExponentialCoefficient(1000.0, 1.0 / 48000.0),
         1.0 - std::exp(-2.0 * 3.14159265358979 * 1000.0 / 48000.0), 1e-4},
        {"FlushTiny 1e-31", EffectCurves::FlushTiny(1e-31f), 0.0, 0.0},
        {"FlushTiny 1e-29", EffectCurves::FlushTiny(1e-29f) * 1e29f, 1.0, 1e-5},
        {"FlushTiny double -1e-31", static_cast<float>(EffectCurves::FlushTiny(-1e-31)), 0.0, 0.0},
        {"FlushTiny double 1e-30 is kept", static_cast<float>(EffectCurves::FlushTiny(1e-30) * 1e30), 1.0, 1e-12},
        {"FlushTiny double 0.25", static_cast<float>(EffectCurves::FlushTiny(0.25)), 0.25, 0.0},
    });
}

TEST(EffectCurves, SyncDivisionTakesSixteenStepsWithoutZeroOrMinusOne)
{
    const std::vector<std::pair<float, int>> cases = {
        {-0.5f, -8}, {0.0f, -8}, {0.06f, -8}, {0.0625f, -7}, {0.43f, -2}, {0.4375f, 1}, {0.45f, 1},
        {0.5f, 2},   {0.9f, 8},  {0.9375f, 9}, {1.0f, 9},    {3.0f, 9},   {-3.0f, -8}, {5.0f, 9},
    };
    for (const auto& [fraction, division] : cases)
        EXPECT_EQ(EffectCurves::SyncDivision(fraction), division) << fraction;
}

TEST(EffectCurves, SaturationsAreOddBoundedAndFollowTanh)
{
    for (double x : {0.1, 0.5, 0.7, 1.0, 1.5, 3.0, 12.0})
    {
        EXPECT_DOUBLE_EQ(EffectCurves::SoftSaturate6(-x), -EffectCurves::SoftSaturate6(x));
        EXPECT_DOUBLE_EQ(EffectCurves::SoftSaturate5(static_cast<float>(-x)),
                         -EffectCurves::SoftSaturate5(static_cast<float>(x)));
        EXPECT_LT(EffectCurves::SoftSaturate6(x), 1.0);
        EXPECT_GT(EffectCurves::SoftSaturate6(x), EffectCurves::SoftSaturate6(x / 2.0));
    }
    for (double x : {0.1, 0.5, 1.0, 3.0})
    {
        EXPECT_NEAR(EffectCurves::SoftSaturate6(x), std::tanh(x), 0.02 + 0.01 * x) << x;
        EXPECT_NEAR(EffectCurves::SoftSaturate5(static_cast<float>(x)), std::tanh(x), 0.05 * x) << x;
    }
}

TEST(EffectCurves, LfoTablesAndTheirInterpolatedRead)
{
    using C = EffectCurves;
    EXPECT_EQ(C::GetLfoTable(C::kLfoRamp)[0], -1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoRamp)[255], 1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoRamp)[256], -1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoSquare)[127], 1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoSquare)[128], -1.0f);
    EXPECT_NEAR(C::GetLfoTable(C::kLfoSine)[64], 1.0f, 1e-6);
    EXPECT_NEAR(C::GetLfoTable(C::kLfoSine)[256], 0.0f, 1e-6);
    EXPECT_EQ(C::GetLfoTable(C::kLfoTriangle)[64], 1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoTriangle)[192], -1.0f);
    EXPECT_EQ(C::GetLfoTable(C::kLfoTriangle)[255], -0.015625f);
    // Half-way between entries 64 and 65 of the triangle.
    EXPECT_NEAR(C::ReadLfo(C::kLfoTriangle, (64u << 24) | 0x800000u), 1.0f - 0.5f / 64.0f, 1e-6);
    EXPECT_NEAR(C::ReadLfo(C::kLfoSine, 1u << 30), 1.0f, 1e-6);
    EXPECT_NEAR(C::ReadLfo(C::kLfoTriangle, 1u << 30), 1.0f, 1e-6);
    EXPECT_EQ(C::ReadLfo(C::kLfoSquare, 0x90000000u), -1.0f);
    EXPECT_EQ(C::ReadLfo(C::kLfoRamp, 0), -1.0f);
    // The last entry blends toward entry 256.
    EXPECT_NEAR(C::ReadLfo(C::kLfoRamp, 0xFF800000u), 0.0f, 1e-6);
}

TEST(EffectCurves, AllpassDelayReadInterpolatesBetweenTwoSamplesAndWraps)
{
    const double ring[4] = {1.0, 2.0, 3.0, 4.0};
    double state = 0.0;
    // Whole delay: the previous sample passes, plus the allpass term.
    EXPECT_DOUBLE_EQ(EffectCurves::ReadAllpassDelay(ring, 4, 2, 1.0, state), 1.0 * (2.0 - 0.0) + 1.0);
    state = 0.5;
    // Delay 2.25 from write index 1 wraps to index 3 and its neighbour 2.
    EXPECT_DOUBLE_EQ(EffectCurves::ReadAllpassDelay(ring, 4, 1, 2.25, state), 0.75 * (4.0 - 0.5) + 3.0);
    state = 0.0;
    // Index 0 takes the last sample as its neighbour.
    EXPECT_DOUBLE_EQ(EffectCurves::ReadAllpassDelay(ring, 4, 1, 1.0, state), 1.0 + 4.0);
}
