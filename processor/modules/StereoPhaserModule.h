#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 40, the stereo phaser of an effect unit: one six-stage allpass
// chain per channel, each swept by its own LFO and fed back on itself; linked,
// each side also hears the other side's chain.
class StereoPhaserModule : public KernelModule
{
public:
    static constexpr int kModuleType = 40;
    // The third output exists for the slot's wiring and stays silent.
    static constexpr int kOutputCount = 3;
    static constexpr int kStageCount = 6;
    static constexpr int kFirstParameter = 7;
    static constexpr int kLastParameter = 29;
    static constexpr float kLowestCutoff = 10.0f;
    static constexpr float kHighestCutoff = 16000.0f;

    // Where the decoded parameters sit in the position's record.
    enum RecordValue : int
    {
        kStored7 = 0,
        kFeedbackLeft,
        kCentreLeft, // Hz
        kDepthLeft,
        kShapeLeft, // integer
        kRateLeft,  // Hz
        kFeedbackRight,
        kCentreRight,
        kDepthRight,
        kShapeRight,
        kRateRight,
        kStored18,
        kStored19, // integer
        kSync,     // integer
        kLink,     // integer, set by parameters 21 and 22
        kStored23,
        kStored24,
        kDryWet,
        kStored26, // integer
        kStored27, // integer
        kOutputGain,
        kBypass, // integer
        kDivisionLeft,
        kDivisionRight
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &StereoPhaserModule::Init;
        operations.mSetParameter = &StereoPhaserModule::SetParameter;
        operations.mConstruct = &StereoPhaserModule::Construct;
        operations.mProcess = &StereoPhaserModule::Process;
        operations.mOutputs = &StereoPhaserModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // Cycles per second of one LFO this block (its own rate, or the tempo's).
    static float LfoRate(const ModuleParameters& inRecord, const EngineContext& inContext, int inChannel);

    struct Chain
    {
        double mStages[kStageCount];
        double mPreviousInputs[kStageCount];
        // The chain's last output, fed back into its first stage.
        double mOutput;
    };

    ModuleOutput mOutputs[kOutputCount];
    std::uint32_t mPhases[2];
    Chain mChains[2];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // Whether every stage is silent, so that silence in gives silence out
    // and leaves the stages as they are: only the sweeps move on.
    bool IsAtRest() const;
};
} // namespace tarsine
