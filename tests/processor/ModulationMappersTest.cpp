// Connection amounts, switches, source exchange, oscillator modulation
// routing, mix, filter slope, key follow and portamento of both parts and of
// the whole instrument, driven through SetParameter; the switches checked in
// the running kernel and in the rendered pitch.
#include "../common/AllocationCounter.h"
#include "ModulationMapperFixture.h"
#include "SignalAnalysis.h"
#include "StereoBlock.h"

#include "processor/kernel/SoftwareKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarsine::test;

namespace
{
constexpr float kSampleRate = 48000.0f;

// Parameter indices of part 0 (part 1 adds 92 below 92).
constexpr int kOscLfoM = 6;
constexpr int kOscEnvM = 7;
constexpr int kOscMix = 10;
constexpr int kLpfRes = 13;
constexpr int kLpfSlop = 14;
constexpr int kLpfEnvS = 15;
constexpr int kLpfEnvM = 16;
constexpr int kLfoSync = 212;
constexpr int kOscModS = 216;
constexpr int kEnv1KF = 218;
constexpr int kEnv2KF = 220;
// Whole-instrument indices.
constexpr int kVco1BndS = 236;
constexpr int kVco2BndS = 237;
constexpr int kVcoBndAm = 238;
constexpr int kVcfBendS = 239;
constexpr int kVcfBndAm = 240;
constexpr int kVcoLfoSw = 241;
constexpr int kVcoLfoAm = 242;
constexpr int kVcfLfoSw = 243;
constexpr int kVcfLfoAm = 244;
constexpr int kLfoTrBtn = 245;
constexpr int kPortSw = 247;
constexpr int kPort = 248;

constexpr Wire kBendToOscillator1{1, 5, 2, 0};
constexpr Wire kBendToOscillator2{1, 5, 3, 0};
constexpr Wire kBendToFilter{1, 5, 5, 1};
constexpr Wire kEnvelope1ToFilter{7, 0, 5, 1};
constexpr Wire kEnvelope2ToFilter{6, 0, 5, 1};

class ModulationMappers : public ModulationMapperFixture
{
protected:
    void SetKeyboardMode(int inMode) { Program().GetProgramMode().mKeyboardMode = inMode; }
    void RemoveEverywhere(const Wire& inWire)
    {
        for (int program : {1, 2})
            Program().PostRemoveConnection(program, inWire.mSource, inWire.mOutput, 0, inWire.mDestination,
                                           inWire.mInput);
    }
};
} // namespace

TEST_F(ModulationMappers, ConnectionAmountsPostTruncatedWordsAndRememberWhileTheConnectionIsMissing)
{
    struct Case
    {
        int mIndex;
        int mProgram;
        Wire mWire;
    };
    const Case cases[] = {{9, 1, {3, 0, 2, 0}},  {17, 1, {29, 0, 5, 1}}, {18, 1, {1, 0, 5, 1}},
                          {19, 1, {6, 0, 8, 4}}, {20, 1, {29, 0, 8, 2}}, {9 + 92, 2, {3, 0, 2, 0}}};
    for (const Case& testCase : cases)
    {
        Set(testCase.mIndex, 0.6f);
        EXPECT_EQ(Amount(testCase.mProgram, testCase.mWire), 9830) << testCase.mIndex;
        EXPECT_FLOAT_EQ(Get(testCase.mIndex), 9830.0f / 16384.0f) << testCase.mIndex;
        EXPECT_EQ(Text(testCase.mIndex, 0.6f), "0.600");

        // Without its connection the amount is kept but goes nowhere.
        Program().PostRemoveConnection(testCase.mProgram, testCase.mWire.mSource, testCase.mWire.mOutput, 0,
                                       testCase.mWire.mDestination, testCase.mWire.mInput);
        Set(testCase.mIndex, 0.3f);
        EXPECT_FALSE(Has(testCase.mProgram, testCase.mWire));
        EXPECT_FLOAT_EQ(Get(testCase.mIndex), 0.3f) << testCase.mIndex;
    }
    EXPECT_EQ(Amount(1, {3, 0, 2, 0}), 0);
}

