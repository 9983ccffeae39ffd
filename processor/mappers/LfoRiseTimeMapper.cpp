#include "processor/mappers/LfoRiseTimeMapper.h"

namespace Brevoni::Processor
{
namespace
{
constexpr const char* kKey = "LfoRiseT";
constexpr const char* kDisplayName = "LFO Rise Time";
constexpr int kFadeEnvelopePosition = 30;
constexpr int kRiseTimeParameter = 7;
} // namespace

LfoRiseTimeMapper::LfoRiseTimeMapper(tarsine::OrvelleKernelProgram& inProgram)
    : ParameterMapperNormal(kKey, kDisplayName, inProgram, 1, kFadeEnvelopePosition, kRiseTimeParameter),
      mSecondPart(std::make_unique<ParameterMapperNormal>(kKey, kDisplayName, inProgram, 2, kFadeEnvelopePosition,
                                                          kRiseTimeParameter))
{
}

void LfoRiseTimeMapper::SetValue(std::int32_t inIndex, float inValue)
{
    ParameterMapperNormal::SetValue(inIndex, inValue);
    mSecondPart->SetValue(inIndex, inValue);
}
} // namespace Brevoni::Processor
