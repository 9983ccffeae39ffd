#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 7, the last stage of a voice: scales the voice's sound by its
// level (envelope with tremolo, ramped over the block, plus an optional
// audio-rate envelope) and adds it into its program's stereo pair. The voice
// hands it the pair before every block.
class VoiceAmplifierModule : public KernelModule
{
public:
    static constexpr int kModuleType = 7;
    static constexpr int kOutputCount = 3;
    // The voice sum's headroom.
    static constexpr float kVoiceScale = 0.125f;

    enum RecordValue
    {
        kReportedValue = 0,
        kGainValue,
        kParameter8Value,
        kParameter9Value,
        kParameter10Value,
        kDcPoleValue,
        kDcComplementValue,
        kLowPassBValue,
        kLowPassKValue,
        // The rate the four values above were taken for.
        kCoefficientRateValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &VoiceAmplifierModule::Init;
        operations.mSetParameter = &VoiceAmplifierModule::SetParameter;
        operations.mConstruct = &VoiceAmplifierModule::Construct;
        operations.mProcess = &VoiceAmplifierModule::Process;
        operations.mOutputs = &VoiceAmplifierModule::Outputs;
        operations.mSetMixBuffers = &VoiceAmplifierModule::SetMixBuffers;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    ModuleOutput mOutputs[kOutputCount];
    float* mLeft;
    float* mRight;
    double mDcState;
    float mLowPassInput;
    float mLowPassOutput;
    float mPreviousLevel;
    std::int32_t mStarted;

private:
    struct Inputs;

    static void SetRateCoefficients(ModuleParameters& ioRecord, float inSampleRate);
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);
    static void SetMixBuffers(KernelModule* ioModule, float* inLeft, float* inRight);

    void Mix(const Inputs& inInputs, float inLevel);
};
} // namespace tarsine
