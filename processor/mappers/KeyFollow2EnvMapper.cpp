#include "processor/mappers/KeyFollow2EnvMapper.h"

#include "processor/mappers/MapperConnection.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kControllerPosition = 1;
constexpr std::int32_t kKeyOutput = 1;
constexpr std::int32_t kTimeInputs[] = {2, 3, 5};
constexpr std::int16_t kFullAmount = 16384;
constexpr std::uint16_t kShape = 176;
} // namespace

KeyFollow2EnvMapper::KeyFollow2EnvMapper(std::string inKey, std::string inDisplayName,
                                         tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                         std::int32_t inEnvelopePosition)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgram(inProgram),
      mEnvelopePosition(inEnvelopePosition),
      mProgramNumber(inProgramNumber)
{
}

void KeyFollow2EnvMapper::SetValue(std::int32_t, float inValue)
{
    const bool on = StepOf(2, inValue) == 1;
    for (const std::int32_t input : kTimeInputs)
    {
        const MapperConnection connection{kControllerPosition, kKeyOutput, 0, mEnvelopePosition, input};
        if (on)
            connection.PostAdd(mProgram, mProgramNumber, kFullAmount, kShape);
        else
            connection.PostRemove(mProgram, mProgramNumber);
    }
}

float KeyFollow2EnvMapper::GetValue(std::int32_t)
{
    const MapperConnection first{kControllerPosition, kKeyOutput, 0, mEnvelopePosition, kTimeInputs[0]};
    return first.Exists(mProgram, mProgramNumber) ? 1.0f : 0.0f;
}

void KeyFollow2EnvMapper::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", StepOf(2, inValue) == 1 ? "On" : "Off");
}
} // namespace Brevoni::Processor