TEST_F(ModulationMappers, FilterEnvelopeSourceExchangesTheConnectionAndCarriesItsAmount)
{
    Set(kLpfEnvM, 0.5f);
    EXPECT_EQ(Amount(1, kEnvelope1ToFilter), 8192);
    const int place = Find(1, kEnvelope1ToFilter);
    const int count = ConnectionCount(1);

    Set(kLpfEnvS, 1.0f);
    EXPECT_FALSE(Has(1, kEnvelope1ToFilter));
    EXPECT_EQ(Find(1, kEnvelope2ToFilter), place);
    EXPECT_EQ(ConnectionCount(1), count);
    EXPECT_EQ(Amount(1, kEnvelope2ToFilter), 8192);
    EXPECT_EQ(Shape(1, kEnvelope2ToFilter), 0x41);
    EXPECT_EQ(Get(kLpfEnvS), 1.0f);
    EXPECT_EQ(Text(kLpfEnvS, 1.0f), "Env2");
    EXPECT_EQ(Text(kLpfEnvS, 0.0f), "Env1");

    // The amount now follows envelope 2.
    Set(kLpfEnvM, 0.25f);
    EXPECT_EQ(Amount(1, kEnvelope2ToFilter), 4096);

    // The same choice again changes nothing, even where the list has moved on.
    Program().PostRemoveConnection(1, 6, 0, 0, 5, 1);
    Program().PostAddConnection(1, 7, 0, 0, 5, 1, 100, 0x41);
    Set(kLpfEnvS, 1.0f);
    EXPECT_TRUE(Has(1, kEnvelope1ToFilter));
    EXPECT_FALSE(Has(1, kEnvelope2ToFilter));

    Set(kLpfEnvS, 0.0f);
    EXPECT_TRUE(Has(1, kEnvelope1ToFilter));
    EXPECT_FALSE(Has(1, kEnvelope2ToFilter));
    EXPECT_EQ(Get(kLpfEnvS), 0.0f);
}

TEST_F(ModulationMappers, FilterEnvelopeSourceNeverRewiresAnotherInput)
{
    // The first choice after loading finds envelope 1 on the cutoff already:
    // envelope 2's wire into the amplifier must stay where it is.
    const int count = ConnectionCount(1);
    Set(kLpfEnvS, 0.0f);
    EXPECT_EQ(ConnectionCount(1), count);
    EXPECT_TRUE(Has(1, {6, 0, 8, 4}));
    EXPECT_TRUE(Has(1, kEnvelope1ToFilter));
    EXPECT_FALSE(Has(1, kEnvelope2ToFilter));

    // Without envelope 1 on the cutoff, the exchange must not take envelope
    // 1's connection into another destination: envelope 2 is added instead.
    Program().PostRemoveConnection(1, 7, 0, 0, 5, 1);
    Set(kLpfEnvM, 0.5f);
    Set(kLpfEnvS, 1.0f);
    EXPECT_EQ(Amount(1, kEnvelope2ToFilter), 8192);
    EXPECT_EQ(ConnectionCount(1), count);
    EXPECT_TRUE(Has(1, {7, 0, 2, 2}));
}

TEST_F(ModulationMappers, ModulationSelectRoutesLfoAndEnvelopeToTheChosenOscillators)
{
    Set(kOscLfoM, 0.5f);
    Set(kOscEnvM, 0.25f);
    struct Case
    {
        float mValue;
        const char* mText;
        std::int16_t mLfoTo1, mLfoTo2, mEnvTo1, mEnvTo2;
    };
    const Case cases[] = {{0.0f, "VCO 2", 0, 8192, 0, 4096},
                          {0.5f, "VCO 1 & 2", 8192, 8192, 4096, 4096},
                          {1.0f, "VCO 1", 8192, 0, 4096, 0}};
    for (const Case& testCase : cases)
    {
        Set(kOscModS, testCase.mValue);
        EXPECT_EQ(Amount(1, {29, 0, 2, 0}), testCase.mLfoTo1) << testCase.mText;
        EXPECT_EQ(Amount(1, {29, 0, 3, 0}), testCase.mLfoTo2) << testCase.mText;
        EXPECT_EQ(Amount(1, {7, 0, 2, 0}), testCase.mEnvTo1) << testCase.mText;
        EXPECT_EQ(Amount(1, {7, 0, 3, 0}), testCase.mEnvTo2) << testCase.mText;
        EXPECT_FLOAT_EQ(Get(kOscModS), testCase.mValue);
        EXPECT_EQ(Text(kOscModS, testCase.mValue), testCase.mText);
        // The amount reads oscillator 1's depth: 0 while only oscillator 2 is modulated.
        EXPECT_FLOAT_EQ(Mapper(kOscLfoM).GetValue(kOscLfoM), testCase.mLfoTo1 / 16384.0f);
    }
    // Part 1's select moves part 1's amounts only.
    Set(kOscLfoM + 92, 0.75f);
    Set(kOscModS + 11, 0.0f);
    EXPECT_EQ(Amount(2, {29, 0, 2, 0}), 0);
    EXPECT_EQ(Amount(2, {29, 0, 3, 0}), 12288);
    EXPECT_EQ(Amount(1, {29, 0, 2, 0}), 8192);
}

