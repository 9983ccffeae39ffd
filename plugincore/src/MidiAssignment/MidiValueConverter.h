#pragma once

#include "MidiAssignmentConfig.h"
#include "MidiCCTakeoverState.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// Decides, by takeover mode, which value a parameter takes from a controller position
// and whether it changes at all, so that a control standing elsewhere than its
// parameter does not make it jump.
//
// Conversions run on one thread (the audio thread on the processor side) and keep the
// per-cell states to themselves; other threads only ask for resets, which the
// converting thread carries out the next time it touches the cell. Nothing here
// locks or allocates.
class MidiValueConverter
{
public:
    static constexpr float kCentre = 0.503937f;
    static constexpr float kPickUpWindow = 0.0078125f;
    static constexpr float kMinScaledStep = 0.015625f;
    static constexpr float kDamping = 0.8f;

    MidiValueConverter();

    MidiValueConverter(const MidiValueConverter&) = delete;
    MidiValueConverter& operator=(const MidiValueConverter&) = delete;

    // inPosition: the control's position, already mapped into the cell's range.
    // ioValue: the parameter's current value in, the value to apply out. False leaves
    // ioValue as it was: the parameter must not change.
    bool ComputeValueFromCC(int32_t inMidiCC, int32_t inChannel, int32_t inMode, float inPosition, float& ioValue);

    // A signed step coded as sign and magnitude (+k as k, -k as 64 + k), coded again
    // around the centre 64.
    static float DecodeLegacyRelative(float inPosition);

    // Safe from any thread.
    void RequestReset(int32_t inCellIndex);
    void RequestResetAll();

    int32_t GetGlobalTakeoverMode() const { return mGlobalTakeoverMode.load(std::memory_order_relaxed); }
    // Only the concrete modes 0 to 4 are accepted: "global" cannot stand for itself.
    bool SetGlobalTakeoverMode(int32_t inMode);
    // 0 follows the control; 1 doubles and 2 quadruples its movements; other speeds
    // move the parameter by the control's movement.
    int32_t GetKnobSpeed() const { return mKnobSpeed.load(std::memory_order_relaxed); }
    void SetKnobSpeed(int32_t inSpeed) { mKnobSpeed.store(inSpeed, std::memory_order_relaxed); }

private:
    struct TrackedState
    {
        MidiCCTakeoverState mState;
        uint32_t mSeenResetsOfAll = 0;
        uint32_t mSeenResetsOfCell = 0;
    };

    MidiCCTakeoverState& StateAt(int32_t inCellIndex);
    bool ComputeKnob(MidiCCTakeoverState& ioState, float inPosition, float& ioValue, bool& outKeepState) const;
    static bool ComputePickUp(MidiCCTakeoverState& ioState, int32_t inMode, float inPosition, float& ioValue);
    static bool ComputeScale(MidiCCTakeoverState& ioState, float inPosition, float& ioValue);

    static constexpr std::size_t kNbCells = MidiAssignmentConfig::kNbAssignableControllers;

    std::array<TrackedState, kNbCells> mStates;
    std::array<std::atomic<uint32_t>, kNbCells> mResetsOfCell{};
    std::atomic<uint32_t> mResetsOfAll{0};
    std::atomic<int32_t> mGlobalTakeoverMode{0};
    std::atomic<int32_t> mKnobSpeed{0};
};
} // namespace Brevoni::WrapperLib
