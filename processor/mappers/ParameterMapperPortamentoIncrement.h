#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapperPortamentoAmount;
class ParameterMapping;

// The portamento switch: on (every program glides by the portamento time),
// off (no program glides) or up (only the first part glides). It sets the
// amount mapper's mode and posts the glides the new state asks for.
class ParameterMapperPortamentoIncrement : public ParameterMapper
{
public:
    ParameterMapperPortamentoIncrement(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                                       tarsine::OrvelleKernelProgram& inProgram, std::int32_t inAmountIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    ParameterMapperPortamentoAmount* AmountMapper() const;
    // The portamento time as the amount parameter holds it.
    float CurrentTime(ParameterMapperPortamentoAmount& ioAmount);

    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mAmountIndex;
};
} // namespace Brevoni::Processor
