// The parameter set, the mapper base and the general mappers, driven against
// a real processor's kernel program.
#include "processor/TarsineProcessor.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/MapperManagerListener.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapperDiscrete.h"
#include "processor/mappers/ParameterMapperRouter.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/mappers/ProcessorTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
class CountedMapper : public ParameterMapper
{
public:
    explicit CountedMapper(int& ioDeleted) : ParameterMapper("Key", "Name"), mDeleted(ioDeleted) {}
    ~CountedMapper() override { ++mDeleted; }
    void SetValue(std::int32_t inIndex, float inValue) override { mLastSet = {inIndex, inValue}; }
    float GetValue(std::int32_t) override { return kUnknownValue; }

    std::pair<std::int32_t, float> mLastSet{-1, 0.0f};

private:
    int& mDeleted;
};

struct RecordingListener : MapperManagerListener
{
    void ParameterValueChanged(std::int32_t inIndex, float inValue) override { mCalls.emplace_back(inIndex, inValue); }
    std::vector<std::pair<std::int32_t, float>> mCalls;
};

class MapperFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mProcessor->Init(nullptr, false, 0)); }

    tarsine::OrvelleKernelProgram& Program() { return mProcessor->GetFilter().GetKernelProgram(); }
    std::int16_t Word(int inProgramNumber, int inPosition, int inParameter)
    {
        int length = 0;
        const std::uint16_t* block = Program().GetModulePatchData(inProgramNumber, inPosition, length);
        EXPECT_NE(block, nullptr);
        EXPECT_LT(inParameter, length);
        return static_cast<std::int16_t>(block[inParameter]);
    }
    void SetWord(int inProgramNumber, int inPosition, int inParameter, std::int16_t inWord)
    {
        int length = 0;
        Program().GetModulePatchData(inProgramNumber, inPosition, length)[inParameter] =
            static_cast<std::uint16_t>(inWord);
    }
    bool HasConnection(int inSourcePosition, int inOutput, int inKind, int inDestinationPosition, int inInput)
    {
        return Program().FindConnection(1, inSourcePosition, inOutput, inKind, inDestinationPosition, inInput) >= 0;
    }

    std::unique_ptr<TarsineProcessor> mProcessor = std::make_unique<TarsineProcessor>();
};
} // namespace

TEST(ParameterIndexLayout, PartsLinesAndUnitsShiftAndFoldBack)
{
    const std::pair<std::int32_t, std::int32_t> programCases[] = {{91, 183}, {92, 92}, {221, 232}, {587, 926}, {930, 930}};
    for (const auto& [index, expected] : programCases)
        EXPECT_EQ(ParameterIndex::ProgramParameterIndex(index, 1), expected) << index;
    EXPECT_EQ(ParameterIndex::EffectLineIndex(48, 1), 70);
    EXPECT_EQ(ParameterIndex::EffectLineIndex(332, 1), 416);
    EXPECT_EQ(ParameterIndex::FxUnitIndex(189, 1), 200);
    EXPECT_EQ(ParameterIndex::FxUnitIndex(936, 1), 951);

    const std::pair<std::int32_t, std::int32_t> canonicalCases[] = {{588, 249}, {70, 48}, {416, 332}, {672, 249}, {162, 48}};
    for (const auto& [index, expected] : canonicalCases)
        EXPECT_EQ(ParameterIndex::CanonicalEffectLineIndex(index), expected) << index;
    EXPECT_EQ(ParameterIndex::CanonicalFxUnitIndex(200), 189);
    EXPECT_EQ(ParameterIndex::CanonicalFxUnitIndex(951), 936);
    EXPECT_EQ(ParameterIndex::CanonicalFxUnitIndex(5), 5);
}

TEST(ParameterMapperBase, StepsRoundHalvesAwayAndStayInsideTheTable)
{
    struct Case
    {
        std::int32_t mSteps;
        float mValue;
        std::int32_t mStep;
    };
    const Case cases[] = {{4, 0.16f, 0}, {4, 0.17f, 1}, {4, 0.5f, 2}, {4, 1.0f, 3}, {4, 2.0f, 3}, {4, -1.0f, 0},
                          {4, std::numeric_limits<float>::quiet_NaN(), 0}, {1, 0.7f, 0}, {98, 1.0f, 97}};
    for (const Case& testCase : cases)
        EXPECT_EQ(ParameterMapper::StepOf(testCase.mSteps, testCase.mValue), testCase.mStep)
            << testCase.mSteps << " " << testCase.mValue;

    int deleted = 0;
    CountedMapper mapper(deleted);
    EXPECT_EQ(mapper.ValueText(0, 0.5f), "0.500");
    EXPECT_EQ(mapper.ValueText(0, 1.0f), "1.000");
    EXPECT_EQ(mapper.GetName(3), "Key");
    EXPECT_EQ(mapper.GetDisplayName(3), "Name");
    EXPECT_TRUE(mapper.GetFlag(3));
}

