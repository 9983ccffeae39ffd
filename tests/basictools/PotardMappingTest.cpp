#include "basictools/CException.h"
#include "basictools/math/mapping/MappingTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::MappingTools;

namespace
{
const IPotardMapping& Curve(const std::string& inTag)
{
    return *GetPotardMapping(inTag);
}

std::string ErrorOf(const std::string& inTag)
{
    try
    {
        GetPotardMapping(inTag);
    }
    catch (const CException& error)
    {
        return error.what();
    }
    return "no error";
}

bool StartsWith(const std::string& inText, const std::string& inPrefix)
{
    return inText.rfind(inPrefix, 0) == 0;
}

// Every curve that has an inverse, with the parameters description files use.
const char* const kInvertibleTags[] = {
    "linear",        "reverse",     "X(2)",          "X(0.5)",           "InvX(3)",
    "Exp(4)",        "Exp(-3)",     "BipolarExp(3)", "BipolarX(2)",      "BipolarX(3)",
    "BipolarX(2.5)", "BipolarVariableCenterInvPow(2,0.3)", "BipolarVariableCenterInvPow(3)",
    "Harmonic(4)",   "Harmonic(0.25)", "PiecewiseLinear(0.3)", "Inverse(20,2000)", "Inverse(-2000,-20)",
    "StToFreq(27.5,88)", "PotA",    "EnveloppeTime", "MixerTime",
};

const float kPositions[] = {0.0f, 0.01f, 0.1f, 0.25f, 0.3f, 0.49f, 0.5f, 0.51f, 0.75f, 0.9f, 0.99f, 1.0f};
} // namespace

