#include "widgets/keyboards/IKeyboard.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
std::int32_t IKeyboard::VelocityFromRatio(float inRatio)
{
    return static_cast<std::int32_t>(std::clamp(inRatio, kVelocityStep, 1.0f) * 127.0f);
}

float IKeyboard::Ratio(std::int32_t inY, std::int32_t inHeight)
{
    if (inHeight <= 0)
        return 0.0f;
    return static_cast<float>(inY) / static_cast<float>(inHeight);
}

bool IKeyboard::IsBlackNote(std::int32_t inNote)
{
    switch (((inNote % 12) + 12) % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}
} // namespace Brevoni::JuceBrevoniLib
