#include "processor/mappers/ParameterMapperDoubleConnectionSwitchVCO.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kBendOutput = 5;
constexpr std::int32_t kPitchInput = 0;
// Range factor 24: the amount is the bend range in semitones / 24.
constexpr std::uint16_t kBendShape = 0xA0;
constexpr std::int32_t kBendAmountIndex = 238;
} // namespace

ParameterMapperDoubleConnectionSwitchVCO::ParameterMapperDoubleConnectionSwitchVCO(
    std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
    tarsine::OrvelleKernelProgram& inProgram, std::int32_t inDestinationPosition)
    : ParameterMapperDoubleConnectionSwitch(std::move(inKey), std::move(inDisplayName), inParameters, inProgram,
                                            {kControllerPosition, kBendOutput, 0, inDestinationPosition, kPitchInput},
                                            kBendShape, kBendAmountIndex)
{
}
} // namespace Brevoni::Processor
