#pragma once

#include "processor/mappers/ParameterMapper2DoubleConnectionAmount.h"

namespace Brevoni::Processor
{
// How far pitch bend moves both oscillators, in whole semitones up to 24,
// through the bend connections 1.5 -> 2.0 and 1.5 -> 3.0.
class OrvVCOBendAmount : public ParameterMapper2DoubleConnectionAmount
{
public:
    explicit OrvVCOBendAmount(tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;
};
} // namespace Brevoni::Processor
