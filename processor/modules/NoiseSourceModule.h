#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 44, one per program: up to five noise signals, each one of
// four kinds: two recorded loops, white noise, and a short recorded loop with
// a small positive dither. Outputs of the same kind share one read position
// or generator, in output order.
class NoiseSourceModule : public KernelModule
{
public:
    static constexpr int kModuleType = 44;
    static constexpr int kOutputCount = 5;
    // Tables follow the sample rate only while parameter 3 holds this.
    static constexpr std::int32_t kRateChosenTables = 8;

    enum Kind : std::int32_t
    {
        kOff = -1,
        kLoopA = 0,
        kLoopB = 1,
        kWhite = 2,
        kShortLoop = 3
    };

    enum RecordValue
    {
        kTableSwitchValue = 0,
        kFirstLevelValue,
        kFirstKindValue = kFirstLevelValue + kOutputCount,
        kTableSetValue = kFirstKindValue + kOutputCount,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &NoiseSourceModule::Init;
        operations.mSetParameter = &NoiseSourceModule::SetParameter;
        operations.mConstruct = &NoiseSourceModule::Construct;
        operations.mProcess = &NoiseSourceModule::Process;
        operations.mOutputs = &NoiseSourceModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    ModuleOutput mOutputs[kOutputCount];
    std::int32_t mPositionA;
    std::int32_t mPositionB;
    std::int32_t mPositionShort;
    std::uint32_t mWhiteState;
    std::uint32_t mDitherState;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // Picks the loops of the sample rate; rates outside both sets keep the
    // last choice.
    static void ChooseTables(ModuleParameters& ioRecord, const EngineContext& inContext);
    void RenderLoop(const float* inLoop, std::int32_t& ioPosition, int inLength, float inLevel, float* outSamples);
    void RenderWhite(float inLevel, float* outSamples);
    void RenderShortLoop(const float* inLoop, float inLevel, float* outSamples);
};
} // namespace tarsine
