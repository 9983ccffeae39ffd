#include "processor/mappers/EffectDistoMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = EffectLineMapper::RowKind;
using Text = EffectLineMapper::TextKind;

constexpr EffectLineMapper::Row kRows[] = {
    {48, "Distortion Dry/Wet", Kind::kParameter, 14, true},
    {49, "Distortion Drive", Kind::kParameter, 8, true},
    {50, "Distortion Drive Modulation Amount", Kind::kAmount, 2, true},
    {51, "Distortion Feedback", Kind::kParameter, 7, true},
    {52, "Distortion Feedback Modulation Amount", Kind::kAmount, 3, true},
    {53, "Distortion Symetry", Kind::kParameter, 15, true},
    {67, "Distortion Quality", Kind::kSwitch, 12, true},
    {69, "Distortion Output", Kind::kParameter, 17, false},
    {270, "Distortion Drive Modulation Source", Kind::kSource, 2, true, Text::kPlain, 0, 50},
    {271, "Distortion Feedback Modulation Source", Kind::kSource, 3, true, Text::kPlain, 0, 52},
    {321, "Distortion Bypass", Kind::kSwitch, 18, false},
};
constexpr std::int32_t kPositions[] = {14, 15};
} // namespace

EffectDistoMapper::EffectDistoMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                     std::int32_t inPart, std::int32_t inLine)
    : EffectLineMapper(inParameters, inProgram, inPart, inLine, kPositions[inLine], kRows)
{
}
} // namespace Brevoni::Processor
