#include "processor/mappers/ParameterMapperLFOButton.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kPosition = 21;
constexpr std::int32_t kParameter = 5;
} // namespace

ParameterMapperLFOButton::ParameterMapperLFOButton(std::string inKey, std::string inDisplayName,
                                                   tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)), mProgram(inProgram)
{
}

void ParameterMapperLFOButton::SetValue(std::int32_t, float inValue)
{
    const float value = Sanitise(inValue);
    for (const std::int32_t program : {1, 2})
        mProgram.PostModuleParameterFloat(program, kPosition, kParameter, value, -1);
}

float ParameterMapperLFOButton::GetValue(std::int32_t)
{
    return kUnknownValue;
}
} // namespace Brevoni::Processor
