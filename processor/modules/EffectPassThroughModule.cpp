#include "processor/modules/EffectPassThroughModule.h"

#include "processor/modules/BlockSamples.h"
#include "processor/modules/ModuleSlotClasses.h"

namespace tarsine
{
static_assert(sizeof(EffectPassThroughModule) <= sizeof(VoiceModuleWrapperA),
              "the pass-through must fit its pool slot");

namespace
{
void Copy(const ModuleOutput* inSource, ModuleOutput& ioTarget)
{
    const float* samples = inSource != nullptr && inSource->IsBufferOutput() ? inSource->GetSamples() : nullptr;
    float* out = ioTarget.GetSamples();
    if (samples != nullptr && out != nullptr)
        BlockSamples::Copy(samples, out);
}
} // namespace

void EffectPassThroughModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const* inInputs,
                                      const InputCount* inInputCounts)
{
    auto* passThrough = static_cast<EffectPassThroughModule*>(ioModule);
    if (inInputs == nullptr || inInputCounts == nullptr)
        return;
    // Only the first wire of each input is heard.
    const int left = inInputCounts[0];
    if (left > 0)
        Copy(inInputs[0], passThrough->mOutputs[0]);
    if (inInputCounts[1] > 0)
        Copy(inInputs[left], passThrough->mOutputs[1]);
}

ModuleOutput* EffectPassThroughModule::Outputs(KernelModule* ioModule)
{
    return static_cast<EffectPassThroughModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
