#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 42, one per program: three low-frequency oscillators, two of
// which give a point (X, Y) that the third turns around the origin, so that
// the modulation traces orbits on a plane. Every eleventh block a point of the
// orbit goes into a trail that is reported, five points at a time, for the
// panel's display.
class GalaxyModulatorModule : public KernelModule
{
public:
    static constexpr int kModuleType = 42;
    static constexpr int kOscillatorCount = 3;
    static constexpr int kOutputCount = 7;
    static constexpr int kBlocksPerPoint = 11;
    static constexpr int kPointsPerReport = 5;
    static constexpr int kValuesPerPoint = 4;
    static constexpr int kReportValues = kPointsPerReport * kValuesPerPoint;

    enum Output
    {
        kX = 0,
        kY,
        kZ,
        kAverage,
        kRotatedX,
        kRotatedY,
        kRotatedAverage
    };

    enum RecordValue
    {
        kFirstShapeValue = 0,
        kFirstRateValue = kFirstShapeValue + kOscillatorCount,
        kFirstDivisionValue = kFirstRateValue + kOscillatorCount,
        kFirstReportedValue = kFirstDivisionValue + kOscillatorCount,
        kAngleValue = kFirstReportedValue + 6,
        kSyncValue,
        kFreeRunningValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &GalaxyModulatorModule::Init;
        operations.mSetParameter = &GalaxyModulatorModule::SetParameter;
        operations.mConstruct = &GalaxyModulatorModule::Construct;
        operations.mProcess = &GalaxyModulatorModule::Process;
        operations.mOutputs = &GalaxyModulatorModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // Hz of a rate parameter: 0 at 0, 50 at 1.
    static float RateOf(float inFraction);
    // The tempo division of a rate parameter; 0 (stopped) at or below 0.
    static float DivisionOf(float inFraction);

    ModuleOutput mOutputs[kOutputCount];
    std::uint32_t mPhases[kOscillatorCount];
    float mRates[kOscillatorCount];
    std::int32_t mBlockCounter;
    std::int32_t mPointCounter;
    float mTrail[kReportValues];

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);
    static void Construct(KernelModule* ioModule);
    static void Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                        ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    static ModuleOutput* Outputs(KernelModule* ioModule);

    // One oscillator's value at inPhase; shapes outside the tables pass the
    // gate input's value through.
    static float Shape(std::int32_t inShape, std::uint32_t inPhase, bool inInterpolateRamp, float inGateValue);
    bool HasReader(int inOutput) const;
    void SetOutput(int inOutput, float inValue);
    void AddTrailPoint(float inRotatedX, float inRotatedY, double inAngle);
};
} // namespace tarsine
