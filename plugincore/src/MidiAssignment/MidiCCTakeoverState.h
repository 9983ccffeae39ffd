#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
// What the previous message of one (channel, controller) pair left behind, so that
// the next one can tell whether the control has caught up with its parameter.
struct MidiCCTakeoverState
{
    void Reset()
    {
        mLastPosition = -1.0f;
        mLastValue = -1.0f;
        mHooked = 0;
    }

    // -1 while there is none.
    float mLastPosition = -1.0f;
    float mLastValue = -1.0f;
    // 1 once the control has taken the parameter over.
    int32_t mHooked = 0;
};
} // namespace Brevoni::WrapperLib
