#pragma once

#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 61, the global record of position 40: a parameter-only module
// that decodes the arpeggiator's settings for the kernel's clock and note
// selection. It has no ports and is never built.
class ArpeggiatorSettingsModule
{
public:
    static constexpr int kModuleType = 61;

    enum Mode : std::int32_t
    {
        kUp = 0,
        kDown = 1,
        kUpAndDown = 2,
        kRandom = 3
    };

    enum RecordValue
    {
        kParameter3Value = 0,
        kLowerProgramValue,
        kUpperProgramValue,
        kModeValue,
        kOctaveRangeValue,
        kFreeRateValue,
        kDivisionValue,
        kSyncValue,
        kRecordValueCount
    };

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &ArpeggiatorSettingsModule::Init;
        operations.mSetParameter = &ArpeggiatorSettingsModule::SetParameter;
        return operations;
    }

    // Steps per minute: 37.5 at 0, 60, 171, 480 at 0.75, 1225 at 1.
    static float FreeRateOf(float inFraction);

    // Whether the arpeggiator plays program 0 (the lower part) or 1.
    static bool PlaysProgram(const ModuleParameters& inRecord, int inProgram);
    static std::int32_t GetMode(const ModuleParameters& inRecord) { return inRecord.Int(kModeValue); }
    // Octaves above the played note; never negative.
    static std::int32_t GetOctaveRange(const ModuleParameters& inRecord);
    static bool IsSynced(const ModuleParameters& inRecord) { return inRecord.Int(kSyncValue) != 0; }
    static float GetFreeRate(const ModuleParameters& inRecord) { return inRecord.Float(kFreeRateValue); }
    static float GetDivision(const ModuleParameters& inRecord) { return inRecord.Float(kDivisionValue); }

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                             ModuleParameters* ioRecord, EngineContext* inContext);

    static void SetRate(ModuleParameters& ioRecord, float inFraction);
};
} // namespace tarsine
