#pragma once

#include <cstddef>

namespace Brevoni::JuceBrevoniLib
{
// The masses of one cable's chain, from the start end to the free end.
inline constexpr std::size_t kCablePointCount = 40;

// One mass of a cable's chain, in the cable manager's coordinates.
struct CablePoint
{
    double mGravityFactor = 1.0;
    double mX = 0.0;
    double mY = 0.0;
    // Pixels per second.
    double mVelocityX = 0.0;
    double mVelocityY = 0.0;
    double mMass = 0.0;
    // 0 for a mass too small to divide by: such a point is not moved by forces.
    double mInverseMass = 0.0;
    // The ends are not: only the cable manager moves them.
    bool mMovable = true;
    CablePoint* mPrevious = nullptr;
    CablePoint* mNext = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
