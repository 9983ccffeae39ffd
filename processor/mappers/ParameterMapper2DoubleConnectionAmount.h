#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// A whole-instrument amount of two connections into the pitch inputs of both
// oscillators (2.0 and 3.0), in the first part and, while the keyboard is
// layered or split, in the second part too.
class ParameterMapper2DoubleConnectionAmount : public ParameterMapper
{
public:
    ParameterMapper2DoubleConnectionAmount(std::string inKey, std::string inDisplayName,
                                           tarsine::OrvelleKernelProgram& inProgram, std::int32_t inFirstSource,
                                           std::int32_t inFirstOutput, std::int32_t inSecondSource,
                                           std::int32_t inSecondOutput);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    MapperConnection mFirst;
    MapperConnection mSecond;
    // What the amount reads while the first part has no such connection and
    // nothing was set yet: the patch's customary 16000.
    float mCachedValue = MapperConnection::ToValue(16000);
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
