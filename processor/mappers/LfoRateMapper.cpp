#include "processor/mappers/LfoRateMapper.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr int kLfoPosition = 23;
constexpr int kRateParameter = 8;
} // namespace

LfoRateMapper::LfoRateMapper(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                             std::int32_t inProgramNumber)
    : ParameterMapperNormal(std::move(inKey), std::move(inDisplayName), inProgram, inProgramNumber, kLfoPosition,
                            kRateParameter)
{
}
} // namespace Brevoni::Processor
