#include "processor/mappers/OrvelleParameters.h"

#include "processor/BTPresetInputStream.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/mappers/ParameterIndex.h"

#include "processor/mappers/EffectSelectorMapper.h"
#include "processor/mappers/FxSelectorMapper.h"
#include "processor/mappers/LfoRateMapper.h"
#include "processor/mappers/LfoRiseTimeMapper.h"
#include "processor/mappers/LfoWaveMapper.h"
#include "processor/mappers/ModulationMapperFactory.h"
#include "processor/mappers/OrvelleMultiParamsMapper.h"
#include "processor/mappers/ParameterMapperDiscrete.h"
#include "processor/mappers/ParameterMapperNormal.h"
#include "processor/mappers/ParameterMapperRouter.h"
#include "processor/mappers/ParameterMapperSeqManualButton.h"
#include "processor/mappers/PlayModeMapper.h"
#include "processor/mappers/SeqOutConnMapper.h"
#include "processor/mappers/SeqTrigMapper.h"
#include "processor/mappers/SeqTrigStepMapper.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <memory>

namespace Brevoni::Processor
{
namespace
{
using Table = ParameterMapTable;

// The single module parameter a normal or discrete mapper drives; null when
// the entry does not describe exactly one.
const Table::ModuleParameter* SingleParameter(const Table::Mapper& inEntry, Table::ValueKind inKind)
{
    const auto parameters = Table::GetParameters(inEntry);
    if (parameters.size() != 1 || parameters[0].mCount != 1 || parameters[0].mKind != inKind)
        return nullptr;
    return &parameters[0];
}

// A derived router takes its steps from the table like any other.
ParameterMapper* AddEndpoints(ParameterMapperRouter* ioRouter, const Table::Router& inRouter)
{
    for (const Table::RouterEndpoint& source : Table::GetSources(inRouter))
        ioRouter->AddSource(source.mPosition, source.mNumber);
    for (const Table::RouterEndpoint& destination : Table::GetDestinations(inRouter))
        ioRouter->AddDestination(destination.mPosition, destination.mNumber, destination.mShape);
    return ioRouter;
}
} // namespace

OrvelleParameters::OrvelleParameters(tarsine::OrvelleKernelProgram& inProgram, MapperManagerListener* inListener)
    : ParameterMapping(kCount, inListener), mProgram(inProgram)
{
}

void OrvelleParameters::Build()
{
    for (std::int32_t m = 0; m < Table::kMapperCount; ++m)
    {
        const Table::Mapper& entry = Table::GetMapper(m);
        std::unique_ptr<ParameterMapper> mapper(CreateMapper(entry));
        if (mapper == nullptr)
            continue;
        for (const std::int16_t index : Table::GetIndices(entry))
            SetMapper(index, mapper.get());
        // The places own it now; a mapper without places goes with the pointer.
        if (mapper->GetReferenceCount() > 0)
            mapper.release();
    }
    for (std::int32_t index = 0; index <= kLastInitialisedIndex; ++index)
        NotifyValueChanged(index, 0.0f);
}

ParameterMapper* OrvelleParameters::CreateMapper(const Table::Mapper& inEntry)
{
    if (ParameterMapper* mapper = CreatePlayMapper(inEntry))
        return mapper;
    if (ModulationMapperFactory::Builds(inEntry.mClass))
        return ModulationMapperFactory::Create(inEntry, *this, mProgram);
    if (inEntry.mProgramNumber < 0)
        return nullptr;
    switch (inEntry.mClass)
    {
        case Table::MapperClass::Normal: return CreateNormal(inEntry);
        case Table::MapperClass::Discrete: return CreateDiscrete(inEntry);
        case Table::MapperClass::Router: return CreateRouter(inEntry);
        case Table::MapperClass::EffectSelector:
            return new EffectSelectorMapper(*this, mProgram, inEntry.mPart, inEntry.mUnit);
        case Table::MapperClass::FxSelector: return new FxSelectorMapper(*this, mProgram, inEntry.mUnit);
        default: return nullptr;
    }
}

ParameterMapper* OrvelleParameters::CreatePlayMapper(const Table::Mapper& inEntry)
{
    const int program = inEntry.mProgramNumber;
    const Table::Router* router = Table::GetRouter(inEntry);
    switch (inEntry.mClass)
    {
        // The whole instrument's mappers choose their programs themselves.
        case Table::MapperClass::MultiParams: return new OrvelleMultiParamsMapper(mProgram, *this);
        case Table::MapperClass::LfoRiseTime: return new LfoRiseTimeMapper(mProgram);
        case Table::MapperClass::PlayMode: return new PlayModeMapper(*this, mProgram);
        case Table::MapperClass::SeqTrigStep: return new SeqTrigStepMapper(*this, mProgram, program);
        case Table::MapperClass::SeqManualButton:
            return new ParameterMapperSeqManualButton(inEntry.mKey, inEntry.mDisplayName, mProgram, program);
        case Table::MapperClass::LfoWave: return new LfoWaveMapper(inEntry.mKey, inEntry.mDisplayName, mProgram, program);
        case Table::MapperClass::LfoRate: return new LfoRateMapper(inEntry.mKey, inEntry.mDisplayName, mProgram, program);
        case Table::MapperClass::SeqTrig:
            if (router == nullptr)
                return nullptr;
            return AddEndpoints(new SeqTrigMapper(inEntry.mKey, *this, mProgram, program, router->mSourceSelector),
                                *router);
        case Table::MapperClass::SeqOutConn:
            if (router == nullptr)
                return nullptr;
            return AddEndpoints(new SeqOutConnMapper(*this, mProgram, program, router->mSourceSelector,
                                                     router->mDestinationSelector, router->mAmount,
                                                     router->mConnectionKind),
                                *router);
        default: return nullptr;
    }
}

ParameterMapper* OrvelleParameters::CreateNormal(const Table::Mapper& inEntry)
{
    const Table::ModuleParameter* parameter = SingleParameter(inEntry, Table::ValueKind::Continuous);
    if (parameter == nullptr)
        return nullptr;
    return new ParameterMapperNormal(inEntry.mKey, inEntry.mDisplayName, mProgram, inEntry.mProgramNumber,
                                     parameter->mPosition, parameter->mParameter);
}

ParameterMapper* OrvelleParameters::CreateDiscrete(const Table::Mapper& inEntry)
{
    const Table::ModuleParameter* parameter = SingleParameter(inEntry, Table::ValueKind::Table);
    if (parameter == nullptr)
        return nullptr;
    const auto values = Table::GetValues(*parameter);
    auto* mapper = new ParameterMapperDiscrete(inEntry.mKey, inEntry.mDisplayName, mProgram, inEntry.mProgramNumber,
                                               parameter->mPosition, parameter->mParameter,
                                               static_cast<std::int32_t>(values.size()), inEntry.mTextOffset);
    for (std::size_t step = 0; step < values.size(); ++step)
        mapper->SetTableValue(static_cast<std::int32_t>(step), values[step]);
    return mapper;
}

ParameterMapper* OrvelleParameters::CreateRouter(const Table::Mapper& inEntry)
{
    const Table::Router* router = Table::GetRouter(inEntry);
    if (router == nullptr)
        return nullptr;
    auto* mapper = new ParameterMapperRouter(inEntry.mKey, inEntry.mDisplayName, *this, mProgram,
                                             inEntry.mProgramNumber, router->mSourceSelector,
                                             router->mDestinationSelector, router->mAmount, router->mConnectionKind,
                                             router->mValueTextMode);
    for (const Table::RouterEndpoint& source : Table::GetSources(*router))
        mapper->AddSource(source.mPosition, source.mNumber);
    for (const Table::RouterEndpoint& destination : Table::GetDestinations(*router))
        mapper->AddDestination(destination.mPosition, destination.mNumber, destination.mShape);
    return mapper;
}
namespace
{
struct IndexRange
{
    std::int32_t mFirst;
    std::int32_t mLast;
    // Subtracted to give the index's part 0 number.
    std::int32_t mPartOffset;
};

constexpr IndexRange kPartRanges[2][3] = {
    {{0, 91, 0}, {211, 221, 0}, {249, 587, 0}},
    {{92, 183, 92}, {222, 232, 11}, {588, 926, 339}},
};
constexpr IndexRange kGlobalRanges[] = {{184, 210, 0}, {233, 248, 0}, {927, 966, 0}};
// Global values that act at once; the others are only stored.
constexpr std::int32_t kImmediateGlobals[] = {184, 185, 187, 188, 234, 235, 236, 237, 238, 239, 240, 241,
                                              242, 243, 244, 245, 247, 248, 927, 928, 929, 930, 932, 933, 966};
constexpr std::int32_t kPartStride = 339;
constexpr std::pair<std::int32_t, float> kRoutingDefaults[] = {
    {568, 0.0f}, {569, 0.0f}, {570, 0.0f}, {571, 0.5f}, {572, 0.5f}, {573, 0.5f}, {574, 0.0f},
    {575, 0.5f}, {576, 0.5f}, {577, 1.0f}, {578, 0.0f}, {579, 0.0f}, {580, 0.0f}, {581, 0.5f},
    {582, 0.5f}, {583, 0.5f}, {584, 0.0f}, {585, 0.5f}, {586, 0.5f}, {587, 1.0f},
};
constexpr std::int32_t kFirstRecordsVersion = 2;

// Drops the first code point (the part's digit-bearing prefix starts there).
std::string WithoutFirstCharacter(const std::string& inKey)
{
    std::size_t length = 1;
    while (length < inKey.size() && (static_cast<unsigned char>(inKey[length]) & 0xC0) == 0x80)
        ++length;
    return inKey.size() <= length ? std::string() : inKey.substr(length);
}
} // namespace

std::string OrvelleParameters::KeyAt(std::int32_t inIndex) const
{
    ParameterMapper* mapper = GetMapper(inIndex);
    return mapper != nullptr ? mapper->GetName(inIndex) : std::string();
}

float OrvelleParameters::CurrentValue(std::int32_t inIndex) const
{
    // A value never set or read back is still stored as 0 although the patch
    // says otherwise; restoring that 0 would change the sound. A stored value
    // the engine agrees with is kept as it is: a read-back passes through a
    // patch word or an inverse law, and saving that would let the value
    // creep a little with every save and load.
    constexpr float kSameValue = 1.0f / 4096.0f;
    ParameterMapper* mapper = GetMapper(inIndex);
    const float value = mapper != nullptr ? mapper->GetValue(inIndex) : -1.0f;
    const float stored = GetStoredValue(inIndex);
    return value >= 0.0f && std::fabs(value - stored) > kSameValue ? value : stored;
}

std::int32_t OrvelleParameters::FindGlobalIndex(const std::string& inKey) const
{
    for (const IndexRange& range : kGlobalRanges)
        for (std::int32_t index = range.mFirst; index <= range.mLast; ++index)
            if (GetMapper(index) != nullptr && KeyAt(index) == inKey)
                return index;
    return -1;
}

void OrvelleParameters::WritePartRecords(int inPart, BTPresetOutputStream& ioStream) const
{
    for (const IndexRange& range : kPartRanges[inPart == 0 ? 0 : 1])
    {
        for (std::int32_t index = range.mFirst; index <= range.mLast; ++index)
        {
            ioStream.WriteInt32(index - range.mPartOffset);
            ioStream.WriteString(WithoutFirstCharacter(KeyAt(index)));
            ioStream.WriteFloat(CurrentValue(index));
        }
    }
}

void OrvelleParameters::WriteGlobalRecords(BTPresetOutputStream& ioStream) const
{
    for (const IndexRange& range : kGlobalRanges)
    {
        for (std::int32_t index = range.mFirst; index <= range.mLast; ++index)
        {
            ioStream.WriteInt32(index);
            ioStream.WriteString(KeyAt(index));
            ioStream.WriteFloat(CurrentValue(index));
        }
    }
}

void OrvelleParameters::ReadPartRecords(int inPart, BTPresetInputStream& ioStream, std::int32_t inVersion)
{
    std::int32_t canonical = 0;
    std::string name;
    float value = 0.0f;
    while (ioStream.ReadInt32(canonical) && ioStream.ReadString(name) && ioStream.ReadFloat(value))
    {
        const std::int32_t index = ParameterIndex::ProgramParameterIndex(canonical, inPart);
        // An index outside the table would reach the listener unchecked.
        if (!IsValidIndex(index))
            continue;
        const std::string key = KeyAt(index);
        // Effect keys were renamed over time; their indices never moved.
        const bool matches = name.empty() || key.find(name) != std::string::npos || name.starts_with("Ef");
        if (matches)
            NotifyValueChanged(index, value);
    }
    if (inVersion < kFirstRecordsVersion)
        ApplyRoutingDefaults(inPart);
}

void OrvelleParameters::ApplyRoutingDefaults(int inPart)
{
    for (const auto& [index, value] : kRoutingDefaults)
        NotifyValueChanged(index + kPartStride * (inPart == 0 ? 0 : 1), value);
}

void OrvelleParameters::ReadGlobalRecords(BTPresetInputStream& ioStream)
{
    std::int32_t index = 0;
    std::string name;
    float value = 0.0f;
    while (ioStream.ReadInt32(index) && ioStream.ReadString(name) && ioStream.ReadFloat(value))
    {
        if (KeyAt(index) != name)
            index = FindGlobalIndex(name);
        if (!IsValidIndex(index) || KeyAt(index) != name)
            continue;
        SetStoredValue(index, value);
        ParameterMapper* mapper = GetMapper(index);
        if (mapper != nullptr && std::find(std::begin(kImmediateGlobals), std::end(kImmediateGlobals), index) !=
            std::end(kImmediateGlobals))
            mapper->SetValue(index, value);
    }
}
} // namespace Brevoni::Processor
