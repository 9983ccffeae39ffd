#pragma once

#include "processor/mappers/ParameterMapTable.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapper;
class ParameterMapping;

// Builds the mappers of the oscillators, the connections and the modulation
// routing from their entries in the parameter map table.
class ModulationMapperFactory
{
public:
    static bool Builds(ParameterMapTable::MapperClass inClass);
    // Null for an entry of another class or one that does not fit its class.
    static ParameterMapper* Create(const ParameterMapTable::Mapper& inEntry, ParameterMapping& inParameters,
                                   tarsine::OrvelleKernelProgram& inProgram);
};
} // namespace Brevoni::Processor
