#include "processor/mappers/SeqTrigStepMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterMapping.h"

namespace Brevoni::Processor
{
namespace
{
constexpr int kSequencerPosition = 24;
// Trigger word of step s (1 .. 32) is sequencer parameter s + 86.
constexpr std::int32_t kStepToWord = 373;
constexpr std::int32_t kFirstTriggerWord = 87;
// The second part's copies of indices 249 .. 587.
constexpr std::int32_t kFirstSecondPartIndex = 588;
constexpr std::int32_t kLastSecondPartIndex = 926;
constexpr std::int32_t kPartShift = 339;
} // namespace

SeqTrigStepMapper::SeqTrigStepMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                     std::int32_t inProgramNumber)
    : mParameters(inParameters), mProgram(inProgram), mProgramNumber(inProgramNumber)
{
}

std::int32_t SeqTrigStepMapper::Canonical(std::int32_t inIndex)
{
    if (inIndex >= kFirstSecondPartIndex && inIndex <= kLastSecondPartIndex)
        return inIndex - kPartShift;
    return inIndex;
}

bool SeqTrigStepMapper::IsStep(std::int32_t inCanonical)
{
    return inCanonical >= kFirstStep && inCanonical < kFirstStep + kStepCount;
}

std::int32_t SeqTrigStepMapper::PartIndex(std::int32_t inCanonical) const
{
    return ParameterIndex::ProgramParameterIndex(inCanonical, mProgramNumber - 1);
}

bool SeqTrigStepMapper::IsTriggerModeOn() const
{
    // This mapper cannot read the trigger mode back from the patch, so the
    // stored value is the one that counts.
    return StepOf(2, mParameters.GetStoredValue(PartIndex(kTriggerMode))) != 0;
}

void SeqTrigStepMapper::SetValue(std::int32_t inIndex, float inValue)
{
    const std::int32_t canonical = Canonical(inIndex);
    if (IsStep(canonical))
    {
        const bool switchOn = StepOf(2, inValue) != 0;
        const std::int16_t word = IsTriggerModeOn() && !switchOn ? 1 : 0;
        mProgram.PostModuleParameter(mProgramNumber, kSequencerPosition, canonical - kStepToWord, word, -1, inIndex);
    }
    else if (canonical == kTriggerMode)
    {
        SetTriggerMode(inValue);
    }
}

float SeqTrigStepMapper::GetValue(std::int32_t inIndex)
{
    const std::int32_t canonical = Canonical(inIndex);
    if (!IsStep(canonical) || !IsTriggerModeOn())
        return kUnknownValue;
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, kSequencerPosition, length);
    const std::int32_t word = canonical - kStepToWord;
    if (block == nullptr || word >= length)
        return kUnknownValue;
    return block[word] == 0 ? 1.0f : 0.0f;
}

std::string SeqTrigStepMapper::GetName(std::int32_t inIndex)
{
    const std::int32_t canonical = Canonical(inIndex);
    const std::string prefix = mProgramNumber == 1 ? "PROG1_" : "PROG2_";
    if (IsStep(canonical))
        return prefix + "SeqTg" + std::to_string(canonical - kFirstStep + 1);
    if (canonical == kTriggerMode)
        return prefix + "SeqTgMd";
    return ParameterMapper::GetName(inIndex);
}

void SeqTrigStepMapper::SetTriggerMode(float inValue)
{
    const bool on = StepOf(2, inValue) != 0;
    for (std::int32_t step = 0; step < kStepCount; ++step)
        mProgram.PostModuleParameter(mProgramNumber, kSequencerPosition, kFirstTriggerWord + step, on ? 1 : 0, -1,
                                     -1);
    if (!on)
        return;
    // Every switch now reads back off: the plug-in asks for them again.
    for (std::int32_t step = 0; step < kStepCount; ++step)
        mParameters.NotifyValueChanged(PartIndex(kFirstStep + step), kUnknownValue);
}
} // namespace Brevoni::Processor
