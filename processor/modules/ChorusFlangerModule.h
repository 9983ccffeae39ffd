#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 24, the chorus flanger: up to four taps of a delay line swept by
// sine LFOs, with feedback. A voice's effect line runs it on one input (mono
// path, 1 to 4 taps); a module slot runs it on both inputs (stereo path, four
// taps per side with a damped feedback). Inputs 2..5 modulate delay, rate,
// amount and feedback.
class ChorusFlangerModule : public KernelModule
{
public:
    static constexpr int kModuleType = 24;
    static constexpr int kInputCount = 6;
    static constexpr int kLineCount = 8;
    // Delays and tap offsets are counted in samples at 44.1 kHz and played at
    // the engine's rate. A line of kLineLength holds the longest delay up to
    // about 100 kHz; above that the lines use their whole memory, which holds
    // it up to 192 kHz. Below, the memory a voice touches stays as small as
    // the rates most sessions run at need.
    static constexpr int kLineLength = 8192;
    static constexpr int kLongLineLength = 2 * kLineLength;
    static constexpr int kLfoCount = 4;
    // The longest delay the glide may head for, in samples at 44.1 kHz.
    static constexpr float kLongestDelay = kLineLength - 1;
    static constexpr float kLargestFeedback = 0.99f;
    // Written into fresh pool storage once its state has been set up; the
    // spread and wet glides are carried from one use of the storage to the
    // next.
    static constexpr std::int32_t kSetUpMarker = 143943;

    // Where the record keeps its values (the parameter indices, then the
    // tempo division the rate parameter also sets).
    enum RecordValue
    {
        kTapCount = 7,
        kDelay = 8,
        kRate = 9,
        kAmount = 10,
        kStoredNumber = 11,
        kFeedback = 12,
        kSpread = 13,
        kStoredSwitch = 14,
        kSync = 16,
        kMix = 17,
        kOutputGain = 18,
        kBypass = 19,
        kDivision = 20
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &ChorusFlangerModule::Init;
        operations.mSetParameter = &ChorusFlangerModule::SetParameter;
        operations.mConstruct = &ChorusFlangerModule::Construct;
        operations.mProcess = &ChorusFlangerModule::Process;
        operations.mOutputs = &ChorusFlangerModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 2;
        return operations;
    }

    float GetDelay() const { return mDelay; }
    float GetFeedback() const { return mFeedback; }
    float GetSpread() const { return mSpread; }
    float GetWet() const { return mWet; }

    ModuleOutput mOutputs[2];
    std::int32_t mMarker;
    // The length of line in use at the engine's rate, kLineLength or
    // kLongLineLength.
    std::int32_t mLineLength;
    std::int32_t mWriteIndex[kLineCount];
    // Samples written into each line since construction (at most its
    // length): older positions still hold an earlier voice's sound and read
    // as silence, so that the memory never has to be cleared.
    std::int32_t mWritten[kLineCount];
    double mAllpassState[kLineCount];
    double mDampingInput[kLineCount];
    double mDampingOutput[kLineCount];
    double mLfoPhase[kLfoCount];
    // How many of the latest samples written into each line were exact
    // zeros: once they cover all that was written, the line is silent.
    std::int32_t mZeroRun[kLineCount];
    float mWet;
    float mDelay;
    float mRate;
    float mAmount;
    float mFeedback;
    float mSpread;
    double mLines[kLineCount][kLongLineLength];

private:
    struct BlockSettings;

    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // A rate that needs the other line length starts the lines again from
    // silence: what they held was laid out for the old length.
    void FollowRate();
    void StartLines();
    void UpdateGlides(const float* inControls);
    void RenderMono(const BlockSettings& inSettings, const float* inSamples, float* outSamples);
    void RenderStereo(const BlockSettings& inSettings, const float* const* inSamples, float* const* outSamples);
    // The stereo sweeps' phase steps per sample, each LFO spread from the last.
    void StereoSteps(const BlockSettings& inSettings, double* outSteps) const;
    // Whether silence in leaves every line and filter of the stereo chorus as
    // it is: the block's outputs are then zeros and only the sweeps move on.
    bool IsAtRest() const;
    void AdvanceAtRest(const BlockSettings& inSettings, float* const* outSamples);

    double ReadLine(int inLine, int inPosition) const;
    double ReadAllpass(int inLine, float inDelay);
    double ReadFeedback(int inLine, double inTimeScale) const;
    void WriteLine(int inLine, double inValue);
};
} // namespace tarsine
