#include "processor/mappers/FxDelayMapper.h"

#include "processor/mappers/ParameterIndex.h"

#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
using Kind = FxMapper::RowKind;

constexpr FxMapper::Row kRows[] = {
    {189, "Delay Dry/Wet", Kind::kParameter, 17, true},
    {190, "Delay Time 1", Kind::kParameter, 7, true},
    {191, "Delay Feedback 1", Kind::kParameter, 9, true},
    {192, "Delay Cross Feedback 1", Kind::kParameter, 11, true},
    {193, "Delay Time 2", Kind::kParameter, 8, true},
    {194, "Delay Feedback 2", Kind::kParameter, 10, true},
    {195, "Delay Cross Feedback 2", Kind::kParameter, 12, true},
    {196, "Delay Damping", Kind::kParameter, 14, false},
    {197, "Delay ?? ", Kind::kNameOnly, 0, true},
    {199, "Delay Output", Kind::kParameter, 19, false},
    {937, "Delay Bypass", Kind::kSwitch, 20, false},
    {940, "Delay Sync", Kind::kSwitch, 18, false},
    {941, "", Kind::kSwitchUnread, 16, true},
};

constexpr std::int32_t kTime1Index = 190;
constexpr std::int32_t kTime2Index = 193;
// The time knobs' full travel, in milliseconds.
constexpr float kLongestTimeMs = 4000.0f;
} // namespace

FxDelayMapper::FxDelayMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit)
    : FxMapper(inProgram, inUnit, kRows)
{
}

void FxDelayMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    const std::int32_t canonical = ParameterIndex::CanonicalFxUnitIndex(inIndex);
    if (!outText.empty() && (canonical == kTime1Index || canonical == kTime2Index))
        std::snprintf(outText.data(), outText.size(), "%.0f ms", static_cast<double>(inValue * kLongestTimeMs));
    else
        FxMapper::ValueToText(inIndex, inValue, outText);
}
} // namespace Brevoni::Processor
