#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 4, two per voice: a resonant four-stage ladder low-pass (12 or
// 24 dB per octave) or a one-pole high-pass, with cutoff and resonance
// smoothed per block and modulated by two control inputs and an audio input.
class VoiceFilterModule : public KernelModule
{
public:
    static constexpr int kModuleType = 4;
    static constexpr float kLowestQ = 0.00001f;
    static constexpr float kHighestQ = 3.5f;
    static constexpr float kLowestHighPass = 5.0f;

    enum Algorithm : std::int32_t
    {
        kHighPass = 0,
        kLadder = 2
    };

    enum RecordValue
    {
        kModelValue = 0,
        kCutoffValue,
        kResonanceValue,
        kParameter9Value,
        kParameter10Value,
        kModeValue,
        kParameter12Value,
        kInputGainValue,
        kParameter14Value,
        kParameter15Value,
        kParameter16Value,
        kAlgorithmValue,
        // Weights of the ladder's second and fourth stage in the output.
        kSecondStageValue,
        kFourthStageValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &VoiceFilterModule::Init;
        operations.mSetParameter = &VoiceFilterModule::SetParameter;
        operations.mConstruct = &VoiceFilterModule::Construct;
        operations.mProcess = &VoiceFilterModule::Process;
        operations.mOutputs = &VoiceFilterModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 1;
        return operations;
    }

    // The block's resonance and the high-pass cutoff after their limits.
    float GetQ() const { return mQ; }
    float GetHighPassCutoff() const { return mHighPassCutoff; }

    // A block in two steps, so that the kernel can run the filters of several
    // voices side by side: each filter's serial chain leaves the processor
    // idle most of the time, and chains of different voices overlap.
    // Prepare reads inputs and controls as Process does and reports whether
    // a filter run is pending; RunPrepared runs the pending runs of inCount
    // filters, in any mix of algorithms, each exactly as Process would.
    static bool Prepare(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static void RunPrepared(VoiceFilterModule* const* inFilters, int inCount);
    // A filter running alone leaves the processor mostly idle; the voice's
    // next filter can run in its shadow, sample by sample, if it was prepared
    // before the first one ran, which it can be unless its audio modulation
    // (copied by Prepare) is the first one's output. RunPreparedPair runs
    // inFirst and then inSecond (null: none) exactly as one after the other.
    static bool CanPrepareBeforeRunOf(const VoiceFilterModule& inEarlier, ModuleOutput* const* inInputs,
                                      const InputCount* inInputCounts);
    static void RunPreparedPair(VoiceFilterModule* inFirst, VoiceFilterModule* inSecond);
    // Filters run side by side at most.
    static constexpr int kLanes = 8;

    static constexpr int kBlockSize = 32;

    // What Prepare leaves for the run.
    struct Block
    {
        float mSampleRate = 44100.0f;
        float mCutoff = 0.0f;
        float mQ = 0.0f;
        float mAudio[kBlockSize] = {};
        const float* mInput = nullptr;
        std::int32_t mAlgorithm = kHighPass;
        // The block's targets: the ladder's g and k, or the high-pass h.
        float mG = 0.0f;
        float mK = 0.0f;
        float mH = 0.0f;
    };

    ModuleOutput mOutput;
    double mStages[5];
    double mFeedback;
    float mPreviousG;
    float mPreviousK;
    double mSmoothedInput;
    double mPreviousInput;
    double mLowPass;
    float mPreviousH;
    float mSmoothedCutoff;
    float mCutoffFollower;
    float mSmoothedResonance;
    float mQ;
    float mHighPassCutoff;
    Block mBlock;

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    static float ConvertCutoff(ModuleParameters& ioRecord, float inFraction);
    static float ConvertResonance(const ModuleParameters& inRecord, float inFraction);
    static void ApplyMode(ModuleParameters& ioRecord);

    void ComputeLadderTargets();
    void ComputeHighPassTarget();
    static void RunLadders(VoiceFilterModule* const* inFilters, int inCount);
    static void RunHighPasses(VoiceFilterModule* const* inFilters, int inCount);
};
} // namespace tarsine
