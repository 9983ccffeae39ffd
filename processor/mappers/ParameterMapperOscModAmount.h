#pragma once

#include "processor/mappers/MapperConnection.h"
#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// Pitch modulation depth of one source (LFO or envelope 1) into the two
// oscillators of a part. The routing mode, set by the part's modulation
// select, decides which oscillator gets the depth and which gets 0.
class ParameterMapperOscModAmount : public ParameterMapper
{
public:
    enum Mode : std::int32_t
    {
        kOscillator2 = 0,
        kBoth = 1,
        kOscillator1 = 2,
    };

    // inToOscillator1 and inToOscillator2 are in program inProgramNumber.
    ParameterMapperOscModAmount(std::string inKey, std::string inDisplayName, tarsine::OrvelleKernelProgram& inProgram,
                                std::int32_t inProgramNumber, const MapperConnection& inToOscillator1,
                                const MapperConnection& inToOscillator2);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // The depth into oscillator 1, 0 while it is missing: with the
    // modulation routed to oscillator 2 only, this reads 0.
    float GetValue(std::int32_t inIndex) override;

    void SetMode(std::int32_t inMode) { mMode = inMode; }
    std::int32_t GetMode() const { return mMode; }

private:
    std::int32_t mProgramNumber;
    MapperConnection mToOscillator1;
    MapperConnection mToOscillator2;
    std::int32_t mMode = kBoth;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
