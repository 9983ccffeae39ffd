#pragma once

#include "MidiTakeoverMode.h"

#include <cstdint>

namespace Brevoni::WrapperLib
{
// What a (controller, channel) pair is bound to, with the range as normalised values.
struct MidiAssignmentInfo
{
    bool IsAssigned() const { return mParamId != -1; }

    int32_t mParamId = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    bool mRelative = false;
    int32_t mTakeover = kMidiTakeoverNone;
};
} // namespace Brevoni::WrapperLib
