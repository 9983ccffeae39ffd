// Waveform, footage, low-frequency mode and pulse-width modulation of both
// parts' oscillators, driven through SetParameter.
#include "ModulationMapperFixture.h"

#include "processor/mappers/ParameterMapperPWMMod.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsine::test;

namespace
{
constexpr float kSaw = 1.0f / 3.0f;
constexpr float kRectangle = 2.0f / 3.0f;
constexpr float kSquare = 1.0f;
constexpr float kEnvelopeMode = 0.0f;
constexpr float kManualMode = 0.5f;
constexpr float kLfoMode = 1.0f;

struct PartIndices
{
    int mProgram;
    int mWaveform;
    int mPwmMode;
    int mPwmAmount;
};
constexpr PartIndices kPart0{1, 213, 217, 8};
constexpr PartIndices kPart1{2, 224, 228, 100};

constexpr Wire EnvelopeInto(int inOscillator)
{
    return {7, 0, inOscillator, 2};
}
constexpr Wire LfoInto(int inOscillator)
{
    return {29, 0, inOscillator, 2};
}

class OscillatorMappers : public ModulationMapperFixture
{
protected:
    // Every pulse-width connection of the part gone, as a patch without
    // modulation would have it.
    void RemovePulseWidthConnections(int inProgram)
    {
        for (int oscillator : {2, 3})
        {
            for (const Wire& wire : {EnvelopeInto(oscillator), LfoInto(oscillator)})
                Program().PostRemoveConnection(inProgram, wire.mSource, wire.mOutput, 0, wire.mDestination,
                                               wire.mInput);
        }
    }
};
} // namespace

TEST_F(OscillatorMappers, SteppedParametersWriteTheirTablesAndName)
{
    struct Case
    {
        int mIndex;
        float mValue;
        int mProgram;
        int mPosition;
        int mParameter;
        std::int16_t mWord;
        const char* mText;
    };
    const Case cases[] = {
        {213, 0.0f, 1, 2, 12, 3, "Triangle"}, {213, kSaw, 1, 2, 12, 0, "Saw"},
        {213, kRectangle, 1, 2, 12, 1, "Rectangle"}, {213, kSquare, 1, 2, 12, 1, "Square"},
        {2, 0.0f, 1, 2, 7, -1, "16'"}, {2, 0.4f, 1, 2, 7, 0, "8'"}, {2, 0.6f, 1, 2, 7, 1, "4'"},
        {2, 1.0f, 1, 2, 7, 2, "2'"}, {214, 0.0f, 1, 3, 12, 2, "Sine"}, {214, kSaw, 1, 3, 12, 0, "Saw"},
        {214, kRectangle, 1, 3, 12, 1, "Rectangle"}, {214, 1.0f, 1, 3, 12, 5, "Noise"},
        // The second part's copies address program number 2.
        {224, 0.0f, 2, 2, 12, 3, "Triangle"}, {94, 1.0f, 2, 2, 7, 2, "2'"}, {225, 1.0f, 2, 3, 12, 5, "Noise"},
    };
    for (const Case& testCase : cases)
    {
        Set(testCase.mIndex, testCase.mValue);
        EXPECT_EQ(Word(testCase.mProgram, testCase.mPosition, testCase.mParameter), testCase.mWord)
            << testCase.mIndex << " " << testCase.mValue;
        EXPECT_EQ(Text(testCase.mIndex, testCase.mValue), testCase.mText) << testCase.mIndex;
        // Read back as the step, through the processor: the stored value
        // answers where the word alone cannot tell the step.
        EXPECT_NEAR(Get(testCase.mIndex), std::round(3.0f * testCase.mValue) / 3.0f, 1e-6f)
            << testCase.mIndex << " " << testCase.mValue;
    }
    EXPECT_EQ(Mapper(213).GetName(213), "PROG1_Osc1Wav");
    EXPECT_EQ(Mapper(226).GetName(226), "PROG2_Osc2CoT");
}

TEST_F(OscillatorMappers, RectangleAndSquareOfOscillatorOneCannotBeReadBackFromTheWord)
{
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {kSaw, 0.33333334f}, {kRectangle, -1.0f}, {kSquare, -1.0f}};
    for (const auto& [value, readBack] : cases)
    {
        Set(213, value);
        EXPECT_EQ(Mapper(213).GetValue(213), readBack) << value;
    }
}

