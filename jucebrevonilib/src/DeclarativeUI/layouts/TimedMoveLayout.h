#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/layouts/Layout.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// One timed linear move of a layout item; a finished move has its coordinates,
// steps and item index at -1.
struct LayoutMove
{
    std::int32_t mStartX = 0;
    std::int32_t mStartY = 0;
    std::int32_t mTargetX = 0;
    std::int32_t mTargetY = 0;
    std::int32_t mSteps = 0;
    std::int32_t mItemIndex = -1;
    // Nanoseconds; 0 until the first tick.
    std::int64_t mStartTime = 0;
    double mElapsed = 0.0;

    bool IsFinished() const { return mItemIndex < 0; }
};

// A layout whose items glide to their places: moves are queued and a message-thread
// timer advances them in proportion to the time elapsed, so slow ticks lower the
// motion's resolution but never stretch its duration. The layout component grows at
// once and shrinks when the moves have ended.
class TimedMoveLayout : public Layout, public GuardedTimer
{
public:
    // Nanoseconds from a steady clock.
    using Clock = std::function<std::int64_t()>;

    TimedMoveLayout(const std::string& inName, LayoutAttributes inAttributes);
    ~TimedMoveLayout() override;

    bool OnComponentVisibilityChanging(SmartComponent* inComponent, bool inVisible) override;
    void SetLayoutSize(int inWidth, int inHeight) override;
    void OnTimer() override;

    // Tests drive the moves with a clock of their own.
    void SetClock(Clock inClock) { mClock = std::move(inClock); }
    // Throws CException for a duration or a step count that leaves no tick.
    void SetTiming(std::int32_t inTimeMs, std::int32_t inStepCount);
    std::int32_t GetTimeMs() const { return mTimeMs; }
    std::int32_t GetStepCount() const { return mStepCount; }
    const std::vector<LayoutMove>& GetMoves() const { return mMoves; }

protected:
    // Restarts the timer at its shortest period with the move added.
    void QueueMove(const LayoutMove& inMove);
    // The first item whose component has that component's name; -1 for none.
    std::int32_t FindItemIndex(const SmartComponent& inComponent) const;
    std::vector<LayoutMove>& Moves() { return mMoves; }
    // Gives the layout component its new size and puts every item at once where
    // the glide starts from; only a shown "toolbarfile" item pushes the next along.
    void PlaceItemsInLayoutComponent(int inWidth, int inHeight);

private:
    void StepMove(std::size_t inIndex, std::int64_t inNow);
    void FinishMove(LayoutMove& ioMove);
    void ApplyPendingSize();

    std::int32_t mPendingWidth = -1;
    std::int32_t mPendingHeight = -1;
    std::int32_t mTimeMs = 500;
    std::int32_t mStepCount = 10;
    std::vector<LayoutMove> mMoves;
    Clock mClock;
};

// A duration of 0 or less or a step count below 1 leaves the moves no tick to
// advance by: throws CException naming inTitle.
void CheckMoveTiming(std::int32_t inTimeMs, std::int32_t inStepCount, const std::string& inTitle);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
