#include "processor/mappers/OrvelleParameters.h"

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
} // namespace Brevoni::Processor