TEST_F(OscillatorMappers, LowFrequencyModeSwitchesTheNoiseSourceWithIt)
{
    const std::pair<float, std::int16_t> cases[] = {{1.0f, 1}, {0.4f, 0}, {0.6f, 1}, {0.0f, 0}};
    for (const auto& [value, word] : cases)
    {
        Set(215, value);
        EXPECT_EQ(Word(1, 3, 17), word) << value;
        EXPECT_EQ(Word(1, 26, 13), word) << value;
        EXPECT_EQ(Get(215), static_cast<float>(word));
        EXPECT_EQ(Text(215, value), word != 0 ? "On" : "Off");
    }
    Set(226, 1.0f);
    EXPECT_EQ(Word(2, 3, 17), 1);
    EXPECT_EQ(Word(2, 26, 13), 1);
    EXPECT_EQ(Word(1, 3, 17), 0);
}

TEST_F(OscillatorMappers, LfoModulationOfASawLeavesOscillatorOneAlone)
{
    for (const PartIndices& part : {kPart0, kPart1})
    {
        RemovePulseWidthConnections(part.mProgram);
        Set(part.mWaveform, kSaw);
        Set(part.mPwmAmount, 0.25f);
        Set(part.mPwmMode, kLfoMode);

        EXPECT_EQ(Amount(part.mProgram, LfoInto(3)), 4096) << part.mProgram;
        EXPECT_EQ(Shape(part.mProgram, LfoInto(3)), 1);
        EXPECT_EQ(Word(part.mProgram, 3, 8), 0);
        EXPECT_EQ(Word(part.mProgram, 2, 8), 0);
        EXPECT_FALSE(Has(part.mProgram, LfoInto(2)));
        EXPECT_FALSE(Has(part.mProgram, EnvelopeInto(2)));
    }
}

TEST_F(OscillatorMappers, RectangleTakesTheModulationAndLosesItWithAnotherWaveform)
{
    RemovePulseWidthConnections(1);
    Set(8, 0.25f);
    Set(217, kLfoMode);
    Set(213, kRectangle);
    EXPECT_EQ(Amount(1, LfoInto(3)), 4096);
    EXPECT_EQ(Amount(1, LfoInto(2)), 4096);
    EXPECT_EQ(Shape(1, LfoInto(2)), 1);

    // A new amount reaches both connections while oscillator 1 takes it.
    Set(8, 0.5f);
    EXPECT_EQ(Amount(1, LfoInto(3)), 8192);
    EXPECT_EQ(Amount(1, LfoInto(2)), 8192);
    EXPECT_FLOAT_EQ(Get(8), 0.5f);

    for (const float waveform : {kSaw, kSquare})
    {
        Set(213, kRectangle);
        Set(217, kEnvelopeMode);
        ASSERT_TRUE(Has(1, EnvelopeInto(2)));
        Set(213, waveform);
        EXPECT_FALSE(Has(1, EnvelopeInto(2))) << waveform;
        EXPECT_FALSE(Has(1, LfoInto(2))) << waveform;
        EXPECT_EQ(Word(1, 2, 8), 0) << waveform;
        EXPECT_TRUE(Has(1, EnvelopeInto(3))) << waveform;
    }
}

TEST_F(OscillatorMappers, ChangingTheModulatingSourceReplacesEachConnectionInPlace)
{
    RemovePulseWidthConnections(1);
    Set(213, kRectangle);
    Set(8, 0.375f);
    Set(217, kEnvelopeMode);
    const int intoOscillator2 = Find(1, EnvelopeInto(3));
    const int intoOscillator1 = Find(1, EnvelopeInto(2));
    const int count = ConnectionCount(1);
    ASSERT_GE(intoOscillator2, 0);
    ASSERT_GE(intoOscillator1, 0);
    EXPECT_EQ(Shape(1, EnvelopeInto(3)), 0);

    Set(217, kLfoMode);
    EXPECT_EQ(ConnectionCount(1), count);
    EXPECT_EQ(Find(1, LfoInto(3)), intoOscillator2);
    EXPECT_EQ(Find(1, LfoInto(2)), intoOscillator1);
    EXPECT_EQ(Amount(1, LfoInto(3)), 6144);
    EXPECT_EQ(Shape(1, LfoInto(3)), 1);
    EXPECT_FALSE(Has(1, EnvelopeInto(3)));
    EXPECT_FLOAT_EQ(Get(217), 1.0f);

    Set(217, kEnvelopeMode);
    EXPECT_EQ(Find(1, EnvelopeInto(3)), intoOscillator2);
    EXPECT_EQ(Shape(1, EnvelopeInto(3)), 0);
    EXPECT_FLOAT_EQ(Get(217), 0.0f);
}