TEST(ParameterMappingTable, SharedMapperIsCountedAndDeletedOnce)
{
    int deleted = 0;
    RecordingListener listener;
    {
        ParameterMapping mapping(10, &listener);
        auto* shared = new CountedMapper(deleted);
        for (std::int32_t index : {1, 4, 9})
            mapping.SetMapper(index, shared);
        EXPECT_EQ(shared->GetReferenceCount(), 3);

        // Replacing a place gives its reference back instead of leaking it.
        auto* single = new CountedMapper(deleted);
        mapping.SetMapper(2, single);
        mapping.SetMapper(2, new CountedMapper(deleted));
        EXPECT_EQ(deleted, 1);

        mapping.NotifyValueChanged(4, 0.25f);
        mapping.NotifyValueChanged(4, -1.0f);
        EXPECT_EQ(mapping.GetStoredValue(4), 0.25f);
        ASSERT_EQ(listener.mCalls.size(), 2u);
        EXPECT_EQ(listener.mCalls[1], std::make_pair(std::int32_t{4}, -1.0f));

        mapping.ReapplyValue(4);
        EXPECT_EQ(shared->mLastSet, std::make_pair(std::int32_t{4}, 0.25f));
        mapping.ReapplyValue(5);
        mapping.ReapplyValue(-3);
        mapping.SetMapper(10, shared);
        EXPECT_EQ(shared->GetReferenceCount(), 3);
    }
    EXPECT_EQ(deleted, 3);
}

TEST_F(MapperFixture, NormalMapperPostsTruncatedWordsAndReadsThemBack)
{
    struct Case
    {
        float mValue;
        std::int16_t mWord;
    };
    // Index 12 is the first part's cutoff: parameter 7 of position 5.
    const Case cases[] = {{0.6f, 9830}, {0.5f, 8192}, {1.0f, 16384}, {0.99999f, 16383},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {7.0f, 16384}};
    for (const Case& testCase : cases)
    {
        ASSERT_TRUE(mProcessor->SetParameter(12, testCase.mValue));
        EXPECT_EQ(Word(1, 5, 7), testCase.mWord) << testCase.mValue;
        float value = -5.0f;
        ASSERT_TRUE(mProcessor->GetParameter(12, &value));
        EXPECT_FLOAT_EQ(value, static_cast<float>(testCase.mWord) / 16384.0f);
    }
    // The second part's copy goes to program number 2.
    ASSERT_TRUE(mProcessor->SetParameter(104, 0.25f));
    EXPECT_EQ(Word(2, 5, 7), 4096);
    EXPECT_EQ(Word(1, 5, 7), 16384);
}

TEST_F(MapperFixture, DiscreteMapperPicksTableEntriesAndFindsThemAgain)
{
    // Words of position 5 past the cutoff are free for a made-up parameter here.
    ParameterMapperDiscrete mapper("K", "N", Program(), 1, 5, 7, 4, 10);
    const std::int32_t table[] = {2, 0, 1, 5};
    for (std::int32_t step = 0; step < 4; ++step)
        mapper.SetTableValue(step, table[step]);

    const std::pair<float, std::int16_t> cases[] = {{0.16f, 2}, {0.17f, 0}, {0.5f, 1}, {1.0f, 5}, {3.0f, 5}};
    for (const auto& [value, word] : cases)
    {
        mapper.SetValue(12, value);
        EXPECT_EQ(Word(1, 5, 7), word) << value;
    }
    EXPECT_EQ(mapper.GetValue(12), 1.0f);
    SetWord(1, 5, 7, 3);
    EXPECT_EQ(mapper.GetValue(12), -1.0f);
    EXPECT_EQ(mapper.ValueText(12, 1.0f), "15");
    EXPECT_TRUE(mapper.GetFlag(12));

    ParameterMapperDiscrete onOff("K", "N", Program(), 1, 5, 7, 2, 0);
    onOff.SetTableValue(0, 3);
    onOff.SetTableValue(1, 0);
    EXPECT_EQ(onOff.ValueText(0, 0.0f), "On");
    EXPECT_EQ(onOff.ValueText(0, 1.0f), "Off");
}

