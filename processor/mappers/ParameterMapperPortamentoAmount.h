#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// The portamento time, the glide of the voice controller (parameter 20 of
// position 1). The portamento switch decides where it goes: both parts
// (on), nowhere (off), or the first part only (up).
class ParameterMapperPortamentoAmount : public ParameterMapper
{
public:
    enum Mode : std::int32_t
    {
        kOn = 0,
        kOff = 1,
        kUp = 2,
    };

    ParameterMapperPortamentoAmount(std::string inKey, std::string inDisplayName,
                                    tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    // The glide is written as it is set and never read back.
    float GetValue(std::int32_t inIndex) override;

    void SetMode(std::int32_t inMode) { mMode = inMode; }
    std::int32_t GetMode() const { return mMode; }

    // Posts inTime as the glide of program inProgramNumber.
    static void PostGlide(tarsine::OrvelleKernelProgram& ioProgram, std::int32_t inProgramNumber, float inTime,
                          std::int32_t inTag);

private:
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mMode = kOn;
};
} // namespace Brevoni::Processor
