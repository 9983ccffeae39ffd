#include "processor/kernel/SoftwareKernel.h"

#include "basictools/platform/HighResolutionCounter.h"
#include "processor/kernel/SoftwareKernelListener.h"
#include "processor/modules/ModulePositionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarsine
{
namespace
{
// 2 pi x 440 Hz, as the tone has always been tuned.
constexpr double kTestToneRadiansPerSecond = 2764.52;
constexpr double kTestToneLevel = 0.2;

template <typename T>
T ReadField(const std::uint8_t* inBytes)
{
    T value;
    std::memcpy(&value, inBytes, sizeof(T));
    return value;
}
} // namespace

std::atomic<std::int64_t> SoftwareKernel::sTestToneCounter{0};

SoftwareKernel::SoftwareKernel()
{
    mContext.mBlockBuffers = &mBlockBuffers;
}

SoftwareKernel::~SoftwareKernel() = default;

std::uint8_t* SoftwareKernel::AllocateEvent(int inSize)
{
    return mEvents.Allocate(inSize);
}

void SoftwareKernel::SetSampleRate(double inSampleRate)
{
    mContext.SetSampleRate(inSampleRate);
}

void SoftwareKernel::Process(int inChannels, float* const* inOutputs, int inSamples)
{
    mContext.mBlockStartTime = Brevoni::Platform::HighResolutionCounter::Now();
    const int samples = std::max(inSamples, 0);
    for (int channel = 0; channel < inChannels; ++channel)
    {
        if (inOutputs[channel] != nullptr)
            std::fill_n(inOutputs[channel], samples, 0.0f);
    }
    if (IsTestToneOn())
        AddTestTone(inChannels, inOutputs, samples);
    mEvents.Publish();
}

void SoftwareKernel::AddTestTone(int inChannels, float* const* inOutputs, int inSamples)
{
    const double inverseRate = mContext.mInverseSampleRate;
    float* left = inChannels > 0 ? inOutputs[0] : nullptr;
    float* right = inChannels > 1 ? inOutputs[1] : nullptr;
    std::int64_t counter = sTestToneCounter.load(std::memory_order_relaxed);
    for (int sample = 0; sample < inSamples; ++sample)
    {
        const auto tone = static_cast<float>(
            std::sin(inverseRate * static_cast<double>(counter) * kTestToneRadiansPerSecond) * kTestToneLevel);
        ++counter;
        if (left != nullptr)
            left[sample] += tone;
        if (right != nullptr)
            right[sample] += tone;
    }
    sTestToneCounter.store(counter, std::memory_order_relaxed);
}

void SoftwareKernel::AddListener(SoftwareKernelListener* inListener)
{
    if (inListener != nullptr)
        mListeners.insert(inListener);
}

void SoftwareKernel::RemoveListener(SoftwareKernelListener* inListener)
{
    mListeners.erase(inListener);
}

void SoftwareKernel::ConsumeEvents()
{
    while (const std::uint8_t* record = mEvents.TakeNext())
        DispatchEvent(record);
}

void SoftwareKernel::DispatchEvent(const std::uint8_t* inRecord)
{
    switch (inRecord[0])
    {
        case kArpeggiatorNoteEvent:
        {
            const std::uint8_t note[2] = {inRecord[2], static_cast<std::uint8_t>(inRecord[1] & 0xF0)};
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnKernelNotification(0, kArpeggiatorPosition, 0, note, 2);
            break;
        }
        case kParameterDisplayEvent:
        {
            const int position = ModulePositionTable::FindModulePosition(inRecord[2], inRecord[3], inRecord[4]);
            const auto tagLow = ReadField<std::uint16_t>(inRecord + 8);
            const auto tagHigh = ReadField<std::uint16_t>(inRecord + 10);
            const auto tag = static_cast<std::int32_t>((static_cast<std::uint32_t>(tagHigh) << 16) | tagLow);
            const auto value = ReadField<float>(inRecord + 12);
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnParameterDisplay(inRecord[1], position, inRecord[5], inRecord[6], value, tag);
            break;
        }
        case kNotificationEvent:
        {
            const int position = ModulePositionTable::FindModulePosition(inRecord[2], inRecord[3], inRecord[4]);
            const auto payloadSize = ReadField<std::uint16_t>(inRecord + 6);
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnKernelNotification(inRecord[1], position, inRecord[5],
                                               inRecord + kNotificationHeaderSize, payloadSize);
            break;
        }
        default:
            std::printf("Unknown kernel message : %d\n", inRecord[0]);
            break;
    }
}
} // namespace tarsine
