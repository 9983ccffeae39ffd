#include "processor/mappers/EffectRingModMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = EffectLineMapper::RowKind;
using Text = EffectLineMapper::TextKind;

constexpr EffectLineMapper::Row kRows[] = {
    {48, "RingMod Dry/Wet", Kind::kParameter, 15, true},
    {49, "Ring Mod freq", Kind::kParameter, 7, false},
    {50, "Ring Mod Mod freq Modulation Amount", Kind::kAmount, 3, true},
    {51, "Ring Mod amount", Kind::kParameter, 8, true},
    {52, "Ring Mod Mod amount Modulation Amount", Kind::kAmount, 4, true},
    {53, "Ring Mod Attack", Kind::kParameter, 10, true},
    {55, "Ring Mod Decay", Kind::kParameter, 12, true},
    {69, "Ring Mod Output", Kind::kParameter, 16, false},
    {310, "Ring Mod Mod freq Modulation Source", Kind::kSource, 3, true, Text::kPlain, 0, 50},
    {311, "Ring Mod Mod amount Modulation Source", Kind::kSource, 4, true, Text::kPlain, 0, 52},
    {332, "", Kind::kSwitch, 17, false},
};
constexpr std::int32_t kPositions[] = {10, 11};
// Output 0 of the voice's first position is what enables the module.
constexpr int kEnablingPosition = 0;
constexpr int kEnablingInput = 0;
} // namespace

EffectRingModMapper::EffectRingModMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                         std::int32_t inPart, std::int32_t inLine)
    : EffectLineMapper(inParameters, inProgram, inPart, inLine, kPositions[inLine], kRows)
{
}

void EffectRingModMapper::OnSelected()
{
    GetProgram().PostAddConnection(GetProgramNumber(), kEnablingPosition, 0, 0, GetPosition(), kEnablingInput, 16384,
                                   0);
}

void EffectRingModMapper::OnDeselected()
{
    GetProgram().PostRemoveConnection(GetProgramNumber(), kEnablingPosition, 0, 0, GetPosition(), kEnablingInput);
}
} // namespace Brevoni::Processor
