#include "MidiConfigMerge.h"

#include <algorithm>
#include <memory>

namespace Brevoni::WrapperLib
{
namespace
{
const MidiAssignmentConfig* Find(const std::vector<MidiAssignmentConfig>& inConfigs, const std::string& inName)
{
    const auto found = std::find_if(inConfigs.begin(), inConfigs.end(),
                                    [&](const MidiAssignmentConfig& inConfig) { return inConfig.GetName() == inName; });
    return found != inConfigs.end() ? &*found : nullptr;
}

bool SameCells(const MidiAssignmentConfig& inA, const MidiAssignmentConfig& inB)
{
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
        if (!MidiConfigMerge::SameCell(inA.GetCell(index), inB.GetCell(index)))
            return false;
    return true;
}

bool IsReserved(const std::vector<std::string>& inReserved, const std::string& inName)
{
    return std::find(inReserved.begin(), inReserved.end(), inName) != inReserved.end();
}
} // namespace

MidiConfigSet MidiConfigMerge::Merge(const MidiConfigSet& inBase, const MidiConfigSet& inMine,
                                     const MidiConfigSet& inTheirs, const std::vector<std::string>& inReserved)
{
    MidiConfigSet merged;
    const auto emptyTable = std::make_unique<MidiAssignmentConfig>();
    // This instance's order, then the tables made elsewhere in the file's order.
    for (const MidiAssignmentConfig& mine : inMine.mConfigs)
    {
        const std::string name = mine.GetName();
        const MidiAssignmentConfig* base = Find(inBase.mConfigs, name);
        const MidiAssignmentConfig* theirs = IsReserved(inReserved, name) ? nullptr : Find(inTheirs.mConfigs, name);
        if (theirs != nullptr)
        {
            merged.mConfigs.push_back(*theirs);
            MergeCells(base != nullptr ? *base : *emptyTable, mine, merged.mConfigs.back());
        }
        // A table deleted elsewhere stays deleted unless this instance changed it since.
        else if (IsReserved(inReserved, name) || base == nullptr || !SameCells(*base, mine))
            merged.mConfigs.push_back(mine);
    }
    for (const MidiAssignmentConfig& theirs : inTheirs.mConfigs)
    {
        const std::string name = theirs.GetName();
        const bool deletedHere = Find(inBase.mConfigs, name) != nullptr;
        if (!IsReserved(inReserved, name) && Find(inMine.mConfigs, name) == nullptr && !deletedHere)
            merged.mConfigs.push_back(theirs);
    }
    const bool selectedHere = inMine.mCurrentName != inBase.mCurrentName;
    merged.mCurrentName = selectedHere || inTheirs.mCurrentName.empty() ? inMine.mCurrentName : inTheirs.mCurrentName;
    if (Find(merged.mConfigs, merged.mCurrentName) == nullptr)
        merged.mCurrentName = inMine.mCurrentName;
    return merged;
}

bool MidiConfigMerge::SameCell(const MidiCCAssignment& inA, const MidiCCAssignment& inB)
{
    if (inA.HoldsParam() != inB.HoldsParam())
        return false;
    return !inA.HoldsParam() || (inA.mParamId == inB.mParamId && inA.mRelative == inB.mRelative &&
                                 inA.mMin == inB.mMin && inA.mMax == inB.mMax && inA.mTakeover == inB.mTakeover);
}

bool MidiConfigMerge::Same(const MidiConfigSet& inA, const MidiConfigSet& inB)
{
    if (inA.mCurrentName != inB.mCurrentName || inA.mConfigs.size() != inB.mConfigs.size())
        return false;
    for (std::size_t index = 0; index < inA.mConfigs.size(); ++index)
        if (inA.mConfigs[index].GetName() != inB.mConfigs[index].GetName() ||
            !SameCells(inA.mConfigs[index], inB.mConfigs[index]))
            return false;
    return true;
}

// A cell this instance changed takes its value; a parameter it bound anew leaves the
// cells that bound it elsewhere, as a learn does.
void MidiConfigMerge::MergeCells(const MidiAssignmentConfig& inBase, const MidiAssignmentConfig& inMine,
                                 MidiAssignmentConfig& ioTheirs)
{
    std::vector<int32_t> changed;
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
        if (!SameCell(inBase.GetCell(index), inMine.GetCell(index)))
            changed.push_back(index);
    for (const int32_t index : changed)
    {
        const MidiCCAssignment& mine = inMine.GetCell(index);
        ioTheirs.GetCell(index) = mine;
        if (!mine.HoldsParam())
            continue;
        for (int32_t other = 0; other < MidiAssignmentConfig::kNbAssignableControllers; ++other)
        {
            MidiCCAssignment& cell = ioTheirs.GetCell(other);
            if (other != index && cell.HoldsParam(mine.mParamId) && !inMine.GetCell(other).HoldsParam(mine.mParamId))
                cell = MidiCCAssignment{};
        }
    }
}
} // namespace Brevoni::WrapperLib
