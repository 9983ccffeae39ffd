#include "processor/mappers/ParameterMapTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Brevoni::Processor::ParameterMapTable;
using Class = ParameterMapTable::MapperClass;
using Kind = ParameterMapTable::ValueKind;
using Use = ParameterMapTable::ConnectionUse;
using Role = ParameterMapTable::IndexRole;

namespace
{
const ParameterMapTable::Mapper& MapperAt(std::int32_t inIndex)
{
    const std::int32_t mapper = ParameterMapTable::GetMapperAt(inIndex);
    EXPECT_GE(mapper, 0) << "no mapper at " << inIndex;
    return ParameterMapTable::GetMapper(mapper < 0 ? 0 : mapper);
}

std::vector<std::int16_t> ValuesOf(const ParameterMapTable::ModuleParameter& inParameter)
{
    const auto values = ParameterMapTable::GetValues(inParameter);
    return {values.begin(), values.end()};
}

std::vector<std::int16_t> Range(std::int16_t inFirst, std::int16_t inLast)
{
    std::vector<std::int16_t> values;
    for (std::int16_t value = inFirst; value <= inLast; ++value)
        values.push_back(value);
    return values;
}
} // namespace

TEST(ParameterMapTable, EveryIndexButTheFixedOnesHasExactlyOneMapper)
{
    std::set<std::int32_t> without;
    std::int32_t registrations = 0;
    for (std::int32_t index = 0; index < ParameterMapTable::kIndexCount; ++index)
    {
        if (ParameterMapTable::GetMapperAt(index) < 0)
        {
            without.insert(index);
            EXPECT_EQ(ParameterMapTable::GetRole(index), Role::None);
        }
    }
    std::set<std::int32_t> expected{967};
    for (std::int32_t index = 969; index <= 980; ++index)
        expected.insert(index);
    EXPECT_EQ(without, expected);

    for (std::int32_t number = 0; number < ParameterMapTable::kMapperCount; ++number)
    {
        const auto& mapper = ParameterMapTable::GetMapper(number);
        for (const std::int16_t index : ParameterMapTable::GetIndices(mapper))
            EXPECT_EQ(ParameterMapTable::GetMapperAt(index), number) << index;
        registrations += mapper.mIndexCount;
    }
    EXPECT_EQ(ParameterMapTable::kMapperCount, 382);
    EXPECT_EQ(registrations, 973);
    EXPECT_EQ(ParameterMapTable::GetMapperAt(-1), -1);
    EXPECT_EQ(ParameterMapTable::GetMapperAt(986), -1);
    EXPECT_EQ(ParameterMapTable::GetRole(5000), Role::None);
}

TEST(ParameterMapTable, SharedMappersHoldOneReferencePerIndex)
{
    struct Case
    {
        std::int32_t mIndex;
        Class mClass;
        std::int16_t mReferences;
    };
    const Case cases[] = {
        {184, Class::MultiParams, 17},  {985, Class::MultiParams, 17}, {48, Class::EffectSelector, 106},
        {672, Class::EffectSelector, 106}, {189, Class::FxSelector, 26}, {951, Class::FxSelector, 26},
        {33, Class::Router, 2},          {422, Class::Router, 2},        {45, Class::SeqOutConn, 3},
        {927, Class::PlayMode, 4},       {8, Class::PWMMod, 2},          {460, Class::SeqTrigStep, 33},
        {906, Class::SeqTrigStep, 33},   {556, Class::SeqTrig, 1},       {12, Class::Normal, 1},
    };
    for (const Case& testCase : cases)
    {
        const auto& mapper = MapperAt(testCase.mIndex);
        EXPECT_EQ(mapper.mClass, testCase.mClass) << testCase.mIndex;
        EXPECT_EQ(mapper.mIndexCount, testCase.mReferences) << testCase.mIndex;
    }

    const auto same = [](std::int32_t inA, std::int32_t inB) {
        return ParameterMapTable::GetMapperAt(inA) == ParameterMapTable::GetMapperAt(inB);
    };
    EXPECT_TRUE(same(8, 217));
    EXPECT_TRUE(same(100, 228));
    EXPECT_FALSE(same(8, 100));
    EXPECT_TRUE(same(48, 332));   // line 0 of part 0, low and high block
    EXPECT_TRUE(same(70, 333));   // line 1 of part 0
    EXPECT_FALSE(same(48, 70));
    EXPECT_TRUE(same(140, 588));  // line 0 of part 1
    EXPECT_TRUE(same(936, 199));
    EXPECT_TRUE(same(200, 965));
    EXPECT_TRUE(same(460, 567));
    EXPECT_TRUE(same(799, 906));  // part 1 steps and trigger mode
    EXPECT_TRUE(same(927, 930));
    EXPECT_TRUE(same(234, 968));
    EXPECT_TRUE(same(33, 422));
    EXPECT_TRUE(same(45, 561) && same(45, 564));
    EXPECT_EQ(MapperAt(70).mUnit, 1);
    EXPECT_EQ(MapperAt(588).mUnit, 0);
    EXPECT_EQ(MapperAt(200).mUnit, 1);
}

