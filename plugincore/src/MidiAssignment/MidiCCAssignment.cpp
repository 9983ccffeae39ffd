#include "MidiCCAssignment.h"

#include <cmath>

namespace Brevoni::WrapperLib
{
uint8_t MidiCCAssignment::NormalisedToRangeByte(float inValue)
{
    if (!(inValue > 0.0f))
        return 0;
    if (inValue >= 1.0f)
        return kFullRangeByte;
    // The product is taken in single precision and halves round away from zero, as
    // the stored files were written.
    const float scaled = inValue * static_cast<float>(kFullRangeByte);
    return static_cast<uint8_t>(std::lround(scaled));
}
} // namespace Brevoni::WrapperLib
