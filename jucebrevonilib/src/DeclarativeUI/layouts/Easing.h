#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The easing curves a description names for eased motion, in the order of their
// numbers.
enum EasingType : std::int32_t
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    SineEaseIn,
    SineEaseOut,
    SineEaseInOut,
    CircularEaseIn,
    CircularEaseOut,
    CircularEaseInOut,
    ExponentialEaseIn,
    ExponentialEaseOut,
    ExponentialEaseInOut,
    ElasticEaseIn,
    ElasticEaseOut,
    ElasticEaseInOut,
    BackEaseIn,
    BackEaseOut,
    BackEaseInOut,
    BounceEaseIn,
    BounceEaseOut,
    BounceEaseInOut
};

// The curve of that exact name; Linear for any other text.
EasingType ParseEasingType(const std::string& inName);
// The eased fraction of a progress fraction; a type beyond the curves gives t.
float EvaluateEasing(float inT, std::uint32_t inType);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
