#pragma once

#include "widgets/cables/CablePhysicsParams.h"
#include "widgets/cables/CablePoint.h"
#include "widgets/cables/CableStyle.h"

#include <array>
#include <cstddef>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A patch cable that hangs and swings: a chain of point masses joined by springs,
// pulled down by gravity, slowed by the air and pushed aside by the pointer (or faded
// under it), together with the view that draws it. The cable manager owns the models,
// moves their ends and drives them from its timer, on the message thread.
class CableModel
{
public:
    static constexpr std::size_t kPointCount = kCablePointCount;
    using Points = std::array<CablePoint, kPointCount>;

    // The view is named inName; the chain starts straight between the two ends.
    CableModel(const std::string& inName, double inX1, double inY1, double inX2, double inY2,
               const CablePhysicsParams& inSettings);

    // A straight chain at rest between the two ends, which stay where they are put.
    void ResetChain(double inX1, double inY1, double inX2, double inY2);
    // Runs the simulation up to inNow (milliseconds): one step per 10 ms elapsed, at
    // least one and at most 100 per call, so a stalled clock costs a bounded amount.
    void Step(int inNow);
    // Redraws the view once the chain has moved visibly since it was last drawn.
    void RepaintIfMoved();

    CableStyle& GetStyle() { return mStyle; }
    const CableStyle& GetStyle() const { return mStyle; }
    // The manager moves the ends (and drags the chain along) through these.
    Points& GetPoints() { return mPoints; }
    const Points& GetPoints() const { return mPoints; }
    // While the manager drags an end the cable does not fade.
    void SetDragged(bool inDragged) { mDragged = inDragged; }
    bool IsDragged() const { return mDragged; }

private:
    void UpdateFading(int inNow);
    bool IsPointerNear() const;
    void UpdateVelocity(CablePoint& ioPoint) const;
    void AddPointerPush(const CablePoint& inPoint, double& ioForceX, double& ioForceY) const;

    CableStyle mStyle;
    Points mPoints;
    const CablePhysicsParams& mSettings;
    int mLastStepTime = 0;
    int mLastTimeNotNear = 0;
    bool mDragged = false;
};
} // namespace Brevoni::JuceBrevoniLib
