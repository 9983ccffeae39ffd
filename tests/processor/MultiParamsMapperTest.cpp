// The whole-instrument parameters: volume, balance, tuning, detune, holds,
// play settings, pitch wheel, voice count, test tone and panic, set through
// the processor as the plug-in sets them.
#include "MapperTestSupport.h"

#include "processor/mappers/OrvelleMultiParamsMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Brevoni::Processor;

namespace
{
constexpr int kGlobal = 0;
constexpr int kRouter = 34;
constexpr int kVoiceAssignment = 27;
constexpr int kVoiceCountWord = 17;

class MultiParams : public tarsine::test::ProcessorRig
{
protected:
    ParameterMapper& Mapper() { return *Processor().GetFilter().GetParameters().GetMapper(184); }
};
} // namespace

TEST_F(MultiParams, VolumeAndBalanceWriteTheRouterLevelsAndReadBack)
{
    struct Case
    {
        int mIndex;
        float mValue;
        std::int16_t mFirstLevel;
        std::int16_t mSecondLevel;
        std::int16_t mMaster;
    };
    const Case cases[] = {
        {185, 0.5f, 16384, 16384, -1}, {185, 0.0f, 0, 16384, -1},  {185, 1.0f, 16384, 0, -1},
        {185, 0.25f, 8192, 16384, -1}, {185, 0.75f, 16384, 8192, -1}, {184, 0.6f, -1, -1, 9830},
        {184, 1.0f, -1, -1, 16384},
    };
    for (const Case& testCase : cases)
    {
        Set(testCase.mIndex, testCase.mValue);
        if (testCase.mFirstLevel >= 0)
        {
            EXPECT_EQ(Word(kGlobal, kRouter, 7), testCase.mFirstLevel) << testCase.mValue;
            EXPECT_EQ(Word(kGlobal, kRouter, 11), testCase.mSecondLevel) << testCase.mValue;
        }
        else
        {
            EXPECT_EQ(Word(kGlobal, kRouter, 28), testCase.mMaster) << testCase.mValue;
        }
        EXPECT_NEAR(Get(testCase.mIndex), testCase.mValue, 1e-4f) << testCase.mIndex << " " << testCase.mValue;
    }
}

TEST_F(MultiParams, BalanceReachesTheOutputThroughTheRouterBlock)
{
    Block({Note(0x90, 69, 100)});
    Blocks(20);
    float loud = 0.0f;
    for (int block = 0; block < 10; ++block, Block())
        loud = std::max(loud, Peak());
    ASSERT_GT(loud, 0.01f);
    // The default keyboard plays the first part only: its level at 0 mutes it.
    Set(185, 0.0f);
    Blocks(2);
    float muted = 0.0f;
    for (int block = 0; block < 10; ++block, Block())
        muted = std::max(muted, Peak());
    EXPECT_LT(muted, loud * 1e-3f);
}

TEST_F(MultiParams, TuningAndDetuneReachTheEngineContext)
{
    auto& context = Kernel().GetContext();
    // No variation yet: read back as the lowest detune, not as unity.
    ASSERT_EQ(context.mVariationAmount, 0.0f);
    EXPECT_EQ(Get(188), 0.0f);
    struct Case
    {
        float mValue;
        float mPitch;
        const char* mText;
    };
    const Case tunes[] = {{0.0f, 427.0f, "427.00 Hz"}, {1.0f, 453.0f, "453.00 Hz"}, {0.5f, 440.0f, "440.00 Hz"}};
    for (const Case& tune : tunes)
    {
        Set(187, tune.mValue);
        EXPECT_FLOAT_EQ(context.mReferencePitch, tune.mPitch);
        EXPECT_NEAR(Get(187), tune.mValue, 1e-5f);
        EXPECT_EQ(Mapper().ValueText(187, tune.mValue), tune.mText);
    }

    const std::pair<float, float> detunes[] = {{0.75f, 1.0f}, {0.25f, 0.0032442f}, {0.02f, 2.5119e-5f}, {1.0f, 3.98107f}};
    for (const auto& [value, amount] : detunes)
    {
        Set(188, value);
        EXPECT_NEAR(context.mVariationAmount, amount, amount * 1e-3f) << value;
        EXPECT_NEAR(Get(188), value, 1e-4f) << value;
    }
}

