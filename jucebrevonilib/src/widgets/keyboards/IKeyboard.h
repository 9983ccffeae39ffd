#pragma once

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// What every keyboard widget answers: the velocity a press at a height of a key plays.
class IKeyboard
{
public:
    // The single-precision 1/127: a velocity times it is the note parameter's value,
    // and the top edge of a key still plays velocity 1.
    static constexpr float kVelocityStep = 0.007874016f;

    virtual ~IKeyboard() = default;

    // 1 to 127 from y pixels below the top of a key of inHeight pixels. A plain press
    // takes the ratio as it is whatever the key; black keys follow the widget's rule.
    virtual std::int32_t ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight) = 0;

    // Truncation of 127 times the ratio clamped to [1/127, 1].
    static std::int32_t VelocityFromRatio(float inRatio);
    // y over the height; a key without height plays the softest note.
    static float Ratio(std::int32_t inY, std::int32_t inHeight);
    // Pitch classes 1, 3, 6, 8 and 10.
    static bool IsBlackNote(std::int32_t inNote);
};
} // namespace Brevoni::JuceBrevoniLib