TEST_F(MapperFixture, RouterFollowsItsSelectorsAndKeepsTheAmount)
{
    // Kind 5 is not used by the default patch, so every connection seen is the router's.
    constexpr int kKind = 5;
    ParameterMapping stored(3, nullptr);
    ParameterMapperRouter router("PROG1_Test", "Test", stored, Program(), 1, 0, 1, 2, kKind,
                                 ParameterMapperRouter::kBipolarText);
    router.AddSource(25, 4);
    router.AddSource(25, 5);
    router.AddSource(1, 4);
    router.AddDestination(2, 0, 114);
    router.AddDestination(3, 0, 114);

    EXPECT_EQ(router.GetValue(0), -1.0f);
    // An amount without a route moves nothing.
    router.SetValue(2, 0.75f);
    EXPECT_EQ(router.GetValue(2), -1.0f);

    stored.SetStoredValue(1, 1.0f);
    stored.SetStoredValue(2, 0.5f);
    stored.SetStoredValue(0, 1.0f);
    router.SetValue(0, 1.0f);
    EXPECT_TRUE(HasConnection(1, 4, kKind, 3, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, 1, 4, kKind, 3, 0), 8192);

    stored.SetStoredValue(0, 0.5f);
    router.SetValue(0, 0.5f);
    EXPECT_FALSE(HasConnection(1, 4, kKind, 3, 0));
    EXPECT_TRUE(HasConnection(25, 5, kKind, 3, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, 25, 5, kKind, 3, 0), 8192);
    EXPECT_FLOAT_EQ(router.GetValue(0), 0.5f);
    EXPECT_FLOAT_EQ(router.GetValue(1), 1.0f);

    stored.SetStoredValue(1, 0.0f);
    router.SetValue(1, 0.0f);
    EXPECT_FALSE(HasConnection(25, 5, kKind, 3, 0));
    EXPECT_TRUE(HasConnection(25, 5, kKind, 2, 0));
    router.SetValue(2, 0.25f);
    EXPECT_FLOAT_EQ(router.GetValue(2), 0.25f);

    EXPECT_EQ(router.GetName(0), "PROG1_TestS");
    EXPECT_EQ(router.GetName(1), "PROG1_TestD");
    EXPECT_EQ(router.GetName(2), "PROG1_TestA");
    EXPECT_EQ(router.ValueText(2, 0.25f), "-0.500");
}

TEST_F(MapperFixture, BuiltRouterAddsMovesAndRemovesItsConnection)
{
    // GXRot1 of the first part: amount 33, destination 422, source 25.4, kind 1.
    ASSERT_TRUE(mProcessor->SetParameter(33, 0.5f));
    ASSERT_TRUE(mProcessor->SetParameter(422, 1.0f / 8.0f));
    EXPECT_TRUE(HasConnection(25, 4, 1, 2, 0));
    EXPECT_EQ(Program().GetConnectionAmount(1, 25, 4, 1, 2, 0), 8192);
    ASSERT_TRUE(mProcessor->SetParameter(422, 2.0f / 8.0f));
    EXPECT_FALSE(HasConnection(25, 4, 1, 2, 0));
    EXPECT_TRUE(HasConnection(25, 4, 1, 3, 0));
    // Step 0 is "none".
    ASSERT_TRUE(mProcessor->SetParameter(422, 0.0f));
    EXPECT_FALSE(HasConnection(25, 4, 1, 3, 0));
}

TEST_F(MapperFixture, EveryIndexIsNamedAndRoundTripsWithinOneStep)
{
    std::set<std::string> names;
    const std::int32_t count = mProcessor->GetParameterCount();
    ASSERT_EQ(count, 1114);
    for (std::int32_t index = 0; index < count; ++index)
    {
        ParamInfo info;
        std::int32_t id = -1;
        ASSERT_TRUE(mProcessor->GetParameterInfo(index, &id, &info)) << index;
        EXPECT_EQ(id, index);
        EXPECT_TRUE(names.insert(info.mName).second) << index << " " << info.mName;
        if (index < 986 && index != 967)
            EXPECT_STREQ(info.mName, ParameterKeyTable::GetKey(index)) << index;

        if (index >= 986 || index == 984)
            continue;
        const std::int32_t steps = info.mValuesNb;
        const float step = steps > 1 ? 1.0f / static_cast<float>(steps - 1) : 1.0f / 16384.0f;
        const float value = steps > 1 ? static_cast<float>((steps - 1) / 2) * step : 0.5f;
        ASSERT_TRUE(mProcessor->SetParameter(index, value));
        float readBack = -5.0f;
        ASSERT_TRUE(mProcessor->GetParameter(index, &readBack));
        // Two-step switches read 0.5 back as the step it rounds to.
        const float tolerance = steps > 1 ? step : 0.5f;
        EXPECT_NEAR(readBack, value, tolerance + 1e-6f) << index << " " << info.mName;
    }
    const std::pair<std::int32_t, const char*> named[] = {
        {12, "PROG1_LpfCut"}, {104, "PROG2_LpfCut"}, {234, "PROG1_Hhold"}, {556, "PROG1_SqPlMS"}, {1113, "NoteColor128"}};
    for (const auto& [index, name] : named)
    {
        ParamInfo info;
        ASSERT_TRUE(mProcessor->GetParameterInfoAt(index, &info));
        EXPECT_STREQ(info.mName, name);
    }
}

