#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The amount of one connection of a part's program. The connection itself
// belongs to the patch; while it is missing the amount is only remembered.
class ParameterMapperConnectionAmount : public ParameterMapper
{
public:
    ParameterMapperConnectionAmount(std::string inKey, std::string inDisplayName,
                                    tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                    const MapperConnection& inConnection);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

private:
    std::int32_t mProgramNumber;
    MapperConnection mConnection;
    float mCachedValue = 0.0f;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
