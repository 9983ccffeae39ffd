#pragma once

// The host's audio engine while the plug-in's editor is used: silent blocks at the
// pace of real time on a thread of its own, from construction to destruction, as a
// host keeps playing while its user edits. What the processor sends back (answers,
// meters) then reaches the editor as it would in a host.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

namespace TarsineTestHost
{
class LiveAudio
{
public:
    LiveAudio(juce::AudioPluginInstance& ioInstance, double inRate, int inBlock);
    ~LiveAudio();
    LiveAudio(const LiveAudio&) = delete;
    LiveAudio& operator=(const LiveAudio&) = delete;

private:
    void Run();

    juce::AudioPluginInstance& mInstance;
    const double mRate;
    const int mBlock;
    std::atomic<bool> mStopping{false};
    std::thread mThread;
};
} // namespace TarsineTestHost
