#pragma once

#include "processor/kernel/SoftwareKernel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brevoni::Processor
{
// Sits between the processor and the synthesis engine: owns the kernel, keeps
// the parameter values by index, pulls whole 32-sample kernel blocks and hands
// them out in whatever sizes the caller asks for, and turns MIDI messages into
// kernel calls.
class BrevoniAudioFilter
{
public:
    explicit BrevoniAudioFilter(int inParameterCount);
    virtual ~BrevoniAudioFilter();
    BrevoniAudioFilter(const BrevoniAudioFilter&) = delete;
    BrevoniAudioFilter& operator=(const BrevoniAudioFilter&) = delete;

    // Creates and initialises the kernel.
    virtual bool Init();

    // Indices outside 0..count-1 are ignored.
    virtual void SetParameterValue(int inIndex, float inValue);
    virtual float GetParameterValue(int inIndex) const;
    virtual int GetParameterCount() const { return mParameterCount; }

    virtual void SetSampleRate(double inSampleRate);
    // Called by the processor before the filter goes; nothing is held that
    // needs releasing earlier than the destructor.
    virtual void ReleaseResources() {}

    // Renders inSamples samples into the two channels; a null channel is left
    // unwritten. Audio thread.
    void ProcessBlock(float* outLeft, float* outRight, int inSamples);

    // One MIDI message, executed at once. Audio thread.
    void HandleMidiMessage(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2);

    // Appends inCount samples of kernel output; samples left over from the
    // last kernel block come first.
    void PullKernelOutput(float* outLeft, float* outRight, int inCount);

    tarsine::SoftwareKernel& GetKernel() { return *mKernel; }

protected:
    virtual std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() = 0;

private:
    static constexpr int kBlockSize = tarsine::SoftwareKernel::kBlockSize;

    std::unique_ptr<tarsine::SoftwareKernel> mKernel;
    int mParameterCount;
    std::vector<float> mStoredValues;
    float mBlockLeft[kBlockSize] = {};
    float mBlockRight[kBlockSize] = {};
    int mRemaining = 0;
};
} // namespace Brevoni::Processor
