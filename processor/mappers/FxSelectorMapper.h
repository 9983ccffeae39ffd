#pragma once

#include "processor/mappers/FxMapper.h"

#include <array>
#include <memory>

namespace Brevoni::Processor
{
class ParameterMapping;

// Serves the 26 parameters of one stereo effect unit. Its type parameter
// puts another effect into the unit's slot, with that effect's defaults, and
// refreshes the unit's other parameters from the new effect; every other
// parameter goes to the mapper of the effect in the slot.
class FxSelectorMapper : public ParameterMapper
{
public:
    static constexpr std::int32_t kKindCount = 5;

    FxSelectorMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // The type is read from the slot's block, and the current kind with it.
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    bool GetFlag(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    std::int32_t GetCurrentKind() const { return mCurrentKind; }

private:
    void ChangeType(float inValue);
    // Reads the slot's effect into the current kind.
    bool SlotHolds(std::int32_t inKind);
    // Every parameter of the unit but the type, read from the new effect, or given
    // to it when a preset being loaded has already sent it.
    void RefreshValues();
    template <typename Function>
    void ForEachUnitParameter(Function inFunction);
    FxMapper& CurrentKind() { return *mKinds[static_cast<std::size_t>(mCurrentKind)]; }

    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mUnit;
    std::int32_t mCurrentKind = 0;
    std::array<std::unique_ptr<FxMapper>, kKindCount> mKinds;
};
} // namespace Brevoni::Processor
