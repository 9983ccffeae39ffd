#pragma once

#include "processor/kernel/SoftwareKernel.h"

namespace tarsine
{
// The instrument's kernel: the engine plus its global section, the records
// shared by all programs. It decodes the global switch (position 32) and the
// multi setup (position 33), which says which programs are in use and gives
// the two parts their key ranges.
class TarsineKernel : public SoftwareKernel
{
public:
    static constexpr int kGlobalSwitchPosition = 32;

protected:
    void LoadGlobalModuleBlock(int inPosition, int inWordCount, const std::int16_t* inWords) override;
    void SetGlobalModuleParameter(int inPosition, int inIndex, std::int16_t inValue, float* outDisplayValue,
                                  int* outDisplayKind) override;

private:
    // The parts (programs 0 and 1) accept only the keys of their record.
    void ApplyKeyRanges(const ModuleParameters& inMultiSetup);
};
} // namespace tarsine
