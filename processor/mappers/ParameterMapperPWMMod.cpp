#include "processor/mappers/ParameterMapperPWMMod.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/mappers/Vco1WaveMapper.h"

#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kOscillator1 = 2;
constexpr std::int32_t kOscillator2 = 3;
constexpr std::int32_t kPulseWidthInput = 2;
constexpr std::int32_t kPulseWidthParameter = 8;
constexpr std::int32_t kEnvelopeSource = 7;
constexpr std::int32_t kLfoSource = 29;
constexpr std::uint16_t kEnvelopeShape = 0;
constexpr std::uint16_t kLfoShape = 1;
constexpr std::int32_t kRectangleStep = 2;
// Part 0's indices.
constexpr std::int32_t kAmountIndex = 8;
constexpr std::int32_t kModeIndex = 217;
constexpr std::int32_t kWaveformIndex = 213;

MapperConnection LfoInto(const MapperConnection& inDestination)
{
    return inDestination.WithSource(kLfoSource, 0);
}

bool InUnitRange(float inValue)
{
    return inValue >= 0.0f && inValue <= 1.0f;
}
} // namespace

ParameterMapperPWMMod::ParameterMapperPWMMod(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                             std::int32_t inProgramNumber)
    : mParameters(inParameters),
      mProgramNumber(inProgramNumber),
      mDestinations{{kEnvelopeSource, 0, 0, kOscillator2, kPulseWidthInput},
                    {kEnvelopeSource, 0, 0, kOscillator1, kPulseWidthInput}},
      mProgram(inProgram)
{
}

ParameterMapperPWMMod::Role ParameterMapperPWMMod::RoleOf(std::int32_t inIndex) const
{
    const std::int32_t part = mProgramNumber - 1;
    if (inIndex == ParameterIndex::ProgramParameterIndex(kModeIndex, part))
        return Role::Mode;
    if (inIndex == ParameterIndex::ProgramParameterIndex(kAmountIndex, part))
        return Role::Amount;
    return Role::Other;
}

bool ParameterMapperPWMMod::Oscillator1TakesModulation()
{
    const std::int32_t index = ParameterIndex::ProgramParameterIndex(kWaveformIndex, mProgramNumber - 1);
    float waveform = kUnknownValue;
    if (ParameterMapper* mapper = mParameters.GetMapper(index))
        waveform = mapper->GetValue(index);
    if (waveform >= 0.0f)
        mParameters.SetStoredValue(index, waveform);
    else
        waveform = mParameters.GetStoredValue(index);
    return StepOf(4, waveform) == kRectangleStep;
}

void ParameterMapperPWMMod::SetValue(std::int32_t inIndex, float inValue)
{
    const bool oscillator1 = Oscillator1TakesModulation();
    switch (RoleOf(inIndex))
    {
        case Role::Mode:
            mMode = StepOf(3, inValue);
            ApplyMode(oscillator1);
            break;
        case Role::Amount: ApplyAmount(inIndex, Sanitise(inValue), oscillator1); break;
        case Role::Other: break;
    }
    if (!oscillator1)
        Vco1WaveMapper::ClearModulation(mProgram, mProgramNumber);
}

void ParameterMapperPWMMod::ApplyMode(bool inOscillator1)
{
    for (std::int32_t d = 0; d < DestinationCount(inOscillator1); ++d)
    {
        switch (mMode)
        {
            case kEnvelope: RouteFrom(mDestinations[d], false); break;
            case kLfo: RouteFrom(mDestinations[d], true); break;
            case kManual: MakeManual(mDestinations[d]); break;
            default: break;
        }
    }
}

void ParameterMapperPWMMod::RouteFrom(const MapperConnection& inDestination, bool inLfo)
{
    const MapperConnection wanted = inLfo ? LfoInto(inDestination) : inDestination;
    const MapperConnection other = inLfo ? inDestination : LfoInto(inDestination);
    const std::uint16_t shape = inLfo ? kLfoShape : kEnvelopeShape;
    const std::int16_t amount = MapperConnection::ToWord(mAmount);
    mProgram.PostModuleParameterFloat(mProgramNumber, inDestination.mDestinationPosition, kPulseWidthParameter, 0.0f,
                                      -1);
    // Exchanging the source keeps the connection's place, so the voices are
    // rewired once rather than torn down and built again.
    if (other.Exists(mProgram, mProgramNumber))
        wanted.PostReplace(mProgram, mProgramNumber, other.mSourcePosition, amount, shape);
    else
        wanted.PostAdd(mProgram, mProgramNumber, amount, shape);
}

