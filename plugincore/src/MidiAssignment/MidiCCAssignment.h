#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
// One cell of an assignment table: which parameter a (channel, controller) pair
// drives and how. The range ends are kept as bytes (round(x * 127)), which is what
// the files and the change records carry.
struct MidiCCAssignment
{
    // 1/127 in single precision; a range byte times this is its normalised value.
    static constexpr float kRangeByteToNormalised = 0.007874016f;
    static constexpr uint8_t kFullRangeByte = 127;

    // A cell marked assigned without a parameter (a file may say so) binds nothing.
    bool HoldsParam() const { return mAssigned && mParamId != -1; }
    bool HoldsParam(int32_t inParamId) const { return HoldsParam() && mParamId == inParamId; }

    // Values outside 0 ... 1 (and NaN) are held at the nearest end, so that no byte
    // wraps around.
    static uint8_t NormalisedToRangeByte(float inValue);
    static float RangeByteToNormalised(uint8_t inByte) { return static_cast<float>(inByte) * kRangeByteToNormalised; }

    bool mAssigned;
    int32_t mParamId;
    int32_t mRelative;
    uint8_t mMin;
    uint8_t mMax;
    int32_t mTakeover;
};
} // namespace Brevoni::WrapperLib
