#include "processor/mappers/FxPhaserMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Kind = FxMapper::RowKind;

constexpr FxMapper::Row kRows[] = {
    {189, "Phaser Dry/Wet", Kind::kParameter, 25, true},
    {190, "Phaser Rate 1", Kind::kParameter, 12, false},
    {191, "Phaser Depth 1", Kind::kParameter, 10, true},
    {192, "Phaser Feedback 1", Kind::kParameter, 8, true},
    {193, "Phaser Rate 2", Kind::kParameter, 17, false},
    {194, "Phaser Depth 2", Kind::kParameter, 15, true},
    {195, "Phaser Feedback 2", Kind::kParameter, 13, true},
    {199, "Phaser Output", Kind::kParameter, 28, false},
    {945, "Phaser ", Kind::kSwitch, 29, false},
    {946, "Phaser ", Kind::kShape, 11, false},
    {947, "Phaser ", Kind::kShape, 16, false},
    {948, "Phaser Link", Kind::kSwitch, 22, false},
    {949, "Phaser Midi Sync", Kind::kSwitch, 20, false},
};
} // namespace

FxPhaserMapper::FxPhaserMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit)
    : FxMapper(inProgram, inUnit, kRows)
{
}
} // namespace Brevoni::Processor
