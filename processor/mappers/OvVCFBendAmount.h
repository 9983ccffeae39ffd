#pragma once

#include "processor/mappers/ParameterMapperDoubleConnectionAmount.h"

namespace Brevoni::Processor
{
// How far pitch bend moves the filter cutoff, in whole semitones up to 24:
// the amount of the bend connection 1.5 -> 5.1 is the range divided by 24,
// which the connection's shape multiplies back.
class OvVCFBendAmount : public ParameterMapperDoubleConnectionAmount
{
public:
    explicit OvVCFBendAmount(tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // A value snapped to whole semitones of the 24-semitone range.
    static float Quantise(float inValue);
    static void SemitoneText(float inValue, std::span<char> outText);
};
} // namespace Brevoni::Processor
