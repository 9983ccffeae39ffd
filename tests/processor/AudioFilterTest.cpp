// The audio filter between the processor and the kernel: block sizes, MIDI
// dispatch, the sustain pedal, display texts and parameter names.
#include "processor/OrvelleAudioFilter.h"
#include "processor/TarsineProcessor.h"
#include "processor/kernel/TarsineKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
class CountingKernel : public tarsine::TarsineKernel
{
public:
    void Process(int inChannels, float* const* inOutputs, int inSamples) override
    {
        ++mBlocks;
        TarsineKernel::Process(inChannels, inOutputs, inSamples);
    }

    int mBlocks = 0;
};

class CountingFilter : public OrvelleAudioFilter
{
public:
    CountingKernel& Kernel() { return static_cast<CountingKernel&>(GetKernel()); }

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override { return std::make_unique<CountingKernel>(); }
};

class AudioFilter : public ::testing::Test
{
protected:
    AudioFilter() { mFilter.Init(); }

    void Render(int inSamples)
    {
        std::vector<float> left(static_cast<std::size_t>(inSamples));
        std::vector<float> right(left.size());
        mFilter.ProcessBlock(left.data(), right.data(), inSamples);
    }

    tarsine::Program& GetProgram(int inIndex) { return mFilter.GetKernel().GetProgram(inIndex); }

    CountingFilter mFilter;
};
} // namespace

TEST_F(AudioFilter, CallsOf10And10And12SamplesRenderExactlyOneKernelBlock)
{
    for (int samples : {10, 10, 12})
    {
        Render(samples);
        EXPECT_EQ(mFilter.Kernel().mBlocks, 1) << samples;
    }
    Render(1);
    EXPECT_EQ(mFilter.Kernel().mBlocks, 2);
    Render(0);
    Render(31);
    EXPECT_EQ(mFilter.Kernel().mBlocks, 2);
    Render(65);
    EXPECT_EQ(mFilter.Kernel().mBlocks, 5);
}

TEST_F(AudioFilter, PitchBendReachesBothPartsAroundTheKernelsCentre)
{
    struct Case
    {
        std::uint8_t mData1;
        std::uint8_t mData2;
        int mValue;
    };
    for (const Case& bend : {Case{0, 64, 16384}, Case{0, 0, 0}, Case{127, 127, 32766}})
    {
        mFilter.HandleMidiMessage(0xE3, bend.mData1, bend.mData2);
        const float expected = static_cast<float>(bend.mValue) * (1.0f / 16384.0f) - 1.0f;
        EXPECT_EQ(GetProgram(0).GetPitchBend(), expected) << bend.mValue;
        EXPECT_EQ(GetProgram(1).GetPitchBend(), expected) << bend.mValue;
        EXPECT_EQ(GetProgram(2).GetPitchBend(), 0.0f);
    }
}

TEST_F(AudioFilter, TheSustainPedalHoldsBothPartsExceptWhileAStateIsApplied)
{
    // The hold switches read back as 0.75 held and 0.25 free.
    const auto& holds = mFilter.GetKernelProgram().GetProgramMode().mHold;
    mFilter.HandleMidiMessage(0xB0, 64, 64);
    EXPECT_TRUE(holds[0] && holds[1]);
    EXPECT_EQ(mFilter.GetParameterValue(OrvelleAudioFilter::kFirstPartHoldIndex), 0.75f);
    EXPECT_EQ(mFilter.GetParameterValue(OrvelleAudioFilter::kSecondPartHoldIndex), 0.75f);
    mFilter.HandleMidiMessage(0xB0, 64, 63);
    EXPECT_FALSE(holds[0] || holds[1]);
    EXPECT_EQ(mFilter.GetParameterValue(OrvelleAudioFilter::kFirstPartHoldIndex), 0.25f);
    EXPECT_EQ(mFilter.GetParameterValue(OrvelleAudioFilter::kSecondPartHoldIndex), 0.25f);

    mFilter.SetLoading(true);
    mFilter.HandleMidiMessage(0xB0, 64, 127);
    EXPECT_FALSE(holds[0] || holds[1]);
    EXPECT_EQ(mFilter.GetParameterValue(OrvelleAudioFilter::kFirstPartHoldIndex), 0.25f);
    mFilter.SetLoading(false);
}

TEST_F(AudioFilter, NotesPlayTheDefaultPatchAndControl123SilencesThem)
{
    Render(32);
    mFilter.HandleMidiMessage(0x90, 60, 100);
    mFilter.HandleMidiMessage(0x90, 64, 100);
    tarsine::SoftwareKernel& kernel = mFilter.GetKernel();
    EXPECT_EQ(kernel.GetVoice(0).GetNote(), 60);
    EXPECT_EQ(kernel.GetVoice(1).GetNote(), 64);
    EXPECT_EQ(kernel.GetVoice(0).GetState(), tarsine::Voice::State::kPlaying);
    // The second part waits, so it plays nothing.
    EXPECT_TRUE(kernel.GetVoice(2).IsFree());

    mFilter.HandleMidiMessage(0x80, 60, 0);
    EXPECT_EQ(kernel.GetVoice(0).GetState(), tarsine::Voice::State::kReleased);
    mFilter.HandleMidiMessage(0xB0, 123, 0);
    EXPECT_TRUE(kernel.GetVoice(0).IsFree());
    EXPECT_TRUE(kernel.GetVoice(1).IsFree());
    EXPECT_EQ(mFilter.Kernel().mBlocks, 1);
}

