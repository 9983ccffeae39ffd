#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The physics of one cable panel, owned by its cable manager and read by every cable of
// the panel on each step, so that the pointer position the manager writes reaches all
// of them at once. Lengths are pixels, times seconds.
struct CablePhysicsParams
{
    double mGravity = 500.0;
    // Read from the description with the rest, not used by the simulation.
    double mSpringDamping = 2.0;
    double mAirDamping = 0.04;
    double mSpringStrength = 15.0;
    double mDeltaTime = 0.01;
    double mMass = 0.01;
    // The pointer pushes the cables aside; without it a cable fades under the pointer.
    bool mFingerActive = true;
    // The pointer, in the cable manager's coordinates; off the panel until it moves.
    double mFingerX = -40.0;
    double mFingerY = -40.0;
    // The push at the pointer's centre; also how near the pointer must be to fade a cable.
    double mFingerStrength = 50.0;
    double mFingerSize = 20.0;
    // Read from the description with the rest, not used by the simulation.
    double mCableTension = 1.3;
};
} // namespace Brevoni::JuceBrevoniLib
