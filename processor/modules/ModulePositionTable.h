#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarsine
{
// Module groups: one module per sounding voice, per program or per kernel.
enum ModuleGroup : std::uint8_t
{
    kVoiceGroup = 0,
    kProgramGroup = 1,
    kGlobalGroup = 2
};

// A pool class of -1: the position's type never gets pooled storage.
inline constexpr std::int8_t kNoPoolClass = -1;

struct ModulePosition
{
    ModuleGroup mGroup;
    std::uint8_t mInstance;
    std::uint8_t mModuleType;
    // Inputs are numbered flat across all positions; -1 when there are none.
    std::int16_t mFirstInput;
    std::uint8_t mInputCount;
    std::int8_t mPoolClass;
};

// The fixed positions of every module of the instrument: voice modules
// (0-19), program modules (20-31) and global modules (32-40).
class ModulePositionTable
{
public:
    static constexpr int kPositionCount = 41;
    static constexpr int kFlatInputCount = 201;

    // Inline: every module's every block goes through it.
    static const ModulePosition& Get(int inPosition) { return sPositions[static_cast<std::size_t>(inPosition)]; }

    // The position of (group, type, instance), or -1 when the table has none.
    // Any group other than voice or program means the global group.
    static int FindModulePosition(int inGroup, int inModuleType, int inInstance);

private:
    static const std::array<ModulePosition, kPositionCount> sPositions;
};
} // namespace tarsine
