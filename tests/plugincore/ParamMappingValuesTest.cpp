#include "MappingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::FloatEq;
using testing::Pair;

TEST_F(MappingTest, KnobsTakeTheirDefaultTargetsAndMacrosWithoutDefaultsStayFree)
{
    Start();
    EXPECT_EQ(TargetOf("Knob1"), Id("Cutoff"));
    EXPECT_EQ(TargetOf("Knob2"), Id("Res"));
    EXPECT_EQ(TargetOf("Macro1"), -1);
    EXPECT_EQ(mController->mTitles[static_cast<uint32_t>(Id("Knob1"))], "Cutoff");
}

TEST_F(MappingTest, AMacroAddsItsBipolarAmountToTheTargetsBase)
{
    struct Case
    {
        float mAmount;
        float mMacro;
        float mExpected;
    };
    // Cutoff's base is 0.5.
    const Case cases[] = {{0.5f, 0.8f, 0.5f}, {1.0f, 0.25f, 0.75f}, {0.0f, 0.25f, 0.25f}, {1.0f, 0.9f, 1.0f}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.mAmount << " " << test.mMacro);
        Start();
        Assign("Macro1", 0, "Cutoff");
        mController->Change("Macro1_Amount1", test.mAmount);
        mController->Change("Macro1", test.mMacro);
        EXPECT_FLOAT_EQ(Value("Cutoff"), test.mExpected);
        float base = 0.0f;
        ASSERT_TRUE(mManager->GetBaseValue(Id("Cutoff"), base));
        EXPECT_FLOAT_EQ(base, 0.5f);
    }
}

TEST_F(MappingTest, ATargetMovedByHandUnderModulationKeepsItsBase)
{
    Start();
    Assign("Macro1", 0, "Cutoff");
    mController->Change("Macro1_Amount1", 0.8f);
    mController->Change("Macro1", 0.5f); // +0.3
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.8f);

    float base = -1.0f;
    mController->Change("Cutoff", 0.8f);
    ASSERT_TRUE(mManager->GetBaseValue(Id("Cutoff"), base));
    EXPECT_FLOAT_EQ(base, 0.5f);
    mController->Change("Cutoff", 0.2f);
    ASSERT_TRUE(mManager->GetBaseValue(Id("Cutoff"), base));
    EXPECT_FLOAT_EQ(base, 0.0f);
}

TEST_F(MappingTest, AKnobFollowsItsTargetAndForwardedChangesAreNotForwardedAgain)
{
    Start();
    mController->Change("Knob1", 0.7f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.7f);
    const auto forwarded = mController->PostsOf("Cutoff");
    ASSERT_FALSE(forwarded.empty());
    EXPECT_EQ(forwarded.back().mSource, kSourceMapping);

    mController->Change("Cutoff", 0.3f);
    EXPECT_FLOAT_EQ(Value("Knob1"), 0.3f);
    EXPECT_EQ(mController->PostsOf("Knob1").back().mSource, kSourceSynchronised);

    for (int32_t source : {6, 7, 9})
    {
        mController->Change("Knob1", 0.9f, source);
        EXPECT_FLOAT_EQ(Value("Cutoff"), 0.3f) << source;
    }
}

// A restored state (1) and a bulk load (4) hold every value as it was saved: no macro,
// amount or knob moves a target while they are applied, and once they are in, each
// target's base is what its value and its macros give.
TEST_F(MappingTest, StoredValuesMoveNoTargetAndTheBasesFollowOnceTheyAreIn)
{
    for (int32_t source : {1, 4})
    {
        SCOPED_TRACE(source);
        Start();
        Assign("Macro1", 0, "Cutoff");
        mController->Change("Cutoff", 0.6f, source);
        mController->Change("Macro1", 0.5f, source);
        mController->Change("Macro1_Amount1", 0.8f, source);
        mController->Change("Knob1", 0.1f, source);
        EXPECT_FLOAT_EQ(Value("Cutoff"), 0.6f);
        mManager->RebaseTargets();
        float base = -1.0f;
        ASSERT_TRUE(mManager->GetBaseValue(Id("Cutoff"), base));
        EXPECT_FLOAT_EQ(base, 0.3f) << "0.6 less the macro's +0.3";
        EXPECT_FLOAT_EQ(Value("Cutoff"), 0.6f);
        mController->Change("Macro1", 1.0f);
        EXPECT_FLOAT_EQ(Value("Cutoff"), 0.9f);
    }
}

TEST_F(MappingTest, AssignmentsThatWouldMakeACycleAreRefused)
{
    Start();
    Assign("Knob1", -1, "Knob2");
    EXPECT_EQ(TargetOf("Knob1"), Id("Knob2"));
    Assign("Knob2", -1, "Knob1");
    EXPECT_EQ(TargetOf("Knob2"), Id("Res"));
    EXPECT_TRUE(mLog.Contains("it would drive itself"));
    Assign("Macro1", 0, "Macro1");
    EXPECT_EQ(TargetOf("Macro1"), -1);

    // A chain still moves along: Knob1 -> Knob2 -> Res.
    mController->Change("Knob1", 0.6f);
    EXPECT_FLOAT_EQ(Value("Knob2"), 0.6f);
    EXPECT_FLOAT_EQ(Value("Res"), 0.6f);
}

