#include "processor/mappers/ModulationMapperFactory.h"

#include "processor/mappers/KeyFollow2EnvMapper.h"
#include "processor/mappers/LfoSyncMapper.h"
#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/OrvVCOBendAmount.h"
#include "processor/mappers/OvVCFBendAmount.h"
#include "processor/mappers/ParameterMapper2ConnectionAmount.h"
#include "processor/mappers/ParameterMapper2ConnectionSwitch.h"
#include "processor/mappers/ParameterMapper2DoubleConnectionAmount.h"
#include "processor/mappers/ParameterMapper2DoubleConnectionSwitch.h"
#include "processor/mappers/ParameterMapperConnectionAmount.h"
#include "processor/mappers/ParameterMapperDoubleConnectionAmount.h"
#include "processor/mappers/ParameterMapperDoubleConnectionSwitchVCF.h"
#include "processor/mappers/ParameterMapperDoubleConnectionSwitchVCO.h"
#include "processor/mappers/ParameterMapperIncrementFilterSlope.h"
#include "processor/mappers/ParameterMapperLFOButton.h"
#include "processor/mappers/ParameterMapperOscMod3Switch.h"
#include "processor/mappers/ParameterMapperOscModAmount.h"
#include "processor/mappers/ParameterMapperPWMMod.h"
#include "processor/mappers/ParameterMapperPanAmount.h"
#include "processor/mappers/ParameterMapperPortamentoAmount.h"
#include "processor/mappers/ParameterMapperPortamentoIncrement.h"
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

class Builder
{
public:
    Builder(const Table::Mapper& inEntry, ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram)
        : mEntry(inEntry), mParameters(inParameters), mProgram(inProgram), mConnections(Table::GetConnections(inEntry)),
          mModuleParameters(Table::GetParameters(inEntry))
    {
    }

    ParameterMapper* Create() const
    {
        if (IsPart())
            return CreatePartMapper();
        if (mEntry.mProgramNumber == Table::kPartsPrograms)
            return CreateInstrumentMapper();
        return nullptr;
    }

private:
    bool IsPart() const { return mEntry.mProgramNumber == 1 || mEntry.mProgramNumber == 2; }
    bool HasConnections(std::size_t inCount) const { return mConnections.size() >= inCount; }
    bool HasParameter() const { return !mModuleParameters.empty(); }

    MapperConnection Connection(std::size_t inIndex) const
    {
        const Table::Connection& entry = mConnections[inIndex];
        return {entry.mSourcePosition, entry.mSourceOutput, 0, entry.mDestinationPosition, entry.mDestinationInput};
    }
    std::uint16_t Shape(std::size_t inIndex) const { return static_cast<std::uint16_t>(mConnections[inIndex].mShape); }

    ParameterMapper* CreatePartMapper() const
    {
        const std::int32_t program = mEntry.mProgramNumber;
        const char* key = mEntry.mKey;
        const char* name = mEntry.mDisplayName;
        switch (mEntry.mClass)
        {
            case C::Vco1Wave: return new Vco1WaveMapper(key, name, mParameters, mProgram, program);
            case C::Vco1Range: return new Vco1Range(key, name, mProgram, program);
            case C::Vco2Wave: return new Vco2WaveMapper(key, name, mProgram, program);
            case C::Vco2LowFreq: return new Vco2LowFreq(key, name, mProgram, program);
            case C::PWMMod: return new ParameterMapperPWMMod(mParameters, mProgram, program);
            case C::PanAmount: return new ParameterMapperPanAmount(key, name, mProgram, program);
            case C::OscMod3Switch:
                return new ParameterMapperOscMod3Switch(key, name, mParameters, mEntry.mReapply[0], mEntry.mReapply[1]);
            default: return CreatePartConnectionMapper();
        }
    }

    ParameterMapper* CreatePartConnectionMapper() const
    {
        const std::int32_t program = mEntry.mProgramNumber;
        const char* key = mEntry.mKey;
        const char* name = mEntry.mDisplayName;
        switch (mEntry.mClass)
        {
            case C::ConnectionAmount:
                if (!HasConnections(1))
                    return nullptr;
                return new ParameterMapperConnectionAmount(key, name, mProgram, program, Connection(0));
            case C::TwoConnectionAmount:
                if (!HasConnections(2))
                    return nullptr;
                return new ParameterMapper2ConnectionAmount(key, name, mProgram, program, Connection(0), Connection(1));
            case C::TwoConnectionSwitch:
                if (!HasConnections(2))
                    return nullptr;
                return new ParameterMapper2ConnectionSwitch(key, name, mParameters, mProgram, program, Connection(0),
                                                            Connection(1), Shape(0), mEntry.mPartner);
            case C::OscModAmount:
                if (!HasConnections(2))
                    return nullptr;
                return new ParameterMapperOscModAmount(key, name, mProgram, program, Connection(0), Connection(1));
            case C::KeyFollow2Env:
                if (!HasConnections(1))
                    return nullptr;
                return new KeyFollow2EnvMapper(key, name, mProgram, program, Connection(0).mDestinationPosition);
            default: return CreatePartParameterMapper();
        }
    }

