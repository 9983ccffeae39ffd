#pragma once

#include "processor/mappers/ParameterMapper.h"

#include <vector>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// A stepped module parameter: the value picks one entry of a table of
// integers, which is written to the module as it is.
class ParameterMapperDiscrete : public ParameterMapper
{
public:
    // The table starts as 0 .. inCount - 1.
    ParameterMapperDiscrete(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                            std::int32_t inProgramNumber, std::int32_t inPosition, std::int32_t inParameter,
                            std::int32_t inCount, std::int32_t inTextOffset);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    // "On"/"Off" for two steps, the entry plus the text offset otherwise.
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // Ignored outside the table.
    void SetTableValue(std::int32_t inStep, std::int32_t inValue);
    std::int32_t GetCount() const { return static_cast<std::int32_t>(mTable.size()); }

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mPosition;
    std::int32_t mParameter;
    std::int32_t mProgramNumber;
    std::vector<std::int32_t> mTable;
    std::int32_t mTextOffset;
};
} // namespace Brevoni::Processor
