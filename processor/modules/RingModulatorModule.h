#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 13, the "Ring Mod" kind of a voice's effect lines: multiplies
// the voice by an internal sine carrier (or by a second audio signal), takes
// out the DC that the carrier's offset leaves and mixes with the dry signal.
// Input 0 only enables the module; input 1 is the voice, input 2 an optional
// audio modulator, inputs 3 and 4 modulate frequency and amount.
class RingModulatorModule : public KernelModule
{
public:
    static constexpr int kModuleType = 13;
    static constexpr int kInputCount = 6;
    static constexpr float kHighestFrequency = 3000.0f;

    // Where the record keeps its values (parameter indices where they match).
    enum RecordValue
    {
        kReportedWord = 3,
        kBaseFrequency = 7,
        kAmount = 8,
        kReportedSwitch = 14,
        kMix = 15,
        kOutputGain = 16,
        kBypass = 17,
        // Set once bypass is turned off: from then on the mix jumps.
        kJumpFlag = 18
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &RingModulatorModule::Init;
        operations.mSetParameter = &RingModulatorModule::SetParameter;
        operations.mConstruct = &RingModulatorModule::Construct;
        operations.mProcess = &RingModulatorModule::Process;
        operations.mOutputs = &RingModulatorModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 1;
        return operations;
    }

    ModuleOutput mOutput;
    double mCosine;
    double mSine;
    double mDcState;
    double mDcPole;
    double mDcGain;
    // The rate the DC tracker's pole was taken for: a host may change the
    // rate without building the module again.
    float mDcRate;
    float mFrequency;
    float mModulatedAmount;
    float mWet;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    void FollowSampleRate();
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    void RenderCarrier(const float* inVoice, float inVoiceGain, float* outSamples);
};
} // namespace tarsine
