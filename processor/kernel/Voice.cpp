#include "processor/kernel/Voice.h"

#include "processor/kernel/EngineContext.h"
#include "processor/kernel/Program.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/VoiceControllerModule.h"
#include "processor/modules/VoiceFilterModule.h"

#include <algorithm>

namespace tarsine
{
namespace
{
// The envelope whose end ends a released voice, and whose level orders the
// voices.
constexpr int kLevelEnvelopePosition = 6;
// Left/right pairs of a program's mix buffers.
constexpr int kMixPairCount = 4;
constexpr std::uint8_t kNoSlot = ConnectionManager::kNone;
constexpr float kLevelScale = static_cast<float>((1 << 28) - 1);
} // namespace

void Voice::Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools)
{
    mIndex = inIndex;
    mContext = inContext;
    mPools = inPools;
}

int Voice::Start(Program& ioProgram, int inNote)
{
    mOwner = ioProgram.GetIndex();
    NoteWakeup();
    mNote = static_cast<std::uint8_t>(inNote);
    mReleasedFlag = false;
    mProgram = &ioProgram;
    mModules.ReleaseAll();
    mInputs.fill(nullptr);
    const ModuleManager& connections = ioProgram.GetConnections();
    for (int slot = 0; slot < connections.GetVoiceSlotCount(); ++slot)
    {
        if (BuildVoiceSlot(slot) != 0)
        {
            Stop();
            return -1;
        }
    }
    mContext->mVoicePressure[mIndex] = 0.0f;
    ShowProgramModules();
    if (BindInputs() != 0)
    {
        Stop();
        return -1;
    }
    return 0;
}

void Voice::Stop()
{
    if (mProgram != nullptr)
    {
        const ModuleManager& connections = mProgram->GetConnections();
        for (int index = 0; index < connections.GetVoiceDestinationCount(); ++index)
            connections.UnbindInput(index, mInputs.data());
    }
    mModules.ReleaseAll();
    mInputs.fill(nullptr);
    mProgram = nullptr;
    mOwner = kNoProgram;
    mState = State::kIdle;
}

bool Voice::BeginBlock()
{
    if (mState == State::kIdle || mProgram == nullptr)
        return false;
    const ModuleManager& connections = mProgram->GetConnections();
    const int gates = connections.GetGateCount();
    const int controllers = connections.GetControllerCount();
    const int firstEnvelope = gates + controllers;
    const int firstAmplifier = firstEnvelope + connections.GetEnvelopeCount();

    bool sounding = false;
    for (int slot = firstEnvelope; slot < firstAmplifier; ++slot)
    {
        if (!IsRunning(slot))
            continue;
        Dispatch(slot);
        if (connections.GetSlotPosition(slot) == kLevelEnvelopePosition &&
            ModuleTypeTable::IsSounding(*mModules.Get(slot)))
            sounding = true;
    }
    if (mState == State::kReleased && !sounding)
    {
        mState = State::kFinished;
        return false;
    }
    if (controllers != 0 && IsRunning(gates))
        Dispatch(gates);
    mNextSlot = firstAmplifier + connections.GetAmplifierCount();
    return true;
}

VoiceFilterModule* Voice::AdvanceBlock()
{
    const ModuleManager& connections = mProgram->GetConnections();
    while (mNextSlot < connections.GetVoiceSlotCount())
    {
        const int slot = mNextSlot++;
        if (!IsRunning(slot))
            continue;
        KernelModule* module = mModules.Get(slot);
        if (module->GetModuleType() != VoiceFilterModule::kModuleType)
        {
            Dispatch(slot);
            continue;
        }
        const ModuleManager::Routing routing = connections.GetRouting(connections.GetSlotPosition(slot), mInputs.data());
        if (VoiceFilterModule::Prepare(module, routing.mConnections, routing.mInputs, routing.mInputCounts))
            return static_cast<VoiceFilterModule*>(module);
    }
    return nullptr;
}

