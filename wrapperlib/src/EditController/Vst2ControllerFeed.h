#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <semaphore>
#include <thread>

namespace Brevoni::WrapperLib
{
// What a VST2 host's MIDI moves, handed on to the edit controller as a VST3 host
// hands it the changes of the parameters its MIDI mapping names: the controller then
// learns controllers, applies their assignments and holds the values the host reads
// back. The audio thread only writes into a ring and wakes the feed's own thread,
// which calls the controller; it neither locks, allocates nor waits.
class Vst2ControllerFeed
{
public:
    using Delivery = std::function<void(Steinberg::Vst::ParamID, double)>;

    // Starts the thread that calls inDeliver with each change, in order.
    explicit Vst2ControllerFeed(Delivery inDeliver);
    // Delivers what is still in the ring, then stops the thread.
    ~Vst2ControllerFeed();
    Vst2ControllerFeed(const Vst2ControllerFeed&) = delete;
    Vst2ControllerFeed& operator=(const Vst2ControllerFeed&) = delete;

    // One thread only (the host's audio thread). A change that finds the ring full is
    // dropped: it already reached the sound, the controller catches up with the next.
    void Push(Steinberg::Vst::ParamID inId, double inValue);
    // After the pushes of a block: one wake-up for all of them.
    void Wake();

private:
    static constexpr std::size_t kCapacity = 1024;

    struct Change
    {
        Steinberg::Vst::ParamID mId;
        double mValue;
    };

    void Run();
    void DeliverPending();

    Delivery mDeliver;
    std::array<Change, kCapacity> mRing{};
    std::atomic<std::size_t> mPushed{0};
    std::atomic<std::size_t> mTaken{0};
    std::atomic<bool> mPending{false};
    std::atomic<bool> mStopping{false};
    std::counting_semaphore<> mSignal{0};
    // Declared last: it starts once everything it reads exists.
    std::thread mThread;
};
} // namespace Brevoni::WrapperLib
