#pragma once

#include <cstdint>

namespace tarsine
{
// Tells the engine when its blocks can no longer sound, so that it may stop
// rendering them: nothing is playing or held, and the output has stayed below
// kQuietLevel for longer than the effects may keep a sound to play back later
// (a delay's echo may follow a long silent gap). An engine never heard holds
// no such sound and waits only a moment.
class RestWatch
{
public:
    // -120 dBFS.
    static constexpr float kQuietLevel = 1.0e-6f;
    // What an engine never heard waits, in samples.
    static constexpr std::int64_t kSettleSamples = 1024;
    // How long a change keeps the engine awake, in samples: the effects glide
    // to new settings per sample, the slowest (the reverb's offsets) over some
    // 300 000 samples, and a glide stopped halfway would be heard with the next
    // note.
    static constexpr std::int64_t kGlideSamples = 320000;

    // One rendered block of inSamples: whether anything played or was held in
    // it (voices, keys, the hold, the arpeggiator, the test tone, a running
    // clock), the peak of its output, and the longest silent gap, in samples,
    // after which the effects may still play back what they were fed.
    void FollowBlock(bool inBusy, float inPeak, int inSamples, std::int64_t inLongestGap);
    // Something arrived that may sound: the next block is rendered. A change
    // (a message, a controller) keeps the engine awake until its glides ended.
    void Wake(bool inChanged);
    bool IsResting() const { return mResting; }

private:
    std::int64_t mQuietSamples = 0;
    std::int64_t mGlideLeft = 0;
    bool mHeard = false;
    bool mResting = false;
};
} // namespace tarsine
