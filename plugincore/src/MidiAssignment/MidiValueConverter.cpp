#include "MidiValueConverter.h"

#include "MidiTakeoverMode.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr int32_t kLegacyCentreCode = 64;
constexpr int32_t kLegacyLastCode = 127;
constexpr float kLegacyCodesPerUnit = 128.0f;

float ClampToUnit(float inValue)
{
    return std::clamp(inValue, 0.0f, 1.0f);
}
} // namespace

MidiValueConverter::MidiValueConverter() = default;

bool MidiValueConverter::ComputeValueFromCC(int32_t inMidiCC, int32_t inChannel, int32_t inMode, float inPosition,
                                            float& ioValue)
{
    const int32_t mode = inMode == kMidiTakeoverGlobal ? GetGlobalTakeoverMode() : inMode;
    if (mode == kMidiTakeoverLegacyRelative)
    {
        ioValue = DecodeLegacyRelative(inPosition);
        return true;
    }

    const float savedValue = ioValue;
    const int32_t index = GetMidiCCIndex(inMidiCC, inChannel);
    if (index < 0)
        return false;
    MidiCCTakeoverState& state = StateAt(index);
    // Something else moved the parameter since the control took it over: the control
    // has to catch up with it again.
    if (state.mHooked == 1 && state.mLastValue != ioValue)
        state.Reset();

    bool result = false;
    if (mode == kMidiTakeoverNone)
    {
        ioValue = inPosition;
        result = true;
    }
    else if (mode == kMidiTakeoverKnob)
    {
        bool reachedBound = false;
        result = ComputeKnob(state, inPosition, ioValue, reachedBound);
        // At a bound the knob starts afresh from the next message.
        if (reachedBound)
            return true;
    }
    else
    {
        result = ComputePickUp(state, mode, inPosition, ioValue);
    }

    state.mLastPosition = inPosition;
    state.mLastValue = ioValue;
    if (!result)
        ioValue = savedValue;
    return result;
}

float MidiValueConverter::DecodeLegacyRelative(float inPosition)
{
    const float scaled = inPosition * kLegacyCodesPerUnit;
    int32_t code = 0;
    if (scaled >= static_cast<float>(kLegacyLastCode))
        code = kLegacyLastCode;
    else if (scaled > 0.0f)
        code = static_cast<int32_t>(scaled);

    if (code < kLegacyCentreCode)
        return static_cast<float>(kLegacyCentreCode + code) * MidiCCAssignment::kRangeByteToNormalised;
    if (code > kLegacyCentreCode)
        return static_cast<float>(2 * kLegacyCentreCode - code) * MidiCCAssignment::kRangeByteToNormalised;
    return kCentre;
}

void MidiValueConverter::RequestReset(int32_t inCellIndex)
{
    if (inCellIndex >= 0 && inCellIndex < static_cast<int32_t>(kNbCells))
        mResetsOfCell[static_cast<std::size_t>(inCellIndex)].fetch_add(1, std::memory_order_release);
}

void MidiValueConverter::RequestResetAll()
{
    mResetsOfAll.fetch_add(1, std::memory_order_release);
}

bool MidiValueConverter::SetGlobalTakeoverMode(int32_t inMode)
{
    if (inMode < kMidiTakeoverNone || inMode >= kMidiTakeoverGlobal)
        return false;
    mGlobalTakeoverMode.store(inMode, std::memory_order_relaxed);
    return true;
}

MidiCCTakeoverState& MidiValueConverter::StateAt(int32_t inCellIndex)
{
    const auto index = static_cast<std::size_t>(inCellIndex);
    TrackedState& tracked = mStates[index];
    const uint32_t resetsOfAll = mResetsOfAll.load(std::memory_order_acquire);
    const uint32_t resetsOfCell = mResetsOfCell[index].load(std::memory_order_acquire);
    if (tracked.mSeenResetsOfAll != resetsOfAll || tracked.mSeenResetsOfCell != resetsOfCell)
    {
        tracked.mState.Reset();
        tracked.mSeenResetsOfAll = resetsOfAll;
        tracked.mSeenResetsOfCell = resetsOfCell;
    }
    return tracked.mState;
}

bool MidiValueConverter::ComputeKnob(MidiCCTakeoverState& ioState, float inPosition, float& ioValue,
                                     bool& outReachedBound) const
{
    const int32_t speed = GetKnobSpeed();
    if (speed == 0)
    {
        ioValue = inPosition;
        return true;
    }
    // The first message only tells where the control stands.
    if (ioState.mLastPosition < 0.0f)
        return false;

    float movement = inPosition - ioState.mLastPosition;
    if (speed == 1)
        movement *= 2.0f;
    else if (speed == 2)
        movement *= 4.0f;
    const float next = ioState.mLastValue + movement;
    if (next > 0.0f && next < 1.0f)
    {
        ioValue = next;
        return true;
    }
    ioValue = ClampToUnit(next);
    ioState.mLastPosition = -1.0f;
    ioState.mLastValue = -1.0f;
    outReachedBound = true;
    return true;
}

bool MidiValueConverter::ComputePickUp(MidiCCTakeoverState& ioState, int32_t inMode, float inPosition, float& ioValue)
{
    if (ioState.mHooked == 1 || std::fabs(inPosition - ioValue) <= kPickUpWindow)
    {
        ioState.mHooked = 1;
        ioValue = inPosition;
        return true;
    }
    if (inPosition == ioState.mLastPosition)
        return false;

    if (inMode == kMidiTakeoverHook)
    {
        if (ioState.mLastPosition < 0.0f)
            return false;
        // Both positions on the same side of the value: the control has not reached it.
        if ((ioState.mLastPosition - ioValue) * (inPosition - ioValue) > 0.0f)
            return false;
        ioState.mHooked = 1;
        ioValue = inPosition;
        return true;
    }
    if (inMode == kMidiTakeoverScale)
        return ComputeScale(ioState, inPosition, ioValue);
    return false;
}

bool MidiValueConverter::ComputeScale(MidiCCTakeoverState& ioState, float inPosition, float& ioValue)
{
    if (ioState.mLastPosition < 0.0f)
        return false;

    const float savedValue = ioValue;
    const float movement = inPosition - ioState.mLastPosition;
    // The room the parameter and the control each have left in the movement's direction.
    const float valueRoom = movement > 0.0f ? 1.0f - ioValue : ioValue;
    const float controlRoom = movement > 0.0f ? 1.0f - inPosition : inPosition;

    float step = 0.0f;
    if (controlRoom != 0.0f)
    {
        if (valueRoom > controlRoom)
        {
            const float magnitude = std::max(std::fabs(movement) * valueRoom / controlRoom, kMinScaledStep);
            step = movement >= 0.0f ? magnitude : -magnitude;
        }
        else
        {
            step = (valueRoom / controlRoom) * movement * kDamping;
        }
    }
    ioValue = ClampToUnit(ioValue + step);
    // The value reached or passed the control: from now on it follows.
    if ((inPosition - ioValue) * (inPosition - savedValue) <= 0.0f)
    {
        ioState.mHooked = 1;
        ioValue = inPosition;
    }
    return true;
}
} // namespace Brevoni::WrapperLib
