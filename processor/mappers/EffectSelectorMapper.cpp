#include "processor/mappers/EffectSelectorMapper.h"

#include "processor/mappers/EffectChorusFlangerMapper.h"
#include "processor/mappers/EffectDistoMapper.h"
#include "processor/mappers/EffectParamEQMapper.h"
#include "processor/mappers/EffectPhaserMapper.h"
#include "processor/mappers/EffectRingModMapper.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapping.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kTypeIndex = 249;
constexpr std::int32_t kFirstLow = 48;
constexpr std::int32_t kLastLow = 69;
constexpr std::int32_t kLastHigh = 332;

bool IsLineIndex(std::int32_t inCanonical)
{
    return (inCanonical >= kFirstLow && inCanonical <= kLastLow) ||
           (inCanonical >= kTypeIndex && inCanonical <= kLastHigh);
}

// Line 0 sits between the voice mixer and the first filter, line 1 between
// the second filter and the amplifier.
ModuleSelectorMapper::Endpoints EndpointsOf(std::int32_t inLine)
{
    return inLine == 0 ? ModuleSelectorMapper::Endpoints{9, 0, 4, 0} : ModuleSelectorMapper::Endpoints{5, 0, 8, 0};
}
} // namespace

EffectSelectorMapper::EffectSelectorMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                           std::int32_t inPart, std::int32_t inLine)
    : ModuleSelectorMapper(inProgram, inPart + 1, EndpointsOf(inLine)),
      mParameters(inParameters),
      mPart(inPart),
      mLine(inLine)
{
    mKinds[1] = std::make_unique<EffectChorusFlangerMapper>(inParameters, inProgram, inPart, inLine);
    mKinds[2] = std::make_unique<EffectDistoMapper>(inParameters, inProgram, inPart, inLine);
    mKinds[3] = std::make_unique<EffectParamEQMapper>(inParameters, inProgram, inPart, inLine);
    mKinds[4] = std::make_unique<EffectPhaserMapper>(inParameters, inProgram, inPart, inLine);
    mKinds[5] = std::make_unique<EffectRingModMapper>(inParameters, inProgram, inPart, inLine);
    AddEntry({});
    for (std::int32_t kind = 1; kind < kKindCount; ++kind)
    {
        // The ring modulator hears the line on its input 1; input 0 enables it.
        const std::int32_t input = kind == 5 ? 1 : 0;
        AddEntry({mKinds[static_cast<std::size_t>(kind)]->GetPosition(), input, 0});
    }
}

void EffectSelectorMapper::SetValue(std::int32_t inIndex, float inValue)
{
    if (ParameterIndex::CanonicalEffectLineIndex(inIndex) == kTypeIndex)
        SwitchKind(inIndex, inValue);
    if (EffectLineMapper* kind = CurrentKind())
        kind->SetValue(inIndex, inValue);
}

void EffectSelectorMapper::SwitchKind(std::int32_t inIndex, float inValue)
{
    const std::int32_t chosen = StepOfValue(inValue);
    const bool changed = chosen != mCurrentKind;
    if (changed && CurrentKind() != nullptr)
        CurrentKind()->OnDeselected();
    ModuleSelectorMapper::SetValue(inIndex, inValue);
    if (!changed)
        return;
    mCurrentKind = chosen;
    if (CurrentKind() != nullptr)
        CurrentKind()->OnSelected();
    // Every value of the line now comes from another module: have them read
    // again, or give that module those a preset being loaded has already sent.
    const auto renew = [this](std::int32_t inCanonical) {
        const std::int32_t index =
            ParameterIndex::ProgramParameterIndex(ParameterIndex::EffectLineIndex(inCanonical, mLine), mPart);
        if (inCanonical != kTypeIndex && CurrentKind() != nullptr && mParameters.WasSentDuringLoad(index))
        {
            CurrentKind()->SetValue(index, mParameters.GetStoredValue(index));
            return;
        }
        mParameters.NotifyValueChanged(index, kUnknownValue);
    };
    for (std::int32_t canonical = kFirstLow; canonical <= kLastLow; ++canonical)
        renew(canonical);
    for (std::int32_t canonical = kTypeIndex; canonical <= kLastHigh; ++canonical)
        renew(canonical);
}

float EffectSelectorMapper::GetValue(std::int32_t inIndex)
{
    if (ParameterIndex::CanonicalEffectLineIndex(inIndex) != kTypeIndex)
        return CurrentKind() != nullptr ? CurrentKind()->GetValue(inIndex) : kUnknownValue;
    const float value = ModuleSelectorMapper::GetValue(inIndex);
    mCurrentKind = StepOfValue(value);
    return value;
}

std::string EffectSelectorMapper::GetName(std::int32_t inIndex)
{
    // "PROG1_Ef" or "PROG2_Ef", the line's digit and the parameter's
    // suffix, as the key table has them.
    if (!IsLineIndex(ParameterIndex::CanonicalEffectLineIndex(inIndex)))
        return ParameterMapper::GetName(inIndex);
    return ParameterKeyTable::GetKey(inIndex);
}

std::string EffectSelectorMapper::GetDisplayName(std::int32_t inIndex)
{
    if (ParameterIndex::CanonicalEffectLineIndex(inIndex) == kTypeIndex)
        return "Effect Selector";
    return CurrentKind() != nullptr ? CurrentKind()->GetDisplayName(inIndex) : std::string();
}

bool EffectSelectorMapper::GetFlag(std::int32_t inIndex)
{
    return CurrentKind() != nullptr ? CurrentKind()->GetFlag(inIndex) : ParameterMapper::GetFlag(inIndex);
}

void EffectSelectorMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    if (CurrentKind() != nullptr)
        CurrentKind()->ValueToText(inIndex, inValue, outText);
    else if (!outText.empty())
        outText[0] = '\0';
}
} // namespace Brevoni::Processor
