#include "processor/mappers/FxMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterIndex.h"

#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kDryWetIndex = 189;
constexpr std::int32_t kShapeSteps = 4;
// A shape word read back as a fraction of its three steps.
constexpr float kShapeStep = 0.33333334f;
} // namespace

FxMapper::FxMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit, std::span<const Row> inRows)
    : mProgram(inProgram), mUnit(inUnit), mRows(inRows)
{
}

const FxMapper::Row* FxMapper::FindRow(std::int32_t inIndex) const
{
    const std::int32_t canonical = ParameterIndex::CanonicalFxUnitIndex(inIndex);
    for (const Row& row : mRows)
    {
        if (row.mIndex == canonical)
            return &row;
    }
    return nullptr;
}

void FxMapper::SetValue(std::int32_t inIndex, float inValue)
{
    const Row* row = FindRow(inIndex);
    if (row == nullptr)
        return;
    const int position = kFirstUnitPosition + mUnit;
    switch (row->mKind)
    {
        case RowKind::kParameter:
            mProgram.PostModuleParameterFloat(kProgramNumber, position, row->mParameter, Sanitise(inValue), inIndex,
                                              row->mParameter + kEffectWordOffset);
            break;
        case RowKind::kParameterPair:
            for (const std::int32_t parameter : {row->mParameter, row->mParameter + 1})
                mProgram.PostModuleParameterFloat(kProgramNumber, position, parameter, Sanitise(inValue), inIndex,
                                                  parameter + kEffectWordOffset);
            break;
        case RowKind::kSwitch:
        case RowKind::kSwitchUnread:
            // Only a full 1.0 switches on.
            PostWord(row->mParameter, Sanitise(inValue) >= 1.0f ? 1 : 0, inIndex);
            break;
        case RowKind::kShape:
            PostWord(row->mParameter, static_cast<std::int16_t>(StepOf(kShapeSteps, inValue)), inIndex);
            break;
        case RowKind::kNameOnly: break;
    }
}

float FxMapper::GetValue(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    if (row == nullptr)
        return kUnknownValue;
    switch (row->mKind)
    {
        case RowKind::kParameter:
        case RowKind::kParameterPair: return ReadWord(row->mParameter) * (1.0f / 16384.0f);
        case RowKind::kSwitch: return ReadWord(row->mParameter);
        case RowKind::kShape: return ReadWord(row->mParameter) * kShapeStep;
        case RowKind::kSwitchUnread:
        case RowKind::kNameOnly: break;
    }
    return kUnknownValue;
}

std::string FxMapper::GetDisplayName(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    return row != nullptr ? row->mDisplayName : ParameterMapper::GetDisplayName(inIndex);
}

bool FxMapper::GetFlag(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    return row != nullptr ? row->mFlag : ParameterMapper::GetFlag(inIndex);
}

void FxMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    if (ParameterIndex::CanonicalFxUnitIndex(inIndex) == kDryWetIndex)
        std::snprintf(outText.data(), outText.size(), "%.1f%%", static_cast<double>(inValue * 100.0f));
    else
        ParameterMapper::ValueToText(inIndex, inValue, outText);
}

void FxMapper::PostWord(std::int32_t inParameter, std::int16_t inWord, std::int32_t inTag)
{
    mProgram.PostModuleParameter(kProgramNumber, kFirstUnitPosition + mUnit, inParameter, inWord,
                                 inParameter + kEffectWordOffset, inTag);
}

float FxMapper::ReadWord(std::int32_t inParameter) const
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(kProgramNumber, kFirstUnitPosition + mUnit, length);
    const std::int32_t word = inParameter + kEffectWordOffset;
    if (block == nullptr || word >= length)
        return 0.0f;
    return static_cast<float>(static_cast<std::int16_t>(block[word]));
}
} // namespace Brevoni::Processor
