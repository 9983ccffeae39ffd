// The parts' effect lines as the plug-in drives them: the line's type
// parameter re-wires the voice path through the chosen effect module, the
// line's parameters and modulation sources reach that module, and the voices
// sound through it.
#include "processor/OrvelleAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/kernel/Program.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/kernel/Voice.h"
#include "processor/mappers/ParameterMapper.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/modules/ChorusFlangerModule.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"

#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr int kBlock = 32;

// Line 0 of part 0 (line 1 adds 22 and 84, part 1 adds 92 and 339).
constexpr int kDryWet = 48;
constexpr int kPr1 = 49;
constexpr int kMd1 = 50;
constexpr int kPr2 = 51;
constexpr int kOutput = 69;
constexpr int kType = 249;

struct Notification
{
    std::int32_t mIndex;
    float mValue;
    // Whether the line was wired through the chorus when it was sent.
    bool mWired;
};

class RecordingFilter : public OrvelleAudioFilter
{
public:
    void ParameterValueChanged(std::int32_t inIndex, float inValue) override
    {
        mNotifications.push_back({inIndex, inValue, Connected(1, 12, 0, 4, 0) && Connected(1, 9, 0, 12, 0)});
        OrvelleAudioFilter::ParameterValueChanged(inIndex, inValue);
    }

    bool Connected(int inProgramNumber, int inSource, int inOutput, int inDestination, int inInput)
    {
        return GetKernelProgram().FindConnection(inProgramNumber, inSource, inOutput, 0, inDestination, inInput) >= 0;
    }

    std::vector<Notification> mNotifications;

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override
    {
        return std::make_unique<tarsine::TarsineKernel>();
    }
};

class EffectLines : public ::testing::Test
{
protected:
    EffectLines()
    {
        mFilter.Init();
        mFilter.SetSampleRate(48000.0);
        Render(kBlock);
    }

    std::vector<float> Render(int inSamples)
    {
        std::vector<float> left(static_cast<std::size_t>(inSamples));
        std::vector<float> right(left.size());
        mFilter.ProcessBlock(left.data(), right.data(), inSamples);
        return left;
    }

    void Set(int inIndex, float inValue) { mFilter.SetParameterValue(inIndex, inValue); }

    std::string Text(int inIndex)
    {
        char text[64] = {};
        mFilter.GetParameterText(inIndex, text);
        return text;
    }

    tarsine::ModuleParameters& Record(int inProgram, int inPosition)
    {
        return mFilter.GetKernel().GetProgram(inProgram).GetRecord(inPosition);
    }

    RecordingFilter mFilter;
};
} // namespace

TEST_F(EffectLines, TypeFifthWiresTheChorusInThenHasTheWholeLineReadAgain)
{
    ASSERT_TRUE(mFilter.Connected(1, 9, 0, 4, 0));
    mFilter.mNotifications.clear();
    Set(kType, 0.2f);

    EXPECT_FALSE(mFilter.Connected(1, 9, 0, 4, 0));
    EXPECT_TRUE(mFilter.Connected(1, 12, 0, 4, 0));
    EXPECT_TRUE(mFilter.Connected(1, 9, 0, 12, 0));
    std::vector<std::int32_t> expected;
    for (int index = 48; index <= 69; ++index)
        expected.push_back(index);
    for (int index = 249; index <= 332; ++index)
        expected.push_back(index);
    std::vector<std::int32_t> notified;
    for (const Notification& notification : mFilter.mNotifications)
    {
        notified.push_back(notification.mIndex);
        EXPECT_EQ(notification.mValue, -1.0f);
        EXPECT_TRUE(notification.mWired) << notification.mIndex;
    }
    EXPECT_EQ(notified, expected);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kType), 0.2f);
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kPr1)->GetDisplayName(kPr1), "Chorus Flanger Delay");

    // The same kind again posts nothing and tells no one.
    mFilter.mNotifications.clear();
    Set(kType, 0.2f);
    EXPECT_TRUE(mFilter.mNotifications.empty());

    // The voices now build the chorus and sound through it.
    mFilter.HandleMidiMessage(0x90, 60, 100);
    Render(kBlock * 4);
    const int slot = mFilter.GetKernel().GetProgram(0).GetConnections().GetPositionSlot(12);
    ASSERT_GE(slot, 0);
    const tarsine::KernelModule* chorus = mFilter.GetKernel().GetVoice(0).GetModule(slot);
    ASSERT_NE(chorus, nullptr);
    EXPECT_EQ(chorus->GetModuleType(), tarsine::ChorusFlangerModule::kModuleType);
}

