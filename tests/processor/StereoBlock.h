#pragma once

#include "processor/interface/ProcessorInterface.h"

#include <cstdint>

namespace tarsine::test
{
// One block rendered into a left and a right buffer, asked for as the plug-in asks.
inline bool RenderStereoBlock(Brevoni::Processor::IProcessor_V4& ioProcessor, float* outLeft, float* outRight,
                              std::int32_t inSamples, float inSampleRate)
{
    float* channels[2] = {outLeft, outRight};
    Brevoni::Processor::BrevoniProcessData data;
    data.mOutputs = channels;
    data.mOutputChannelCount = 2;
    data.mSampleCount = inSamples;
    data.mTransportV3.mSampleRate = inSampleRate;
    return ioProcessor.ProcessBlockV4(&data);
}
} // namespace tarsine::test
