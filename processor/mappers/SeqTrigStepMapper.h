#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// The 32 step switches and the trigger mode of one part's step sequencer.
// In trigger mode a step whose switch is off gets its trigger word set; out
// of trigger mode every trigger word is clear and the switches read back
// nothing of their own.
class SeqTrigStepMapper : public ParameterMapper
{
public:
    // In the first part's numbering.
    static constexpr std::int32_t kFirstStep = 460;
    static constexpr std::int32_t kStepCount = 32;
    static constexpr std::int32_t kTriggerMode = 567;

    SeqTrigStepMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                      std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;

private:
    // The index in the first part's numbering.
    static std::int32_t Canonical(std::int32_t inIndex);
    static bool IsStep(std::int32_t inCanonical);
    // This part's own index for a first-part index.
    std::int32_t PartIndex(std::int32_t inCanonical) const;
    bool IsTriggerModeOn() const;
    void SetTriggerMode(float inValue);

    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
};
} // namespace Brevoni::Processor
