#pragma once

#include "processor/kernel/EventRing.h"
#include "processor/kernel/KernelBase.h"
#include "processor/modules/BlockBufferPool.h"

#include <atomic>
#include <cstdint>
#include <set>

namespace tarsine
{
class SoftwareKernelListener;

// The synthesis engine: renders stereo audio in blocks of 32 samples on the
// audio thread and reports display values, notifications and notes back
// through its event ring. Everything it needs while playing is created with
// it, so rendering never allocates.
class SoftwareKernel : public KernelBase
{
public:
    static constexpr int kBlockSize = 32;

    // Event record types.
    static constexpr std::uint8_t kArpeggiatorNoteEvent = 18;
    static constexpr std::uint8_t kParameterDisplayEvent = 19;
    static constexpr int kArpeggiatorNoteEventSize = 4;
    static constexpr int kParameterDisplayEventSize = 16;
    // Where arpeggiator notes are reported from.
    static constexpr int kArpeggiatorPosition = 40;

    SoftwareKernel();
    ~SoftwareKernel() override;

    std::uint8_t* AllocateEvent(int inSize) override;

    virtual void SetSampleRate(double inSampleRate);

    // Renders one block into inChannels output channels of inSamples samples;
    // a null channel is left alone.
    virtual void Process(int inChannels, float* const* inOutputs, int inSamples);

    // The host transport started or stopped; the engine itself keeps no clock
    // that follows it.
    virtual void TransportStarted() {}
    virtual void TransportStopped() {}

    // Listeners are called in the set's order; adding and removing happen
    // outside the audio thread.
    void AddListener(SoftwareKernelListener* inListener);
    void RemoveListener(SoftwareKernelListener* inListener);

    // Hands every published event record to the listeners.
    void ConsumeEvents();
    void DispatchEvent(const std::uint8_t* inRecord);

    // A 440 Hz tone on top of the output, for checking the audio path.
    void SetTestTone(bool inOn) { mTestTone.store(inOn, std::memory_order_relaxed); }
    bool IsTestToneOn() const { return mTestTone.load(std::memory_order_relaxed); }

    BlockBufferPool& GetBlockBuffers() { return mBlockBuffers; }

private:
    void AddTestTone(int inChannels, float* const* inOutputs, int inSamples);

    BlockBufferPool mBlockBuffers;
    EventRing mEvents;
    std::set<SoftwareKernelListener*> mListeners;
    // Set from whichever thread sets parameters, read by the audio thread.
    std::atomic<bool> mTestTone{false};

    // One phase for every kernel of the process, so that several engines
    // play the tone in step.
    static std::atomic<std::int64_t> sTestToneCounter;
};
} // namespace tarsine
