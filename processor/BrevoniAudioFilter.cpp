#include "processor/BrevoniAudioFilter.h"

#include <algorithm>

namespace Brevoni::Processor
{
namespace
{
constexpr std::uint8_t kMidiStart = 0xFA;
constexpr std::uint8_t kMidiStop = 0xFC;
} // namespace

BrevoniAudioFilter::BrevoniAudioFilter(int inParameterCount)
    : mParameterCount(inParameterCount), mStoredValues(static_cast<std::size_t>(inParameterCount), 0.0f)
{
}

BrevoniAudioFilter::~BrevoniAudioFilter() = default;

bool BrevoniAudioFilter::Init()
{
    mKernel = CreateKernel();
    mKernel->Init();
    return true;
}

void BrevoniAudioFilter::SetParameterValue(int inIndex, float inValue)
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return;
    mStoredValues[static_cast<std::size_t>(inIndex)] = inValue;
}

float BrevoniAudioFilter::GetParameterValue(int inIndex) const
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return 0.0f;
    return mStoredValues[static_cast<std::size_t>(inIndex)];
}

void BrevoniAudioFilter::SetSampleRate(double inSampleRate)
{
    mKernel->SetSampleRate(inSampleRate);
}

void BrevoniAudioFilter::ProcessBlock(float* outLeft, float* outRight, int inSamples)
{
    float left[kBlockSize];
    float right[kBlockSize];
    for (int done = 0; done < inSamples; done += kBlockSize)
    {
        const int count = std::min(kBlockSize, inSamples - done);
        PullKernelOutput(left, right, count);
        if (outLeft != nullptr)
            std::copy_n(left, count, outLeft + done);
        if (outRight != nullptr)
            std::copy_n(right, count, outRight + done);
    }
}

void BrevoniAudioFilter::HandleMidiMessage(std::uint8_t inStatus, std::uint8_t, std::uint8_t)
{
    switch (inStatus)
    {
        case kMidiStart: mKernel->TransportStarted(); break;
        case kMidiStop: mKernel->TransportStopped(); break;
        default: break;
    }
}

void BrevoniAudioFilter::PullKernelOutput(float* outLeft, float* outRight, int inCount)
{
    while (inCount > 0)
    {
        if (mRemaining == 0)
        {
            float* channels[2] = {mBlockLeft, mBlockRight};
            mKernel->Process(2, channels, kBlockSize);
            mRemaining = kBlockSize;
            continue;
        }
        const int count = std::min(inCount, mRemaining);
        const int start = kBlockSize - mRemaining;
        outLeft = std::copy_n(mBlockLeft + start, count, outLeft);
        outRight = std::copy_n(mBlockRight + start, count, outRight);
        mRemaining -= count;
        inCount -= count;
    }
}
} // namespace Brevoni::Processor
