#pragma once

#include "Params/ParamValue.h"

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
// A parameter identifier with a float: a base value, a mapped target's new value or a
// (target, amount) pair of the mapping tables.
struct MappingIdValue
{
    int32_t mId = 0;
    float mValue = 0.0f;
};
static_assert(sizeof(MappingIdValue) == 8);

// What the processor component's audio thread may use of the edit controller's mapping
// manager. The controller hands its address over once it connects; the manager keeps
// writing on the message thread, so every method here reads published state only, never
// locks, never allocates beyond the capacity of the caller's vectors and never throws.
class IAudioMappingAccess
{
public:
    static constexpr int kNbSlotSelectFlags = 3;

    virtual ~IAudioMappingAccess() = default;

    // Raised while the hardware slot-select button of slot 0, 1 or 2 is held.
    virtual bool IsSlotSelectRaised(int inSlot) const noexcept = 0;
    // Copies the current base values into out, within its capacity. False when the list
    // changed size while it was copied or did not fit; out then holds what was copied.
    virtual bool CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept = 0;
    // The targets the source moves on the current mapping page, with their new values,
    // computed on the caller's copy of the base values.
    virtual void ApplyMappedValue(int32_t inSourceId, const ParamValue& inValue,
                                  std::vector<MappingIdValue>& outTargets,
                                  std::vector<MappingIdValue>& ioBases,
                                  std::vector<MappingIdValue>& ioScratch) const noexcept = 0;
};
} // namespace Brevoni::WrapperLib