TEST_F(OscillatorMappers, ManualModeRemovesTheModulationAndSetsTheWidth)
{
    Set(213, kRectangle);
    RemovePulseWidthConnections(1);
    // Envelope into oscillator 2, LFO into oscillator 1: each loses its own.
    Program().PostAddConnection(1, 7, 0, 0, 3, 2, 100, 0);
    Program().PostAddConnection(1, 29, 0, 0, 2, 2, 100, 1);
    Set(8, 0.25f);
    Set(217, kManualMode);
    for (int oscillator : {2, 3})
    {
        EXPECT_FALSE(Has(1, EnvelopeInto(oscillator))) << oscillator;
        EXPECT_FALSE(Has(1, LfoInto(oscillator))) << oscillator;
        EXPECT_EQ(Word(1, oscillator, 8), 4096) << oscillator;
    }
    EXPECT_FLOAT_EQ(Get(217), 0.5f);
    Set(8, 0.75f);
    EXPECT_EQ(Word(1, 3, 8), 12288);
    EXPECT_EQ(Word(1, 2, 8), 12288);
    EXPECT_FLOAT_EQ(Get(8), 0.75f);
}

TEST_F(OscillatorMappers, AnAmountBeforeAnyModeIsOnlyRemembered)
{
    auto& mapper = static_cast<Brevoni::Processor::ParameterMapperPWMMod&>(Mapper(8));
    ASSERT_EQ(mapper.GetMode(), Brevoni::Processor::ParameterMapperPWMMod::kUnset);
    const std::int16_t width = Word(1, 3, 8);
    const bool envelope = Has(1, EnvelopeInto(3));
    const bool lfo = Has(1, LfoInto(3));
    Set(8, 0.25f);
    EXPECT_EQ(mapper.GetMode(), Brevoni::Processor::ParameterMapperPWMMod::kUnset);
    EXPECT_EQ(Word(1, 3, 8), width);
    EXPECT_EQ(Has(1, EnvelopeInto(3)), envelope);
    EXPECT_EQ(Has(1, LfoInto(3)), lfo);

    // The remembered amount is what the first mode posts.
    RemovePulseWidthConnections(1);
    Set(217, kLfoMode);
    EXPECT_EQ(Amount(1, LfoInto(3)), 4096);
}

TEST_F(OscillatorMappers, NamesAndTextsFollowTheIndexAndTheMode)
{
    auto& mapper = Mapper(8);
    EXPECT_EQ(&Mapper(217), &mapper);
    EXPECT_EQ(mapper.GetName(8), "PROG1_OscPwmM");
    EXPECT_EQ(mapper.GetName(217), "PROG1_OscPwmS");
    EXPECT_EQ(mapper.GetName(5), "");
    EXPECT_EQ(Mapper(100).GetName(228), "PROG2_OscPwmS");
    EXPECT_EQ(mapper.GetDisplayName(217), "VCO PW Mode");

    const std::pair<float, const char*> modes[] = {
        {kEnvelopeMode, "Env1 PW Mod Amount"}, {kManualMode, "PW"}, {kLfoMode, "LFO PW Mod Amount"}};
    for (const auto& [mode, name] : modes)
    {
        Set(217, mode);
        EXPECT_EQ(mapper.GetDisplayName(8), name);
    }
    const std::pair<float, const char*> texts[] = {
        {0.0f, "Env 1 Mod"}, {0.5f, "Manual"}, {1.0f, "LFO Mod"}, {1.5f, "1.500"}};
    for (const auto& [value, text] : texts)
        EXPECT_EQ(mapper.ValueText(217, value), text) << value;
    EXPECT_EQ(mapper.ValueText(8, 0.25f), "0.250");
}
