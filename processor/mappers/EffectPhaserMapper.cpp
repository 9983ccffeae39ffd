#include "processor/mappers/EffectPhaserMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = EffectLineMapper::RowKind;
using Text = EffectLineMapper::TextKind;

constexpr EffectLineMapper::Row kRows[] = {
    {48, "Phaser Dry/Wet", Kind::kParameter, 13, true},
    {49, "Phaser Sweep Start", Kind::kParameter, 9, false, Text::kSweepStart},
    {50, "Phaser Sweep Start Modulation Amount", Kind::kAmount, 3, true},
    {51, "Phaser Feedback", Kind::kParameter, 8, true},
    {52, "Phaser Feedback Modulation Amount", Kind::kAmount, 4, true},
    {53, "Phaser Sweep Amount", Kind::kParameter, 10, true},
    {54, "Phaser Sweep Amount Modulation Amount", Kind::kAmount, 5, true},
    {55, "Phaser Sweep Rate", Kind::kParameter, 11, false, Text::kSweepRate},
    {56, "Phaser Sweep Rate Modulation Amount", Kind::kAmount, 2, true},
    {69, "Phaser Output", Kind::kParameter, 18, false},
    {300, "Phaser Sweep Start Modulation Source", Kind::kSource, 3, true, Text::kPlain, 0, 50},
    {301, "Phaser Feedback Modulation Source", Kind::kSource, 4, true, Text::kPlain, 0, 52},
    {302, "Phaser Sweep Amount Modulation Source", Kind::kSource, 5, true, Text::kPlain, 0, 54},
    {303, "Phaser Sweep Rate Modulation Source", Kind::kSource, 2, true, Text::kPlain, 0, 56},
    {328, "Phaser Bypass", Kind::kSwitch, 19, false},
    {329, "Phaser LFO Shape", Kind::kShape, 14, false},
    {330, "Phaser Stages Number", Kind::kStep, 7, false, Text::kPhaserStages, 5, 2},
    {331, "Phaser Sync", Kind::kSwitch, 17, false},
};
constexpr std::int32_t kPositions[] = {18, 19};
} // namespace

EffectPhaserMapper::EffectPhaserMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                       std::int32_t inPart, std::int32_t inLine)
    : EffectLineMapper(inParameters, inProgram, inPart, inLine, kPositions[inLine], kRows)
{
}
} // namespace Brevoni::Processor
