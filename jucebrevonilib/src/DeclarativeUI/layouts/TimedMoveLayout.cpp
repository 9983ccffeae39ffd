#include "DeclarativeUI/layouts/TimedMoveLayout.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Linear from start to target, never beyond the target in the direction of motion.
std::int32_t Interpolate(std::int32_t inStart, std::int32_t inTarget, double inFraction)
{
    const auto value = std::int32_t(std::trunc(double(inTarget - inStart) * inFraction + inStart));
    return inTarget >= inStart ? std::min(value, inTarget) : std::max(value, inTarget);
}
} // namespace

void CheckMoveTiming(std::int32_t inTimeMs, std::int32_t inStepCount, const std::string& inTitle)
{
    if (inTimeMs <= 0 || inStepCount < 1)
        BREVONI_THROW(inTitle + ": time-ms must be above 0 and nb-step at least 1 (" + std::to_string(inTimeMs) + ", "
                      + std::to_string(inStepCount) + ")");
}

TimedMoveLayout::TimedMoveLayout(const std::string& inName, LayoutAttributes inAttributes)
    : Layout(inName, std::move(inAttributes)), mClock(SteadyNanoseconds)
{
}

TimedMoveLayout::~TimedMoveLayout()
{
    stopTimer();
}

void TimedMoveLayout::SetTiming(std::int32_t inTimeMs, std::int32_t inStepCount)
{
    CheckMoveTiming(inTimeMs, inStepCount, GetListenerName());
    mTimeMs = inTimeMs;
    mStepCount = inStepCount;
}

void TimedMoveLayout::PlaceItemsInLayoutComponent(int inWidth, int inHeight)
{
    SmartComponent& layout = *mLayoutComponent;
    layout.SetParentBounds(inWidth, inHeight);
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        layout.SetChildRelativeBounds(&component, mHorizontal ? position : component.getX(),
                                      mHorizontal ? component.getY() : position, component.getWidth(),
                                      component.getHeight());
        if (component.GetRequestedVisible() && component.getName() == "toolbarfile")
            position += int(LengthOf(component));
    }
}

// Growing is immediate, shrinking waits for the moves: the items that glide
// away must stay visible on their way.
void TimedMoveLayout::SetLayoutSize(int inWidth, int inHeight)
{
    if (mLayoutComponent == nullptr)
        return;
    if (!mInitialising && (mLayoutComponent->getWidth() > inWidth || mLayoutComponent->getHeight() > inHeight))
    {
        mPendingWidth = inWidth;
        mPendingHeight = inHeight;
        return;
    }
    mLayoutComponent->setSize(inWidth, inHeight);
}

bool TimedMoveLayout::OnComponentVisibilityChanging(SmartComponent* inComponent, bool inVisible)
{
    if (!mListenToComponents)
        return true;
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout(inComponent);
        return true;
    }
    // The page leaving a tabbed group stays while the others glide; the end of the
    // moves applies the visibility it asked for.
    return inVisible || !inComponent->isVisible();
}

void TimedMoveLayout::QueueMove(const LayoutMove& inMove)
{
    stopTimer();
    mMoves.push_back(inMove);
    startTimer(0);
}

std::int32_t TimedMoveLayout::FindItemIndex(const SmartComponent& inComponent) const
{
    const juce::String name = inComponent.getName();
    for (std::size_t index = 0; index < mItems.size(); ++index)
        if (mItems[index].mComponent->getName() == name)
            return std::int32_t(index);
    return -1;
}

void TimedMoveLayout::OnTimer()
{
    if (mMoves.empty())
        return;
    const std::int64_t now = mClock();
    // A step may resize the layout component, whose re-placing queues new moves:
    // the list is walked by index.
    for (std::size_t index = 0; index < mMoves.size(); ++index)
    {
        if (mMoves[index].mStartTime == 0)
            mMoves[index].mStartTime = now;
        StepMove(index, now);
    }
    if (std::any_of(mMoves.begin(), mMoves.end(), [](const LayoutMove& inMove) { return !inMove.IsFinished(); }))
    {
        if (!isTimerRunning())
            startTimer(mTimeMs / mStepCount);
        return;
    }
    mMoves.clear();
    stopTimer();
    for (const LayoutItem& item : mItems)
        item.mComponent->juce::Component::setVisible(item.mComponent->GetRequestedVisible());
}

void TimedMoveLayout::StepMove(std::size_t inIndex, std::int64_t inNow)
{
    LayoutMove& ioMove = mMoves[inIndex];
    if (ioMove.IsFinished())
        return;
    if (ioMove.mStartX == ioMove.mTargetX && ioMove.mStartY == ioMove.mTargetY)
    {
        FinishMove(ioMove);
        return;
    }
    ioMove.mElapsed += double((inNow - ioMove.mStartTime) / 1000000);
    ioMove.mStartTime = inNow;
    const double fraction = ioMove.mElapsed / mTimeMs;
    if (std::size_t(ioMove.mItemIndex) < mItems.size())
    {
        SmartComponent& component = *mItems[std::size_t(ioMove.mItemIndex)].mComponent;
        component.setTopLeftPosition(Interpolate(ioMove.mStartX, ioMove.mTargetX, fraction),
                                     Interpolate(ioMove.mStartY, ioMove.mTargetY, fraction));
        component.repaint();
    }
    if (ioMove.mElapsed <= mTimeMs)
    {
        ++ioMove.mSteps;
        return;
    }
    FinishMove(ioMove);
    ApplyPendingSize();
}

void TimedMoveLayout::ApplyPendingSize()
{
    if (mPendingWidth == -1 || mPendingHeight == -1 || mLayoutComponent == nullptr)
        return;
    mLayoutComponent->setSize(mPendingWidth, mPendingHeight);
    mPendingWidth = -1;
    mPendingHeight = -1;
}

void TimedMoveLayout::FinishMove(LayoutMove& ioMove)
{
    ioMove = {-1, -1, -1, -1, -1, -1, ioMove.mStartTime, 0.0};
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
