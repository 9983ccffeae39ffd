#include "processor/mappers/ParameterMapper2ConnectionSwitch.h"

#include "processor/mappers/ParameterMapper2ConnectionAmount.h"
#include "processor/mappers/ParameterMapping.h"

#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
ParameterMapper2ConnectionSwitch::ParameterMapper2ConnectionSwitch(
    std::string inKey, std::string inDisplayName, ParameterMapping& inParameters,
    tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber, const MapperConnection& inFromX,
    const MapperConnection& inFromY, std::uint16_t inShape, std::int32_t inAmountIndex)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mParameters(inParameters),
      mProgramNumber(inProgramNumber),
      mFromX(inFromX),
      mFromY(inFromY),
      mShape(inShape),
      mAmountIndex(inAmountIndex),
      mProgram(inProgram)
{
}

ParameterMapper2ConnectionAmount* ParameterMapper2ConnectionSwitch::Partner() const
{
    // The amount mapper may be built after this one, so it is found when needed.
    return dynamic_cast<ParameterMapper2ConnectionAmount*>(mParameters.GetMapper(mAmountIndex));
}

void ParameterMapper2ConnectionSwitch::SetValue(std::int32_t, float inValue)
{
    const std::int32_t choice = StepOf(2, inValue);
    ParameterMapper2ConnectionAmount* partner = Partner();
    if (choice == mLastChoice || partner == nullptr)
        return;
    mLastChoice = choice;
    const float amount = partner->GetValue(mAmountIndex);
    partner->SetSelector(choice);
    Rewire(choice, MapperConnection::ToWord(partner->GetValue(mAmountIndex)));
    // Posts the amount again, now through the chosen connection.
    partner->SetValue(mAmountIndex, amount);
}

void ParameterMapper2ConnectionSwitch::Rewire(std::int32_t inChoice, std::int16_t inAmount)
{
    const MapperConnection& wanted = inChoice == 1 ? mFromX : mFromY;
    const MapperConnection& old = inChoice == 1 ? mFromY : mFromX;
    // The kernel program replaces the first connection from the old source
    // at or after the new one's place in the list, which would be another
    // destination's wire when this input has none from that source.
    if (old.Exists(mProgram, mProgramNumber))
        wanted.PostReplace(mProgram, mProgramNumber, old.mSourcePosition, inAmount, mShape);
    else
        wanted.PostAdd(mProgram, mProgramNumber, inAmount, mShape);
}

float ParameterMapper2ConnectionSwitch::GetValue(std::int32_t)
{
    mLastChoice = mFromY.Exists(mProgram, mProgramNumber) ? 0 : 1;
    return static_cast<float>(mLastChoice);
}

void ParameterMapper2ConnectionSwitch::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (!outText.empty())
        std::snprintf(outText.data(), outText.size(), "%s", StepOf(2, inValue) == 1 ? "Env2" : "Env1");
}
} // namespace Brevoni::Processor
