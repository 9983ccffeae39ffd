#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 29, the reverb of an effect unit: a pre-delay per side feeding
// eight delay lines that are mixed back into each other through filtered
// feedback, with slowly wandering read positions for the outputs.
class ReverbModule : public KernelModule
{
public:
    static constexpr int kModuleType = 29;
    static constexpr int kOutputCount = 2;
    static constexpr int kLineCount = 8;
    static constexpr int kLineLength = 8192;
    static constexpr int kPreDelayLength = 96000;
    static constexpr int kFirstParameter = 7;
    static constexpr int kLastParameter = 16;
    // Audio inputs 0 and 1, then the control inputs the network reads.
    static constexpr int kControlInputCount = 4;

    // Where the decoded parameters sit in the position's record.
    enum RecordValue : int
    {
        kFeedback = 0,
        kStored8,
        kDampingFrequency, // Hz
        kStored10,
        kHighPassFrequency, // Hz
        kPreDelay,          // ms
        kMix,
        kStereo, // integer
        kOutputGain,
        kBypass // integer
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &ReverbModule::Init;
        operations.mSetParameter = &ReverbModule::SetParameter;
        operations.mConstruct = &ReverbModule::Construct;
        operations.mProcess = &ReverbModule::Process;
        operations.mOutputs = &ReverbModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    struct Line
    {
        double mTarget;
        double mOffset;
        // The last interpolated read, which the outputs hear.
        double mOutput;
        double mHighInputs[2];
        double mHighOutputs[2];
        double mLow;
    };

    ModuleOutput mOutputs[kOutputCount];
    Line mLines[kLineCount];
    std::uint32_t mRandom;
    std::uint32_t mSampleCounter;
    // The memory is not cleared when a module is built (2 MB on the audio
    // thread); a position not yet written since then reads as silence.
    std::int32_t mWriteIndex;
    std::int32_t mWritten;
    std::int32_t mPreDelayIndex;
    std::int32_t mPreDelayWritten;
    float mSmoothedMix;
    float mSmoothedPreDelay;
    // How many of the latest samples written into the network and into the
    // pre-delay were exact zeros: once they cover all that was written, the
    // memory holds only silence.
    std::int32_t mNetworkZeroRun;
    std::int32_t mPreDelayZeroRun;
    double mNetwork[kLineCount][kLineLength];
    double mPreDelayLines[2][kPreDelayLength];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    double ReadNetwork(int inLine, int inIndex) const
    {
        return inIndex < mWritten ? mNetwork[inLine][inIndex] : 0.0;
    }
    double ReadPreDelay(int inSide, int inIndex) const
    {
        return inIndex < mPreDelayWritten ? mPreDelayLines[inSide][inIndex] : 0.0;
    }
    // Runs one sample and answers whether it wrote sound into the network.
    bool RunSample(double inLeft, double inRight, int inDelay, const double* inHighPass, double inLowPass,
                   double inFeedback);
    // The lines' random wander, which goes on whatever the reverb hears.
    void MoveOffsets();
    // Whether silence in leaves every line, filter and memory as it is: the
    // block's outputs are then zeros and only the clocks move on.
    bool IsAtRest() const;
    void AdvanceAtRest(float* const* outOutputs);
    void CountZeroRuns(bool inSilentInput, bool inSilentNetwork);
};
} // namespace tarsine