TEST_F(EffectLines, RingModulatorTakesTheLineOnInput1AndIsEnabledWhileWiredIn)
{
    Set(kType, 0.2f);
    Set(kType, 1.0f);
    EXPECT_FALSE(mFilter.Connected(1, 9, 0, 12, 0));
    EXPECT_FALSE(mFilter.Connected(1, 12, 0, 4, 0));
    EXPECT_TRUE(mFilter.Connected(1, 10, 0, 4, 0));
    EXPECT_TRUE(mFilter.Connected(1, 9, 0, 10, 1));
    EXPECT_TRUE(mFilter.Connected(1, 0, 0, 10, 0));

    Set(kType, 0.0f);
    EXPECT_FALSE(mFilter.Connected(1, 0, 0, 10, 0));
    EXPECT_FALSE(mFilter.Connected(1, 10, 0, 4, 0));
    EXPECT_TRUE(mFilter.Connected(1, 9, 0, 4, 0));
    // With no kind, the line's parameters drive nothing and read as stored.
    mFilter.GetParameters().SetStoredValue(kPr1, 0.3f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kPr1), 0.3f);
    EXPECT_EQ(Text(kPr1), "");

    // Line 1 of part 1 sits between the second filter and the amplifier.
    Set(kType + 84 + 339, 1.0f);
    EXPECT_TRUE(mFilter.Connected(2, 11, 0, 8, 0));
    EXPECT_TRUE(mFilter.Connected(2, 5, 0, 11, 1));
    EXPECT_TRUE(mFilter.Connected(2, 0, 0, 11, 0));
}

TEST_F(EffectLines, OutOfRangeOrNaNTypesAndSourcesAreHeldToTheirTables)
{
    Set(kType, 9.0f);
    EXPECT_TRUE(mFilter.Connected(1, 10, 0, 4, 0));
    Set(kType, std::nanf(""));
    EXPECT_TRUE(mFilter.Connected(1, 9, 0, 4, 0));
    Set(kType, 0.2f);
    Set(250, 5.0f);
    EXPECT_TRUE(mFilter.Connected(1, 1, 6, 12, 2)); // aftertouch, the last source
    Set(250, -1.0f);
    EXPECT_FALSE(mFilter.Connected(1, 1, 6, 12, 2));
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(250), 0.0f);
}

TEST_F(EffectLines, ChorusParametersReachItsRecordWithTheirTexts)
{
    Set(kType, 0.2f);
    Set(kPr2, 1.0f);
    Set(320, 0.5f);
    Render(kBlock);
    EXPECT_FLOAT_EQ(Record(0, 12).Float(tarsine::ChorusFlangerModule::kFeedback), 0.9f);
    EXPECT_EQ(Record(0, 12).Int(tarsine::ChorusFlangerModule::kTapCount), 2);
    EXPECT_EQ(Text(320), "3 Stages");
    Set(320, 0.0f);
    EXPECT_EQ(Text(320), "1 Stage");
    Set(320, 0.5f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(320), 0.6666667f);
    Set(kOutput, 0.75f);
    EXPECT_EQ(Text(kOutput), "0 dB");
    Set(kDryWet, 0.5f);
    EXPECT_EQ(Text(kDryWet), "50%");

    // Line 1 of part 1 reaches the same kind on its own module.
    Set(kType + 84 + 339, 0.2f);
    Set(kPr2 + 22 + 92, 1.0f);
    Render(kBlock);
    EXPECT_FLOAT_EQ(Record(1, 13).Float(tarsine::ChorusFlangerModule::kFeedback), 0.9f);
}

