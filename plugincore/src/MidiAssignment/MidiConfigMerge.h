#pragma once

#include "MidiAssignmentConfig.h"

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The user's tables as one file holds them: the tables and the selected name.
struct MidiConfigSet
{
    std::vector<MidiAssignmentConfig> mConfigs;
    std::string mCurrentName;
};

// Several instances, in several processes, write the one file of the user's tables.
// Each writes what it changed since it last read the file over what the file holds
// now, so that none loses what another learnt: a three-way merge by table, by cell
// (channel and controller) and by parameter. Where both changed the same thing, the
// instance writing now made the last gesture and wins.
class MidiConfigMerge
{
public:
    // inBase: the file as this instance last read or wrote it; inMine: this
    // instance's tables; inTheirs: the file now. The shipped tables (inReserved) are
    // never merged: they stay as inMine holds them.
    static MidiConfigSet Merge(const MidiConfigSet& inBase, const MidiConfigSet& inMine, const MidiConfigSet& inTheirs,
                               const std::vector<std::string>& inReserved);

    // Cells that bind nothing are the same whatever else they hold.
    static bool SameCell(const MidiCCAssignment& inA, const MidiCCAssignment& inB);
    // The same tables, in the same order, and the same selection.
    static bool Same(const MidiConfigSet& inA, const MidiConfigSet& inB);

private:
    static void MergeCells(const MidiAssignmentConfig& inBase, const MidiAssignmentConfig& inMine,
                           MidiAssignmentConfig& ioTheirs);
};
} // namespace Brevoni::WrapperLib
