#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace Brevoni::Processor
{
class ParameterMapperOscModAmount;
class ParameterMapping;

// Routes a part's LFO and envelope pitch modulation to oscillator 2, to
// both oscillators or to oscillator 1, by setting the mode of both amount
// mappers and posting their stored amounts again.
class ParameterMapperOscMod3Switch : public ParameterMapper
{
public:
    ParameterMapperOscMod3Switch(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                                 std::int32_t inFirstAmountIndex, std::int32_t inSecondAmountIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    ParameterMapperOscModAmount* Partner(std::int32_t inIndex) const;

    ParameterMapping& mParameters;
    std::int32_t mFirstAmountIndex;
    std::int32_t mSecondAmountIndex;
};
} // namespace Brevoni::Processor