TEST_F(EffectLines, ModulationSourceConnectsAndTakesTheStoredAmount)
{
    Set(kType, 0.2f);
    // An amount without a source posts nothing and reads as stored.
    Set(kMd1, 0.5f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kMd1), 0.5f);

    Set(250, 2.0f / 9.0f);
    EXPECT_TRUE(mFilter.Connected(1, 7, 0, 12, 2));
    EXPECT_EQ(mFilter.GetKernelProgram().GetConnectionAmount(1, 7, 0, 0, 12, 2), 8192);
    EXPECT_NEAR(mFilter.GetParameterValue(250), 2.0f / 9.0f, 1e-6f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(kMd1), 0.5f);

    Set(250, 6.0f / 9.0f);
    EXPECT_FALSE(mFilter.Connected(1, 7, 0, 12, 2));
    EXPECT_TRUE(mFilter.Connected(1, 29, 0, 12, 2));
    Set(250, 0.0f);
    EXPECT_FALSE(mFilter.Connected(1, 29, 0, 12, 2));
}

TEST_F(EffectLines, KindsShowTheirOwnUnits)
{
    Set(kType, 0.6f); // param EQ
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kPr1)->ValueText(kPr1, 0.35f), "750.00 Hz");
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kPr2)->ValueText(kPr2, 0.5f), "0.0 dB");
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kPr2)->ValueText(kPr2, 1.0f), "20.0 dB");

    Set(kType, 0.8f); // phaser
    Set(330, 1.0f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(330), 1.0f);
    EXPECT_EQ(Text(330), "6 Stages");
    Set(329, 0.5f);
    EXPECT_FLOAT_EQ(mFilter.GetParameterValue(329), 0.6666667f);

    EXPECT_EQ(mFilter.GetParameterName(317), "PROG1_Ef1RingModModSource8");
    EXPECT_EQ(mFilter.GetParameterName(318), "PROG1_Ef1ChorusFlangerByPass");
    EXPECT_EQ(mFilter.GetParameterName(588), "PROG2_Ef1Typ");
    EXPECT_EQ(mFilter.GetParameterName(183), "PROG2_Ef2Out");
    EXPECT_EQ(mFilter.GetParameters().GetMapper(kType)->GetDisplayName(kType), "Effect Selector");
}

TEST_F(EffectLines, FlatEqualiserAtFullMixNullsAgainstItsInput)
{
    Set(kType, 0.6f);
    Set(kDryWet, 1.0f);
    Set(kOutput, 0.75f);
    for (const int gain : {51, 55, 61, 67})
        Set(gain, 0.5f);
    for (const int band : {324, 325, 326, 327})
        Set(band, 1.0f);
    Set(323, 0.0f);
    Render(kBlock);
    mFilter.HandleMidiMessage(0x90, 57, 100);

    // Every block, the equaliser's output against the voice mixer's output
    // that feeds it. The equaliser is first met as a source ahead of the
    // mixer (on its way into the filter), so it runs first in the voice and
    // hears the mixer's previous block.
    tarsine::SoftwareKernel& kernel = mFilter.GetKernel();
    const tarsine::ModuleManager& connections = kernel.GetProgram(0).GetConnections();
    ASSERT_LT(connections.GetPositionSlot(16), connections.GetPositionSlot(9));
    std::vector<float> previous(kBlock, 0.0f);
    float peak = 0.0f;
    float difference = 0.0f;
    for (int block = 0; block < 150; ++block)
    {
        Render(kBlock);
        tarsine::Voice& voice = kernel.GetVoice(0);
        tarsine::KernelModule* mixer = voice.GetModule(connections.GetPositionSlot(9));
        tarsine::KernelModule* equaliser = voice.GetModule(connections.GetPositionSlot(16));
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(equaliser, nullptr);
        const float* in = mixer->GetOutput(0)->GetSamples();
        const float* out = equaliser->GetOutput(0)->GetSamples();
        ASSERT_NE(in, nullptr);
        ASSERT_NE(out, nullptr);
        for (int sample = 0; sample < kBlock; ++sample)
        {
            peak = std::max(peak, std::fabs(previous[sample]));
            difference = std::max(difference, std::fabs(previous[sample] - out[sample]));
        }
        previous.assign(in, in + kBlock);
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(difference, 1e-5f * peak);
}

TEST_F(EffectLines, ChoosingKindsAndStereoEffectsOnTheAudioThreadAllocatesNothing)
{
    mFilter.HandleMidiMessage(0x90, 60, 100);
    float left[kBlock * 4];
    float right[kBlock * 4];
    const auto work = [&] {
        for (const float kind : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f})
        {
            Set(kType, kind);
            Set(kType + 84, kind);
            Set(250, 2.0f / 9.0f);
            mFilter.ProcessBlock(left, right, kBlock * 4);
        }
        for (const float type : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f})
        {
            Set(936, type);
            Set(951, type);
            mFilter.ProcessBlock(left, right, kBlock * 4);
        }
    };
    // The first round builds what the kernel keeps; the second must only
    // reuse it.
    work();
    const BrevoniTest::AllocationCount count = BrevoniTest::CountAllocations(work);
    EXPECT_EQ(count.mAllocations, 0u);
    EXPECT_EQ(count.mFrees, 0u);
}

