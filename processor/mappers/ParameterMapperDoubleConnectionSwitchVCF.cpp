#include "processor/mappers/ParameterMapperDoubleConnectionSwitchVCF.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kFilterPosition = 5;
constexpr std::int32_t kCutoffInput = 1;
} // namespace

ParameterMapperDoubleConnectionSwitchVCF::ParameterMapperDoubleConnectionSwitchVCF(
    std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
    tarsine::OrvelleKernelProgram& inProgram, std::int32_t inSourcePosition, std::int32_t inSourceOutput,
    std::uint16_t inShape, std::int32_t inAmountIndex)
    : ParameterMapperDoubleConnectionSwitch(std::move(inKey), std::move(inDisplayName), inParameters, inProgram,
                                            {inSourcePosition, inSourceOutput, 0, kFilterPosition, kCutoffInput},
                                            inShape, inAmountIndex)
{
}
} // namespace Brevoni::Processor
