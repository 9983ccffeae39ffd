// The processor object built from the static core, for what the interface
// alone cannot reach yet.
#include "processor/TarsineProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
struct Rendered
{
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

Rendered RenderSeconds(TarsineProcessor& ioProcessor, float inSampleRate, double inSeconds)
{
    Rendered rendered;
    const int blocks = static_cast<int>(inSampleRate * inSeconds / 32.0);
    rendered.mLeft.resize(static_cast<std::size_t>(blocks) * 32);
    rendered.mRight.resize(rendered.mLeft.size());
    for (int block = 0; block < blocks; ++block)
    {
        float* channels[2] = {rendered.mLeft.data() + block * 32, rendered.mRight.data() + block * 32};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = 32;
        EXPECT_TRUE(ioProcessor.ProcessBlockV4(&data));
    }
    return rendered;
}

double FrequencyFromZeroCrossings(const std::vector<float>& inSamples, float inSampleRate)
{
    int first = -1;
    int last = -1;
    int crossings = 0;
    for (std::size_t index = 1; index < inSamples.size(); ++index)
    {
        if (inSamples[index - 1] < 0.0f && inSamples[index] >= 0.0f)
        {
            if (first < 0)
                first = static_cast<int>(index);
            else
                ++crossings;
            last = static_cast<int>(index);
        }
    }
    if (crossings == 0)
        return 0.0;
    return crossings * static_cast<double>(inSampleRate) / static_cast<double>(last - first);
}

float Peak(const std::vector<float>& inSamples)
{
    float peak = 0.0f;
    for (float sample : inSamples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

class ProcessorCore : public ::testing::Test
{
protected:
    void Prepare(float inSampleRate)
    {
        ASSERT_TRUE(mProcessor->Init(nullptr, false, 0));
        ASSERT_EQ(mProcessor->SetupProcessing(inSampleRate), 32);
        ASSERT_TRUE(mProcessor->SetSampleRate(&inSampleRate));
    }

    std::unique_ptr<TarsineProcessor> mProcessor = std::make_unique<TarsineProcessor>();
};
} // namespace

TEST_F(ProcessorCore, TestToneIs440HertzOnBothChannels)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        Prepare(rate);
        mProcessor->GetFilter().GetKernel().SetTestTone(true);
        const Rendered rendered = RenderSeconds(*mProcessor, rate, 1.0);
        EXPECT_EQ(rendered.mLeft, rendered.mRight);
        EXPECT_NEAR(FrequencyFromZeroCrossings(rendered.mLeft, rate), 440.0, 0.5) << rate;
        EXPECT_NEAR(Peak(rendered.mLeft), 0.2f, 0.001f);
        EXPECT_LE(Peak(rendered.mLeft), 0.2f);

        mProcessor->GetFilter().GetKernel().SetTestTone(false);
        EXPECT_EQ(Peak(RenderSeconds(*mProcessor, rate, 0.01).mLeft), 0.0f);
    }
}

TEST_F(ProcessorCore, PresetLoadingSilencesTheEngine)
{
    Prepare(48000.0f);
    mProcessor->GetFilter().GetKernel().SetTestTone(true);
    ASSERT_GT(Peak(RenderSeconds(*mProcessor, 48000.0f, 0.01).mLeft), 0.0f);

    ASSERT_TRUE(mProcessor->SetParameter(TarsineProcessor::kPresetLoadingIndex, 1.0f));
    EXPECT_EQ(Peak(RenderSeconds(*mProcessor, 48000.0f, 0.01).mLeft), 0.0f);
    // Only exactly 0 lifts it again.
    ASSERT_TRUE(mProcessor->SetParameter(TarsineProcessor::kPresetLoadingIndex, 0.5f));
    EXPECT_EQ(Peak(RenderSeconds(*mProcessor, 48000.0f, 0.01).mRight), 0.0f);
    ASSERT_TRUE(mProcessor->SetParameter(TarsineProcessor::kPresetLoadingIndex, 0.0f));
    EXPECT_GT(Peak(RenderSeconds(*mProcessor, 48000.0f, 0.01).mRight), 0.0f);
}

TEST_F(ProcessorCore, OddSizedPullsHandOutWholeKernelBlocksInOrder)
{
    Prepare(48000.0f);
    mProcessor->GetFilter().GetKernel().SetTestTone(true);
    std::vector<float> left(96);
    std::vector<float> right(96);
    int done = 0;
    for (int count : {10, 10, 12, 1, 31, 32})
    {
        mProcessor->GetFilter().ProcessBlock(left.data() + done, right.data() + done, count);
        done += count;
    }
    // A sine continues by s[n+1] = 2 cos(w) s[n] - s[n-1]; a repeated or
    // skipped sample would break the recurrence.
    const double twoCos = 2.0 * std::cos(2764.52 / 48000.0);
    for (std::size_t index = 2; index < left.size(); ++index)
        EXPECT_NEAR(left[index], twoCos * left[index - 1] - left[index - 2], 1e-5) << index;
    EXPECT_EQ(left, right);
}

TEST_F(ProcessorCore, TheFirstBlockBuildsTheDefaultPatch)
{
    Prepare(48000.0f);
    tarsine::SoftwareKernel& kernel = mProcessor->GetFilter().GetKernel();
    EXPECT_FALSE(kernel.GetProgram(0).IsActive());
    RenderSeconds(*mProcessor, 48000.0f, 32.0 / 48000.0);
    EXPECT_TRUE(kernel.GetProgram(0).IsActive());
    EXPECT_TRUE(kernel.GetProgram(0).IsEnabled());
    EXPECT_TRUE(kernel.GetProgram(1).IsActive());
    EXPECT_FALSE(kernel.GetProgram(1).IsEnabled());
    EXPECT_EQ(kernel.GetProgram(1).GetConnections().GetConnectionCount(), 45);
    EXPECT_EQ(kernel.GetMessageQueue().GetSize(), 0);
}