// An oscillator's pitch under the LFO runs at audio rate. Its first block
// after a voice starts must not jump: an effect line runs ahead of the voice
// mixer, a block late, so it brings that first block in after the amplifier's
// envelope has opened. Every kind is heard this way; without a line the jump
// falls on a still closed envelope. A voice's oscillators start at a random
// phase, so each kind starts several times on a fresh engine.
TEST(EffectLineNoteStart, FirstBlockOfAnLfoModulatedOscillatorDoesNotClickThroughAnyKind)
{
    constexpr int kOscLfoMod = 6;
    constexpr int kOsc1Wave = 213;
    constexpr int kOnsetBlocks = 8;
    constexpr int kStarts = 8;
    for (const float kind : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
    {
        // Triangle, saw and square.
        for (const float wave : {0.0f, 1.0f / 3.0f, 1.0f})
        {
            for (int start = 0; start < kStarts; ++start)
            {
                RecordingFilter filter;
                filter.Init();
                filter.SetSampleRate(48000.0);
                std::vector<float> left(kBlock);
                std::vector<float> right(kBlock);
                filter.ProcessBlock(left.data(), right.data(), kBlock);
                filter.SetParameterValue(kType, kind);
                filter.SetParameterValue(kOscLfoMod, 0.4f);
                filter.SetParameterValue(kOsc1Wave, wave);
                filter.ProcessBlock(left.data(), right.data(), kBlock);
                filter.HandleMidiMessage(0x90, 60, 100);
                // A click is a step between neighbouring samples that the
                // held note never takes. The onset plays above the sustain
                // level and a saw's reset is a step of its own, so a clean
                // start reaches about 1.5 times the held note's largest step;
                // the spike reached 4 to 16 times in most starts.
                float onset = 0.0f;
                float held = 0.0f;
                float previous = 0.0f;
                for (int block = 0; block < 200; ++block)
                {
                    filter.ProcessBlock(left.data(), right.data(), kBlock);
                    float& step = block < kOnsetBlocks ? onset : held;
                    for (const float sample : left)
                    {
                        step = std::max(step, std::fabs(sample - previous));
                        previous = sample;
                    }
                }
                char waveName[64] = {};
                filter.GetParameterText(kOsc1Wave, waveName);
                ASSERT_GT(held, 0.005f) << "kind " << kind << " wave " << waveName;
                EXPECT_LT(onset, 2.5f * held) << "kind " << kind << " wave " << waveName << " start " << start;
            }
        }
    }
}
