#include "processor/mappers/ParameterMapper2DoubleConnectionAmount.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillator1 = 2;
constexpr std::int32_t kOscillator2 = 3;
constexpr std::int32_t kPitchInput = 0;
} // namespace

ParameterMapper2DoubleConnectionAmount::ParameterMapper2DoubleConnectionAmount(
    std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inFirstSource,
    std::int32_t inFirstOutput, std::int32_t inSecondSource, std::int32_t inSecondOutput)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mFirst{inFirstSource, inFirstOutput, 0, kOscillator1, kPitchInput},
      mSecond{inSecondSource, inSecondOutput, 0, kOscillator2, kPitchInput},
      mProgram(inProgram)
{
}

void ParameterMapper2DoubleConnectionAmount::SetValue(std::int32_t, float inValue)
{
    mCachedValue = Sanitise(inValue);
    const std::int16_t word = MapperConnection::ToWord(mCachedValue);
    const std::int32_t lastProgram = mProgram.GetProgramMode().mKeyboardMode != 0 ? 2 : 1;
    for (std::int32_t program = 1; program <= lastProgram; ++program)
    {
        mFirst.PostAmount(mProgram, program, word);
        mSecond.PostAmount(mProgram, program, word);
    }
}

float ParameterMapper2DoubleConnectionAmount::GetValue(std::int32_t)
{
    if (mFirst.Exists(mProgram, 1))
        mCachedValue = MapperConnection::ToValue(mFirst.GetAmount(mProgram, 1));
    return mCachedValue;
}
} // namespace Brevoni::Processor
