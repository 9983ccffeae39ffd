#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 2, one per voice: turns the voice's note, velocity and its
// program's pitch wheel and pressure into control values once per block, and
// glides the pitch. The note handling hands it the pitch to glide to; its
// per-block work reads the program's values through the addresses it was given
// at voice start.
class VoiceControllerModule : public KernelModule
{
public:
    static constexpr int kModuleType = 2;
    static constexpr int kOutputCount = 7;
    static constexpr int kKeyOutputCount = 4;
    static constexpr int kCurvePoints = 7;

    // Record layout: per key output its scale, stored value and centre; the
    // key table selector; the glide time (ms) and its coefficient; the
    // velocity and aftertouch curves, each with its four defining values.
    enum RecordValue
    {
        kScaleValue = 0,
        kStoredValue = kScaleValue + kKeyOutputCount,
        kCentreValue = kStoredValue + kKeyOutputCount,
        kKeyTableValue = kCentreValue + kKeyOutputCount,
        kGlideTimeValue,
        kGlideCoefficientValue,
        kVelocityShapeValue,
        kVelocityCurveValue = kVelocityShapeValue + 4,
        kAftertouchShapeValue = kVelocityCurveValue + kCurvePoints,
        kAftertouchCurveValue = kAftertouchShapeValue + 4,
        kRecordValueCount = kAftertouchCurveValue + kCurvePoints
    };

    enum Output
    {
        kVelocityOutput = 4,
        kPitchWheelOutput = 5,
        kAftertouchOutput = 6
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &VoiceControllerModule::Init;
        operations.mSetParameter = &VoiceControllerModule::SetParameter;
        operations.mConstruct = &VoiceControllerModule::Construct;
        operations.mProcess = &VoiceControllerModule::Process;
        operations.mOutputs = &VoiceControllerModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // A quadratic Bezier curve from (0, y0) through the control point (x1, y1)
    // to (1, y2), sampled at x = 0, 1/6, ..., 1 and clamped to -1..1.
    static void BuildCurve(float inY0, float inX1, float inY1, float inY2, float* outPoints);

    // Where the voice's program keeps its pitch wheel (-1..1) and channel
    // pressure (0..1).
    void ConnectProgram(const float* inPitchBend, const float* inChannelPressure);

    // The pitch glides from where it is to inNote, by a step per block that
    // the glide time sets; a step that would pass the note lands on it.
    void SetPitchTarget(int inNote, int inVelocity);

    float GetGlideTarget() const { return mGlideTarget; }
    float GetGlideCurrent() const { return mGlideCurrent; }
    float GetGlideStep() const { return mGlideStep; }
    std::int32_t GetVelocity() const { return mVelocity; }

    ModuleOutput mOutputs[kOutputCount];
    const float* mPitchBend;
    const float* mChannelPressure;
    float mGlideTarget;
    float mGlideCurrent;
    float mGlideStep;
    std::int32_t mVelocity;
    std::int32_t mGlideCounter;
    float mSmoothedBend;
    float mFirstBlock;
    // Set once the record has been through its first construction; pitch and
    // wheel carry over every later one.
    std::int32_t mConstructionMarker;
    float mKeyCopies[kKeyOutputCount];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    static void SetGlideTime(ModuleParameters& ioRecord, float inFraction);
    static void RebuildCurves(ModuleParameters& ioRecord);
    void ComputeOutputs();
};
} // namespace tarsine
