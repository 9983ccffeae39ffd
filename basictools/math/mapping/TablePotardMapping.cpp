#include "TablePotardMapping.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Brevoni::MappingTools
{
namespace
{
std::vector<float> Checked(std::vector<float> inValues)
{
    if (inValues.size() < 2)
        BREVONI_THROW("A value table needs at least two values");
    const bool finite
        = std::all_of(inValues.begin(), inValues.end(), [](float inValue) { return std::isfinite(inValue); });
    if (!finite || std::adjacent_find(inValues.begin(), inValues.end(), std::greater_equal<float>()) != inValues.end())
        BREVONI_THROW("The values of a value table must rise strictly");
    return inValues;
}
} // namespace

TablePotardMapping::TablePotardMapping(std::vector<float> inValues)
    : mValues(Checked(std::move(inValues)))
    , mTable(mValues)
{
}

float TablePotardMapping::Map(float inPosition) const
{
    return mTable.ValueAt(inPosition);
}

float TablePotardMapping::Unmap(float inValue) const
{
    return mTable.PositionOf(inValue);
}

void TablePotardMapping::MapBlock(float* ioValues, int inCount) const
{
    for (int i = 0; i < inCount; ++i)
        ioValues[i] = Map(ioValues[i]);
}
} // namespace Brevoni::MappingTools
