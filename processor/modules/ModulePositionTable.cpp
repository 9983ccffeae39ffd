#include "processor/modules/ModulePositionTable.h"

#include <array>

namespace tarsine
{
namespace
{
constexpr std::array<ModulePosition, ModulePositionTable::kPositionCount> kPositions{{
    {kVoiceGroup, 0, 1, -1, 0, 1},
    {kVoiceGroup, 0, 2, 0, 1, 1},
    {kVoiceGroup, 0, 3, 1, 6, 0},
    {kVoiceGroup, 1, 3, 7, 6, 0},
    {kVoiceGroup, 0, 4, 13, 4, 4},
    {kVoiceGroup, 1, 4, 17, 4, 4},
    {kVoiceGroup, 0, 6, 21, 9, 2},
    {kVoiceGroup, 1, 6, 30, 9, 2},
    {kVoiceGroup, 0, 7, 39, 7, 2},
    {kVoiceGroup, 0, 9, 46, 5, 1},
    {kVoiceGroup, 0, 13, 51, 6, 3},
    {kVoiceGroup, 1, 13, 57, 6, 3},
    {kVoiceGroup, 0, 24, 63, 6, 5},
    {kVoiceGroup, 1, 24, 69, 6, 5},
    {kVoiceGroup, 0, 32, 75, 4, 1},
    {kVoiceGroup, 1, 32, 79, 4, 1},
    {kVoiceGroup, 0, 34, 83, 12, 3},
    {kVoiceGroup, 1, 34, 95, 12, 3},
    {kVoiceGroup, 0, 38, 107, 6, 1},
    {kVoiceGroup, 1, 38, 113, 6, 1},
    {kProgramGroup, 0, 1, -1, 0, 1},
    {kProgramGroup, 1, 1, -1, 0, 1},
    {kProgramGroup, 2, 1, -1, 0, 1},
    {kProgramGroup, 0, 8, 119, 6, 3},
    {kProgramGroup, 0, 41, 125, 2, 3},
    {kProgramGroup, 0, 42, 127, 5, 3},
    {kProgramGroup, 0, 44, -1, 0, 3},
    {kProgramGroup, 0, 45, -1, 0, kNoPoolClass},
    {kProgramGroup, 0, 50, -1, 0, kNoPoolClass},
    {kProgramGroup, 0, 59, 132, 2, 1},
    {kProgramGroup, 1, 59, 134, 2, 1},
    {kProgramGroup, 0, 62, 136, 1, kNoPoolClass},
    {kGlobalGroup, 0, 1, -1, 0, 1},
    {kGlobalGroup, 0, 46, 137, 12, 1},
    {kGlobalGroup, 0, 48, 149, 22, 1},
    {kGlobalGroup, 0, 49, 171, 10, 1},
    {kGlobalGroup, 1, 49, 181, 10, 1},
    {kGlobalGroup, 2, 49, 191, 10, 1},
    {kGlobalGroup, 0, 50, -1, 0, kNoPoolClass},
    {kGlobalGroup, 0, 58, -1, 0, 1},
    {kGlobalGroup, 0, 61, -1, 0, kNoPoolClass},
}};

constexpr bool InputsAreContiguous()
{
    int next = 0;
    for (const ModulePosition& position : kPositions)
    {
        if (position.mInputCount == 0)
            continue;
        if (position.mFirstInput != next)
            return false;
        next += position.mInputCount;
    }
    return next == ModulePositionTable::kFlatInputCount;
}
static_assert(InputsAreContiguous(), "flat input numbering has a gap or overlap");
} // namespace

constinit const std::array<ModulePosition, ModulePositionTable::kPositionCount> ModulePositionTable::sPositions =
    kPositions;

int ModulePositionTable::FindModulePosition(int inGroup, int inModuleType, int inInstance)
{
    const int group = (inGroup == kVoiceGroup || inGroup == kProgramGroup) ? inGroup : kGlobalGroup;
    for (int position = 0; position < kPositionCount; ++position)
    {
        const ModulePosition& entry = kPositions[static_cast<std::size_t>(position)];
        if (entry.mGroup == group && entry.mModuleType == inModuleType && entry.mInstance == inInstance)
            return position;
    }
    return -1;
}
} // namespace tarsine
