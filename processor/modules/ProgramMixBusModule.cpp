#include "processor/modules/ProgramMixBusModule.h"

#include "processor/modules/ModuleSlotClasses.h"

namespace tarsine
{
static_assert(sizeof(ProgramMixBusModule) <= sizeof(VoiceModuleWrapperA), "the mix bus must fit its pool slot");

ModuleOutput* ProgramMixBusModule::Outputs(KernelModule* ioModule)
{
    return static_cast<ProgramMixBusModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
