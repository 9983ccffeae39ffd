#include "processor/modules/GateModule.h"

#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

namespace tarsine
{
static_assert(sizeof(GateModule) <= sizeof(VoiceModuleWrapperA), "the gate must fit its pool slot");

void GateModule::Init(const std::int16_t*, int, ModuleParameters* ioRecord, EngineContext*)
{
    ioRecord->Float(0) = 0.0f;
}

void GateModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue, int* outDisplayKind,
                              ModuleParameters* ioRecord, EngineContext*)
{
    if (inIndex != kGateParameterIndex)
        return;
    const float gate = PatchWordToFloat(inValue);
    ioRecord->Float(0) = gate;
    *outDisplayValue = gate;
    *outDisplayKind = kDisplayKindOnOff;
}

void GateModule::Construct(KernelModule* ioModule)
{
    auto* gate = static_cast<GateModule*>(ioModule);
    gate->mLastGate = gate->mParameters->Float(0);
}

void GateModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const*, const InputCount*)
{
    auto* gate = static_cast<GateModule*>(ioModule);
    const std::int32_t state = gate->mGate.GetState();
    if (state == kOpening)
    {
        gate->mGate.SetState(kOpen);
        return;
    }
    if (state == kClosing)
    {
        gate->mGate.SetState(kClosed);
        return;
    }
    const float parameter = gate->mParameters->Float(0);
    if (parameter != gate->mLastGate)
    {
        gate->mLastGate = parameter;
        gate->mGate.SetState(parameter > 0.5f ? kOpening : kClosing);
    }
}

void GateModule::Release(KernelModule* ioModule)
{
    static_cast<GateModule*>(ioModule)->mGate.SetState(kClosed);
}

ModuleOutput* GateModule::Outputs(KernelModule* ioModule)
{
    return &static_cast<GateModule*>(ioModule)->mGate;
}
} // namespace tarsine
