#include "processor/mappers/ParameterMapperPanAmount.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kMixerPosition = 9;
constexpr std::int32_t kFirstLevel = 7;
constexpr std::int32_t kSecondLevel = 8;
} // namespace

ParameterMapperPanAmount::ParameterMapperPanAmount(std::string inKey, std::string inDisplayName,
                                                   tarsine::OrvelleKernelProgram& inProgram,
                                                   std::int32_t inProgramNumber)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)), mProgram(inProgram), mProgramNumber(inProgramNumber)
{
}

void ParameterMapperPanAmount::SetValue(std::int32_t, float inValue)
{
    const float x = Sanitise(inValue);
    const float first = x >= 0.5f ? 2.0f * (1.0f - x) : 1.0f;
    const float second = x >= 0.5f ? 1.0f : 2.0f * x;
    mProgram.PostModuleParameterFloat(mProgramNumber, kMixerPosition, kFirstLevel, first, -1);
    mProgram.PostModuleParameterFloat(mProgramNumber, kMixerPosition, kSecondLevel, second, -1);
}

float ParameterMapperPanAmount::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, kMixerPosition, length);
    if (block == nullptr || kSecondLevel >= length)
        return kUnknownValue;
    const float first = static_cast<float>(static_cast<std::int16_t>(block[kFirstLevel])) / 16384.0f;
    if (first != 1.0f)
        return (2.0f - first) * 0.5f;
    return static_cast<float>(static_cast<std::int16_t>(block[kSecondLevel])) / 32768.0f;
}
} // namespace Brevoni::Processor
