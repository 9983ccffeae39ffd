#include "processor/mappers/FxChorusMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = FxMapper::RowKind;

constexpr FxMapper::Row kRows[] = {
    {189, "Chorus Dry/Wet", Kind::kParameter, 17, true},
    {190, "Chorus Depth", Kind::kParameter, 10, true},
    {191, "Chorus Rate", Kind::kParameter, 9, false},
    {192, "Chorus Delay Time", Kind::kParameter, 8, false},
    {193, "Chorus Feedback", Kind::kParameter, 12, true},
    {194, "Chorus Spread", Kind::kParameter, 13, true},
    {199, "Chorus Output", Kind::kParameter, 18, false},
    {943, "Chorus Bypass", Kind::kSwitch, 19, false},
    {944, "Chorus Midi Sync", Kind::kSwitch, 16, false},
};
} // namespace

FxChorusMapper::FxChorusMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit)
    : FxMapper(inProgram, inUnit, kRows)
{
}
} // namespace Brevoni::Processor
