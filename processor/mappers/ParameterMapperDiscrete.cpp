#include "processor/mappers/ParameterMapperDiscrete.h"

#include "processor/kernel/OrvelleKernelProgram.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Brevoni::Processor
{
ParameterMapperDiscrete::ParameterMapperDiscrete(std::string inKey, std::string inDisplayName,
                                                 tarsine::OrvelleKernelProgram& inProgram,
                                                 std::int32_t inProgramNumber, std::int32_t inPosition,
                                                 std::int32_t inParameter, std::int32_t inCount,
                                                 std::int32_t inTextOffset)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgram(inProgram),
      mPosition(inPosition),
      mParameter(inParameter),
      mProgramNumber(inProgramNumber),
      mTable(static_cast<std::size_t>(std::max(inCount, 1))),
      mTextOffset(inTextOffset)
{
    std::iota(mTable.begin(), mTable.end(), 0);
}

void ParameterMapperDiscrete::SetTableValue(std::int32_t inStep, std::int32_t inValue)
{
    if (inStep >= 0 && inStep < GetCount())
        mTable[static_cast<std::size_t>(inStep)] = inValue;
}

void ParameterMapperDiscrete::SetValue(std::int32_t inIndex, float inValue)
{
    const std::int32_t entry = mTable[static_cast<std::size_t>(StepOf(GetCount(), inValue))];
    mProgram.PostModuleParameter(mProgramNumber, mPosition, mParameter, static_cast<std::int16_t>(entry), -1, inIndex);
}

float ParameterMapperDiscrete::GetValue(std::int32_t)
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, mPosition, length);
    if (block == nullptr || mParameter < 0 || mParameter >= length)
        return kUnknownValue;
    const auto word = static_cast<std::int16_t>(block[mParameter]);
    const auto match = std::find(mTable.begin(), mTable.end(), static_cast<std::int32_t>(word));
    if (match == mTable.end())
        return kUnknownValue;
    if (GetCount() == 1)
        return 0.0f;
    return static_cast<float>(match - mTable.begin()) / static_cast<float>(GetCount() - 1);
}

void ParameterMapperDiscrete::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    const std::int32_t entry = mTable[static_cast<std::size_t>(StepOf(GetCount(), inValue))];
    if (GetCount() == 2)
        std::snprintf(outText.data(), outText.size(), "%s", entry != 0 ? "On" : "Off");
    else
        std::snprintf(outText.data(), outText.size(), "%d", static_cast<int>(entry + mTextOffset));
}
} // namespace Brevoni::Processor