VoiceFilterModule* Voice::PrepareNextFilter(const VoiceFilterModule& inPending)
{
    const ModuleManager& connections = mProgram->GetConnections();
    int slot = mNextSlot;
    while (slot < connections.GetVoiceSlotCount() && !IsRunning(slot))
        ++slot;
    if (slot == connections.GetVoiceSlotCount())
        return nullptr;
    KernelModule* module = mModules.Get(slot);
    if (module->GetModuleType() != VoiceFilterModule::kModuleType)
        return nullptr;
    const ModuleManager::Routing routing = connections.GetRouting(connections.GetSlotPosition(slot), mInputs.data());
    if (!VoiceFilterModule::CanPrepareBeforeRunOf(inPending, routing.mInputs, routing.mInputCounts))
        return nullptr;
    mNextSlot = slot + 1;
    if (VoiceFilterModule::Prepare(module, routing.mConnections, routing.mInputs, routing.mInputCounts))
        return static_cast<VoiceFilterModule*>(module);
    return nullptr;
}

void Voice::FinishBlock(float* const* inMixBuffers)
{
    const ModuleManager& connections = mProgram->GetConnections();
    const int gates = connections.GetGateCount();
    const int firstAmplifier = gates + connections.GetControllerCount() + connections.GetEnvelopeCount();
    const int firstOther = firstAmplifier + connections.GetAmplifierCount();
    // Amplifiers run whatever their fan-out: they end in the program's mix.
    for (int slot = firstAmplifier, pair = 0; slot < firstOther; ++slot, ++pair)
    {
        KernelModule* amplifier = mModules.Get(slot);
        if (amplifier == nullptr)
            continue;
        const bool hasPair = inMixBuffers != nullptr && pair < kMixPairCount;
        ModuleTypeTable::SetMixBuffers(*amplifier, hasPair ? inMixBuffers[2 * pair] : nullptr,
                                       hasPair ? inMixBuffers[2 * pair + 1] : nullptr);
        Dispatch(slot);
    }
    if (gates != 0 && IsRunning(0))
        Dispatch(0);
    mReleasedFlag = false;
}

void Voice::SetOwner(int inOwner)
{
    mOwner = inOwner;
    if (!IsFree())
        NoteWakeup();
}

void Voice::SetState(State inState)
{
    mState = inState;
    if (IsSounding())
        NoteWakeup();
}

void Voice::NoteWakeup()
{
    if (mContext != nullptr)
        ++mContext->mVoiceWakeups;
}

void Voice::Play(int inNote, int inVelocity)
{
    mNote = static_cast<std::uint8_t>(inNote);
    mState = State::kPlaying;
    NoteWakeup();
    SetGateState(GateModule::kOpening);
    SetPitchTarget(inNote, inVelocity);
}

void Voice::Release()
{
    mState = State::kReleased;
    NoteWakeup();
    mReleasedFlag = true;
    SetGateState(GateModule::kClosing);
}

void Voice::SetPitchTarget(int inNote, int inVelocity)
{
    if (mProgram == nullptr || mProgram->GetConnections().GetControllerCount() == 0)
        return;
    KernelModule* module = mModules.Get(mProgram->GetConnections().GetGateCount());
    if (module != nullptr && module->GetModuleType() == VoiceControllerModule::kModuleType)
        static_cast<VoiceControllerModule*>(module)->SetPitchTarget(inNote, inVelocity);
}

void Voice::OpenInputGap(int inIndex)
{
    ConnectionManager::OpenInputGap(mInputs.data(), inIndex, mProgram->GetConnections().GetConnectionCount());
}

int Voice::AdoptLayout(const std::uint8_t* inRemap, int inOldSlotCount)
{
    SlotModules::SlotFlags carried;
    mModules.Remap(inRemap, inOldSlotCount, carried);
    int result = 0;
    for (int slot = 0; slot < mProgram->GetConnections().GetVoiceSlotCount(); ++slot)
    {
        if (carried[static_cast<std::size_t>(slot)])
            continue;
        const int built = BuildVoiceSlot(slot);
        if (result == 0)
            result = built;
    }
    ShowProgramModules();
    return result;
}