TEST_F(ModulationMappers, OscillatorMixCrossfadesTheTwoMixerLevels)
{
    struct Case
    {
        float mValue;
        std::int16_t mFirst;
        std::int16_t mSecond;
    };
    const Case cases[] = {{0.25f, 16384, 8192}, {0.75f, 8192, 16384}, {0.5f, 16384, 16384},
                          {0.0f, 16384, 0},     {1.0f, 0, 16384}};
    for (const Case& testCase : cases)
    {
        Set(kOscMix, testCase.mValue);
        EXPECT_EQ(Word(1, 9, 7), testCase.mFirst) << testCase.mValue;
        EXPECT_EQ(Word(1, 9, 8), testCase.mSecond) << testCase.mValue;
        EXPECT_FLOAT_EQ(Get(kOscMix), testCase.mValue);
    }
    Set(kOscMix + 92, 0.25f);
    EXPECT_EQ(Word(2, 9, 8), 8192);
}

TEST_F(ModulationMappers, FilterSlopeWritesTheModeWordAndPostsTheResonanceAgain)
{
    Set(kLpfRes, 0.5f);
    const std::pair<float, std::int16_t> cases[] = {{1.0f, 1}, {0.0f, 0}, {0.6f, 1}};
    for (const auto& [value, word] : cases)
    {
        // A resonance word the slope change must restore.
        int length = 0;
        Program().GetModulePatchData(1, 5, length)[8] = 0;
        Set(kLpfSlop, value);
        EXPECT_EQ(Word(1, 5, 11), word) << value;
        EXPECT_EQ(Word(1, 5, 8), 8192) << value;
        EXPECT_EQ(Get(kLpfSlop), static_cast<float>(word));
        EXPECT_EQ(Text(kLpfSlop, value), word != 0 ? "24dB" : "12dB");
    }
}

TEST_F(ModulationMappers, KeyFollowWiresTheKeyIntoTheEnvelopeTimes)
{
    for (const auto& [index, envelope] : {std::pair{kEnv1KF, 7}, std::pair{kEnv2KF, 6}})
    {
        Set(index, 1.0f);
        for (int input : {2, 3, 5})
        {
            EXPECT_EQ(Amount(1, {1, 1, envelope, input}), 16384) << index << " " << input;
            EXPECT_EQ(Shape(1, {1, 1, envelope, input}), 176);
        }
        EXPECT_EQ(Get(index), 1.0f);
        EXPECT_EQ(Text(index, 1.0f), "On");
        Set(index, 0.0f);
        for (int input : {2, 3, 5})
            EXPECT_FALSE(Has(1, {1, 1, envelope, input})) << index << " " << input;
        EXPECT_EQ(Get(index), 0.0f);
        EXPECT_EQ(Text(index, 0.0f), "Off");
    }
}