    ParameterMapper* CreatePartParameterMapper() const
    {
        if (!HasParameter())
            return nullptr;
        const Table::ModuleParameter& parameter = mModuleParameters[0];
        switch (mEntry.mClass)
        {
            case C::IncrementFilterSlope:
                return new ParameterMapperIncrementFilterSlope(mEntry.mKey, mEntry.mDisplayName, mParameters, mProgram,
                                                               mEntry.mProgramNumber, parameter.mPosition,
                                                               parameter.mParameter, mEntry.mReapply[0]);
            case C::LfoSync:
                return new LfoSyncMapper(mEntry.mKey, mEntry.mDisplayName, mParameters, mProgram,
                                         mEntry.mProgramNumber, parameter.mPosition, parameter.mParameter,
                                         mEntry.mReapply[0]);
            default: return nullptr;
        }
    }

    ParameterMapper* CreateInstrumentMapper() const
    {
        const char* key = mEntry.mKey;
        const char* name = mEntry.mDisplayName;
        switch (mEntry.mClass)
        {
            // These fix their connections themselves.
            case C::VCOBendAmount: return new OrvVCOBendAmount(mProgram);
            case C::VCFBendAmount: return new OvVCFBendAmount(mProgram);
            case C::TwoDoubleConnectionSwitch: return new ParameterMapper2DoubleConnectionSwitch(mParameters, mProgram);
            case C::LFOButton: return new ParameterMapperLFOButton(key, name, mProgram);
            case C::PortamentoAmount: return new ParameterMapperPortamentoAmount(key, name, mProgram);
            case C::PortamentoIncrement:
                return new ParameterMapperPortamentoIncrement(key, name, mParameters, mProgram, mEntry.mPartner);
            default: return CreateInstrumentConnectionMapper();
        }
    }

    ParameterMapper* CreateInstrumentConnectionMapper() const
    {
        const char* key = mEntry.mKey;
        const char* name = mEntry.mDisplayName;
        switch (mEntry.mClass)
        {
            case C::DoubleConnectionSwitchVCO:
                if (!HasConnections(1))
                    return nullptr;
                return new ParameterMapperDoubleConnectionSwitchVCO(key, name, mParameters, mProgram,
                                                                    Connection(0).mDestinationPosition);
            case C::DoubleConnectionSwitchVCF:
                if (!HasConnections(1))
                    return nullptr;
                return new ParameterMapperDoubleConnectionSwitchVCF(key, name, mParameters, mProgram,
                                                                    Connection(0).mSourcePosition,
                                                                    Connection(0).mSourceOutput, Shape(0),
                                                                    mEntry.mReapply[0]);
            case C::DoubleConnectionAmount:
                if (!HasConnections(1))
                    return nullptr;
                return new ParameterMapperDoubleConnectionAmount(key, name, mProgram, Connection(0).mSourcePosition,
                                                                 Connection(0).mSourceOutput);
            case C::TwoDoubleConnectionAmount:
                if (!HasConnections(2))
                    return nullptr;
                return new ParameterMapper2DoubleConnectionAmount(
                    key, name, mProgram, Connection(0).mSourcePosition, Connection(0).mSourceOutput,
                    Connection(1).mSourcePosition, Connection(1).mSourceOutput);
            default: return nullptr;
        }
    }

    const Table::Mapper& mEntry;
    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::span<const Table::Connection> mConnections;
    std::span<const Table::ModuleParameter> mModuleParameters;
};
} // namespace

bool ModulationMapperFactory::Builds(C inClass)
{
    switch (inClass)
    {
        case C::Vco1Wave:
        case C::Vco1Range:
        case C::Vco2Wave:
        case C::Vco2LowFreq:
        case C::PWMMod:
        case C::LfoSync:
        case C::OscModAmount:
        case C::ConnectionAmount:
        case C::TwoConnectionAmount:
        case C::TwoConnectionSwitch:
        case C::PanAmount:
        case C::IncrementFilterSlope:
        case C::OscMod3Switch:
        case C::KeyFollow2Env:
        case C::DoubleConnectionSwitchVCO:
        case C::DoubleConnectionSwitchVCF:
        case C::VCOBendAmount:
        case C::VCFBendAmount:
        case C::TwoDoubleConnectionSwitch:
        case C::TwoDoubleConnectionAmount:
        case C::DoubleConnectionAmount:
        case C::LFOButton:
        case C::PortamentoIncrement:
        case C::PortamentoAmount: return true;
        default: return false;
    }
}

ParameterMapper* ModulationMapperFactory::Create(const Table::Mapper& inEntry, ParameterMapping& inParameters,
                                                 tarsine::OrvelleKernelProgram& inProgram)
{
    return Builds(inEntry.mClass) ? Builder(inEntry, inParameters, inProgram).Create() : nullptr;
}
} // namespace Brevoni::Processor
