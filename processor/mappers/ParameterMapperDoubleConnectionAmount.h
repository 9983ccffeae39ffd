#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// A whole-instrument amount of one connection into the filter cutoff of the
// first part, and of the second part as well while the keyboard is layered
// or split; a single part keeps the second part's own amount untouched.
class ParameterMapperDoubleConnectionAmount : public ParameterMapper
{
public:
    // The connection runs from inSourcePosition.inSourceOutput to the
    // low-pass filter's cutoff input, 5.1.
    ParameterMapperDoubleConnectionAmount(std::string inKey, std::string inDisplayName,
                                          tarsine::OrvelleKernelProgram& inProgram, std::int32_t inSourcePosition,
                                          std::int32_t inSourceOutput);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    MapperConnection mConnection;
    float mCachedValue = 0.0f;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