TEST(ParameterMapTable, ModuleParameterTargetsFollowThePartAndBlockLayout)
{
    struct Case
    {
        std::int32_t mIndex;
        Class mClass;
        std::int8_t mPart;
        std::int8_t mProgram;
        std::int8_t mPosition;
        std::int16_t mParameter;
        Kind mKind;
        std::vector<std::int16_t> mValues;
    };
    const Case cases[] = {
        {12, Class::Normal, 0, 1, 5, 7, Kind::Continuous, {}},
        {104, Class::Normal, 1, 2, 5, 7, Kind::Continuous, {}},
        {0, Class::LfoRate, 0, 1, 23, 8, Kind::Continuous, {}},
        {1, Class::Normal, 0, 1, 29, 7, Kind::Continuous, {}},
        {2, Class::Vco1Range, 0, 1, 2, 7, Kind::Table, {-1, 0, 1, 2}},
        {5, Class::Discrete, 0, 1, 3, 11, Kind::Table, {0, 1}},
        {14, Class::IncrementFilterSlope, 0, 1, 5, 11, Kind::Raw, {}},
        {24, Class::Normal, 0, 1, 7, 11, Kind::Continuous, {}},
        {27, Class::Normal, 0, 1, 6, 15, Kind::Continuous, {}},
        {31, Class::Normal, 0, 1, 25, 13, Kind::Continuous, {}},
        {42, Class::Normal, 0, 1, 24, 21, Kind::Continuous, {}},
        {211, Class::LfoWave, 0, 1, 23, 16, Kind::Table, {2, 0, 1, 5}},
        {222, Class::LfoWave, 1, 2, 23, 16, Kind::Table, {2, 0, 1, 5}},
        {224, Class::Vco1Wave, 1, 2, 2, 12, Kind::Table, {3, 0, 1, 1}},
        {214, Class::Vco2Wave, 0, 1, 3, 12, Kind::Table, {2, 0, 1, 5}},
        {215, Class::Vco2LowFreq, 0, 1, 3, 17, Kind::Raw, {}},
        {221, Class::SeqManualButton, 0, 1, 22, 5, Kind::Continuous, {}},
        {421, Class::Discrete, 0, 1, 25, 10, Kind::Table, {0, 1, 2, 3}},
        {428, Class::Normal, 0, 1, 24, 119, Kind::Continuous, {}},
        {798, Class::Normal, 1, 2, 24, 150, Kind::Continuous, {}}, // Seq32 of part 1
        {492, Class::Discrete, 0, 1, 24, 55, Kind::Table, {0, 1}},
        {555, Class::Discrete, 0, 1, 24, 54, Kind::Table, {0, 1}},
        {557, Class::Discrete, 0, 1, 24, 14, Kind::Table, Range(0, 4)},
        {559, Class::Discrete, 0, 1, 24, 10, Kind::Table, Range(0, 128)},
        {899, Class::Discrete, 1, 2, 24, 12, Kind::Table, Range(0, 31)},
        {574, Class::Normal, 0, 1, 1, 31, Kind::Continuous, {}},
        {926, Class::Normal, 1, 2, 1, 38, Kind::Continuous, {}}, // AfterY2 of part 1
        {186, Class::Normal, -1, 0, 40, 13, Kind::Continuous, {}},
        {233, Class::Discrete, -1, 0, 40, 14, Kind::Table, {0, 1}},
        {931, Class::Discrete, -1, 0, 40, 11, Kind::Table, {0, 1, 2, 3}},
        {245, Class::LFOButton, -1, ParameterMapTable::kPartsPrograms, 21, 5, Kind::Continuous, {}},
        {246, Class::LfoRiseTime, -1, ParameterMapTable::kPartsPrograms, 30, 7, Kind::Continuous, {}},
        {248, Class::PortamentoAmount, -1, ParameterMapTable::kPartsPrograms, 1, 20, Kind::Continuous, {}},
    };
    for (const Case& testCase : cases)
    {
        const auto& mapper = MapperAt(testCase.mIndex);
        EXPECT_EQ(mapper.mClass, testCase.mClass) << testCase.mIndex;
        EXPECT_EQ(mapper.mPart, testCase.mPart) << testCase.mIndex;
        EXPECT_EQ(mapper.mProgramNumber, testCase.mProgram) << testCase.mIndex;
        const auto parameters = ParameterMapTable::GetParameters(mapper);
        ASSERT_FALSE(parameters.empty()) << testCase.mIndex;
        EXPECT_EQ(parameters[0].mPosition, testCase.mPosition) << testCase.mIndex;
        EXPECT_EQ(parameters[0].mParameter, testCase.mParameter) << testCase.mIndex;
        EXPECT_EQ(parameters[0].mCount, 1) << testCase.mIndex;
        EXPECT_EQ(parameters[0].mKind, testCase.mKind) << testCase.mIndex;
        EXPECT_EQ(ValuesOf(parameters[0]), testCase.mValues) << testCase.mIndex;
    }
    EXPECT_EQ(MapperAt(560).mTextOffset, 1);
    EXPECT_EQ(MapperAt(559).mTextOffset, 0);

    // The trigger-step mapper writes the 32 trigger words; its own steps start at 87.
    const auto trigger = ParameterMapTable::GetParameters(MapperAt(567));
    ASSERT_EQ(trigger.size(), 33u);
    EXPECT_EQ(trigger[0].mParameter, 87);
    EXPECT_EQ(trigger[31].mParameter, 118);
    EXPECT_EQ(trigger[32].mParameter, 87);
    EXPECT_EQ(trigger[32].mCount, 32);

    // Two module parameters switched together, and the crossfade of the mixer.
    const auto lowFrequency = ParameterMapTable::GetParameters(MapperAt(215));
    ASSERT_EQ(lowFrequency.size(), 2u);
    EXPECT_EQ(lowFrequency[1].mPosition, 26);
    EXPECT_EQ(lowFrequency[1].mParameter, 13);
    EXPECT_EQ(ValuesOf(lowFrequency[1]), (std::vector<std::int16_t>{0, 1}));
    const auto mix = ParameterMapTable::GetParameters(MapperAt(10));
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].mParameter, 7);
    EXPECT_EQ(mix[1].mParameter, 8);
}