TEST_F(MappingTest, AStoredCycleEndsAtTheDepthLimit)
{
    Start();
    // Mapping parameters restored from a preset may point anywhere.
    mController->SetMappingData("Macro1_Mapped1", Id("Macro2"));
    mController->SetMappingData("Macro2_Mapped1", Id("Macro1"));
    mManager->LoadCurrentSlot(false);
    mController->Change("Macro1_Amount1", 1.0f);
    mController->Change("Macro2_Amount1", 1.0f);
    mController->Change("Macro1", 0.4f);
    EXPECT_TRUE(mLog.Contains("mapping chain too deep"));

    std::vector<MappingIdValue> out;
    std::vector<MappingIdValue> bases;
    std::vector<MappingIdValue> scratch;
    out.reserve(64);
    bases.reserve(64);
    scratch.reserve(64);
    mManager->ApplyMappedValue(Id("Macro1"), ParamValue(0.1f), out, bases, scratch);
    EXPECT_FALSE(out.empty());
    EXPECT_LE(out.size(), 64u);
}

TEST_F(MappingTest, TheAudioPathComputesWhatTheControllerDoes)
{
    Start();
    Assign("Macro1", 0, "Cutoff");
    Assign("Macro1", 1, "Drive");
    mController->Change("Macro1_Amount1", 1.0f);
    mController->Change("Macro1_Amount2", 0.0f);

    std::vector<MappingIdValue> bases;
    bases.reserve(32);
    ASSERT_TRUE(mManager->CopyBaseValues(bases));
    std::vector<MappingIdValue> out;
    std::vector<MappingIdValue> scratch;
    out.reserve(32);
    scratch.reserve(32);
    mManager->ApplyMappedValue(Id("Macro1"), ParamValue(0.25f), out, bases, scratch);
    std::vector<std::pair<int32_t, float>> values;
    for (const MappingIdValue& entry : out)
        values.emplace_back(entry.mId, entry.mValue);
    // Knob1 stands for Cutoff: it is told the base.
    EXPECT_THAT(values, ElementsAre(Pair(Id("Cutoff"), FloatEq(0.75f)), Pair(Id("Knob1"), FloatEq(0.5f)),
                                    Pair(Id("Drive"), FloatEq(0.0f))));

    mController->Change("Macro1", 0.25f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.75f);
    EXPECT_FLOAT_EQ(Value("Drive"), 0.0f);

    // A knob mapped directly: its value becomes the base, and the knob itself is echoed.
    out.clear();
    mManager->ApplyMappedValue(Id("Knob2"), ParamValue(0.9f), out, bases, scratch);
    values.clear();
    for (const MappingIdValue& entry : out)
        values.emplace_back(entry.mId, entry.mValue);
    EXPECT_THAT(values, ElementsAre(Pair(Id("Res"), FloatEq(0.9f)), Pair(Id("Knob2"), FloatEq(0.9f))));
}

TEST_F(MappingTest, TheAudioPathStaysWithinTheCallersRoom)
{
    Start();
    Assign("Macro1", 0, "Cutoff");
    std::vector<MappingIdValue> bases;
    EXPECT_FALSE(mManager->CopyBaseValues(bases)) << "nothing fits in no room";
    std::vector<MappingIdValue> out;
    std::vector<MappingIdValue> scratch;
    mManager->ApplyMappedValue(Id("Macro1"), ParamValue(0.5f), out, bases, scratch);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.capacity(), 0u);
}

// The audio thread keeps applying while the message thread rewrites the tables.
TEST_F(MappingTest, TablesAreRepublishedSafelyWhileTheAudioThreadReadsThem)
{
    Start();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    const int32_t macro = Id("Macro1");
    std::thread audio([&] {
        std::vector<MappingIdValue> bases;
        std::vector<MappingIdValue> out;
        std::vector<MappingIdValue> scratch;
        bases.reserve(64);
        out.reserve(64);
        scratch.reserve(64);
        while (!stop.load())
        {
            mManager->CopyBaseValues(bases);
            out.clear();
            mManager->ApplyMappedValue(macro, ParamValue(0.5f), out, bases, scratch);
            for (const MappingIdValue& entry : out)
                ASSERT_TRUE(entry.mValue >= 0.0f && entry.mValue <= 1.0f);
            rounds.fetch_add(1);
        }
    });
    for (int round = 0; round < 200; ++round)
    {
        Assign("Macro1", round % 4, round % 2 == 0 ? "Cutoff" : "Drive");
        mController->Change("Macro1_Amount1", static_cast<float>(round % 10) / 10.0f);
        mManager->RefreshMappingPage(0);
        mManager->SetMappingPage(0, 1);
    }
    while (rounds.load() < 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
}

TEST_F(MappingTest, DisplayNamesFollowKnobsAndMacroNames)
{
    Start();
    RecordingComponent knobLabel;
    RecordingComponent macroLabel;
    RecordingComponent macroFirst(0);
    mManager->RegisterComponent(Id("Knob1"), &knobLabel);
    mManager->RegisterComponent(Id("Macro1"), &macroLabel);
    mManager->RegisterComponent(Id("Macro1"), &macroFirst);
    Assign("Macro1", 0, "Res");
    EXPECT_EQ(macroFirst.mText, "Res");
    EXPECT_EQ(macroFirst.mIndicators[IMappedComponent::kMappedIndicator], 1);
    EXPECT_EQ(macroLabel.mText, "Macro1");

    const std::string name("Bright\0\0\0", 9);
    ParamValue value;
    value.SetData(name.data(), name.size());
    mController->PostParamMessage(IParamManager::kMessageSetFromSource, kSourceInternal, mController->Id("Macro1_Name"), value);
    EXPECT_EQ(mManager->GetMacroNames()[0], "Bright");
    EXPECT_EQ(macroLabel.mText, "Bright");
    EXPECT_EQ(mManager->GetMappedDisplayName(Id("Macro1"), true), "Bright");

    Assign("Knob1", -1, "Macro1");
    EXPECT_EQ(mManager->GetMappedDisplayName(Id("Knob1"), false), "Bright");
    Assign("Knob1", -1, "");
    EXPECT_EQ(mManager->GetMappedDisplayName(Id("Knob1"), true), "");
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
