#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 32, the per-voice distortion: one of seven waveshapers behind a
// shared input stage (drive, bias) and, for most models, a feedback path
// through a saturating one-pole mix; then dry/wet and output level. Inputs 2
// and 3 modulate drive and feedback.
class DistortionModule : public KernelModule
{
public:
    static constexpr int kModuleType = 32;
    static constexpr int kInputCount = 4;
    static constexpr int kModelCount = 7;
    static constexpr int kRingSize = 23;

    enum Model : std::int32_t
    {
        kSaturation = 0,
        kClean = 1,
        kSoftClipper = 2,
        kSineFolder = 3,
        kCubicClipper = 4,
        kDryOnly = 5,
        kHalfWaveLimiter = 6
    };

    // Where the record keeps its values (the parameter indices, then the
    // drive fraction the model's curve was applied to).
    enum RecordValue
    {
        kFeedback = 7,
        kDrive = 8,
        kModel = 9,
        kStoredValue = 10,
        kSmoothing = 11,
        kQuality = 12,
        kStoredSwitch = 13,
        kMix = 14,
        kBias = 15,
        kModelFactor = 16,
        kOutputGain = 17,
        kBypass = 18,
        kDriveFraction = 19
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &DistortionModule::Init;
        operations.mSetParameter = &DistortionModule::SetParameter;
        operations.mConstruct = &DistortionModule::Construct;
        operations.mProcess = &DistortionModule::Process;
        operations.mOutputs = &DistortionModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kBuffer;
        operations.mOutputCount = 2;
        return operations;
    }

    // The symmetrical soft-clipping curve of model 2.
    static float SoftClip(float inValue);

    ModuleOutput mOutputs[2];
    // The two stages of model 0's fourfold oversampling. Each entry is kept
    // twice, kRingSize apart, so that the filter reads the ring in one run.
    double mRings[2][2 * kRingSize];
    std::int32_t mRingPositions[2];
    // The DC of the shaper's input and of its output are followed apart: one
    // state serving both would settle between them and leave a constant
    // input's DC at the output.
    double mInputDc;
    double mOutputDc;
    double mDcPole;
    double mDcGain;
    // The rate the DC tracker's pole was taken for: a host may change the
    // rate without building the module again.
    float mDcRate;
    float mFeedbackState;
    float mWet;
    float mModulatedDrive;
    float mModulatedFeedback;

private:
    struct BlockSettings;

    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    void FollowSampleRate();
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    void RenderSaturation(const BlockSettings& inSettings, const float* inSamples, float* outSamples);
    void RenderOversampledSaturation(const BlockSettings& inSettings, const float* inSamples, float* outSamples);
    void RenderWithFeedback(const BlockSettings& inSettings, const float* inSamples, float* outSamples);
    double Oversample(int inStage, double inValue);
};
} // namespace tarsine