void ParameterMapperPWMMod::MakeManual(const MapperConnection& inDestination)
{
    if (!inDestination.PostRemove(mProgram, mProgramNumber))
        LfoInto(inDestination).PostRemove(mProgram, mProgramNumber);
    mProgram.PostModuleParameterFloat(mProgramNumber, inDestination.mDestinationPosition, kPulseWidthParameter,
                                      mAmount, -1);
}

void ParameterMapperPWMMod::ApplyAmount(std::int32_t inIndex, float inValue, bool inOscillator1)
{
    const std::int16_t word = MapperConnection::ToWord(inValue);
    for (std::int32_t d = 0; d < DestinationCount(inOscillator1); ++d)
    {
        const MapperConnection& destination = mDestinations[d];
        switch (mMode)
        {
            case kEnvelope: destination.PostAmount(mProgram, mProgramNumber, word); break;
            case kLfo: LfoInto(destination).PostAmount(mProgram, mProgramNumber, word); break;
            case kManual:
                mProgram.PostModuleParameterFloat(mProgramNumber, destination.mDestinationPosition,
                                                  kPulseWidthParameter, inValue, inIndex);
                break;
            default: break;
        }
    }
    // The running oscillator hears the depth as well; the patch keeps the
    // manual width, which the connection overrides while it exists.
    if (mMode == kEnvelope || mMode == kLfo)
        mProgram.PostModuleParameterUnstored(mProgramNumber, kOscillator2, kPulseWidthParameter, word, inIndex);
    mAmount = inValue;
}

float ParameterMapperPWMMod::GetValue(std::int32_t inIndex)
{
    const MapperConnection& envelope = mDestinations[0];
    const MapperConnection lfo = LfoInto(envelope);
    switch (RoleOf(inIndex))
    {
        case Role::Mode:
            if (envelope.Exists(mProgram, mProgramNumber))
            {
                mMode = kEnvelope;
                return 0.0f;
            }
            if (lfo.Exists(mProgram, mProgramNumber))
            {
                mMode = kLfo;
                return 1.0f;
            }
            mMode = kManual;
            return 0.5f;
        case Role::Amount: mAmount = ReadAmount(); return mAmount;
        case Role::Other: break;
    }
    return kUnknownValue;
}

float ParameterMapperPWMMod::ReadAmount()
{
    const MapperConnection& envelope = mDestinations[0];
    const MapperConnection lfo = LfoInto(envelope);
    auto manualWidth = [this] {
        int length = 0;
        const std::uint16_t* block = mProgram.GetModulePatchData(mProgramNumber, kOscillator2, length);
        if (block == nullptr || kPulseWidthParameter >= length)
            return mAmount;
        return MapperConnection::ToValue(static_cast<std::int16_t>(block[kPulseWidthParameter]));
    };
    switch (mMode)
    {
        case kEnvelope: return MapperConnection::ToValue(envelope.GetAmount(mProgram, mProgramNumber));
        case kLfo: return MapperConnection::ToValue(lfo.GetAmount(mProgram, mProgramNumber));
        case kManual: return manualWidth();
        case kUnset:
            if (envelope.Exists(mProgram, mProgramNumber))
                return MapperConnection::ToValue(envelope.GetAmount(mProgram, mProgramNumber));
            if (lfo.Exists(mProgram, mProgramNumber))
                return MapperConnection::ToValue(lfo.GetAmount(mProgram, mProgramNumber));
            return manualWidth();
        default: return mAmount;
    }
}

std::string ParameterMapperPWMMod::GetName(std::int32_t inIndex)
{
    const char* const prefix = mProgramNumber == 2 ? "PROG2_" : "PROG1_";
    switch (RoleOf(inIndex))
    {
        case Role::Amount: return std::string(prefix) + "OscPwmM";
        case Role::Mode: return std::string(prefix) + "OscPwmS";
        case Role::Other: break;
    }
    return {};
}

std::string ParameterMapperPWMMod::GetDisplayName(std::int32_t inIndex)
{
    if (RoleOf(inIndex) != Role::Amount)
        return "VCO PW Mode";
    switch (mMode)
    {
        case kEnvelope: return "Env1 PW Mod Amount";
        case kManual: return "PW";
        case kLfo: return "LFO PW Mod Amount";
        default: return {};
    }
}

void ParameterMapperPWMMod::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    constexpr const char* kModeTexts[] = {"Env 1 Mod", "Manual", "LFO Mod"};
    if (outText.empty())
        return;
    if (RoleOf(inIndex) == Role::Mode && InUnitRange(inValue))
        std::snprintf(outText.data(), outText.size(), "%s", kModeTexts[StepOf(3, inValue)]);
    else
        ParameterMapper::ValueToText(inIndex, inValue, outText);
}
} // namespace Brevoni::Processor
