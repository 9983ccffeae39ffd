#pragma once

// An instance with both components initialised, connected and activated, whose blocks
// are rendered one after the other into one output (the left channel).

#include "OutputMeasures.h"
#include "PluginInstance.h"

#include <cmath>
#include <vector>

namespace TarsineTest
{
class ActiveInstance
{
public:
    ActiveInstance(PluginBundle& ioBundle, double inRate, int32 inBlock) : mInstance(ioBundle), mBlock(inBlock)
    {
        EXPECT_EQ(mInstance.Initialize(), kResultOk) << ioBundle.ReadLog();
        mInstance.Connect();
        EXPECT_EQ(mInstance.Setup(inRate, inBlock), kResultOk);
    }

    // One block; the events added to mInstance before it belong to it.
    void Block()
    {
        std::vector<float> left, right;
        EXPECT_EQ(mInstance.Render(mBlock, left, right), kResultOk);
        mOutput.insert(mOutput.end(), left.begin(), left.end());
    }

    void Blocks(double inSeconds)
    {
        const auto count = static_cast<int>(std::ceil(inSeconds * mInstance.mSampleRate / mBlock));
        for (int i = 0; i < count; ++i)
            Block();
    }

    size_t End() const { return mOutput.size(); }
    size_t Samples(double inSeconds) const { return static_cast<size_t>(inSeconds * mInstance.mSampleRate); }

    PluginInstance mInstance;
    int32 mBlock;
    std::vector<float> mOutput;
};
} // namespace TarsineTest
