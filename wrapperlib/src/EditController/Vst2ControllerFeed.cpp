#include "EditController/Vst2ControllerFeed.h"

#include "basictools/CLog.h"

#include <exception>
#include <utility>

namespace Brevoni::WrapperLib
{
Vst2ControllerFeed::Vst2ControllerFeed(Delivery inDeliver)
    : mDeliver(std::move(inDeliver)), mThread([this] { Run(); })
{
}

Vst2ControllerFeed::~Vst2ControllerFeed()
{
    mStopping = true;
    mSignal.release();
    mThread.join();
}

void Vst2ControllerFeed::Push(Steinberg::Vst::ParamID inId, double inValue)
{
    const std::size_t pushed = mPushed.load(std::memory_order_relaxed);
    if (pushed - mTaken.load(std::memory_order_acquire) >= kCapacity)
        return;
    mRing[pushed % kCapacity] = {inId, inValue};
    mPushed.store(pushed + 1, std::memory_order_release);
    mPending.store(true, std::memory_order_relaxed);
}

void Vst2ControllerFeed::Wake()
{
    if (mPending.exchange(false, std::memory_order_relaxed))
        mSignal.release();
}

void Vst2ControllerFeed::Run()
{
    while (!mStopping)
    {
        mSignal.acquire();
        DeliverPending();
    }
    DeliverPending();
}

void Vst2ControllerFeed::DeliverPending()
{
    const std::size_t pushed = mPushed.load(std::memory_order_acquire);
    for (std::size_t taken = mTaken.load(std::memory_order_relaxed); taken != pushed; ++taken)
    {
        const Change change = mRing[taken % kCapacity];
        mTaken.store(taken + 1, std::memory_order_release);
        // The controller's refusal of one value must not end the feed.
        try
        {
            mDeliver(change.mId, change.mValue);
        }
        catch (const std::exception& inError)
        {
            BREVONI_LOG("midi", CLog::kError, "VST2 MIDI value for " << change.mId << " not taken: " << inError.what());
        }
    }
}
} // namespace Brevoni::WrapperLib
