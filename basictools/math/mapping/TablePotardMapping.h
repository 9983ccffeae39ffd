#pragma once

#include "IPotardMapping.h"
#include "InterpolationTable.h"

#include <vector>

namespace Brevoni::MappingTools
{
// A curve given as the plain values at evenly spaced positions, joined by straight
// lines: for a control whose value scale is a table of its own, such as a parameter
// that several effects share and each reads in its own units. Map yields the plain
// value itself.
class TablePotardMapping final : public IPotardMapping
{
public:
    // Throws CException for fewer than two values or values that do not rise strictly.
    explicit TablePotardMapping(std::vector<float> inValues);
    TablePotardMapping(const TablePotardMapping&) = delete;
    TablePotardMapping& operator=(const TablePotardMapping&) = delete;

    float Map(float inPosition) const override;
    float Unmap(float inValue) const override;
    void MapBlock(float* ioValues, int inCount) const override;
    bool IsAbsolute() const override { return true; }

    float GetFirst() const { return mValues.front(); }
    float GetLast() const { return mValues.back(); }

private:
    // The table reads the values in place, so they are set before it.
    std::vector<float> mValues;
    InterpolationTable mTable;
};
} // namespace Brevoni::MappingTools
