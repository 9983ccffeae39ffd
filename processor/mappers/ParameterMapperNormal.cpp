#include "processor/mappers/ParameterMapperNormal.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr float kWordToValue = 1.0f / 16384.0f;
} // namespace

ParameterMapperNormal::ParameterMapperNormal(std::string inKey, std::string inDisplayName,
                                             tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                             std::int32_t inPosition, std::int32_t inParameter)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgram(inProgram),
      mPosition(inPosition),
      mParameter(inParameter),
      mProgramNumber(inProgramNumber)
{
    ClearFlag();
}

void ParameterMapperNormal::SetValue(std::int32_t inIndex, float inValue)
{
    // Bipolar points (curve Y values) arrive as -1 .. 1, so the range is kept
    // that wide; the word format itself reaches to almost 2.
    mProgram.PostModuleParameterFloat(mProgramNumber, mPosition, mParameter, Sanitise(inValue, -1.0f, 1.0f), inIndex);
}

float ParameterMapperNormal::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, mPosition, length);
    if (block == nullptr || mParameter < 0 || mParameter >= length)
        return kUnknownValue;
    return static_cast<float>(static_cast<std::int16_t>(block[mParameter])) * kWordToValue;
}
} // namespace Brevoni::Processor
