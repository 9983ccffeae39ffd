#include "widgets/cables/CableModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kMillisecondsPerStep = 10;
constexpr std::int64_t kMaxStepsPerCall = 100;
// Below this a mass is not divided by: the point ignores forces.
constexpr double kSmallestMass = 1.0e-25;
// The pointer does not push a point it sits exactly on: there is no direction to push.
constexpr double kSmallestSquaredDistance = 1.0e-25;
// Adding and removing this flushes values that would decay into denormals.
constexpr double kDenormalGuard = 1.0e-50;
// The chain redraws once the summed square roots of its points' pixel moves exceed this.
constexpr int kRepaintThreshold = 10;

// A pointer closer than this (squared, in pixels) to an end is taken as handling
// the end, not hovering over the cable.
constexpr double kEndClearanceSquared = 400.0;
constexpr std::int64_t kFadeDelayMilliseconds = 300;
constexpr float kFadeStep = 0.1f;
constexpr float kFadedOpacity = 0.2f;
constexpr float kShownOpacity = 0.8f;

double Flushed(double inValue)
{
    return (inValue + kDenormalGuard) - kDenormalGuard;
}

double SquaredDistance(const CablePoint& inPoint, double inX, double inY)
{
    const double dx = inPoint.mX - inX;
    const double dy = inPoint.mY - inY;
    return dx * dx + dy * dy;
}
} // namespace

CableModel::CableModel(const std::string& inName, double inX1, double inY1, double inX2, double inY2,
                       const CablePhysicsParams& inSettings)
    : mStyle(inName), mSettings(inSettings)
{
    ResetChain(inX1, inY1, inX2, inY2);
}

void CableModel::ResetChain(double inX1, double inY1, double inX2, double inY2)
{
    const double last = static_cast<double>(kPointCount - 1);
    for (std::size_t i = 0; i < kPointCount; ++i)
    {
        CablePoint& point = mPoints[i];
        point = CablePoint{};
        point.mX = inX1 + (inX2 - inX1) * static_cast<double>(i) / last;
        point.mY = inY1 + (inY2 - inY1) * static_cast<double>(i) / last;
        point.mMass = mSettings.mMass;
        point.mInverseMass = mSettings.mMass > kSmallestMass ? 1.0 / mSettings.mMass : 0.0;
        point.mPrevious = i > 0 ? &mPoints[i - 1] : nullptr;
        point.mNext = i + 1 < kPointCount ? &mPoints[i + 1] : nullptr;
    }
    mPoints.front().mMovable = false;
    mPoints.back().mMovable = false;
}

void CableModel::Step(int inNow)
{
    // A clock that went back, or moved less than a step, still runs one step.
    const std::int64_t elapsed = std::int64_t{inNow} - mLastStepTime;
    mLastStepTime = inNow;
    const std::int64_t steps = std::clamp<std::int64_t>(elapsed / kMillisecondsPerStep, 1, kMaxStepsPerCall);

    if (!mSettings.mFingerActive && !mDragged)
        UpdateFading(inNow);

    for (std::int64_t step = 0; step < steps; ++step)
    {
        // Two velocity passes per position update stiffen the chain without a
        // smaller time step.
        for (int pass = 0; pass < 2; ++pass)
            for (CablePoint& point : mPoints)
                UpdateVelocity(point);
        for (CablePoint& point : mPoints)
        {
            point.mX = Flushed(point.mX + point.mVelocityX * mSettings.mDeltaTime);
            point.mY = Flushed(point.mY + point.mVelocityY * mSettings.mDeltaTime);
        }
    }
}

void CableModel::UpdateFading(int inNow)
{
    const float opacity = mStyle.getAlpha();
    if (!IsPointerNear())
    {
        mLastTimeNotNear = inNow;
        mStyle.setAlpha(std::min(opacity + kFadeStep, kShownOpacity));
    }
    else if (std::int64_t{inNow} - mLastTimeNotNear > kFadeDelayMilliseconds)
    {
        mStyle.setAlpha(std::max(opacity - kFadeStep, kFadedOpacity));
    }
}

bool CableModel::IsPointerNear() const
{
    const double x = mSettings.mFingerX;
    const double y = mSettings.mFingerY;
    double nearestSquared = std::numeric_limits<double>::infinity();
    for (const CablePoint& point : mPoints)
        nearestSquared = std::min(nearestSquared, SquaredDistance(point, x, y));
    return std::sqrt(nearestSquared) < mSettings.mFingerStrength
           && SquaredDistance(mPoints.front(), x, y) > kEndClearanceSquared
           && SquaredDistance(mPoints.back(), x, y) > kEndClearanceSquared;
}

void CableModel::UpdateVelocity(CablePoint& ioPoint) const
{
    if (!ioPoint.mMovable)
        return;
    double forceX = 0.0;
    double forceY = 0.0;
    for (const CablePoint* neighbour : {ioPoint.mPrevious, ioPoint.mNext})
    {
        if (neighbour == nullptr)
            continue;
        forceX += (neighbour->mX - ioPoint.mX) * mSettings.mSpringStrength;
        forceY += (neighbour->mY - ioPoint.mY) * mSettings.mSpringStrength;
    }
    forceX -= mSettings.mAirDamping * ioPoint.mVelocityX;
    forceY += -mSettings.mAirDamping * ioPoint.mVelocityY + ioPoint.mGravityFactor * mSettings.mGravity * ioPoint.mMass;
    if (mSettings.mFingerActive)
        AddPointerPush(ioPoint, forceX, forceY);
    ioPoint.mVelocityX = Flushed(ioPoint.mVelocityX + ioPoint.mInverseMass * forceX * mSettings.mDeltaTime);
    ioPoint.mVelocityY = Flushed(ioPoint.mVelocityY + ioPoint.mInverseMass * forceY * mSettings.mDeltaTime);
}

void CableModel::AddPointerPush(const CablePoint& inPoint, double& ioForceX, double& ioForceY) const
{
    // The pointer reaches further where the chain is stretched: its reach grows with
    // the distance between the point's neighbours.
    const CablePoint& previous = inPoint.mPrevious != nullptr ? *inPoint.mPrevious : inPoint;
    const CablePoint& next = inPoint.mNext != nullptr ? *inPoint.mNext : inPoint;
    const double reach = mSettings.mFingerSize
                         * std::sqrt(std::abs(previous.mY - next.mY) + std::abs(previous.mX - next.mX));
    const double dx = inPoint.mX - mSettings.mFingerX;
    const double dy = inPoint.mY - mSettings.mFingerY;
    const double squared = dx * dx + dy * dy;
    const double distance = std::sqrt(squared);
    if (distance >= reach || squared <= kSmallestSquaredDistance)
        return;
    const double push = mSettings.mFingerStrength * (1.0 - distance / reach);
    ioForceX += dx / distance * push;
    ioForceY += dy / distance * push;
}

void CableModel::RepaintIfMoved()
{
    const auto& drawn = mStyle.GetDrawnPositions();
    int moved = 0;
    for (std::size_t i = 0; i < kPointCount; ++i)
    {
        const juce::Point<int> now = CableStyle::ToPixel(mPoints[i]);
        moved += static_cast<int>(std::sqrt(std::abs(now.x - drawn[i].x) + std::abs(now.y - drawn[i].y)));
        if (moved > kRepaintThreshold)
        {
            mStyle.UpdateFromPoints(mPoints);
            return;
        }
    }
}
} // namespace Brevoni::JuceBrevoniLib