TEST(ParameterMapTable, RoutersCarryTheirSelectorsSourcesAndDestinations)
{
    // Amount index 33 and destination index 422 of router GXRot1 of part 0.
    EXPECT_EQ(ParameterMapTable::GetRole(33), Role::RouterAmount);
    EXPECT_EQ(ParameterMapTable::GetRole(422), Role::RouterDestination);
    const auto& gxRot1 = MapperAt(33);
    EXPECT_STREQ(gxRot1.mKey, "PROG1_GXRot1");
    EXPECT_STREQ(gxRot1.mDisplayName, "X Axis Mod 1 Amount");
    const auto* router = ParameterMapTable::GetRouter(gxRot1);
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->mConnectionKind, 1);
    EXPECT_EQ(router->mValueTextMode, 0);
    EXPECT_EQ(router->mSourceSelector, -1);
    EXPECT_EQ(router->mDestinationSelector, 422);
    EXPECT_EQ(router->mAmount, 33);
    const auto sources = ParameterMapTable::GetSources(*router);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].mPosition, 25);
    EXPECT_EQ(sources[0].mNumber, 4);
    const auto destinations = ParameterMapTable::GetDestinations(*router);
    ASSERT_EQ(destinations.size(), 9u);
    EXPECT_EQ(destinations[0].mPosition, -1); // step 0: no connection
    EXPECT_EQ(destinations[1].mPosition, 2);
    EXPECT_EQ(destinations[1].mShape, 114);
    EXPECT_EQ(destinations[5].mPosition, 4);
    EXPECT_EQ(destinations[5].mNumber, 1);
    EXPECT_EQ(destinations[5].mShape, 147);
    EXPECT_EQ(destinations[8].mPosition, 8);
    EXPECT_EQ(destinations[8].mShape, 1);

    // Part 1's copy: destination selector 761, amount 125, program 2.
    const auto& gxRot1Part1 = MapperAt(761);
    EXPECT_EQ(gxRot1Part1.mProgramNumber, 2);
    EXPECT_STREQ(gxRot1Part1.mKey, "PROG2_GXRot1");
    EXPECT_EQ(ParameterMapTable::GetRouter(gxRot1Part1)->mAmount, 125);

    // Sequencer output 2: kind is the output number - 1, three indices.
    const auto* sqOut2 = ParameterMapTable::GetRouter(MapperAt(46));
    ASSERT_NE(sqOut2, nullptr);
    EXPECT_EQ(sqOut2->mConnectionKind, 1);
    EXPECT_EQ(sqOut2->mSourceSelector, 565);
    EXPECT_EQ(sqOut2->mDestinationSelector, 562);
    EXPECT_EQ(sqOut2->mAmount, 46);
    EXPECT_EQ(ParameterMapTable::GetSources(*sqOut2).size(), 2u);
    EXPECT_EQ(ParameterMapTable::GetSources(*sqOut2)[1].mNumber, 1);
    EXPECT_EQ(ParameterMapTable::GetDestinations(*sqOut2)[6].mShape, 65);
    EXPECT_STREQ(MapperAt(46).mKey, "");
    EXPECT_EQ(ParameterMapTable::GetRole(565), Role::RouterSource);

    // Aftertouch router 3: bipolar amount text, source 1.6.
    const auto* keybA3 = ParameterMapTable::GetRouter(MapperAt(583));
    ASSERT_NE(keybA3, nullptr);
    EXPECT_EQ(keybA3->mConnectionKind, 3);
    EXPECT_EQ(keybA3->mValueTextMode, 1);
    EXPECT_EQ(keybA3->mDestinationSelector, 580);
    EXPECT_EQ(ParameterMapTable::GetSources(*keybA3)[0].mNumber, 6);
    EXPECT_EQ(ParameterMapTable::GetDestinations(*keybA3)[7].mShape, 0);
    EXPECT_EQ(ParameterMapTable::GetDestinations(*keybA3)[8].mShape, 15);

    // The sequencer clock source of part 1: only a source selector.
    const auto& clock = MapperAt(895);
    EXPECT_EQ(clock.mClass, Class::SeqTrig);
    EXPECT_STREQ(clock.mKey, "PROG2_SqPlM");
    EXPECT_STREQ(clock.mDisplayName, "PROG2_SqPlM");
    const auto* clockRouter = ParameterMapTable::GetRouter(clock);
    ASSERT_NE(clockRouter, nullptr);
    EXPECT_EQ(clockRouter->mSourceSelector, 895);
    EXPECT_EQ(clockRouter->mDestinationSelector, -1);
    EXPECT_EQ(clockRouter->mAmount, -1);
    const auto clockSources = ParameterMapTable::GetSources(*clockRouter);
    ASSERT_EQ(clockSources.size(), 3u);
    EXPECT_EQ(clockSources[0].mPosition, 22);
    EXPECT_EQ(clockSources[1].mPosition, 20);
    EXPECT_EQ(clockSources[2].mPosition, 32);
    ASSERT_EQ(ParameterMapTable::GetDestinations(*clockRouter).size(), 1u);
    EXPECT_EQ(ParameterMapTable::GetDestinations(*clockRouter)[0].mPosition, 24);

    EXPECT_EQ(ParameterMapTable::GetRouter(MapperAt(12)), nullptr);
}