TEST_F(MultiParams, PlaySettingsRewriteBothPartsVoiceAssignment)
{
    const std::pair<float, int> voiceCounts[] = {{1.0f, 32}, {0.0f, 2}, {0.5f, 17}};
    for (const auto& [value, count] : voiceCounts)
    {
        Set(966, value);
        EXPECT_EQ(Mode().mVoiceCount, count) << value;
        EXPECT_EQ(Word(1, kVoiceAssignment, kVoiceCountWord), count);
        EXPECT_EQ(Word(2, kVoiceAssignment, kVoiceCountWord), count);
        EXPECT_NEAR(Get(966), value, 1e-5f);
    }
    Set(932, 1.0f);
    EXPECT_EQ(Mode().mMonoSetting, 2);
    EXPECT_FLOAT_EQ(Get(932), 1.0f);
    Set(933, 0.5f);
    EXPECT_EQ(Mode().mUnisonSetting, 3);
    EXPECT_FLOAT_EQ(Get(933), 0.5f);
}

TEST_F(MultiParams, PitchWheelBendsBothPartsAndShowsPercent)
{
    const std::pair<float, float> bends[] = {{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, -1.0f}, {0.75f, 0.5f}};
    for (const auto& [value, bend] : bends)
    {
        Set(934, value);
        Block();
        EXPECT_FLOAT_EQ(Kernel().GetProgram(0).GetPitchBend(), bend) << value;
        EXPECT_FLOAT_EQ(Kernel().GetProgram(1).GetPitchBend(), bend) << value;
        EXPECT_FLOAT_EQ(Get(934), value);
    }
    EXPECT_EQ(Mapper().ValueText(934, 0.5f), "+0%");
    EXPECT_EQ(Mapper().ValueText(934, 1.0f), "+100%");
    EXPECT_EQ(Mapper().ValueText(934, 0.25f), "-50%");
    // Truncated toward zero.
    EXPECT_EQ(Mapper().ValueText(934, 0.504f), "+0%");
}

TEST_F(MultiParams, HoldSwitchesCoupleOnlyWhenThePartsAreLayered)
{
    Set(935, 1.0f);
    EXPECT_TRUE(Mode().mHold[0]);
    EXPECT_TRUE(Mode().mHold[1]);
    EXPECT_FLOAT_EQ(Get(935), 1.0f);
    EXPECT_FLOAT_EQ(Stored(234), 1.0f);
    EXPECT_FLOAT_EQ(Stored(235), 1.0f);
    Set(935, 0.0f);
    EXPECT_FALSE(Mode().mHold[0]);
    EXPECT_FALSE(Mode().mHold[1]);
    EXPECT_FLOAT_EQ(Get(935), 0.0f);

    // One keyboard: each part holds alone.
    Set(234, 1.0f);
    EXPECT_TRUE(Mode().mHold[0]);
    EXPECT_FALSE(Mode().mHold[1]);
    EXPECT_FLOAT_EQ(Get(234), 0.75f);
    EXPECT_FLOAT_EQ(Get(235), 0.25f);

    // Layered parts hold together, and the other switch follows.
    Set(927, 0.5f);
    Set(235, 0.9f);
    EXPECT_TRUE(Mode().mHold[0]);
    EXPECT_TRUE(Mode().mHold[1]);
    EXPECT_FLOAT_EQ(Stored(234), 0.9f);
    Set(234, 0.0f);
    EXPECT_FALSE(Mode().mHold[1]);
    EXPECT_FLOAT_EQ(Stored(235), 0.0f);
}

