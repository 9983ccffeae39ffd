#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 28, the stereo delay of an effect unit: two feedback delay
// lines with cross-feedback, a damping filter and soft saturation in the
// loop, times that can follow the tempo, and a left/right link. Times are
// counted in samples at 44.1 kHz and played at the engine's rate, so an echo
// keeps its length in any session; each channel's memory holds the longest
// time, four seconds, up to 192 kHz (sixteen seconds at 48 kHz) and lives
// inside the module, so it takes the long-buffer pool class.
class StereoDelayModule : public KernelModule
{
public:
    static constexpr int kModuleType = 28;
    static constexpr int kOutputCount = 2;
    static constexpr int kLineLength = 768000;
    static constexpr int kFirstParameter = 7;
    static constexpr int kLastParameter = 20;

    // Where the decoded parameters sit in the position's record.
    enum RecordValue : int
    {
        kTimeLeft = 0, // samples at 44.1 kHz
        kTimeRight,
        kDivisionLeft, // integer
        kDivisionRight,
        kFeedbackLeft,
        kFeedbackRight,
        kCrossLeft,
        kCrossRight,
        kStored13, // integer
        kDampingFrequency,
        kStored15,
        kLink, // integer
        kDryWet,
        kSync, // integer
        kOutputGain,
        kBypass // integer
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &StereoDelayModule::Init;
        operations.mSetParameter = &StereoDelayModule::SetParameter;
        operations.mConstruct = &StereoDelayModule::Construct;
        operations.mProcess = &StereoDelayModule::Process;
        operations.mOutputs = &StereoDelayModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // The delay a channel is heading for this block, in the engine's samples
    // (linked, the right channel heads for the left time); times beyond the
    // line, tempo-locked ones at a slow tempo or the longest above 192 kHz,
    // are kept inside it.
    static double TargetTime(const ModuleParameters& inRecord, const EngineContext& inContext, int inChannel);

    struct Channel
    {
        // The memory is not cleared when a module is built (that would be
        // 12 MB on the audio thread); samples not yet written since then read
        // as silence instead.
        double Read(int inIndex) const { return inIndex < mWritten ? mLine[inIndex] : 0.0; }

        std::int32_t mWriteIndex;
        std::int32_t mWritten;
        double mAllpassState;
        double mBand;
        double mLow;
        double mCross;
        double mGlidedTime;
        // How many of the latest samples written into the line were exact
        // zeros: once they cover all that was written, the line is silent.
        std::int32_t mZeroRun;
        double mLine[kLineLength];
    };

    ModuleOutput mOutputs[kOutputCount];
    float mWetShare;
    // The time scale the glided times were counted at: a host that moves the
    // engine to another rate gets the same echo at once, not after a glide.
    double mTimeScale;
    Channel mChannels[2];

private:
    static void Decode(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                       ModuleParameters* ioRecord, const EngineContext* inContext, bool inFollowLink);
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // Whether silence in leaves the lines and filters as they are: the
    // block's outputs are then zeros and only the times glide on.
    bool IsAtRest() const;
    void FollowRate(const EngineContext& inContext);
    void AdvanceAtRest(const double* inTargets, float* const* outOutputs);
};
} // namespace tarsine
