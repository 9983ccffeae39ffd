#pragma once

#include "processor/mappers/ParameterMapTable.h"
#include "processor/mappers/ParameterMapping.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapper;

// The instrument's 986 parameters: builds every mapper of the parameter map
// table against the filter's kernel program.
class OrvelleParameters : public ParameterMapping
{
public:
    static constexpr std::int32_t kCount = ParameterMapTable::kIndexCount;
    // Indices up to here start with a stored 0.
    static constexpr std::int32_t kLastInitialisedIndex = 966;

    OrvelleParameters(tarsine::OrvelleKernelProgram& inProgram, MapperManagerListener* inListener);

    void Build() override;

private:
    // Null for a class this build does not make yet.
    ParameterMapper* CreateMapper(const ParameterMapTable::Mapper& inEntry);
    // Keyboard and play settings, the sequencer's switches and routes, the
    // LFO and the whole instrument's own parameters; null for other classes.
    ParameterMapper* CreatePlayMapper(const ParameterMapTable::Mapper& inEntry);
    ParameterMapper* CreateNormal(const ParameterMapTable::Mapper& inEntry);
    ParameterMapper* CreateDiscrete(const ParameterMapTable::Mapper& inEntry);
    ParameterMapper* CreateRouter(const ParameterMapTable::Mapper& inEntry);

    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
