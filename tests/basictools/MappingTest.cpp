#include "basictools/math/mapping/Mapping.h"
#include "basictools/math/mapping/MappingTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Brevoni::MappingTools;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(Mapping, PlainAndNormalizedConvertWithClamping)
{
    struct Case
    {
        Mapping mapping;
        float plain;
        float normalized;
    };
    const Mapping linear(20.0f, 20000.0f);
    const Mapping reversedRange(20000.0f, 20.0f);
    const Mapping squared(0.0f, 100.0f, -1, -1, GetPotardMapping("X(2)"));
    const Case cases[] = {
        {linear, 10.0f, 0.0f},
        {linear, 20.0f, 0.0f},
        {linear, 20000.0f, 1.0f},
        {linear, 25000.0f, 1.0f},
        {linear, 10010.0f, 0.5f},
        // A range given high to low clamps with its sorted bounds.
        {reversedRange, 10.0f, 1.0f},
        {reversedRange, 30000.0f, 0.0f},
        {reversedRange, 15005.0f, 0.25f},
        {squared, 25.0f, 0.5f},
        {Mapping(5.0f, 5.0f), 5.0f, 0.0f},
        {linear, kNaN, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.mapping.PlainToNormalized(c.plain), c.normalized, 1e-6f) << c.plain;

    EXPECT_NEAR(linear.NormalizedToPlain(0.5f), 10010.0f, 1e-2f);
    EXPECT_NEAR(linear.NormalizedToPlain(-1.0f), 20.0f, 1e-6f);
    EXPECT_NEAR(linear.NormalizedToPlain(2.0f), 20000.0f, 1e-6f);
    EXPECT_NEAR(linear.NormalizedToPlain(kNaN), 20.0f, 1e-6f);
    EXPECT_NEAR(reversedRange.NormalizedToPlain(0.25f), 15005.0f, 1e-2f);
    EXPECT_NEAR(squared.NormalizedToPlain(0.5f), 25.0f, 1e-4f);
}

TEST(Mapping, AbsoluteCurvesIgnoreTheRange)
{
    const Mapping keys(0.0f, 1.0f, -1, -1, GetPotardMapping("StToFreq(27.5,88)"));
    EXPECT_NEAR(keys.NormalizedToPlain(0.0f), 27.5f, 1e-4f);
    EXPECT_NEAR(keys.NormalizedToPlain(1.0f), 27.5f * std::exp2(87.0f / 12.0f), 1e-1f);
    EXPECT_NEAR(keys.PlainToNormalized(27.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(keys.PlainToNormalized(55.0f), 12.0f / 87.0f, 1e-6f);
    EXPECT_EQ(keys.PlainToNormalized(1.0f), 0.0f);
    EXPECT_EQ(keys.PlainToNormalized(1.0e6f), 1.0f);

    const Mapping harmonic(100.0f, 200.0f, -1, -1, GetPotardMapping("Harmonic(4)"));
    EXPECT_NEAR(harmonic.NormalizedToPlain(1.0f), 4.0f, 1e-6f);
    EXPECT_NEAR(harmonic.PlainToNormalized(0.25f), 0.0f, 1e-6f);
}

TEST(Mapping, CurvesWithoutClosedInverseConvertBothWays)
{
    const Mapping envelope(0.0f, 1.0f, -1, -1, GetPotardMapping("EnveloppeTime"));
    EXPECT_NEAR(envelope.NormalizedToPlain(0.025f), 16.5f, 1e-4f);

    const Mapping potA(0.0f, 10.0f, -1, -1, GetPotardMapping("PotA"));
    EXPECT_NEAR(potA.NormalizedToPlain(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(potA.PlainToNormalized(1.0f), 0.5f, 1e-5f);
}

TEST(Mapping, DefaultsAndCopies)
{
    const Mapping plain;
    EXPECT_EQ(plain.GetMin(), 0.0f);
    EXPECT_EQ(plain.GetMax(), 1.0f);
    EXPECT_EQ(plain.GetPrecision(), -1);
    EXPECT_EQ(plain.GetFineTunePrecision(), -1);
    EXPECT_EQ(plain.GetCurve(), GetDefaultPotardMapping());

    Mapping copy(1.0f, 3.0f, 2, 3, GetPotardMapping("Exp(3)"));
    const Mapping original = copy;
    copy.SetRange(0.0f, 1.0f);
    copy.SetCurve(nullptr);
    EXPECT_EQ(original.GetMax(), 3.0f);
    EXPECT_EQ(original.GetCurve(), GetPotardMapping("Exp(3)"));
    EXPECT_EQ(copy.GetCurve(), GetDefaultPotardMapping());
}

TEST(Mapping, FineTuneRemainderIsWhatTheFinerDisplayAdds)
{
    const Mapping mapping(0.0f, 10.0f, 2, 3);
    EXPECT_NEAR(mapping.GetFineTuneRemainder(1.2345f), 0.005f, 1e-6f);
    EXPECT_NEAR(mapping.GetFineTuneRemainder(1.2f), 0.0f, 1e-6f);
    EXPECT_NEAR(Mapping(0.0f, 10.0f, 2, 2).GetFineTuneRemainder(1.2345f), 0.0f, 1e-6f);
}
