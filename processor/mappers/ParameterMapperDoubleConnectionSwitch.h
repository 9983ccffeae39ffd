#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// Switches one whole-instrument modulation connection on and off in the
// first part, and in the second too while the keyboard is layered or split.
// A connection switched on starts at amount 0 and then gets the amount
// parameter's stored value through its own mapper.
class ParameterMapperDoubleConnectionSwitch : public ParameterMapper
{
public:
    ParameterMapperDoubleConnectionSwitch(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                                          tarsine::OrvelleKernelProgram& inProgram,
                                          const MapperConnection& inConnection, std::uint16_t inShape,
                                          std::int32_t inAmountIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // "On" above one half.
    static void OnOffText(float inValue, std::span<char> outText);

private:
    MapperConnection mConnection;
    std::uint16_t mShape;
    std::int32_t mAmountIndex;
    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