TEST(ParameterMapTable, ConnectionMappersAndTheirReappliedIndices)
{
    struct Expected
    {
        std::int8_t mSource;
        std::int8_t mOutput;
        std::int8_t mDestination;
        std::int8_t mInput;
        std::int16_t mShape;
        Use mUse;
    };
    struct Case
    {
        std::int32_t mIndex;
        Class mClass;
        std::vector<Expected> mConnections;
        std::int16_t mReapply[2];
        std::int16_t mPartner;
    };
    const Case cases[] = {
        {9, Class::ConnectionAmount, {{3, 0, 2, 0, -1, Use::Amount}}, {-1, -1}, -1},
        {6, Class::OscModAmount, {{29, 0, 2, 0, -1, Use::Amount}, {29, 0, 3, 0, -1, Use::Amount}}, {-1, -1}, -1},
        {15,
         Class::TwoConnectionSwitch,
         {{6, 0, 5, 1, 65, Use::Source}, {7, 0, 5, 1, 65, Use::Source}},
         {-1, -1},
         16},
        {107, Class::TwoConnectionSwitch, {{6, 0, 5, 1, 65, Use::Source}, {7, 0, 5, 1, 65, Use::Source}}, {-1, -1}, 108},
        {19, Class::ConnectionAmount, {{6, 0, 8, 4, -1, Use::Amount}}, {-1, -1}, -1},
        {220,
         Class::KeyFollow2Env,
         {{1, 1, 6, 2, 176, Use::Switch}, {1, 1, 6, 3, 176, Use::Switch}, {1, 1, 6, 5, 176, Use::Switch}},
         {-1, -1},
         -1},
        {237, Class::DoubleConnectionSwitchVCO, {{1, 5, 3, 0, 160, Use::Switch}}, {238, -1}, -1},
        {239, Class::DoubleConnectionSwitchVCF, {{1, 5, 5, 1, 160, Use::Switch}}, {240, -1}, -1},
        {241,
         Class::TwoDoubleConnectionSwitch,
         {{30, 0, 2, 0, 114, Use::Switch}, {30, 0, 3, 0, 114, Use::Switch}},
         {242, -1},
         -1},
        {243, Class::DoubleConnectionSwitchVCF, {{30, 0, 5, 1, 147, Use::Switch}}, {244, -1}, -1},
        {238, Class::VCOBendAmount, {{1, 5, 2, 0, -1, Use::Amount}, {1, 5, 3, 0, -1, Use::Amount}}, {-1, -1}, -1},
        {240, Class::VCFBendAmount, {{1, 5, 5, 1, -1, Use::Amount}}, {-1, -1}, -1},
        {14, Class::IncrementFilterSlope, {}, {13, -1}, -1},
        {106, Class::IncrementFilterSlope, {}, {105, -1}, -1},
        {212, Class::LfoSync, {}, {0, -1}, -1},
        {223, Class::LfoSync, {}, {92, -1}, -1},
        {216, Class::OscMod3Switch, {}, {6, 7}, -1},
        {227, Class::OscMod3Switch, {}, {98, 99}, -1},
        {247, Class::PortamentoIncrement, {}, {-1, -1}, 248},
        {224, Class::Vco1Wave, {}, {-1, -1}, 100},
    };
    for (const Case& testCase : cases)
    {
        const auto& mapper = MapperAt(testCase.mIndex);
        EXPECT_EQ(mapper.mClass, testCase.mClass) << testCase.mIndex;
        const auto connections = ParameterMapTable::GetConnections(mapper);
        ASSERT_EQ(connections.size(), testCase.mConnections.size()) << testCase.mIndex;
        for (std::size_t i = 0; i < connections.size(); ++i)
        {
            const Expected& expected = testCase.mConnections[i];
            EXPECT_EQ(connections[i].mSourcePosition, expected.mSource) << testCase.mIndex;
            EXPECT_EQ(connections[i].mSourceOutput, expected.mOutput) << testCase.mIndex;
            EXPECT_EQ(connections[i].mDestinationPosition, expected.mDestination) << testCase.mIndex;
            EXPECT_EQ(connections[i].mDestinationInput, expected.mInput) << testCase.mIndex;
            EXPECT_EQ(connections[i].mShape, expected.mShape) << testCase.mIndex;
            EXPECT_EQ(connections[i].mUse, expected.mUse) << testCase.mIndex;
        }
        EXPECT_EQ(mapper.mReapply[0], testCase.mReapply[0]) << testCase.mIndex;
        EXPECT_EQ(mapper.mReapply[1], testCase.mReapply[1]) << testCase.mIndex;
        EXPECT_EQ(mapper.mPartner, testCase.mPartner) << testCase.mIndex;
    }

    // "6.0 or 7.0 into 5.1" is one choice; "two connections" are two.
    const auto choice = ParameterMapTable::GetConnections(MapperAt(15));
    EXPECT_EQ(choice[0].mItem, choice[1].mItem);
    const auto both = ParameterMapTable::GetConnections(MapperAt(6));
    EXPECT_NE(both[0].mItem, both[1].mItem);
}

TEST(ParameterMapTable, SelectorsAndIndexDispatchingMappersAreBuiltWithoutNames)
{
    for (const std::int32_t index : {8, 48, 189, 184, 927, 460, 45})
    {
        EXPECT_STREQ(MapperAt(index).mKey, "") << index;
        EXPECT_STREQ(MapperAt(index).mDisplayName, "") << index;
    }
    EXPECT_STREQ(MapperAt(246).mKey, "LfoRiseT");
    EXPECT_STREQ(MapperAt(246).mDisplayName, "LFO Rise Time");
    EXPECT_STREQ(MapperAt(235).mKey, "");
    EXPECT_STREQ(MapperAt(104).mKey, "PROG2_LpfCut");
}
