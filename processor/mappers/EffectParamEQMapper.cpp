#include "processor/mappers/EffectParamEQMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = EffectLineMapper::RowKind;
using Text = EffectLineMapper::TextKind;

constexpr EffectLineMapper::Row kRows[] = {
    {48, "EQ Dry/Wet", Kind::kParameter, 21, true},
    {49, "EQ LF shelf cutoff", Kind::kParameter, 7, false, Text::kFrequency},
    {50, "EQ LF shelf cutoff Modulation Amount", Kind::kAmount, 2, true},
    {51, "EQ LF shelf gain", Kind::kParameter, 8, false, Text::kGain},
    {52, "EQ LF shelf gain Modulation Amount", Kind::kAmount, 3, true},
    {53, "EQ Peak 1 frequency", Kind::kParameter, 9, false, Text::kFrequency},
    {54, "EQ Peak 1 frequency Modulation Amount", Kind::kAmount, 4, true},
    {55, "EQ Peak 1 gain", Kind::kParameter, 10, false, Text::kGain},
    {56, "EQ Peak 1 gain Modulation Amount", Kind::kAmount, 5, true},
    {57, "EQ Peak 1 Q", Kind::kParameter, 11, false},
    {58, "EQ Peak 1 Q Modulation Amount", Kind::kAmount, 6, true},
    {59, "EQ Peak 2 frequency", Kind::kParameter, 12, false, Text::kFrequency},
    {60, "EQ Peak 2 frequency Modulation Amount", Kind::kAmount, 7, true},
    {61, "EQ Peak 2 gain", Kind::kParameter, 13, false, Text::kGain},
    {62, "EQ Peak 2 gain Modulation Amount", Kind::kAmount, 8, true},
    {63, "EQ Peak 2 Q", Kind::kParameter, 14, false},
    {64, "EQ Peak 2 Q Modulation Amount", Kind::kAmount, 9, true},
    {65, "EQ HF shelf cutoff", Kind::kParameter, 15, false, Text::kFrequency},
    {66, "EQ HF shelf cutoff Modulation Amount", Kind::kAmount, 10, true},
    {67, "EQ HF shelf gain", Kind::kParameter, 16, false, Text::kGain},
    {68, "EQ HF shelf gain Modulation Amount", Kind::kAmount, 11, true},
    {69, "EQ Output", Kind::kParameter, 23, false},
    {290, "EQ LF shelf cutoff Modulation Source", Kind::kSource, 2, true, Text::kPlain, 0, 50},
    {291, "EQ LF shelf gain Modulation Source", Kind::kSource, 3, true, Text::kPlain, 0, 52},
    {292, "EQ Peak 1 frequency Modulation Source", Kind::kSource, 4, true, Text::kPlain, 0, 54},
    {293, "EQ Peak 1 gain Modulation Source", Kind::kSource, 5, true, Text::kPlain, 0, 56},
    {294, "EQ Peak 1 Q Modulation Source", Kind::kSource, 6, true, Text::kPlain, 0, 58},
    {295, "EQ Peak 2 frequency Modulation Source", Kind::kSource, 7, true, Text::kPlain, 0, 60},
    {296, "EQ Peak 2 gain Modulation Source", Kind::kSource, 8, true, Text::kPlain, 0, 62},
    {297, "EQ Peak 2 Q Modulation Source", Kind::kSource, 9, true, Text::kPlain, 0, 64},
    {298, "EQ HF shelf cutoff Modulation Source", Kind::kSource, 10, true, Text::kPlain, 0, 66},
    {299, "EQ HF shelf gain Modulation Source", Kind::kSource, 11, true, Text::kPlain, 0, 68},
    {323, "EQ bypass", Kind::kSwitch, 24, false},
    {324, "EQ LF Shelf On/Off", Kind::kSwitch, 17, false},
    {325, "EQ Peak 1 On/Off", Kind::kSwitch, 18, false},
    {326, "EQ Peak 2 On/Off", Kind::kSwitch, 19, false},
    {327, "EQ HF Shelf On/Off", Kind::kSwitch, 20, false},
};
constexpr std::int32_t kPositions[] = {16, 17};
} // namespace

EffectParamEQMapper::EffectParamEQMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                         std::int32_t inPart, std::int32_t inLine)
    : EffectLineMapper(inParameters, inProgram, inPart, inLine, kPositions[inLine], kRows)
{
}
} // namespace Brevoni::Processor
