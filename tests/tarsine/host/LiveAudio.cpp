#include "LiveAudio.h"

#include <chrono>

namespace TarsineTestHost
{
LiveAudio::LiveAudio(juce::AudioPluginInstance& ioInstance, double inRate, int inBlock)
    : mInstance(ioInstance), mRate(inRate), mBlock(inBlock)
{
    mInstance.setPlayConfigDetails(0, 2, mRate, mBlock);
    mInstance.prepareToPlay(mRate, mBlock);
    mThread = std::thread([this] { Run(); });
}

LiveAudio::~LiveAudio()
{
    mStopping = true;
    mThread.join();
    mInstance.releaseResources();
}

// Each block is due one block's time after the one before, whatever processing took.
void LiveAudio::Run()
{
    juce::AudioBuffer<float> buffer(2, mBlock);
    juce::MidiBuffer noMidi;
    const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(mBlock) / mRate));
    auto due = std::chrono::steady_clock::now();
    while (!mStopping)
    {
        buffer.clear();
        mInstance.processBlock(buffer, noMidi);
        due += blockTime;
        std::this_thread::sleep_until(due);
    }
}
} // namespace TarsineTestHost