TEST(PotardMapping, CurveValuesAtKnownPositions)
{
    struct Case
    {
        const char* tag;
        float position;
        float expected;
    };
    const Case cases[] = {
        {"Exp", 0.5f, static_cast<float>((std::exp(0.5) - 1.0) / (std::exp(1.0) - 1.0))},
        {"X", 0.3f, 0.3f},
        {"X(2)", 0.5f, 0.25f},
        {"InvX(2)", 0.5f, 0.75f},
        {"reverse", 0.2f, 0.8f},
        {"BipolarVariableCenterInvPow(3)", 0.25f, 0.0625f},
        {"BipolarVariableCenterInvPow(3,0.2)", 0.1f, 0.025f},
        {"BipolarX(2)", 0.0f, 0.0f},
        {"BipolarX(2)", 0.25f, 0.375f},
        {"BipolarX(2)", 0.5f, 0.5f},
        {"BipolarX(2)", 1.0f, 1.0f},
        {"Inverse(20,2000)", 0.0f, 1.0f},
        {"Inverse(20,2000)", 1.0f, 0.0f},
        {"StToFreq(27.5,88)", 0.0f, 27.5f},
        {"StToFreq(27.5,88)", 1.0f, static_cast<float>(27.5 * std::exp2(87.0 / 12.0))},
        {"Harmonic(4)", 0.0f, 0.25f},
        {"Harmonic(4)", 0.5f, 1.0f},
        {"Harmonic(4)", 1.0f, 4.0f},
        {"PiecewiseLinear(0.5)", 0.375f, 0.25f},
        {"PiecewiseLinear(0.5)", 0.75f, 0.5f},
        {"PiecewiseLinear(0.5)", 1.0f, 1.0f},
        {"PotA", 0.0f, 0.0f},
        {"PotA", 0.5f, 0.1f},
        {"PotA", 1.0f, 1.0f},
        {"PotA(3)", 0.5f, 0.1f},
        {"EnveloppeTime", 0.025f, 16.5f},
        {"EnveloppeTime", 1.0f, 40000.0f},
        {"EnveloppeTime", -0.1f, 11.0f},
        {"EnveloppeTime", std::numeric_limits<float>::quiet_NaN(), 11.0f},
        {"EnveloppeTime", 2.0f, 40000.0f},
        {"MixerTime", 1.0f, 40525.0f},
        {"MixerTime", 0.5f, 0.5f * (779.0f + 1557.0f)},
        {"VuMeter", 1.0f, 1.0f},
        {"VuMeter", 0.99f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Curve(c.tag).Map(c.position), c.expected, 1e-5f * std::max(1.0f, std::fabs(c.expected)))
            << c.tag << " at " << c.position;
}

TEST(PotardMapping, VuMeterScaleFollowsItsSegments)
{
    const IPotardMapping& meter = Curve("VuMeter");
    EXPECT_NEAR(meter.Unmap(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(meter.Unmap(0.6f), 0.79f, 1e-5f);
    EXPECT_NEAR(meter.Unmap(1.0f), 0.95f, 1e-5f);
    EXPECT_EQ(meter.Unmap(2.0f), 1.0f);
    // The segments join: no jump across any boundary.
    for (float boundary : {1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 2.5f / 3.0f, 1.0f, 3.5f / 3.0f})
        EXPECT_NEAR(meter.Unmap(boundary - 1e-4f), meter.Unmap(boundary + 1e-4f), 1e-3f) << boundary;
}

TEST(PotardMapping, EveryInvertibleCurveRoundTrips)
{
    for (const char* tag : kInvertibleTags)
    {
        const IPotardMapping& curve = Curve(tag);
        for (float x : kPositions)
            EXPECT_NEAR(curve.Unmap(curve.Map(x)), x, 1e-4f) << tag << " at " << x;
    }
}

TEST(PotardMapping, MapBlockMatchesMapForAnyCount)
{
    // Seven values: one group of four and a tail of three, which must be
    // converted too.
    const std::vector<float> positions = {0.0f, 0.05f, 0.3f, 0.5f, 0.62f, 0.97f, 1.0f};
    std::vector<const char*> tags(std::begin(kInvertibleTags), std::end(kInvertibleTags));
    tags.push_back("VuMeter");
    for (const char* tag : tags)
    {
        const IPotardMapping& curve = Curve(tag);
        for (std::size_t count = 0; count <= positions.size(); ++count)
        {
            std::vector<float> block(positions.begin(), positions.begin() + static_cast<long>(count));
            curve.MapBlock(block.data(), static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
            {
                const float expected = curve.Map(positions[i]);
                EXPECT_NEAR(block[i], expected, 2e-5f * std::max(1.0f, std::fabs(expected)))
                    << tag << " count " << count << " at " << positions[i];
            }
        }
    }
}

TEST(PotardMapping, OnlyHarmonicAndSemiToneCurvesAreAbsolute)
{
    std::vector<const char*> tags(std::begin(kInvertibleTags), std::end(kInvertibleTags));
    tags.push_back("VuMeter");
    for (const char* tag : tags)
    {
        const std::string name(tag);
        const bool absolute = StartsWith(name, "Harmonic") || StartsWith(name, "StToFreq");
        EXPECT_EQ(Curve(tag).IsAbsolute(), absolute) << tag;
    }
}

TEST(PotardMapping, RefusesBadTagsWithClearMessages)
{
    const std::string notWellFormed =
        " - Expected: Type(Order,Center), where order is a float and type can be X,InvX,Exp,BipolarExp,BipolarX(";
    struct Case
    {
        const char* tag;
        std::string messageStart;
    };
    const Case cases[] = {
        {"Exp(abc)", "Not well formed mapping tag Exp(abc)" + notWellFormed},
        {"Exp(", "Not well formed mapping tag Exp(" + notWellFormed},
        {"X(2,)", "Not well formed mapping tag X(2,)" + notWellFormed},
        {"Exp(1e40)", "Not well formed mapping tag Exp(1e40)" + notWellFormed},
        {"Exp(inf)", "Not well formed mapping tag Exp(inf)" + notWellFormed},
        {"Log(2)", "Potard Mapping not found Log(2)("},
        {"exp(2)", "Potard Mapping not found exp(2)("},
        {"", "Potard Mapping not found ("},
        {"Inverse(-1,1)", "Inverse Mapping range should not cross 0 value("},
        {"Inverse(0,10)", "Inverse Mapping range should not cross 0 value("},
        {"Inverse(100,10)", "Max value must be bigger than min value("},
        // Parameters that would give infinite or NaN values.
        {"Exp(0)", "Exponential Mapping order should be"},
        {"BipolarExp(0)", "Exponential Mapping order should be"},
        {"Exp(100)", "Exponential Mapping order should be"},
        {"StToFreq(27.5,1)", "StToFreq Mapping step count should be different from 1"},
        {"StToFreq(0,88)", "StToFreq Mapping base frequency should be above 0"},
        {"PiecewiseLinear(1)", "PiecewiseLinear Mapping knee value should be different from 1"},
        {"Harmonic(1)", "Harmonic Mapping ratio should be above 0 and different from 1"},
        {"Harmonic(0)", "Harmonic Mapping ratio should be above 0 and different from 1"},
        {"X(0)", "Power Mapping order should be above 0"},
        {"InvX(-1)", "Power Mapping order should be above 0"},
        {"BipolarX(0)", "Power Mapping order should be above 0"},
        {"BipolarVariableCenterInvPow(2,0)", "Bipolar Mapping center should lie in ]0, 1]"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(StartsWith(ErrorOf(c.tag), c.messageStart)) << c.tag << ": " << ErrorOf(c.tag);
        // A refused tag is not remembered: asking again gives the error again.
        EXPECT_THROW(GetPotardMapping(c.tag), CException) << c.tag;
    }
}

TEST(PotardMapping, ParametersAreReadLeniently)
{
    // Leading blanks, trailing text after the number and an unchecked closing
    // character are all accepted, as existing description files rely on them.
    EXPECT_NEAR(Curve("X( 2)").Map(0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(Curve("X(2abc)").Map(0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(Curve("X(2]").Map(0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(Curve("BipolarVariableCenterInvPow(3, 0.2)").Map(0.1f), 0.025f, 1e-6f);
    // Curves without parameters ignore whatever follows their name.
    EXPECT_NEAR(Curve("EnveloppeTime(garbage)").Map(0.025f), 16.5f, 1e-4f);
}

TEST(PotardMapping, CacheSharesOneCurvePerExactTag)
{
    EXPECT_EQ(GetPotardMapping("Exp(2)"), GetPotardMapping("Exp(2)"));
    EXPECT_NE(GetPotardMapping("Exp(2)"), GetPotardMapping("Exp(2.0)"));
    EXPECT_EQ(Curve("Exp(2)").Map(0.3f), Curve("Exp(2.0)").Map(0.3f));
    EXPECT_NE(GetPotardMapping("PotA(3)"), GetPotardMapping("PotA"));
    EXPECT_EQ(GetDefaultPotardMapping(), GetDefaultPotardMapping());
    EXPECT_EQ(GetDefaultPotardMapping()->Map(0.3f), 0.3f);
    EXPECT_FALSE(GetDefaultPotardMapping()->IsAbsolute());
}

TEST(PotardMapping, ConcurrentFirstRequestsShareOneCurve)
{
    std::vector<const IPotardMapping*> seen(16);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetPotardMapping("X(1.75)"); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<const IPotardMapping*>(seen.begin(), seen.end()).size(), 1u);
}
