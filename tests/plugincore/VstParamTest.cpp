#include "Params/VstParam.h"
#include "basictools/math/mapping/Mapping.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/smartpointer.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Steinberg::IPtr;
using MappingTools::Mapping;

IPtr<VstParam> MakeDiscrete(const std::vector<std::string>& inItems, float inDefault = 0.0f)
{
    return Steinberg::owned(new VstParam(3, true, "Wave", "", inDefault, 1, inItems, 0, Mapping()));
}

IPtr<VstParam> MakeContinuous(const Mapping& inMapping, float inDefault = 0.5f)
{
    return Steinberg::owned(new VstParam(5, false, "Cutoff", "Hz", inDefault, 1, {}, 2, inMapping));
}

std::u16string Text(const Steinberg::Vst::TChar* inString)
{
    return std::u16string(inString);
}

std::u16string ToString(const VstParam& inParam, double inNormalized)
{
    Steinberg::Vst::String128 text;
    inParam.toString(inNormalized, text);
    return Text(text);
}
} // namespace

TEST(VstParamTest, DiscreteValuesPickItemsByPosition)
{
    const auto param = MakeDiscrete({"Sine", "Saw", "Square", "Noise"});
    const std::vector<std::pair<double, double>> toPlain = {{0.0, 0}, {0.24, 0}, {0.25, 1}, {0.99, 3}, {1.0, 3},
                                                            {-3.0, 0}, {7.0, 3}};
    for (const auto& [normalized, plain] : toPlain)
        EXPECT_EQ(param->toPlain(normalized), plain) << normalized;
    EXPECT_EQ(param->toNormalized(2), static_cast<double>(2.0f / 3.0f));
    EXPECT_EQ(param->getInfo().stepCount, 3);

    const auto single = MakeDiscrete({"Only"});
    EXPECT_EQ(single->toPlain(0.7), 0.0);
    EXPECT_EQ(single->toNormalized(0), 0.0);
    EXPECT_EQ(single->getInfo().stepCount, 0);
}

TEST(VstParamTest, DiscreteTextIsTheItemName)
{
    const auto param = MakeDiscrete({"Sine", "S\xC3\xA4ge"});
    EXPECT_EQ(ToString(*param, 0.0), u"Sine");
    EXPECT_EQ(ToString(*param, 1.0), u"S\u00E4ge");
    EXPECT_EQ(ToString(*MakeDiscrete({}), 0.5), u"") << "no items, no name";
}

struct ContinuousTextCase
{
    float mMin;
    float mMax;
    const char16_t* mExpected;
};

void PrintTo(const ContinuousTextCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mMin << " to " << inCase.mMax;
}

class VstParamContinuousTextTest : public testing::TestWithParam<ContinuousTextCase>
{
};

// The plain value sits in the middle of each range, so it is exact in single precision.
TEST_P(VstParamContinuousTextTest, DecimalsFollowTheMagnitude)
{
    const auto param = MakeContinuous(Mapping(GetParam().mMin, GetParam().mMax));
    EXPECT_EQ(ToString(*param, 0.5), GetParam().mExpected);
}

INSTANTIATE_TEST_SUITE_P(Values, VstParamContinuousTextTest,
                         testing::Values(ContinuousTextCase{0.0f, 2 * 123.456f, u"123"},
                                         ContinuousTextCase{0.0f, 2 * 12.345f, u"12.3"},
                                         ContinuousTextCase{0.0f, 2 * 1.2345f, u"1.23"},
                                         ContinuousTextCase{0.0f, 2 * 0.12345f, u"0.123"},
                                         ContinuousTextCase{-11.0f, 0.0f, u"-5.50"}));

TEST(VstParamTest, TextBackToValue)
{
    const auto onOff = MakeDiscrete({"Off", "On"});
    struct Case
    {
        const char16_t* mText;
        bool mAccepted;
        double mNormalized;
    };
    for (const Case& c : {Case{u"On", true, 1.0}, Case{u"Off", true, 0.0}, Case{u"1", true, 1.0}, Case{u"0", true, 0.0},
                          Case{u"2", false, 0.0}, Case{u"-1", false, 0.0}, Case{u"", false, 0.0},
                          Case{u"on", false, 0.0}, Case{u"x", false, 0.0}})
    {
        double normalized = -7.0;
        EXPECT_EQ(onOff->fromString(c.mText, normalized), c.mAccepted) << Text(c.mText).size();
        if (c.mAccepted)
        {
            EXPECT_EQ(normalized, c.mNormalized);
        }
    }
    double normalized = 0.0;
    EXPECT_FALSE(onOff->fromString(nullptr, normalized));

    const auto cutoff = MakeContinuous(Mapping(0.0f, 200.0f));
    ASSERT_TRUE(cutoff->fromString(u"50", normalized));
    EXPECT_DOUBLE_EQ(normalized, 0.25);
    EXPECT_FALSE(cutoff->fromString(u"abc", normalized));
}

TEST(VstParamTest, HostAutomationIsStoredAsSentOtherSourcesAreClamped)
{
    const auto param = MakeContinuous(Mapping());
    for (int32_t source : {0, 1})
    {
        param->SetValue(ParamValue(1.5f), source);
        EXPECT_EQ(param->getNormalized(), 1.5) << source;
        EXPECT_TRUE(param->GetValue()->IsFloatEqual(1.5f));
    }
    param->SetValue(ParamValue(1.5f), 4);
    EXPECT_EQ(param->getNormalized(), 1.0);
    EXPECT_TRUE(param->GetValue()->IsFloatEqual(1.0f));
    param->SetValue(ParamValue(-2.0f), 9);
    EXPECT_EQ(param->getNormalized(), 0.0);
}

TEST(VstParamTest, ConstructionFillsTheHostsInfo)
{
    const auto param = MakeContinuous(Mapping(), 1.25f);
    const auto& info = param->getInfo();
    EXPECT_EQ(info.id, 5u);
    EXPECT_EQ(Text(info.title), u"Cutoff");
    EXPECT_EQ(Text(info.shortTitle), u"Cutoff");
    EXPECT_EQ(Text(info.units), u"Hz");
    EXPECT_EQ(info.unitId, 2);
    EXPECT_EQ(info.flags, 1);
    EXPECT_EQ(param->getNormalized(), 1.0) << "the default is clamped for the host";
    EXPECT_EQ(param->GetNormalizedValue(), 1.25f);
}

TEST(VstParamTest, RenamingRetitlesAndCutsLongNames)
{
    const auto param = MakeContinuous(Mapping());
    param->SetName(std::string(200, 'x'));
    EXPECT_EQ(param->GetName(), std::string(200, 'x'));
    EXPECT_EQ(Text(param->getInfo().title), std::u16string(127, u'x'));
    EXPECT_EQ(Text(param->getInfo().shortTitle), std::u16string(127, u'x'));

    // A character outside the basic plane is never cut in half.
    param->SetName(std::string(126, 'y') + "\xF0\x9F\x8E\xB9");
    EXPECT_EQ(Text(param->getInfo().title), std::u16string(126, u'y'));
}
} // namespace Brevoni::WrapperLib
