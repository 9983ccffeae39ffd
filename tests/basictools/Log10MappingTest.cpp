#include "basictools/math/mapping/Log10Mapping.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <limits>

using Brevoni::MappingTools::Log10Mapping;

TEST(Log10Mapping, DecadesSpreadEvenlyAndBothWaysClamp)
{
    const Log10Mapping mapping(10.0f, 30000.0f);
    EXPECT_FLOAT_EQ(mapping.GetLog10Min(), 1.0f);
    EXPECT_NEAR(mapping.GetDecades(), 3.4771214f, 1e-6f);
    struct Case
    {
        float plain;
        float normalized;
    };
    // Plain to normalised, with the values outside the range clamped.
    const Case toNormalized[] = {{10.0f, 0.0f},    {100.0f, 0.2876f}, {1000.0f, 0.5752f}, {30000.0f, 1.0f},
                                 {2.0f, 0.0f},     {-5.0f, 0.0f},     {50000.0f, 1.0f},
                                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& entry : toNormalized)
        EXPECT_NEAR(mapping.PlainToNormalized(entry.plain), entry.normalized, 1e-4f) << entry.plain;
    const Case toPlain[] = {{10.0f, 0.0f},   {100.0f, 0.28759f}, {30000.0f, 1.0f},
                            {10.0f, -0.5f},  {30000.0f, 1.5f}};
    for (const Case& entry : toPlain)
        EXPECT_NEAR(mapping.NormalizedToPlain(entry.normalized), entry.plain, entry.plain * 1e-4f) << entry.normalized;
    EXPECT_FLOAT_EQ(mapping.NormalizedToPlain(1.0f), 30000.0f);
    EXPECT_FLOAT_EQ(mapping.NormalizedToPlain(0.0f), 10.0f);
}

TEST(Log10Mapping, RangeWithoutPositiveDecadesIsRefused)
{
    for (const auto& [low, high] : {std::pair{0.0f, 100.0f}, std::pair{-10.0f, 100.0f}, std::pair{100.0f, 100.0f},
                                    std::pair{1000.0f, 10.0f}})
        EXPECT_THROW(Log10Mapping(low, high), Brevoni::CException) << low << " .. " << high;
}
