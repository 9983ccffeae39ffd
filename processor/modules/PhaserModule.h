#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 38, the per-voice phaser: six saturating first-order allpass
// stages swept by an LFO around a centre frequency, the output of the last
// used stage fed back into the first. Inputs 2..5 modulate rate, centre,
// feedback and sweep depth.
class PhaserModule : public KernelModule
{
public:
    static constexpr int kModuleType = 38;
    static constexpr int kInputCount = 6;
    static constexpr int kStageCount = 6;
    static constexpr float kLowestCutoff = 10.0f;
    static constexpr float kHighestCutoff = 16000.0f;

    // Where the record keeps its values (the parameter indices, then the
    // tempo division the rate parameter also sets).
    enum RecordValue
    {
        kStages = 7,
        kFeedback = 8,
        kSweepStart = 9,
        kSweepAmount = 10,
        kRate = 11,
        kStoredSwitch = 12,
        kMix = 13,
        kLfoShape = 14,
        kStoredNumber = 15,
        kStoredWord = 16,
        kSync = 17,
        kOutputGain = 18,
        kBypass = 19,
        kDivision = 20
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &PhaserModule::Init;
        operations.mSetParameter = &PhaserModule::SetParameter;
        operations.mConstruct = &PhaserModule::Construct;
        operations.mProcess = &PhaserModule::Process;
        operations.mOutputs = &PhaserModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 3;
        return operations;
    }

    float GetCutoff() const { return mCutoff; }

    ModuleOutput mOutputs[3];
    std::uint32_t mLfoPhase;
    float mRate;
    float mCentre;
    float mCutoff;
    float mDepth;
    float mWet;
    double mStageStates[kStageCount];
    double mStageInputs[kStageCount];
    double mFedBack;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    void UpdateSweep(const float* inControls);
    void Render(const float* inSamples, float inInputGain, float inFeedback, float* outSamples);
};
} // namespace tarsine
