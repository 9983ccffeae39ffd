#include "processor/mappers/ParameterMapperDoubleConnectionAmount.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kFilterPosition = 5;
constexpr std::int32_t kCutoffInput = 1;
} // namespace

ParameterMapperDoubleConnectionAmount::ParameterMapperDoubleConnectionAmount(
    std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
    std::int32_t inSourcePosition, std::int32_t inSourceOutput)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mConnection{inSourcePosition, inSourceOutput, 0, kFilterPosition, kCutoffInput},
      mProgram(inProgram)
{
}

void ParameterMapperDoubleConnectionAmount::SetValue(std::int32_t, float inValue)
{
    mCachedValue = Sanitise(inValue);
    const std::int16_t word = MapperConnection::ToWord(mCachedValue);
    mConnection.PostAmount(mProgram, 1, word);
    if (mProgram.GetProgramMode().mKeyboardMode != 0)
        mConnection.PostAmount(mProgram, 2, word);
}

float ParameterMapperDoubleConnectionAmount::GetValue(std::int32_t)
{
    if (mConnection.Exists(mProgram, 1))
        mCachedValue = MapperConnection::ToValue(mConnection.GetAmount(mProgram, 1));
    return mCachedValue;
}
} // namespace Brevoni::Processor