TEST_F(MapperFixture, ProcessorConvertsCurvePointsAndTheSplitKey)
{
    auto& filter = mProcessor->GetFilter();
    ASSERT_TRUE(mProcessor->SetParameter(574, 0.25f));
    EXPECT_EQ(filter.GetParameters().GetStoredValue(574), -0.5f);
    float value = 0.0f;
    ASSERT_TRUE(mProcessor->GetParameter(574, &value));
    EXPECT_FLOAT_EQ(value, 0.25f);
    ASSERT_TRUE(mProcessor->SetParameter(575, 0.25f));
    EXPECT_EQ(filter.GetParameters().GetStoredValue(575), 0.25f);

    ASSERT_TRUE(mProcessor->SetParameter(928, 0.0f));
    EXPECT_EQ(filter.GetParameters().GetStoredValue(928), -1.0f);
    ASSERT_TRUE(mProcessor->GetParameter(928, &value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    ASSERT_TRUE(mProcessor->SetParameter(928, 1.0f));
    EXPECT_EQ(filter.GetParameters().GetStoredValue(928), 96.0f);
    ASSERT_TRUE(mProcessor->GetParameter(928, &value));
    EXPECT_NEAR(value, 1.0f, 1e-6f);
}

// Another kind brings its starting values, unless suspended; the kind a line already
// holds, sent again by a host or a restored project, keeps the line's settings.
TEST_F(MapperFixture, EffectKindSetsItsDefaultsUnlessSuspendedOrAlreadyHeld)
{
    auto& parameters = mProcessor->GetFilter().GetParameters();
    ASSERT_TRUE(mProcessor->SetParameter(985, 1.0f));
    ASSERT_TRUE(mProcessor->SetParameter(249, 0.3f));
    EXPECT_EQ(parameters.GetStoredValue(49), 0.0f);

    ASSERT_TRUE(mProcessor->SetParameter(985, 0.0f));
    ASSERT_TRUE(mProcessor->SetParameter(249, 0.3f));
    EXPECT_EQ(parameters.GetStoredValue(49), 0.0f) << "the kind the line holds";

    ASSERT_TRUE(mProcessor->SetParameter(249, 0.0f));
    ASSERT_TRUE(mProcessor->SetParameter(249, 0.3f)); // kind 2 on line 0
    EXPECT_EQ(parameters.GetStoredValue(48), 0.5f);
    EXPECT_EQ(parameters.GetStoredValue(49), 0.75f);
    EXPECT_EQ(parameters.GetStoredValue(69), 0.75f);

    parameters.SetStoredValue(393, 0.9f);
    ASSERT_TRUE(mProcessor->SetParameter(333, 0.8f)); // kind 4 on line 1
    EXPECT_EQ(parameters.GetStoredValue(71), 0.5f);
    EXPECT_EQ(parameters.GetStoredValue(413), 0.6666667f);
    EXPECT_EQ(parameters.GetStoredValue(414), 0.25f);
    EXPECT_EQ(parameters.GetStoredValue(393), 0.0f);
}

TEST(ProcessorStaticTables, EffectKindListsAndNames)
{
    EXPECT_TRUE(ProcessorTables::GetEffectKindParameters(0).empty());
    EXPECT_TRUE(ProcessorTables::GetEffectKindParameters(6).empty());
    EXPECT_TRUE(ProcessorTables::GetEffectKindParameters(-1).empty());
    const auto ringMod = ProcessorTables::GetEffectKindParameters(5);
    ASSERT_EQ(ringMod.size(), 9u);
    EXPECT_EQ(std::count(ringMod.begin(), ringMod.end(), 318), 0);
    EXPECT_EQ(std::count(ringMod.begin(), ringMod.end(), 319), 0);
    const std::size_t sizes[] = {0, 13, 11, 15, 14, 9};
    for (std::int32_t kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(ProcessorTables::GetEffectKindParameters(kind).size(), sizes[kind]) << kind;
    EXPECT_STREQ(ProcessorTables::GetNoteName(61), "C#");
    EXPECT_STREQ(ProcessorTables::GetNoteName(-1), "B");
    EXPECT_STREQ(ProcessorTables::kEffectKindNames[3], "Param EQ");
    EXPECT_STREQ(ProcessorTables::kModulationSourceNames[9], "Aftertouch");
}
