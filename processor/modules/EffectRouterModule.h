#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
class ConnectionManager;
class ModuleSlot;

// Module type 48, the end of the global section: mixes the programs' stereo
// pairs into three buses, runs the three effect slots in series with their
// returns, and taps them into the kernel's final left and right (outputs 6
// and 7).
class EffectRouterModule : public KernelModule
{
public:
    static constexpr int kModuleType = 48;
    static constexpr int kOutputCount = 8;
    static constexpr int kSlotCount = 3;
    static constexpr int kPairCount = 4;
    static constexpr int kFinalLeft = 6;
    static constexpr int kFinalRight = 7;

    // Record values: per input pair its level and its three sends, then the
    // returns of slots 1 and 2, the three taps and the master gain.
    enum RecordValue
    {
        kFirstPairValue = 0,
        kReturn1Value = 16,
        kReturn2Value = 17,
        kFirstTapValue = 18,
        kMasterValue = 21,
        kRecordValueCount = 22
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &EffectRouterModule::Init;
        operations.mProcess = &EffectRouterModule::Process;
        operations.mOutputs = &EffectRouterModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // The slots it runs and the global wiring they are run with.
    void ConnectSlots(ModuleSlot* const* inSlots, const int* inPositions, const ConnectionManager* inManager,
                      ModuleOutput* const* inInputs);

    ModuleOutput mOutputs[kOutputCount];
    ModuleSlot* mSlots[kSlotCount];
    int mSlotPositions[kSlotCount];
    const ConnectionManager* mManager;
    ModuleOutput* const* mGlobalInputs;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // Whether the block's inputs are silent and every slot merely passes its
    // input on, so that all outputs stay zero and no slot needs to run.
    bool PassesSilenceOnly(const float* const* inInputs) const;
    // Runs slot inSlot and answers its two outputs (null for silence).
    void RunSlot(int inSlot, const float*& outLeft, const float*& outRight);
};
} // namespace tarsine
