#pragma once

// The per-slot block of ProcessDataManager, shared by its two source files.

#include "BrevoniProcessor/ProcessDataManager.h"

namespace Brevoni::WrapperLib
{
struct ProcessDataManager::SlotQueues
{
    SlotQueues()
        : mParamArea(std::make_unique<ParameterPacket[]>(kMaxParamsPerBlock))
        , mDataArea(std::make_unique<ParameterDataRecord[]>(kMaxDataPerBlock))
        , mMidiArea(std::make_unique<MidiPacket[]>(kMaxMidiPerBlock))
    {
    }

    std::unique_ptr<ParameterPacket[]> mParamArea;
    std::unique_ptr<ParameterDataRecord[]> mDataArea;
    std::unique_ptr<MidiPacket[]> mMidiArea;
    SpscRing<ParameterDataRecord> mMessageInputQueue{4097};
    SpscRing<ParameterPacket> mParamInputQueue{16385};
    // Values the audio thread itself forwards to this slot's next block (slot-transfer
    // targets): a ring of its own, as each ring has a single producer.
    SpscRing<ParameterPacket> mAudioParamInputQueue{16385};
    SpscRing<MidiPacket> mMidiInputQueue{1025};
    MessageOutputQueue mMessageOutputQueue;
    // Values towards the controller: one ring per producing side.
    SpscRing<ParameterPacket> mParamOutputQueue{513};
    SpscRing<ParameterPacket> mMessageThreadParamOutputQueue{513};
    SpscRing<ParameterDataRecord> mMessageReleaseQueue{4097};
    // Set by a failed value push on the audio thread, cleared by the next tick.
    std::atomic<bool> mOutputBlocked{false};
    // One per feedback channel of the slot's engine; resized on the control thread
    // only while no block runs.
    std::vector<std::unique_ptr<SpinLockedSampleBuffer>> mFeedbackStreams;
};
} // namespace Brevoni::WrapperLib
