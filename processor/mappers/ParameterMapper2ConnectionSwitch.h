#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapper2ConnectionAmount;
class ParameterMapping;

// Chooses which of two sources feeds one input (the filter's envelope
// modulation: envelope 1 or envelope 2). The connection is rewired in place
// and its amount mapper is pointed at the new connection, so the amount the
// user set carries over.
class ParameterMapper2ConnectionSwitch : public ParameterMapper
{
public:
    // inFromX is chosen by 1, inFromY by 0; both feed the same input.
    ParameterMapper2ConnectionSwitch(std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
                                     tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                     const MapperConnection& inFromX, const MapperConnection& inFromY,
                                     std::uint16_t inShape, std::int32_t inAmountIndex);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    static constexpr std::int32_t kNoChoice = 2;

    ParameterMapper2ConnectionAmount* Partner() const;
    void Rewire(std::int32_t inChoice, std::int16_t inAmount);

    ParameterMapping& mParameters;
    std::int32_t mProgramNumber;
    MapperConnection mFromX;
    MapperConnection mFromY;
    std::int32_t mLastChoice = kNoChoice;
    std::uint16_t mShape;
    std::int32_t mAmountIndex;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