TEST_F(ModulationMappers, GlobalSwitchesAndAmountsReachThePartsTheKeyboardModePlays)
{
    for (int mode : {0, 1, 2})
    {
        mProcessor = std::make_unique<Brevoni::Processor::TarsineProcessor>();
        ASSERT_TRUE(mProcessor->Init(nullptr, false, 0));
        SetKeyboardMode(mode);
        const bool both = mode != 0;

        RemoveEverywhere({30, 0, 5, 1});
        Set(kVcfLfoAm, 0.5f);
        Set(kVcfLfoSw, 1.0f);
        EXPECT_EQ(Amount(1, {30, 0, 5, 1}), 8192) << mode;
        EXPECT_EQ(Shape(1, {30, 0, 5, 1}), 0x93);
        EXPECT_EQ(Has(2, {30, 0, 5, 1}), both) << mode;
        EXPECT_EQ(Amount(2, {30, 0, 5, 1}), both ? 8192 : 0) << mode;
        EXPECT_EQ(Get(kVcfLfoSw), 1.0f);

        Set(kVcoLfoAm, 0.25f);
        for (const Wire& wire : {Wire{30, 0, 2, 0}, Wire{30, 0, 3, 0}})
        {
            EXPECT_EQ(Amount(1, wire), 4096) << mode;
            EXPECT_EQ(Amount(2, wire), both ? 4096 : 0) << mode;
        }

        Set(kVcoLfoSw, 0.0f);
        EXPECT_FALSE(Has(1, {30, 0, 2, 0})) << mode;
        EXPECT_FALSE(Has(1, {30, 0, 3, 0})) << mode;
        EXPECT_EQ(Has(2, {30, 0, 2, 0}), !both) << mode;
        EXPECT_EQ(Get(kVcoLfoSw), 0.0f);
        Set(kVcoLfoSw, 1.0f);
        EXPECT_EQ(Amount(1, {30, 0, 3, 0}), 4096) << mode;
        EXPECT_EQ(Shape(1, {30, 0, 2, 0}), 0x72);
        EXPECT_EQ(Text(kVcoLfoSw, 1.0f), "On");
    }
}

TEST_F(ModulationMappers, BendAmountsSnapToWholeSemitones)
{
    struct Case
    {
        float mValue;
        std::int16_t mWord;
        const char* mText;
    };
    const Case cases[] = {{0.5f, 8192, "+/- 12 semi-tones"}, {0.51f, 8192, "+/- 12 semi-tones"},
                          {1.0f, 16384, "+/- 24 semi-tones"}, {0.02f, 0, "+/- 0 semi-tones"},
                          {0.03f, 682, "+/- 1 semi-tones"}};
    Set(kVcfBendS, 1.0f);
    for (const Case& testCase : cases)
    {
        Set(kVcoBndAm, testCase.mValue);
        EXPECT_EQ(Amount(1, kBendToOscillator1), testCase.mWord) << testCase.mValue;
        EXPECT_EQ(Amount(1, kBendToOscillator2), testCase.mWord) << testCase.mValue;
        EXPECT_EQ(Text(kVcoBndAm, testCase.mValue), testCase.mText);
        Set(kVcfBndAm, testCase.mValue);
        EXPECT_EQ(Amount(1, kBendToFilter), testCase.mWord) << testCase.mValue;
        EXPECT_EQ(Text(kVcfBndAm, testCase.mValue), testCase.mText);
    }
    EXPECT_EQ(Shape(1, kBendToFilter), 0xA0);
}

TEST_F(ModulationMappers, PortamentoSwitchDecidesWhichProgramsGlide)
{
    Set(kPort, 0.6f);
    EXPECT_EQ(Word(1, 1, 20), 9830);
    EXPECT_EQ(Word(2, 1, 20), 9830);

    Set(kPortSw, 0.5f);
    for (int program = 1; program <= 4; ++program)
        EXPECT_EQ(Word(program, 1, 20), 0) << program;
    // Off: the time is stored but goes nowhere.
    Set(kPort, 0.8f);
    for (int program = 1; program <= 4; ++program)
        EXPECT_EQ(Word(program, 1, 20), 0) << program;

    Set(kPortSw, 0.0f);
    for (int program = 1; program <= 4; ++program)
        EXPECT_EQ(Word(program, 1, 20), 13107) << program;

    Set(kPortSw, 1.0f);
    EXPECT_EQ(Word(1, 1, 20), 13107);
    EXPECT_EQ(Word(2, 1, 20), 0);
    Set(kPort, 0.25f);
    EXPECT_EQ(Word(1, 1, 20), 4096);
    EXPECT_EQ(Word(2, 1, 20), 0);

    const std::pair<float, const char*> texts[] = {{0.0f, "On"}, {0.5f, "Off"}, {1.0f, "Up"}, {0.74f, "Off"}};
    for (const auto& [value, text] : texts)
        EXPECT_EQ(Text(kPortSw, value), text) << value;
    EXPECT_EQ(Mapper(kPort).GetValue(kPort), -1.0f);
    EXPECT_FLOAT_EQ(Get(kPort), 0.25f);
}

