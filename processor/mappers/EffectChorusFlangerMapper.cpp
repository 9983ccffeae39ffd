#include "processor/mappers/EffectChorusFlangerMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = EffectLineMapper::RowKind;
using Text = EffectLineMapper::TextKind;

constexpr EffectLineMapper::Row kRows[] = {
    {48, "Chorus Flanger Dry/Wet", Kind::kParameter, 17, true},
    {49, "Chorus Flanger Delay", Kind::kParameter, 8, false, Text::kChorusDelay},
    {50, "Chorus Flanger Delay Modulation Amount", Kind::kAmount, 2, true},
    {51, "Chorus Flanger Feedback", Kind::kParameter, 12, true},
    {52, "Chorus Flanger Feedback Modulation Amount", Kind::kAmount, 5, true},
    {53, "Chorus Flanger Rate", Kind::kParameter, 9, false, Text::kChorusRate},
    {54, "Chorus Flanger Rate Modulation Amount", Kind::kAmount, 3, true},
    {55, "Chorus Flanger Amount", Kind::kParameter, 10, true},
    {56, "Chorus Flanger Amount Modulation Amount", Kind::kAmount, 4, true},
    {57, "Chorus Flanger Spread", Kind::kParameter, 13, true},
    {69, "Chorus Flanger Output", Kind::kParameter, 18, false},
    {250, "Chorus Flanger Delay Modulation Source", Kind::kSource, 2, true, Text::kPlain, 0, 50},
    {251, "Chorus Flanger Feedback  Modulation Source", Kind::kSource, 5, true, Text::kPlain, 0, 52},
    {252, "Chorus Flanger Rate  Modulation Source", Kind::kSource, 3, true, Text::kPlain, 0, 54},
    {253, "Chorus Flanger Amount  Modulation Source", Kind::kSource, 4, true, Text::kPlain, 0, 56},
    {318, "Chorus Flanger Bypass", Kind::kSwitch, 19, false},
    {319, "Chorus Flanger Sync", Kind::kSwitch, 16, false},
    {320, "Chorus Flanger Type", Kind::kStep, 7, true, Text::kChorusStages, 4, 0},
};
constexpr std::int32_t kPositions[] = {12, 13};
} // namespace

EffectChorusFlangerMapper::EffectChorusFlangerMapper(ParameterMapping& inParameters,
                                                     tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                                                     std::int32_t inLine)
    : EffectLineMapper(inParameters, inProgram, inPart, inLine, kPositions[inLine], kRows)
{
}
} // namespace Brevoni::Processor
