#include "LiveAudio.h"

#include <chrono>

namespace
{
// At most this long is kept.
constexpr double kRecordedSeconds = 300.0;
} // namespace

namespace TarsineTestHost
{
LiveAudio::LiveAudio(juce::AudioPluginInstance& ioInstance, double inRate, int inBlock)
    : mInstance(ioInstance), mRate(inRate), mBlock(inBlock)
{
    mRecording.reserve(static_cast<size_t>(kRecordedSeconds * mRate) * 2);
    mInstance.setPlayConfigDetails(0, 2, mRate, mBlock);
    mInstance.prepareToPlay(mRate, mBlock);
    mThread = std::thread([this] { Run(); });
}

LiveAudio::~LiveAudio()
{
    Stop();
}

const std::vector<float>& LiveAudio::Stop()
{
    if (mThread.joinable())
    {
        mStopping = true;
        mThread.join();
        mInstance.releaseResources();
    }
    return mRecording;
}

// Each block is due one block's time after the one before, whatever processing took.
void LiveAudio::Run()
{
    juce::AudioBuffer<float> buffer(2, mBlock);
    juce::MidiBuffer midi;
    const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(mBlock) / mRate));
    auto due = std::chrono::steady_clock::now();
    while (!mStopping)
    {
        buffer.clear();
        midi.clear();
        TakePendingMidi(midi);
        mInstance.processBlock(buffer, midi);
        for (int i = 0; i < mBlock && mRecording.size() + 2 <= mRecording.capacity(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                mRecording.push_back(buffer.getSample(channel, i));
        mFrames += mBlock;
        due += blockTime;
        std::this_thread::sleep_until(due);
    }
}

void LiveAudio::SendController(int inController, int inChannel, int inValue)
{
    const std::lock_guard<std::mutex> lock(mPendingLock);
    mPending.addEvent(juce::MidiMessage::controllerEvent(inChannel + 1, inController, inValue), 0);
}

void LiveAudio::SendNote(int inKey, int inChannel, int inVelocity)
{
    const std::lock_guard<std::mutex> lock(mPendingLock);
    mPending.addEvent(inVelocity > 0 ? juce::MidiMessage::noteOn(inChannel + 1, inKey, juce::uint8(inVelocity))
                                     : juce::MidiMessage::noteOff(inChannel + 1, inKey),
                      0);
}

void LiveAudio::SendNotes(int inChannel, const std::vector<std::pair<int, int>>& inNotes)
{
    const std::lock_guard<std::mutex> lock(mPendingLock);
    for (const auto& [key, velocity] : inNotes)
        mPending.addEvent(velocity > 0 ? juce::MidiMessage::noteOn(inChannel + 1, key, juce::uint8(velocity))
                                       : juce::MidiMessage::noteOff(inChannel + 1, key),
                          0);
}

void LiveAudio::SendProgramChange(int inProgram, int inChannel)
{
    const std::lock_guard<std::mutex> lock(mPendingLock);
    mPending.addEvent(juce::MidiMessage::programChange(inChannel + 1, inProgram), 0);
}

void LiveAudio::TakePendingMidi(juce::MidiBuffer& outMidi)
{
    const std::unique_lock<std::mutex> lock(mPendingLock, std::try_to_lock);
    if (lock.owns_lock())
        outMidi.swapWith(mPending);
}
} // namespace TarsineTestHost
