#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// Pulse-width modulation of one part, one object at two indices: the mode
// (envelope 1, manual, LFO) and the amount. In the modulated modes the
// amount is the depth of a connection from envelope 1 or the delayed LFO into
// the oscillators' pulse-width inputs; in manual mode it is the pulse width
// itself. Oscillator 2 always follows; oscillator 1 only while its waveform
// is the rectangle.
class ParameterMapperPWMMod : public ParameterMapper
{
public:
    enum Mode : std::int32_t
    {
        kUnset = -1,
        kEnvelope = 0,
        kManual = 1,
        kLfo = 2,
    };

    ParameterMapperPWMMod(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                          std::int32_t inProgramNumber);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    std::int32_t GetMode() const { return mMode; }

private:
    enum class Role
    {
        Other,
        Mode,
        Amount,
    };

    Role RoleOf(std::int32_t inIndex) const;
    bool Oscillator1TakesModulation();
    // Oscillator 2's input first, then oscillator 1's when it takes modulation.
    std::int32_t DestinationCount(bool inOscillator1) const { return inOscillator1 ? 2 : 1; }
    void ApplyMode(bool inOscillator1);
    void RouteFrom(const MapperConnection& inDestination, bool inLfo);
    void MakeManual(const MapperConnection& inDestination);
    void ApplyAmount(std::int32_t inIndex, float inValue, bool inOscillator1);
    float ReadAmount();

    ParameterMapping& mParameters;
    std::int32_t mProgramNumber;
    // Envelope 1 into each destination; the LFO connections differ only in
    // their source.
    MapperConnection mDestinations[2];
    float mAmount = 0.0f;
    std::int32_t mMode = kUnset;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