TEST_F(MultiParams, HeldPartKeepsSoundingAfterItsNoteOff)
{
    Set(234, 1.0f);
    Block({Note(0x90, 60, 100)});
    Blocks(5);
    Block({Note(0x80, 60, 0)});
    Blocks(200);
    EXPECT_EQ(SoundingKeys(), std::vector<int>{60});
    Set(234, 0.0f);
    for (int block = 0; block < 3000 && !SoundingKeys().empty(); ++block)
        Block();
    EXPECT_TRUE(SoundingKeys().empty());
}

TEST_F(MultiParams, TestToneIsSwitchedOnAboveHalf)
{
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.5f, false}, {0.51f, true}, {0.0f, false}};
    for (const auto& [value, on] : cases)
    {
        Set(968, value);
        EXPECT_EQ(Kernel().IsTestToneOn(), on) << value;
        EXPECT_FLOAT_EQ(Get(968), on ? 0.75f : 0.25f);
    }
}

TEST_F(MultiParams, NamesOnlyTheIndicesItServes)
{
    const std::tuple<int, const char*, const char*> names[] = {
        {184, "Volume", "Volume"},       {187, "MasTune", "Master Tune"}, {188, "MasDTune", "Detune"},
        {234, "PROG1_Hhold", "Hold"},    {935, "HoldPedal", "Hold Pedal"}, {966, "Polyphon", "Polyphon"},
        {984, "PANIC", "PANIC"},         {186, "", ""},                    {0, "", ""},
    };
    for (const auto& [index, key, display] : names)
    {
        EXPECT_EQ(Mapper().GetName(index), key) << index;
        EXPECT_EQ(Mapper().GetDisplayName(index), display) << index;
    }
    for (const int index : {981, 982, 983, 984, 985, 186})
        EXPECT_EQ(Mapper().GetValue(index), ParameterMapper::kUnknownValue) << index;
    EXPECT_EQ(Mapper().ValueText(184, 0.25f), "0.250");
    EXPECT_EQ(Processor().GetFilter().GetParameters().GetMapper(985), &Mapper());
    EXPECT_EQ(Mapper().GetReferenceCount(), 17);
}

TEST_F(MultiParams, ThirtyTwoVoicesSoundAndTheThirtyThirdNoteSteals)
{
    Set(966, 1.0f);
    Block();
    for (int key = 36; key < 68; ++key)
        Block({Note(0x90, static_cast<std::uint8_t>(key), 100)});
    Blocks(10);
    std::vector<int> keys = SoundingKeys();
    std::sort(keys.begin(), keys.end());
    std::vector<int> expected;
    for (int key = 36; key < 68; ++key)
        expected.push_back(key);
    EXPECT_EQ(keys, expected);
    EXPECT_GT(Peak(), 0.0f);

    Block({Note(0x90, 100, 100)});
    Blocks(2);
    keys = SoundingKeys();
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_NE(std::find(keys.begin(), keys.end(), 100), keys.end());
    // The oldest note gave its voice.
    EXPECT_EQ(std::find(keys.begin(), keys.end(), 36), keys.end());

    // Two voices: the keys still down are struck again, and the two struck last keep
    // them; then the third new key takes the first one's.
    Set(966, 0.0f);
    Block();
    keys = SoundingKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{67, 100}));
    for (const int key : {60, 64, 67})
        Block({Note(0x90, static_cast<std::uint8_t>(key), 100)});
    Blocks(2);
    keys = SoundingKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{64, 67}));
}

TEST_F(MultiParams, PanicSilencesEveryVoiceWithinOneBlock)
{
    Set(966, 1.0f);
    Block();
    for (int key = 40; key < 56; ++key)
        Block({Note(0x90, static_cast<std::uint8_t>(key), 127)});
    Blocks(20);
    ASSERT_GT(Peak(), 0.01f);
    ASSERT_EQ(SoundingKeys().size(), 16u);

    Set(984, 1.0f);
    Block();
    EXPECT_TRUE(SoundingKeys().empty());
    EXPECT_EQ(Peak(), 0.0f);
}
