#include "processor/mappers/ParameterMapperPortamentoAmount.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kGlideParameter = 20;
} // namespace

ParameterMapperPortamentoAmount::ParameterMapperPortamentoAmount(std::string inKey, std::string inDisplayName,
                                                                 tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)), mProgram(inProgram)
{
}

void ParameterMapperPortamentoAmount::SetValue(std::int32_t inIndex, float inValue)
{
    const float time = Sanitise(inValue);
    switch (mMode)
    {
        case kOn:
            PostGlide(mProgram, 1, time, inIndex);
            PostGlide(mProgram, 2, time, inIndex);
            break;
        case kUp: PostGlide(mProgram, 1, time, inIndex); break;
        default: break;
    }
}

float ParameterMapperPortamentoAmount::GetValue(std::int32_t)
{
    return kUnknownValue;
}

void ParameterMapperPortamentoAmount::PostGlide(tarsine::OrvelleKernelProgram& ioProgram,
                                                std::int32_t inProgramNumber, float inTime, std::int32_t inTag)
{
    ioProgram.PostModuleParameterFloat(inProgramNumber, kControllerPosition, kGlideParameter, inTime, inTag);
}
} // namespace Brevoni::Processor
