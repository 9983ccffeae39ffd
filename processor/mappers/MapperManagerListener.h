#pragma once

#include <cstdint>

namespace Brevoni::Processor
{
// Told of every value the parameter set stores.
class MapperManagerListener
{
public:
    virtual ~MapperManagerListener() = default;
    virtual void ParameterValueChanged(std::int32_t inIndex, float inValue) = 0;
};
} // namespace Brevoni::Processor
