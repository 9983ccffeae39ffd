#include "processor/modules/EffectRouterModule.h"

#include "processor/modules/BlockSamples.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/EffectPassThroughModule.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>

namespace tarsine
{
static_assert(sizeof(EffectRouterModule) <= sizeof(VoiceModuleWrapperA), "the effect router must fit its pool slot");

namespace
{
constexpr int kBlockSize = 32;
constexpr int kFirstParameter = 7;
constexpr int kInputCount = 8;

const float* SamplesOf(const ModuleOutput* inOutput)
{
    return inOutput != nullptr && inOutput->IsBufferOutput() ? inOutput->GetSamples() : nullptr;
}

// out += gain x in, where either side may be missing. Buses and slot
// buffers never overlap, which lets the loop run four samples at a time.
void AddScaled(float* __restrict ioOut, const float* __restrict inSamples, float inGain)
{
    if (ioOut == nullptr || inSamples == nullptr || inGain == 0.0f)
        return;
    for (int sample = 0; sample < kBlockSize; ++sample)
        ioOut[sample] += inGain * inSamples[sample];
}
} // namespace

void EffectRouterModule::ConnectSlots(ModuleSlot* const* inSlots, const int* inPositions,
                                      const ConnectionManager* inManager, ModuleOutput* const* inInputs)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        mSlots[slot] = inSlots[slot];
        mSlotPositions[slot] = inPositions[slot];
    }
    mManager = inManager;
    mGlobalInputs = inInputs;
}

void EffectRouterModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                              EngineContext*)
{
    for (int value = 0; value < kRecordValueCount; ++value)
    {
        const int parameter = kFirstParameter + value;
        ioRecord->Float(value) = parameter < inWordCount ? PatchWordToFloat(inWords[2 + parameter]) : 0.0f;
    }
}

void EffectRouterModule::Construct(KernelModule* ioModule)
{
    auto* router = static_cast<EffectRouterModule*>(ioModule);
    std::fill(std::begin(router->mSlots), std::end(router->mSlots), nullptr);
    std::fill(std::begin(router->mSlotPositions), std::end(router->mSlotPositions), -1);
    router->mManager = nullptr;
    router->mGlobalInputs = nullptr;
}

void EffectRouterModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const* inInputs,
                                 const InputCount* inInputCounts)
{
    auto* router = static_cast<EffectRouterModule*>(ioModule);
    if (inInputCounts == nullptr || inInputs == nullptr)
        return;
    const ModuleParameters& record = *router->mParameters;
    const float* in[kInputCount] = {};
    for (int input = 0, entry = 0; input < kInputCount; entry += inInputCounts[input], ++input)
    {
        if (inInputCounts[input] > 0)
            in[input] = SamplesOf(inInputs[entry]);
    }
    float* out[kOutputCount];
    for (int output = 0; output < kOutputCount; ++output)
    {
        out[output] = router->mOutputs[output].GetSamples();
        if (out[output] != nullptr)
            BlockSamples::Clear(out[output]);
    }
    // Silence into slots that only pass it on leaves every output at the
    // cleared zeros: an idle instance's usual block.
    if (router->PassesSilenceOnly(in))
        return;

    for (int pair = 0; pair < kPairCount; ++pair)
    {
        const float level = record.Float(kFirstPairValue + 4 * pair);
        for (int bus = 0; bus < kSlotCount; ++bus)
        {
            const float gain = level * record.Float(kFirstPairValue + 4 * pair + 1 + bus);
            AddScaled(out[2 * bus], in[2 * pair], gain);
            AddScaled(out[2 * bus + 1], in[2 * pair + 1], gain);
        }
    }

    const float* slotLeft[kSlotCount] = {};
    const float* slotRight[kSlotCount] = {};
    const float returns[2] = {record.Float(kReturn1Value), record.Float(kReturn2Value)};
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        router->RunSlot(slot, slotLeft[slot], slotRight[slot]);
        if (slot + 1 < kSlotCount)
        {
            AddScaled(out[2 * (slot + 1)], slotLeft[slot], returns[slot]);
            AddScaled(out[2 * (slot + 1) + 1], slotRight[slot], returns[slot]);
        }
    }

    const float master = record.Float(kMasterValue);
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const float tap = master * record.Float(kFirstTapValue + slot);
        AddScaled(out[kFinalLeft], slotLeft[slot], tap);
        AddScaled(out[kFinalRight], slotRight[slot], tap);
    }
}

ModuleOutput* EffectRouterModule::Outputs(KernelModule* ioModule)
{
    return static_cast<EffectRouterModule*>(ioModule)->mOutputs;
}

bool EffectRouterModule::PassesSilenceOnly(const float* const* inInputs) const
{
    for (int input = 0; input < kInputCount; ++input)
    {
        if (inInputs[input] != nullptr && !BlockSamples::IsSilent(inInputs[input]))
            return false;
    }
    for (const ModuleSlot* slot : mSlots)
    {
        if (slot != nullptr && slot->GetInner() != nullptr &&
            slot->GetInnerType() != EffectPassThroughModule::kModuleType)
            return false;
    }
    return true;
}

void EffectRouterModule::RunSlot(int inSlot, const float*& outLeft, const float*& outRight)
{
    outLeft = nullptr;
    outRight = nullptr;
    ModuleSlot* slot = mSlots[inSlot];
    if (slot == nullptr || mManager == nullptr || mGlobalInputs == nullptr)
        return;
    mManager->ProcessModule(*slot, mSlotPositions[inSlot], mGlobalInputs);
    outLeft = SamplesOf(slot->GetOutput(0));
    outRight = SamplesOf(slot->GetOutput(1));
}
} // namespace tarsine
