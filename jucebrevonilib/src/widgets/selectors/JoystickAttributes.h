#pragma once

#include "basictools/math/mapping/Mapping.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// What a "joystick" element says before the pad is built. The mappings count only
// with mMappingGiven; a precision of -1 keeps each axis' own.
struct JoystickAttributes
{
    std::string mImage;
    int mFrameCount = 0;
    MappingTools::Mapping mXMapping{0.0f, 1.0f, -1, -1};
    MappingTools::Mapping mYMapping{0.0f, 1.0f, -1, -1};
    bool mMappingGiven = false;
    int mPrecision = -1;
    bool mRotate = false;
};
} // namespace Brevoni::JuceBrevoniLib