TEST_F(AudioFilter, DisplayReportsBecomeTheParametersTexts)
{
    struct Case
    {
        int mKind;
        float mValue;
        std::int32_t mTag;
        const char* mText;
    };
    const Case cases[] = {
        {0, -12.7f, 1, "-12 db"},        {1, 440.0f, 1, "440.00 Hz"},     {2, 120.9f, 1, "120 bpm"},
        {3, 0.0f, 1, "Stopped"},         {3, 1.0f, 1, "Tempo"},           {3, 4.0f, 1, "Tempo * 4"},
        {3, -2.0f, 1, "Tempo / 2"},      {4, 0.25f, 1, "0.250"},          {4, 0.5f, 23, "0.509"},
        {4, 1.0f, 100, "106 %"},         {5, 250.5f, 1, "250 ms"},        {6, 7.0f, 1, "+7 semitone"},
        {6, -12.0f, 1, "-12 semitone"},  {7, 0.5f, 1, "0.500000"},        {8, 0.5f, 1, "On"},
        {8, 0.0f, 1, "Off"},             {9, 50.0f, 1, "50%"},            {10, 90.0f, 1, "90 deg"},
        {11, 3.0f, 1, ""},               {0, 1e30f, 1, "2147483647 db"},
    };
    for (const Case& report : cases)
    {
        mFilter.OnParameterDisplay(1, 20, 5, report.mKind, report.mValue, report.mTag);
        EXPECT_STREQ(mFilter.GetDisplayText(report.mTag), report.mText) << report.mKind << " " << report.mValue;
    }

    // Reports without a parameter index or outside the table change nothing.
    mFilter.OnParameterDisplay(1, 20, 5, 8, 1.0f, 2);
    mFilter.OnParameterDisplay(1, 20, -1, 8, 0.0f, 2);
    mFilter.OnParameterDisplay(1, 20, 5, 8, 0.0f, OrvelleAudioFilter::kParameterCount);
    mFilter.OnParameterDisplay(1, 20, 5, 8, 0.0f, -1);
    EXPECT_STREQ(mFilter.GetDisplayText(2), "On");
    EXPECT_STREQ(mFilter.GetDisplayText(OrvelleAudioFilter::kParameterCount), "");
}

TEST_F(AudioFilter, KernelFedOutputsHaveFixedNames)
{
    EXPECT_EQ(mFilter.GetParameterName(969), "kParameterGalaxyXUpper");
    EXPECT_EQ(mFilter.GetParameterName(974), "kParameterGalaxyCosLower");
    EXPECT_EQ(mFilter.GetParameterName(980), "kParameterSeqCurrentStepLower");
    // Neighbours are named by their mappers; 967 has none.
    EXPECT_EQ(mFilter.GetParameterName(968), "A440on");
    EXPECT_EQ(mFilter.GetParameterName(981), "TOOLTIP_TEXT");
    EXPECT_EQ(mFilter.GetParameterName(967), "");
    EXPECT_EQ(mFilter.GetParameterName(-1), "");
}

TEST(ProcessorMidi, APacketReachesTheKernelBeforeAnyAudio)
{
    TarsineProcessor processor;
    ASSERT_TRUE(processor.Init(nullptr, false, 0));
    float left[32];
    float right[32];
    float* channels[2] = {left, right};
    BrevoniProcessData data;
    data.mOutputs = channels;
    data.mOutputChannelCount = 2;
    data.mSampleCount = 32;
    ASSERT_TRUE(processor.ProcessBlockV4(&data));

    MidiPacket noteOn{};
    noteOn.mStatus = 0x90;
    noteOn.mData1 = 62;
    noteOn.mData2 = 90;
    ASSERT_TRUE(processor.ProcessMidiEvent(&noteOn));
    EXPECT_EQ(processor.GetFilter().GetKernel().GetVoice(0).GetNote(), 62);

    // A tagged parameter report comes back as the parameter's text once the
    // outputs are collected.
    processor.GetFilter().GetKernel().PostMessage(tarsine::KernelMessage::ModuleParameter(1, 20, 5, 16384, 7));
    ASSERT_TRUE(processor.ProcessBlockV4(&data));
    EXPECT_STREQ(processor.GetFilter().GetDisplayText(7), "");
    ParameterPacket* packets = nullptr;
    std::int32_t count = 0;
    processor.GetOutputParameters(&packets, &count);
    EXPECT_STREQ(processor.GetFilter().GetDisplayText(7), "On");
}