TEST_F(ModulationMappers, LfoTriggerAndSyncPostToTheirModules)
{
    Set(kLfoTrBtn, 1.0f);
    EXPECT_EQ(Word(1, 21, 5), 16384);
    EXPECT_EQ(Word(2, 21, 5), 16384);
    EXPECT_EQ(Mapper(kLfoTrBtn).GetValue(kLfoTrBtn), -1.0f);

    Set(kLfoSync, 1.0f);
    EXPECT_EQ(Word(1, 23, 11), 1);
    EXPECT_EQ(Get(kLfoSync), 1.0f);
    EXPECT_EQ(Text(kLfoSync, 1.0f), "On");
    Set(kLfoSync + 11, 0.0f);
    EXPECT_EQ(Word(2, 23, 11), 0);
}

TEST_F(ModulationMappers, SettingAndNamingValuesOnTheAudioThreadAllocatesNothing)
{
    // Every index of these mappers, both parts; values that switch, rewire
    // and re-apply partners.
    const int indices[] = {2,   6,   7,   8,   9,   10,  14,  15,  16,  17,  18,  19,  20,  94,  98,  99,  100,
                           101, 102, 106, 107, 108, 109, 110, 111, 112, 212, 213, 214, 215, 216, 217, 218, 220, 223, 224, 225, 226,
                           227, 228, 229, 231, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 247, 248};
    for (const float value : {1.0f, 0.5f, 0.0f, 0.7f})
    {
        for (const int index : indices)
        {
            char text[Brevoni::Processor::ParameterMapper::kTextCapacity];
            Brevoni::Processor::ParameterMapper& mapper = Mapper(index);
            const auto count = BrevoniTest::CountAllocations([&] {
                mProcessor->SetParameter(index, value);
                mapper.ValueToText(index, value, text);
                mapper.GetValue(index);
            });
            EXPECT_EQ(count.mAllocations, 0u) << index << " " << value;
            EXPECT_EQ(count.mFrees, 0u) << index << " " << value;
        }
    }
}

namespace
{
class PlayingPart : public ModulationMappers
{
protected:
    void SetUp() override
    {
        ModulationMappers::SetUp();
        ASSERT_EQ(mProcessor->SetupProcessing(kSampleRate), 32);
        float rate = kSampleRate;
        ASSERT_TRUE(mProcessor->SetSampleRate(&rate));
    }

    void Send(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2)
    {
        Brevoni::Processor::MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inData1;
        packet.mData2 = inData2;
        ASSERT_TRUE(mProcessor->ProcessMidiEvent(&packet));
    }

    // The left channel of inSeconds.
    std::vector<float> Render(double inSeconds)
    {
        const int blocks = static_cast<int>(kSampleRate * inSeconds / 32.0);
        std::vector<float> left(static_cast<std::size_t>(blocks) * 32);
        std::vector<float> right(left.size());
        for (int block = 0; block < blocks; ++block)
        {
            EXPECT_TRUE(tarsine::test::RenderStereoBlock(*mProcessor, left.data() + block * 32,
                                                         right.data() + block * 32, 32, kSampleRate));
        }
        return left;
    }

    // The pitch over the last 8192 samples of inSeconds (at least 0.2 s);
    // 0 for silence.
    double RenderPitch(double inSeconds)
    {
        const std::vector<float> left = Render(inSeconds);
        const std::vector<float> tail(left.end() - 8192, left.end());
        if (*std::max_element(tail.begin(), tail.end()) <= 0.0f)
            return 0.0;
        return ShortestPeriodPitch(tail);
    }

