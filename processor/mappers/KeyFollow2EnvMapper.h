#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// Keyboard follow of an envelope: the controller's key output 1.1 wired at
// full amount into the envelope's time inputs 2, 3 and 5, or taken away.
class KeyFollow2EnvMapper : public ParameterMapper
{
public:
    KeyFollow2EnvMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                        std::int32_t inProgramNumber, std::int32_t inEnvelopePosition);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mEnvelopePosition;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
