#include "DeclarativeUI/layouts/Easing.h"

#include <array>
#include <cmath>
#include <string_view>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr std::array<std::string_view, 31> kNames{
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",         "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",          "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",        "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut", "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",   "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",      "BounceEaseOut",
    "BounceEaseInOut"};

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kElastic = 20.420353f;

float Bounce(float inT)
{
    const double t = inT;
    if (t < 4.0 / 11.0)
        return 7.5625f * inT * inT;
    if (t < 8.0 / 11.0)
        return 9.075f * inT * inT - 9.9f * inT + 3.4f;
    if (t < 0.9)
        return 12.066482f * inT * inT - 19.635458f * inT + 8.898061f;
    return 10.8f * inT * inT - 20.52f * inT + 10.72f;
}

float Back(float inT, float inSineShare)
{
    return inT * inT * inT - inT * std::sin(kPi * inT) * inSineShare;
}
} // namespace

EasingType ParseEasingType(const std::string& inName)
{
    for (std::size_t index = 0; index < kNames.size(); ++index)
        if (kNames[index] == inName)
            return EasingType(index);
    return Linear;
}

float EvaluateEasing(float inT, std::uint32_t inType)
{
    const float t = inT;
    const bool firstHalf = t < 0.5f;
    switch (inType)
    {
    case Linear:
        return t;
    case InQuad:
        return t * t;
    case OutQuad:
        return (2.0f - t) * t;
    case InOutQuad:
        return firstHalf ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
    case InCubic:
        return t * t * t;
    case OutCubic:
        return std::pow(t - 1.0f, 3.0f) + 1.0f;
    case InOutCubic:
        return firstHalf ? 4.0f * t * t * t : 0.5f * std::pow(2.0f * t - 2.0f, 3.0f) + 1.0f;
    case InQuart:
        return std::pow(t, 4.0f);
    case OutQuart:
        return std::pow(t - 1.0f, 3.0f) * (1.0f - t) + 1.0f;
    case InOutQuart:
        return firstHalf ? 8.0f * std::pow(t, 4.0f) : 1.0f - 8.0f * std::pow(t - 1.0f, 4.0f);
    case InQuint:
        return std::pow(t, 5.0f);
    case OutQuint:
        return std::pow(t - 1.0f, 5.0f) + 1.0f;
    case InOutQuint:
        return firstHalf ? 16.0f * std::pow(t, 5.0f) : 0.5f * std::pow(2.0f * t - 2.0f, 5.0f) + 1.0f;
    case SineEaseIn:
        return std::sin((t - 1.0f) * kHalfPi) + 1.0f;
    case SineEaseOut:
        return std::sin(t * kHalfPi);
    case SineEaseInOut:
        return 0.5f * (1.0f - std::cos(t * kPi));
    case CircularEaseIn:
        return 1.0f - std::sqrt(1.0f - t * t);
    case CircularEaseOut:
        return std::sqrt((2.0f - t) * t);
    case CircularEaseInOut:
        return firstHalf ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                         : 0.5f * (std::sqrt((2.0f * t - 3.0f) * (1.0f - 2.0f * t)) + 1.0f);
    case ExponentialEaseIn:
        return t == 0.0f ? t : std::pow(2.0f, 10.0f * (t - 1.0f));
    case ExponentialEaseOut:
        return t == 1.0f ? t : 1.0f - std::pow(2.0f, -10.0f * t);
    case ExponentialEaseInOut:
        if (t == 0.0f || t == 1.0f)
            return t;
        return firstHalf ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
    case ElasticEaseIn:
        return std::sin(kElastic * t) * std::pow(2.0f, 10.0f * (t - 1.0f));
    case ElasticEaseOut:
        return std::sin(-kElastic * (t + 1.0f)) * std::pow(2.0f, -10.0f * t) + 1.0f;
    case ElasticEaseInOut:
        return firstHalf ? 0.5f * std::sin(kElastic * 2.0f * t) * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f))
                         : 0.5f * std::sin(-kElastic * 2.0f * t) * std::pow(2.0f, 10.0f - 20.0f * t) + 1.0f;
    case BackEaseIn:
        return Back(t, 0.16666667f);
    case BackEaseOut:
        return 1.0f - Back(1.0f - t, 0.16666667f);
    case BackEaseInOut:
        return firstHalf ? 0.5f * Back(2.0f * t, 1.0f) : 0.5f * (1.0f - Back(2.0f - 2.0f * t, 1.0f)) + 0.5f;
    case BounceEaseIn:
        return 1.0f - Bounce(1.0f - t);
    case BounceEaseOut:
        return Bounce(t);
    case BounceEaseInOut:
        return firstHalf ? 0.5f * (1.0f - Bounce(1.0f - 2.0f * t)) : 0.5f * (Bounce(2.0f * t - 1.0f) + 1.0f);
    default:
        return t;
    }
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
