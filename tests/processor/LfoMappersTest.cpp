// The LFO's wave and rate of each part and the instrument's LFO rise time.
#include "MapperTestSupport.h"

#include <gtest/gtest.h>

using namespace Brevoni::Processor;

namespace
{
constexpr int kLfo = 23;
constexpr int kWaveWord = 16;
constexpr int kRise = 30;

class LfoMappers : public tarsine::test::ProcessorRig
{
protected:
    ParameterMapper& MapperAt(int inIndex) { return *Processor().GetFilter().GetParameters().GetMapper(inIndex); }
};
} // namespace

TEST_F(LfoMappers, WaveStepsPostTheModulesWaveNumbers)
{
    struct Case
    {
        float mValue;
        std::int16_t mWord;
        const char* mText;
    };
    const Case cases[] = {{0.0f, 2, "Sine"}, {0.33f, 0, "Saw"}, {0.5f, 1, "Square"}, {1.0f, 5, "Noise"},
                          {0.2f, 0, "Saw"},  {0.9f, 5, "Noise"}};
    for (const Case& testCase : cases)
    {
        Set(211, testCase.mValue);
        EXPECT_EQ(Word(1, kLfo, kWaveWord), testCase.mWord) << testCase.mValue;
        EXPECT_EQ(MapperAt(211).ValueText(211, testCase.mValue), testCase.mText) << testCase.mValue;
    }
    // The second part's wave goes to its own program.
    Set(222, 0.5f);
    EXPECT_EQ(Word(2, kLfo, kWaveWord), 1);
    EXPECT_EQ(Word(1, kLfo, kWaveWord), 5);
    EXPECT_FLOAT_EQ(Get(222), 2.0f / 3.0f);
}

TEST_F(LfoMappers, WaveWithoutAStepReadsBackTheStoredValue)
{
    Set(211, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Get(211), 1.0f / 3.0f);
    SetWord(1, kLfo, kWaveWord, 3);
    EXPECT_EQ(MapperAt(211).GetValue(211), ParameterMapper::kUnknownValue);
    EXPECT_FLOAT_EQ(Get(211), 1.0f / 3.0f);
}

TEST_F(LfoMappers, RateIsContinuousPerPart)
{
    Set(0, 0.5f);
    Set(92, 0.25f);
    EXPECT_EQ(Word(1, kLfo, 8), 8192);
    EXPECT_EQ(Word(2, kLfo, 8), 4096);
    EXPECT_FLOAT_EQ(Get(0), 0.5f);
    EXPECT_FLOAT_EQ(Get(92), 0.25f);
    EXPECT_FALSE(MapperAt(0).GetFlag(0));
    EXPECT_EQ(MapperAt(92).GetName(92), "PROG2_LfoRate");
}

TEST_F(LfoMappers, RiseTimeDrivesBothPartsAndReadsTheFirst)
{
    Set(246, 0.5f);
    EXPECT_EQ(Word(1, kRise, 7), 8192);
    EXPECT_EQ(Word(2, kRise, 7), 8192);
    SetWord(2, kRise, 7, 100);
    EXPECT_FLOAT_EQ(Get(246), 0.5f);
    EXPECT_EQ(MapperAt(246).GetName(246), "LfoRiseT");
    EXPECT_EQ(MapperAt(246).GetDisplayName(246), "LFO Rise Time");
    EXPECT_EQ(MapperAt(246).ValueText(246, 0.5f), "0.500");
    EXPECT_EQ(MapperAt(246).GetReferenceCount(), 1);
}
