#include "processor/mappers/FxReverbMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = FxMapper::RowKind;

constexpr FxMapper::Row kRows[] = {
    {189, "Reverb Dry/Wet", Kind::kParameter, 13, true},
    {190, "Reverb Size", Kind::kParameterPair, 7, true},
    {191, "Reverb High Damping", Kind::kParameterPair, 9, false},
    {192, "Reverb Pre-Delay", Kind::kParameter, 12, false},
    {193, "Reverb Low Damping", Kind::kParameter, 11, false},
    {199, "Reverb Output", Kind::kParameter, 15, false},
    {950, "Reverb Bypass", Kind::kSwitch, 16, false},
};
} // namespace

FxReverbMapper::FxReverbMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit)
    : FxMapper(inProgram, inUnit, kRows)
{
}
} // namespace Brevoni::Processor
