#include "processor/mappers/ModulationMapperFactory.h"

#include "processor/mappers/ParameterMapperPWMMod.h"
#include "processor/mappers/Vco1Range.h"
#include "processor/mappers/Vco1WaveMapper.h"
#include "processor/mappers/Vco2LowFreq.h"
#include "processor/mappers/Vco2WaveMapper.h"

namespace Brevoni::Processor
{
namespace
{
using Table = ParameterMapTable;
using C = Table::MapperClass;
} // namespace

bool ModulationMapperFactory::Builds(C inClass)
{
    switch (inClass)
    {
        case C::Vco1Wave:
        case C::Vco1Range:
        case C::Vco2Wave:
        case C::Vco2LowFreq:
        case C::PWMMod: return true;
        default: return false;
    }
}

ParameterMapper* ModulationMapperFactory::Create(const Table::Mapper& inEntry, ParameterMapping& inParameters,
                                                 tarsine::OrvelleKernelProgram& inProgram)
{
    const std::int32_t program = inEntry.mProgramNumber;
    if (program != 1 && program != 2)
        return nullptr;
    const char* key = inEntry.mKey;
    const char* name = inEntry.mDisplayName;
    switch (inEntry.mClass)
    {
        case C::Vco1Wave: return new Vco1WaveMapper(key, name, inParameters, inProgram, program);
        case C::Vco1Range: return new Vco1Range(key, name, inProgram, program);
        case C::Vco2Wave: return new Vco2WaveMapper(key, name, inProgram, program);
        case C::Vco2LowFreq: return new Vco2LowFreq(key, name, inProgram, program);
        case C::PWMMod: return new ParameterMapperPWMMod(inParameters, inProgram, program);
        default: return nullptr;
    }
}
} // namespace Brevoni::Processor