int Voice::BindInputs()
{
    const ModuleManager& connections = mProgram->GetConnections();
    int result = 0;
    for (int index = 0; index < connections.GetVoiceDestinationCount(); ++index)
    {
        if (mInputs[static_cast<std::size_t>(index)] == nullptr && BindInput(index) != 0)
            result = -1;
    }
    return result;
}

void Voice::RemoveInput(int inIndex)
{
    const ModuleManager& connections = mProgram->GetConnections();
    if (inIndex < connections.GetVoiceDestinationCount())
        connections.UnbindInput(inIndex, mInputs.data());
    ConnectionManager::CloseInputGap(mInputs.data(), inIndex, connections.GetConnectionCount());
}

void Voice::UnbindInput(int inIndex)
{
    mProgram->GetConnections().UnbindInput(inIndex, mInputs.data());
}

int Voice::BindInput(int inIndex)
{
    const ModuleManager& connections = mProgram->GetConnections();
    return connections.BindInput(inIndex, mModules.GetData(), connections.GetTotalSlotCount(),
                                 ConnectionManager::Range::kVoice, mInputs.data());
}

std::int32_t Voice::UpdateSortKey(int inPriority)
{
    float level = 0.0f;
    if (mProgram != nullptr)
    {
        const int slot = mProgram->GetConnections().GetPositionSlot(kLevelEnvelopePosition);
        KernelModule* envelope = slot != kNoSlot ? mModules.Get(slot) : nullptr;
        const ModuleOutput* output = envelope != nullptr ? envelope->GetOutput(0) : nullptr;
        if (output != nullptr && !output->IsBufferOutput())
            level = std::clamp(output->GetValue(), 0.0f, 1.0f);
    }
    const auto priority = static_cast<std::uint32_t>(inPriority & 0xF) << 28;
    mSortKey = static_cast<std::int32_t>(priority | static_cast<std::uint32_t>(level * kLevelScale));
    return mSortKey;
}

int Voice::BuildVoiceSlot(int inSlot)
{
    const ModuleManager& connections = mProgram->GetConnections();
    const int position = connections.GetSlotPosition(inSlot);
    const int result = mModules.Build(inSlot, connections.GetSlotPoolClass(inSlot), position,
                                      &mProgram->GetRecord(position), mIndex, mContext, *mPools);
    KernelModule* module = mModules.Get(inSlot);
    if (module != nullptr && module->GetModuleType() == VoiceControllerModule::kModuleType)
        static_cast<VoiceControllerModule*>(module)->ConnectProgram(mProgram->GetPitchBendAddress(),
                                                                    mProgram->GetChannelPressureAddress());
    return result;
}

void Voice::ShowProgramModules()
{
    const ModuleManager& connections = mProgram->GetConnections();
    for (int slot = connections.GetVoiceSlotCount(); slot < connections.GetTotalSlotCount(); ++slot)
        mModules.Share(slot, mProgram->GetSlotModule(slot));
}

void Voice::SetGateState(std::int32_t inState)
{
    if (mProgram == nullptr || mProgram->GetConnections().GetGateCount() == 0)
        return;
    KernelModule* module = mModules.Get(0);
    if (module != nullptr && module->GetModuleType() == GateModule::kModuleType)
        static_cast<GateModule*>(module)->mGate.SetState(inState);
}

void Voice::Dispatch(int inSlot)
{
    const ModuleManager& connections = mProgram->GetConnections();
    connections.ProcessModule(*mModules.Get(inSlot), connections.GetSlotPosition(inSlot), mInputs.data());
}

bool Voice::IsRunning(int inSlot) const
{
    const KernelModule* module = mModules.Get(inSlot);
    return module != nullptr &&
           mProgram->GetRecord(mProgram->GetConnections().GetSlotPosition(inSlot)).mFanOut != 0;
}
} // namespace tarsine
