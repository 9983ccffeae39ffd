#pragma once

#include "processor/mappers/ParameterMapTable.h"
#include "processor/mappers/ParameterMapping.h"

#include <string>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapper;
class BTPresetInputStream;
class BTPresetOutputStream;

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

    // The stored values as records matched by key when read back, so that a
    // state from a build whose index layout differs still applies where the
    // keys agree. A part's records use part 0 numbering.
    void WritePartRecords(int inPart, BTPresetOutputStream& ioStream) const;
    void WriteGlobalRecords(BTPresetOutputStream& ioStream) const;
    // inVersion is that of the section's 'info' chunk, 0 when it had none.
    void ReadPartRecords(int inPart, BTPresetInputStream& ioStream, std::int32_t inVersion);
    void ReadGlobalRecords(BTPresetInputStream& ioStream);

private:
    // The index's mapper key, empty outside the table or without a mapper.
    std::string KeyAt(std::int32_t inIndex) const;
    // The value to save: the stored one, unless the mapper reads back
    // another.
    float CurrentValue(std::int32_t inIndex) const;
    std::int32_t FindGlobalIndex(const std::string& inKey) const;
    // Older states lack the part's keyboard and curve routing.
    void ApplyRoutingDefaults(int inPart);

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