    // The shortest lag whose autocorrelation comes close to the best one: a
    // multiple of the period correlates as well as the period itself, so the
    // best lag alone may be an octave or more too long.
    static double ShortestPeriodPitch(const std::vector<float>& inSamples)
    {
        const double mean = Mean(inSamples);
        const int shortest = static_cast<int>(kSampleRate / 2000.0f);
        const int longest = static_cast<int>(kSampleRate / 60.0f);
        const int length = static_cast<int>(inSamples.size()) - longest - 1;
        std::vector<double> correlation(static_cast<std::size_t>(longest + 2), 0.0);
        for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        {
            double sum = 0.0;
            for (int index = 0; index < length; ++index)
                sum += (inSamples[static_cast<std::size_t>(index)] - mean) *
                       (inSamples[static_cast<std::size_t>(index + lag)] - mean);
            correlation[static_cast<std::size_t>(lag)] = sum;
        }
        const double best = *std::max_element(correlation.begin() + shortest, correlation.begin() + longest + 1);
        for (int lag = shortest; lag <= longest; ++lag)
        {
            const double before = correlation[static_cast<std::size_t>(lag - 1)];
            const double at = correlation[static_cast<std::size_t>(lag)];
            const double after = correlation[static_cast<std::size_t>(lag + 1)];
            if (at >= 0.9 * best && at >= before && at >= after)
                return kSampleRate / (lag + 0.5 * (before - after) / (before - 2.0 * at + after));
        }
        return 0.0;
    }

    bool KernelHas(const Wire& inWire)
    {
        return mProcessor->GetFilter().GetKernel().GetProgram(0).GetConnections().FindConnection(
                   inWire.mSource, inWire.mOutput, 0, inWire.mDestination, inWire.mInput) >= 0;
    }
};
} // namespace

TEST_F(PlayingPart, BendSwitchesRewireThePlayingVoiceAndTheBendRangeIsHeard)
{
    Set(kVcoBndAm, 0.5f);
    // The patch reaches the kernel with the first block; notes play at once.
    Render(0.01);
    Send(0x90, 57, 100);
    const double unbent = RenderPitch(0.2);
    Send(0xE0, 127, 127);
    const double bent = RenderPitch(0.3);
    EXPECT_NEAR(bent / unbent, 2.0, 0.03) << unbent << " " << bent;

    Set(kVco1BndS, 0.0f);
    Set(kVco2BndS, 0.0f);
    const double switchedOff = RenderPitch(0.3);
    EXPECT_FALSE(KernelHas(kBendToOscillator1));
    EXPECT_FALSE(KernelHas(kBendToOscillator2));
    EXPECT_NEAR(switchedOff / unbent, 1.0, 0.015) << switchedOff;

    // On again, with the stored bend amount posted to the new connections.
    Set(kVco1BndS, 1.0f);
    Set(kVco2BndS, 1.0f);
    const double switchedOn = RenderPitch(0.3);
    EXPECT_TRUE(KernelHas(kBendToOscillator1));
    EXPECT_TRUE(KernelHas(kBendToOscillator2));
    EXPECT_EQ(Amount(1, kBendToOscillator1), 8192);
    EXPECT_NEAR(switchedOn / unbent, 2.0, 0.03) << switchedOn;
}

TEST_F(PlayingPart, OscillatorMixDecidesWhichOscillatorIsHeard)
{
    constexpr int kOsc1Range = 2;
    constexpr float kEightFeet = 1.0f / 3.0f;
    constexpr float kTwoFeet = 1.0f;
    Render(0.01);
    Send(0x90, 57, 100);
    // Oscillator 1 alone follows its footage, two octaves up from 8' to 2'.
    Set(kOscMix, 0.0f);
    Set(kOsc1Range, kEightFeet);
    const double eightFeet = RenderPitch(0.3);
    Set(kOsc1Range, kTwoFeet);
    const double twoFeet = RenderPitch(0.3);
    EXPECT_NEAR(twoFeet / eightFeet, 4.0, 0.06) << eightFeet << " " << twoFeet;

    // Oscillator 2 alone does not.
    Set(kOscMix, 1.0f);
    const double secondAtTwoFeet = RenderPitch(0.3);
    Set(kOsc1Range, kEightFeet);
    const double secondAtEightFeet = RenderPitch(0.3);
    EXPECT_GT(secondAtTwoFeet, 0.0);
    EXPECT_NEAR(secondAtTwoFeet / secondAtEightFeet, 1.0, 0.015) << secondAtEightFeet << " " << secondAtTwoFeet;
}
