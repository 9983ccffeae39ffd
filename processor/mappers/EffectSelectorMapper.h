#pragma once

#include "processor/mappers/EffectLineMapper.h"
#include "processor/mappers/ModuleSelectorMapper.h"

#include <array>
#include <memory>

namespace Brevoni::Processor
{
class ParameterMapping;

// Serves the 106 parameters of one effect line of a part. Its type parameter
// re-wires the line through the module of the chosen effect kind (or
// straight) and has the line's parameters read again; every other parameter
// goes to the mapper of the kind that is wired in.
class EffectSelectorMapper : public ModuleSelectorMapper
{
public:
    static constexpr std::int32_t kKindCount = 6;

    EffectSelectorMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                         std::int32_t inLine);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // The type is read from the wiring, and the current kind with it.
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    bool GetFlag(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    std::int32_t GetCurrentKind() const { return mCurrentKind; }

private:
    void SwitchKind(std::int32_t inIndex, float inValue);
    // Null for kind 0, the straight path.
    EffectLineMapper* CurrentKind() const { return mKinds[static_cast<std::size_t>(mCurrentKind)].get(); }

    ParameterMapping& mParameters;
    std::int32_t mPart;
    std::int32_t mLine;
    std::int32_t mCurrentKind = 0;
    std::array<std::unique_ptr<EffectLineMapper>, kKindCount> mKinds;
};
} // namespace Brevoni::Processor
