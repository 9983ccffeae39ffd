#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 34, the "Param EQ" kind of a voice's effect lines: a low shelf,
// two peaks and a high shelf in series, each with its own switch, then dry/wet
// mix and output level. Inputs 2..11 modulate the band frequencies (in
// semitones), gains and Qs.
class ParametricEqualiserModule : public KernelModule
{
public:
    static constexpr int kModuleType = 34;
    static constexpr int kInputCount = 12;
    static constexpr int kBandCount = 4;
    static constexpr float kLowestFrequency = 20.0f;
    static constexpr float kHighestFrequency = 20000.0f;
    // Each block a peak or the high shelf moves this share of the way to its
    // frequency target.
    static constexpr float kFrequencyGlide = 0.0436965f;

    // Where the record keeps its values (the parameter indices).
    enum RecordValue
    {
        kLowShelfFrequency = 7,
        kLowShelfGain = 8,
        kPeak1Frequency = 9,
        kPeak1Gain = 10,
        kPeak1Q = 11,
        kPeak2Frequency = 12,
        kPeak2Gain = 13,
        kPeak2Q = 14,
        kHighShelfFrequency = 15,
        kHighShelfGain = 16,
        kFirstBandSwitch = 17,
        kMix = 21,
        kReportedWord = 22,
        kOutputGain = 23,
        kBypass = 24
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &ParametricEqualiserModule::Init;
        operations.mSetParameter = &ParametricEqualiserModule::SetParameter;
        operations.mConstruct = &ParametricEqualiserModule::Construct;
        operations.mProcess = &ParametricEqualiserModule::Process;
        operations.mOutputs = &ParametricEqualiserModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 2;
        return operations;
    }

    struct BandState
    {
        double mX1;
        double mX2;
        double mY1;
        double mY2;
    };

    ModuleOutput mOutputs[2];
    // Working values of the block; the peak and high-shelf frequencies glide
    // from block to block.
    float mFrequency[kBandCount];
    float mGain[kBandCount];
    float mQ[kBandCount];
    BandState mBands[kBandCount];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    void UpdateWorkingValues(const float* inControls);
    void Render(const float* inSamples, float inInputGain, float* outSamples);
};
} // namespace tarsine
