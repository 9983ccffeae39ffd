#include "processor/mappers/FxSelectorMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/FxBypassMapper.h"
#include "processor/mappers/FxChorusMapper.h"
#include "processor/mappers/FxDelayMapper.h"
#include "processor/mappers/FxPhaserMapper.h"
#include "processor/mappers/FxReverbMapper.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ParameterMapping.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kTypeIndex = 936;
constexpr std::int32_t kFirstShared = 189;
constexpr std::int32_t kLastShared = 199;
constexpr std::int32_t kFirstSwitch = 937;
constexpr std::int32_t kLastSwitch = 950;
// The high byte of this word of the slot's block is the effect's module type.
constexpr int kEffectHeaderWord = 11;
// Module types of the kinds, in kind order.
constexpr std::array<int, FxSelectorMapper::kKindCount> kKindModuleTypes = {22, 24, 28, 29, 40};

bool IsUnitIndex(std::int32_t inCanonical)
{
    return (inCanonical >= kFirstShared && inCanonical <= kLastShared) ||
           (inCanonical >= kTypeIndex && inCanonical <= kLastSwitch);
}
} // namespace

template <typename Function>
void FxSelectorMapper::ForEachUnitParameter(Function inFunction)
{
    for (std::int32_t canonical = kFirstShared; canonical <= kLastShared; ++canonical)
        inFunction(ParameterIndex::FxUnitIndex(canonical, mUnit));
    for (std::int32_t canonical = kFirstSwitch; canonical <= kLastSwitch; ++canonical)
        inFunction(ParameterIndex::FxUnitIndex(canonical, mUnit));
}

FxSelectorMapper::FxSelectorMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                   std::int32_t inUnit)
    : mParameters(inParameters), mProgram(inProgram), mUnit(inUnit)
{
    mKinds[0] = std::make_unique<FxBypassMapper>(inProgram, inUnit);
    mKinds[1] = std::make_unique<FxChorusMapper>(inProgram, inUnit);
    mKinds[2] = std::make_unique<FxDelayMapper>(inProgram, inUnit);
    mKinds[3] = std::make_unique<FxReverbMapper>(inProgram, inUnit);
    mKinds[4] = std::make_unique<FxPhaserMapper>(inProgram, inUnit);
}

void FxSelectorMapper::SetValue(std::int32_t inIndex, float inValue)
{
    if (ParameterIndex::CanonicalFxUnitIndex(inIndex) == kTypeIndex)
        ChangeType(inValue);
    CurrentKind().SetValue(inIndex, inValue);
}

float FxSelectorMapper::GetValue(std::int32_t inIndex)
{
    if (ParameterIndex::CanonicalFxUnitIndex(inIndex) != kTypeIndex)
        return CurrentKind().GetValue(inIndex);
    int length = 0;
    const std::uint16_t* block =
        mProgram.GetModulePatchData(FxMapper::kProgramNumber, FxMapper::kFirstUnitPosition + mUnit, length);
    const int moduleType = block != nullptr && kEffectHeaderWord < length ? block[kEffectHeaderWord] >> 8 : -1;
    mCurrentKind = 0;
    for (std::int32_t kind = 1; kind < kKindCount; ++kind)
    {
        if (kKindModuleTypes[static_cast<std::size_t>(kind)] == moduleType)
            mCurrentKind = kind;
    }
    return static_cast<float>(mCurrentKind) / static_cast<float>(kKindCount - 1);
}

bool FxSelectorMapper::SlotHolds(std::int32_t inKind)
{
    GetValue(ParameterIndex::FxUnitIndex(kTypeIndex, mUnit));
    return mCurrentKind == inKind;
}

std::string FxSelectorMapper::GetName(std::int32_t inIndex)
{
    // "FX", the unit's digit and the parameter's suffix, as the key table
    // has them.
    if (!IsUnitIndex(ParameterIndex::CanonicalFxUnitIndex(inIndex)))
        return ParameterMapper::GetName(inIndex);
    return ParameterKeyTable::GetKey(inIndex);
}

std::string FxSelectorMapper::GetDisplayName(std::int32_t inIndex)
{
    return CurrentKind().GetDisplayName(inIndex);
}

bool FxSelectorMapper::GetFlag(std::int32_t inIndex)
{
    return CurrentKind().GetFlag(inIndex);
}

void FxSelectorMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    CurrentKind().ValueToText(inIndex, inValue, outText);
}

void FxSelectorMapper::ChangeType(float inValue)
{
    // Held to the kinds there are, whatever the host sends.
    const std::int32_t kind = StepOf(kKindCount, inValue);
    // The effect already in the slot keeps its settings: a preset or a host
    // that sends the type after the effect's values, or sends it again, must
    // not put the effect back to its defaults.
    if (kind != 0 && SlotHolds(kind))
        return;
    mCurrentKind = kind;
    mProgram.SetStereoEffectType(mUnit, mCurrentKind);
    RefreshValues();
}

void FxSelectorMapper::RefreshValues()
{
    ForEachUnitParameter([this](std::int32_t inIndex) {
        if (mParameters.WasSentDuringLoad(inIndex))
        {
            CurrentKind().SetValue(inIndex, mParameters.GetStoredValue(inIndex));
            return;
        }
        float value = mParameters.GetStoredValue(inIndex);
        if (ParameterMapper* mapper = mParameters.GetMapper(inIndex))
        {
            const float read = mapper->GetValue(inIndex);
            if (read >= 0.0f)
                mParameters.SetStoredValue(inIndex, read);
            if (read != kUnknownValue)
                value = read;
        }
        mParameters.NotifyValueChanged(inIndex, value);
    });
}

} // namespace Brevoni::Processor
