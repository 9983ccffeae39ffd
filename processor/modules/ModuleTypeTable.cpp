#include "processor/modules/ModuleTypeTable.h"

#include "processor/modules/ArpeggiatorSettingsModule.h"
#include "processor/modules/ChorusFlangerModule.h"
#include "processor/modules/DistortionModule.h"
#include "processor/modules/EffectPassThroughModule.h"
#include "processor/modules/EffectRouterModule.h"
#include "processor/modules/EnvelopeModule.h"
#include "processor/modules/FadeEnvelopeModule.h"
#include "processor/modules/GalaxyModulatorModule.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/LfoModule.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/NoiseSourceModule.h"
#include "processor/modules/OscillatorModule.h"
#include "processor/modules/ParametricEqualiserModule.h"
#include "processor/modules/PhaserModule.h"
#include "processor/modules/ProgramMixBusModule.h"
#include "processor/modules/ReverbModule.h"
#include "processor/modules/RingModulatorModule.h"
#include "processor/modules/StepSequencerModule.h"
#include "processor/modules/StereoDelayModule.h"
#include "processor/modules/StereoPhaserModule.h"
#include "processor/modules/VoiceControllerModule.h"
#include "processor/modules/VoiceAmplifierModule.h"
#include "processor/modules/VoiceAssignmentModule.h"
#include "processor/modules/VoiceFilterModule.h"
#include "processor/modules/VoiceMixerModule.h"

#include <array>

namespace tarsine
{
namespace
{
constexpr std::array<ModuleTypeOperations, ModuleTypeTable::kModuleTypeCount> BuildTable()
{
    std::array<ModuleTypeOperations, ModuleTypeTable::kModuleTypeCount> table{};
    table[GateModule::kModuleType] = GateModule::GetOperations();
    table[VoiceControllerModule::kModuleType] = VoiceControllerModule::GetOperations();
    table[OscillatorModule::kModuleType] = OscillatorModule::GetOperations();
    table[VoiceFilterModule::kModuleType] = VoiceFilterModule::GetOperations();
    table[EnvelopeModule::kModuleType] = EnvelopeModule::GetOperations();
    table[VoiceAmplifierModule::kModuleType] = VoiceAmplifierModule::GetOperations();
    table[VoiceMixerModule::kModuleType] = VoiceMixerModule::GetOperations();
    table[EffectPassThroughModule::kModuleType] = EffectPassThroughModule::GetOperations();
    // The effects of the voices' effect lines; the chorus also serves the
    // effect slots.
    table[RingModulatorModule::kModuleType] = RingModulatorModule::GetOperations();
    table[ChorusFlangerModule::kModuleType] = ChorusFlangerModule::GetOperations();
    table[DistortionModule::kModuleType] = DistortionModule::GetOperations();
    table[ParametricEqualiserModule::kModuleType] = ParametricEqualiserModule::GetOperations();
    table[PhaserModule::kModuleType] = PhaserModule::GetOperations();
    // What an effect slot can hold besides the pass-through and the chorus.
    table[StereoDelayModule::kModuleType] = StereoDelayModule::GetOperations();
    table[ReverbModule::kModuleType] = ReverbModule::GetOperations();
    table[StereoPhaserModule::kModuleType] = StereoPhaserModule::GetOperations();
    table[EffectRouterModule::kModuleType] = EffectRouterModule::GetOperations();
    table[ModuleSlot::kModuleType] = ModuleSlot::GetOperations();
    table[VoiceAssignmentModule::kModuleType] = VoiceAssignmentModule::GetOperations();
    table[MultiSetupModule::kModuleType] = MultiSetupModule::GetOperations();
    table[ProgramMixBusModule::kModuleType] = ProgramMixBusModule::GetOperations();
    table[LfoModule::kModuleType] = LfoModule::GetOperations();
    table[StepSequencerModule::kModuleType] = StepSequencerModule::GetOperations();
    table[GalaxyModulatorModule::kModuleType] = GalaxyModulatorModule::GetOperations();
    table[NoiseSourceModule::kModuleType] = NoiseSourceModule::GetOperations();
    table[FadeEnvelopeModule::kModuleType] = FadeEnvelopeModule::GetOperations();
    table[ArpeggiatorSettingsModule::kModuleType] = ArpeggiatorSettingsModule::GetOperations();
    return table;
}

} // namespace

// Built at compile time, so that the audio thread never waits for it.
constinit const std::array<ModuleTypeOperations, ModuleTypeTable::kModuleTypeCount> ModuleTypeTable::sOperations =
    BuildTable();

void ModuleTypeTable::Init(int inModuleType, const std::int16_t* inWords, int inWordCount,
                           ModuleParameters* ioRecord, EngineContext* inContext)
{
    const ModuleTypeOperations& operations = Get(inModuleType);
    if (operations.mInit != nullptr)
        operations.mInit(inWords, inWordCount, ioRecord, inContext);
}

void ModuleTypeTable::SetParameter(int inModuleType, std::int16_t inValue, int inIndex, float* outDisplayValue,
                                   int* outDisplayKind, ModuleParameters* ioRecord, EngineContext* inContext)
{
    const ModuleTypeOperations& operations = Get(inModuleType);
    if (operations.mSetParameter != nullptr)
        operations.mSetParameter(inValue, inIndex, outDisplayValue, outDisplayKind, ioRecord, inContext);
}

bool ModuleTypeTable::IsSounding(const KernelModule& inModule)
{
    const ModuleTypeOperations& operations = Get(inModule.GetModuleType());
    return operations.mIsSounding != nullptr && operations.mIsSounding(&inModule);
}

void ModuleTypeTable::SetMixBuffers(KernelModule& ioModule, float* inLeft, float* inRight)
{
    const ModuleTypeOperations& operations = Get(ioModule.GetModuleType());
    if (operations.mSetMixBuffers != nullptr)
        operations.mSetMixBuffers(&ioModule, inLeft, inRight);
}
} // namespace tarsine
