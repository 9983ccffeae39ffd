#pragma once

// The host's audio engine while the plug-in's editor is used: silent blocks at the
// pace of real time on a thread of its own, from construction to destruction, as a
// host keeps playing while its user edits. What the processor sends back (answers,
// meters) then reaches the editor as it would in a host. What the blocks rendered is
// kept (up to a limit fixed at construction), so that what the user played is heard.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace TarsineTestHost
{
class LiveAudio
{
public:
    LiveAudio(juce::AudioPluginInstance& ioInstance, double inRate, int inBlock);
    ~LiveAudio();
    LiveAudio(const LiveAudio&) = delete;
    LiveAudio& operator=(const LiveAudio&) = delete;

    // A controller change (channel 0 to 15) played in the next block, as a keyboard's
    // knob sends it to a host.
    void SendController(int inController, int inChannel, int inValue);
    // A note on (channel 0 to 15), or its release at velocity 0, played in the next block.
    void SendNote(int inKey, int inChannel, int inVelocity);
    // Key and velocity pairs (velocity 0 a release) of one channel, played together in
    // the next block in their order.
    void SendNotes(int inChannel, const std::vector<std::pair<int, int>>& inNotes);
    // A program change (channel 0 to 15) played in the next block.
    void SendProgramChange(int inProgram, int inChannel);
    // Frames rendered so far; safe from any thread.
    long GetFrames() const { return mFrames.load(); }
    // Stops the engine; the interleaved stereo samples it rendered.
    const std::vector<float>& Stop();

private:
    void Run();
    void TakePendingMidi(juce::MidiBuffer& outMidi);

    juce::AudioPluginInstance& mInstance;
    const double mRate;
    const int mBlock;
    std::atomic<bool> mStopping{false};
    std::atomic<long> mFrames{0};
    // Reserved in full before the engine starts: the audio thread never grows it.
    std::vector<float> mRecording;
    // Filled by the message thread; the audio thread only tries the lock, and takes
    // what is pending at a later block when it is held.
    std::mutex mPendingLock;
    juce::MidiBuffer mPending;
    std::thread mThread;
};
} // namespace TarsineTestHost
