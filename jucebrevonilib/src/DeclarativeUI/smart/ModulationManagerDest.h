#pragma once

#include <cstdint>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A component that modulation routing can point at a source: the router rebinds the
// entries of the component's parameter list at the indices given here to the
// selected source's parameters for this destination, and says whether a source is
// selected at all. Widgets implement it; the routing action only sees this. Indices
// are -1 when the component has no such parameter. Message thread only.
class ModulationManagerDest
{
public:
    virtual ~ModulationManagerDest() = default;

    virtual std::int32_t GetAmountParamIdx() = 0;
    virtual std::int32_t GetActivatedParamIdx() = 0;
    virtual std::int32_t GetAssignedParamIdx() = 0;
    virtual void SetDestIndex(std::int32_t inDestIndex) = 0;
    // The amount value that means "not modulated" by that source.
    virtual float GetNoModulationValue(std::int32_t inSourceIndex) = 0;
    virtual void SetHasModulation(bool inHasModulation) = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
