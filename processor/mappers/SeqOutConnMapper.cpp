#include "processor/mappers/SeqOutConnMapper.h"

#include "processor/mappers/ParameterMapping.h"

#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kSteppedOutput = 0;
constexpr std::int32_t kFullAmountOutput = 1;
} // namespace

SeqOutConnMapper::SeqOutConnMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                   std::int32_t inProgramNumber, std::int32_t inSourceSelector,
                                   std::int32_t inDestinationSelector, std::int32_t inAmount, std::int32_t inOutput)
    : ParameterMapperRouter("", "", inParameters, inProgram, inProgramNumber, inSourceSelector, inDestinationSelector,
                            inAmount, inOutput),
      mParameters(inParameters),
      mProgramNumber(inProgramNumber),
      mOutput(inOutput)
{
}

void SeqOutConnMapper::SetValue(std::int32_t inIndex, float inValue)
{
    if (inIndex == GetAmountIndex())
    {
        SetAmount(inValue);
        return;
    }
    ParameterMapperRouter::SetValue(inIndex, inValue);
    // A route that changed its source gets that source's amount rule.
    mParameters.ReapplyValue(GetAmountIndex());
}

void SeqOutConnMapper::SetAmount(float inValue)
{
    std::int32_t source = 0;
    std::int32_t destination = 0;
    float amount = 0.0f;
    GetSelectedRoute(source, destination, amount);
    FindActiveRoute(source, destination, amount, true);
    if (source == kSteppedOutput)
        SetRouteAmount(source, destination, inValue);
    else if (source == kFullAmountOutput)
        SetRouteAmount(source, destination, 1.0f);
}

std::string SeqOutConnMapper::GetName(std::int32_t inIndex)
{
    const char* role = nullptr;
    if (inIndex == GetSourceSelector())
        role = "S";
    else if (inIndex == GetDestinationSelector())
        role = "D";
    else if (inIndex == GetAmountIndex())
        role = "A";
    if (role == nullptr)
        return ParameterMapper::GetName(inIndex);
    return std::string(mProgramNumber == 1 ? "PROG1_" : "PROG2_") + "SqOut" + std::to_string(mOutput + 1) + role;
}

std::string SeqOutConnMapper::GetDisplayName(std::int32_t inIndex)
{
    if (inIndex != GetAmountIndex())
        return ParameterMapper::GetDisplayName(inIndex);
    char text[32];
    std::snprintf(text, sizeof(text), "Ouput %d Amount", static_cast<int>(mOutput + 1));
    return text;
}
} // namespace Brevoni::Processor
