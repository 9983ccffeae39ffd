#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The amount of whichever of two alternative connections into one input is
// selected; the source switch that exchanges them moves the selector.
class ParameterMapper2ConnectionAmount : public ParameterMapper
{
public:
    ParameterMapper2ConnectionAmount(std::string inKey, std::string inDisplayName,
                                     tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                     const MapperConnection& inFirst, const MapperConnection& inSecond);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;

    // 0 selects the first connection, anything else the second.
    void SetSelector(std::int32_t inSelector) { mSelector = inSelector; }
    std::int32_t GetSelector() const { return mSelector; }

private:
    const MapperConnection& Selected() const { return mSelector != 0 ? mSecond : mFirst; }

    std::int32_t mProgramNumber;
    MapperConnection mFirst;
    MapperConnection mSecond;
    std::int32_t mSelector = 0;
    std::int16_t mCachedWord = 16000;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
