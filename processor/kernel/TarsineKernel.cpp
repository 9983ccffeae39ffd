#include "processor/kernel/TarsineKernel.h"

#include "processor/modules/GateModule.h"
#include "processor/modules/ModulePositionTable.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/VoiceAssignmentModule.h"

namespace tarsine
{
namespace
{
constexpr int kPartCount = 2;
} // namespace

void TarsineKernel::LoadGlobalModuleBlock(int inPosition, int inWordCount, const std::int16_t* inWords)
{
    ModuleParameters* record = GlobalRecord(inPosition);
    if (record == nullptr)
        return;
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    record->mModuleType = position.mModuleType;
    record->mInstance = position.mInstance;
    record->mGroup = position.mGroup;
    record->mPosition = static_cast<std::uint8_t>(inPosition);
    switch (inPosition)
    {
        case kGlobalSwitchPosition:
            ModuleTypeTable::Init(GateModule::kModuleType, inWords, inWordCount, record, &mContext);
            break;
        case kMultiSetupPosition:
            ModuleTypeTable::Init(MultiSetupModule::kModuleType, inWords, inWordCount, record, &mContext);
            ApplyKeyRanges(*record);
            break;
        default: break;
    }
}

void TarsineKernel::SetGlobalModuleParameter(int inPosition, int inIndex, std::int16_t inValue,
                                             float* outDisplayValue, int* outDisplayKind)
{
    if (inPosition == kGlobalSwitchPosition)
        ModuleTypeTable::SetParameter(GateModule::kModuleType, inValue, inIndex, outDisplayValue, outDisplayKind,
                                      GlobalRecord(inPosition), &mContext);
}

void TarsineKernel::ApplyKeyRanges(const ModuleParameters& inMultiSetup)
{
    for (int part = 0; part < kPartCount; ++part)
    {
        ModuleParameters& assignment = GetProgram(part).GetRecord(Program::kVoiceAssignmentPosition);
        VoiceAssignmentModule::SetKeyRange(assignment, MultiSetupModule::GetLowKey(inMultiSetup, part),
                                           MultiSetupModule::GetHighKey(inMultiSetup, part));
    }
}
} // namespace tarsine
