#include "processor/modules/ArpeggiatorSettingsModule.h"

#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/PatchBlockWords.h"

#include <algorithm>
#include <iterator>

namespace tarsine
{
static_assert(ArpeggiatorSettingsModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
enum Parameter
{
    kParameter3 = 3,
    kLowerProgramParameter = 7,
    kUpperProgramParameter = 8,
    kModeParameter = 10,
    kOctaveRangeParameter = 11,
    kRateParameter = 13,
    kSyncParameter = 14
};

constexpr float kFreeRates[] = {37.5f, 60.0f, 171.0f, 480.0f, 1225.0f};

int RecordValueOf(int inIndex)
{
    switch (inIndex)
    {
        case kParameter3: return ArpeggiatorSettingsModule::kParameter3Value;
        case kLowerProgramParameter: return ArpeggiatorSettingsModule::kLowerProgramValue;
        case kUpperProgramParameter: return ArpeggiatorSettingsModule::kUpperProgramValue;
        case kModeParameter: return ArpeggiatorSettingsModule::kModeValue;
        case kOctaveRangeParameter: return ArpeggiatorSettingsModule::kOctaveRangeValue;
        default: return -1;
    }
}
} // namespace

float ArpeggiatorSettingsModule::FreeRateOf(float inFraction)
{
    return EffectCurves::LookupCurve(kFreeRates, static_cast<int>(std::size(kFreeRates)), inFraction);
}

bool ArpeggiatorSettingsModule::PlaysProgram(const ModuleParameters& inRecord, int inProgram)
{
    switch (inProgram)
    {
        case 0: return inRecord.Int(kLowerProgramValue) != 0;
        case 1: return inRecord.Int(kUpperProgramValue) != 0;
        default: return false;
    }
}

std::int32_t ArpeggiatorSettingsModule::GetOctaveRange(const ModuleParameters& inRecord)
{
    return std::max(inRecord.Int(kOctaveRangeValue), 0);
}

void ArpeggiatorSettingsModule::SetRate(ModuleParameters& ioRecord, float inFraction)
{
    ioRecord.Float(kFreeRateValue) = FreeRateOf(inFraction);
    ioRecord.Float(kDivisionValue) = static_cast<float>(EffectCurves::SyncDivision(inFraction));
}

void ArpeggiatorSettingsModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                     EngineContext*)
{
    const PatchBlockWords words(inWords, inWordCount);
    ModuleParameters& record = *ioRecord;
    for (int parameter : {kLowerProgramParameter, kUpperProgramParameter, kModeParameter, kOctaveRangeParameter})
        record.Int(RecordValueOf(parameter)) = words.Raw(parameter);
    record.Int(kSyncValue) = words.Raw(kSyncParameter);
    SetRate(record, words.Fraction(kRateParameter));
}

void ArpeggiatorSettingsModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                             int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    if (const int value = RecordValueOf(inIndex); value >= 0)
    {
        record.Int(value) = inValue;
        *outDisplayValue = static_cast<float>(inValue);
        *outDisplayKind = kDisplayNumber;
    }
    else if (inIndex == kRateParameter)
    {
        SetRate(record, PatchWordToFloat(inValue));
        const bool synced = IsSynced(record);
        *outDisplayValue = synced ? record.Float(kDivisionValue) : record.Float(kFreeRateValue);
        *outDisplayKind = synced ? kDisplayTempoDivision : kDisplayBeatsPerMinute;
    }
    else if (inIndex == kSyncParameter)
    {
        record.Int(kSyncValue) = inValue;
        *outDisplayValue = static_cast<float>(inValue);
        *outDisplayKind = kDisplayNoText;
    }
}
} // namespace tarsine
