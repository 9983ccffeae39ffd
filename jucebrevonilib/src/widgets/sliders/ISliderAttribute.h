#pragma once

#include "basictools/math/mapping/Mapping.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Where the pointer reappears after an unbounded drag.
enum DragReleasePos : std::int32_t
{
    kReleaseAtClick = 0,
    kReleaseAtMiddle = 1,
    kReleaseAtValue = 2,
    kReleaseClipToBounds = 3
};

// What every slider element of a description says about value handling, read before
// the slider exists so that a view's or feature's reader can still change it.
struct ISliderAttribute
{
    // 0 horizontal, 1 vertical.
    std::int32_t mOrientation = 1;
    MappingTools::Mapping mMapping;
    // Decimals of rounding and value texts; -1 none.
    std::int32_t mMappingPrecision = -1;
    std::int32_t mMappingPrecisionFineTune = -1;
    // Length of the glide back to the reset value after a release; -1 none.
    std::int32_t mAutomaticResetMs = -1;
    // Added to the discrete index in value texts.
    std::int32_t mDiscreteValueOffset = 0;
    bool mHasOwnMapping = false;
    bool mHasPrecision = false;
    // Ctrl or right-button drags move 16 times slower.
    bool mFineTune = true;
    // A drag over the whole length covers the whole range.
    bool mFollowMouse = false;
    // The display value is 1 - the parameter value.
    bool mReverse = false;
    bool mValueWrap = false;
    bool mUseWheel = false;
    // On a discrete parameter one wheel event moves one step.
    bool mDiscreteWheel = false;
    // The pointer is hidden and unbounded while dragging.
    bool mUnboundedDrag = true;
    bool mMoveInParent = false;
    // Its first "@" takes the value text.
    std::string mSliderTooltip;
    std::int32_t mDragReleasePos = kReleaseAtClick;
};
} // namespace Brevoni::JuceBrevoniLib
