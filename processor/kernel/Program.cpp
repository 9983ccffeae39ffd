#include "processor/kernel/Program.h"

#include "processor/kernel/EngineContext.h"
#include "processor/kernel/Voice.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModulePositionTable.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/VoiceAssignmentModule.h"

namespace tarsine
{
namespace
{
constexpr int kConnectionListHeaderWords = 3;
constexpr int kFullPolyphony = 32;
// The gate that hears the program's first key and its last release.
constexpr int kProgramGatePosition = 20;
// Gates run after the voices, so that a note's edge reaches every module in
// exactly one block; every other program module runs before them.
constexpr std::uint8_t kBeforeVoices = 0;
constexpr std::uint8_t kAfterVoices = 1;

const std::int16_t* AsParameterWords(const std::uint16_t* inWords)
{
    return reinterpret_cast<const std::int16_t*>(inWords);
}

// The first failure of several steps that all run.
void KeepFirstFailure(int& ioResult, int inResult)
{
    if (ioResult == 0)
        ioResult = inResult;
}
} // namespace

template <typename Action>
void Program::ForEachOwnVoice(Action inAction)
{
    for (Voice& voice : mVoices)
    {
        if (voice.GetOwner() == mIndex)
            inAction(voice);
    }
}

Program::Program() = default;

Program::~Program()
{
    ReleaseModules();
}

void Program::Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools, std::span<Voice> inVoices,
                    KernelModule* const* inGlobalModules)
{
    mIndex = inIndex;
    mContext = inContext;
    mPools = inPools;
    mVoices = inVoices;
    mGlobalModules = inGlobalModules;
    ModuleParameters& assignment = GetRecord(kVoiceAssignmentPosition);
    VoiceAssignmentModule::SetKeyRange(assignment, 0, 127);
    VoiceAssignmentModule::SetPolyphony(assignment, kFullPolyphony);
}

bool Program::AcceptsKey(int inKey) const
{
    return VoiceAssignmentModule::AcceptsKey(GetRecord(kVoiceAssignmentPosition), inKey);
}

void Program::LoadModuleBlock(int inPosition, const std::uint16_t* inWords, int inWordCount)
{
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    ModuleParameters& record = GetRecord(inPosition);
    record.mModuleType = position.mModuleType;
    record.mInstance = position.mInstance;
    record.mGroup = position.mGroup;
    record.mPosition = static_cast<std::uint8_t>(inPosition);
    record.mProgramNumberPlusOne = static_cast<std::uint8_t>(mIndex + 1);
    if (inPosition == kConnectionListPosition)
        LoadConnectionBlock(inWords, inWordCount);
    else
        ModuleTypeTable::Init(position.mModuleType, AsParameterWords(inWords), inWordCount, &record, mContext);
}

void Program::SetModuleParameter(int inPosition, std::int16_t inValue, int inIndex, float* outDisplayValue,
                                 int* outDisplayKind)
{
    ModuleTypeTable::SetParameter(ModulePositionTable::Get(inPosition).mModuleType, inValue, inIndex,
                                  outDisplayValue, outDisplayKind, &GetRecord(inPosition), mContext);
}

int Program::InsertConnection(int inIndex, const ModuleConnection& inRecord)
{
    const int oldSlotCount = mConnections.GetTotalSlotCount();
    std::uint8_t remap[ConnectionManager::kRemapSize];
    if (mConnections.InsertConnectionAt(inIndex, inRecord, remap) < 0)
        return -1;
    CountPortUsage();
    ConnectionManager::OpenInputGap(mInputs.data(), inIndex, mConnections.GetConnectionCount());
    if (!mActive)
        return 0;

    // The program's modules first: the voices show them.
    SlotModules::SlotFlags carried;
    mModules.Remap(remap, oldSlotCount, carried);
    int result = 0;
    const int firstSlot = mConnections.GetVoiceSlotCount();
    const int firstGlobalSlot = firstSlot + mConnections.GetProgramSlotCount();
    for (int slot = firstSlot; slot < mConnections.GetTotalSlotCount(); ++slot)
    {
        if (carried[static_cast<std::size_t>(slot)])
            continue;
        if (slot < firstGlobalSlot)
            KeepFirstFailure(result, BuildSlot(slot));
        else
            mModules.Share(slot, mGlobalModules[mConnections.GetSlotPosition(slot) - kFirstGlobalPosition]);
    }
    // A destination that only now has a slot also gets the inputs that were
    // waiting for it.
    for (int index = mConnections.GetVoiceDestinationCount();
         index < mConnections.GetVoiceAndProgramDestinationCount(); ++index)
    {
        if (mInputs[static_cast<std::size_t>(index)] == nullptr)
            KeepFirstFailure(result, BindProgramInput(index));
    }

    ForEachOwnVoice([&](Voice& ioVoice) {
        ioVoice.OpenInputGap(inIndex);
        KeepFirstFailure(result, ioVoice.AdoptLayout(remap, oldSlotCount));
        KeepFirstFailure(result, ioVoice.BindInputs());
    });
    return result;
}

int Program::RemoveConnection(int inIndex)
{
    const int count = mConnections.GetConnectionCount();
    if (inIndex < 0 || inIndex >= count)
        return -1;
    if (mActive)
    {
        ForEachOwnVoice([inIndex](Voice& ioVoice) { ioVoice.RemoveInput(inIndex); });
        if (IsProgramDestination(inIndex))
            mConnections.UnbindInput(inIndex, mInputs.data());
    }
    const int oldSlotCount = mConnections.GetTotalSlotCount();
    std::uint8_t remap[ConnectionManager::kRemapSize];
    mConnections.RemoveConnectionAt(inIndex, remap);
    CountPortUsage();
    ConnectionManager::CloseInputGap(mInputs.data(), inIndex, count);
    if (!mActive)
        return 0;

    // Modules whose slot went with the connection go back to their pools.
    SlotModules::SlotFlags carried;
    mModules.Remap(remap, oldSlotCount, carried);
    ForEachOwnVoice([&](Voice& ioVoice) { ioVoice.AdoptLayout(remap, oldSlotCount); });
    return 0;
}

void Program::ReplaceConnection(int inIndex, const ModuleConnection& inRecord)
{
    if (inIndex < 0 || inIndex >= mConnections.GetConnectionCount())
        return;
    const bool rebind = mActive && IsVoiceDestination(inIndex);
    if (rebind)
        ForEachOwnVoice([inIndex](Voice& ioVoice) { ioVoice.UnbindInput(inIndex); });
    mConnections.SetConnectionAt(inIndex, inRecord);
    if (rebind)
        ForEachOwnVoice([inIndex](Voice& ioVoice) { ioVoice.BindInput(inIndex); });
}

void Program::SetConnectionAmount(int inIndex, std::int16_t inAmount)
{
    mConnections.SetConnectionAmount(inIndex, inAmount);
}

void Program::SetConnectionShape(int inIndex, std::uint16_t inShape)
{
    mConnections.SetConnectionShape(inIndex, inShape);
}

int Program::Activate()
{
    mPitchBend = 0.0f;
    return Rebuild();
}

void Program::Deactivate()
{
    // A reset part stays silent even when a list it was playing completes.
    mRebuildAfterList = false;
    if (!mActive)
        return;
    FreeAllVoices();
    ReleaseModules();
    mActive = false;
}

void Program::ProcessPhase(int inPhase)
{
    const int firstSlot = mConnections.GetVoiceSlotCount();
    for (int slot = firstSlot; slot < firstSlot + mConnections.GetProgramSlotCount(); ++slot)
    {
        KernelModule* module = mModules.Get(slot);
        const int position = mConnections.GetSlotPosition(slot);
        if (module != nullptr && GetRecord(position).mBlockPhase == inPhase)
            mConnections.ProcessModule(*module, position, mInputs.data());
    }
}

void Program::SendGateEvent(std::int32_t inState)
{
    const int slot = mConnections.GetPositionSlot(kProgramGatePosition);
    KernelModule* module = slot != ConnectionManager::kNone ? mModules.Get(slot) : nullptr;
    if (module != nullptr && module->GetModuleType() == GateModule::kModuleType)
        static_cast<GateModule*>(module)->mGate.SetState(inState);
}

void Program::SetPolyPressure(int inNote, int inPressure)
{
    const float pressure = static_cast<float>(inPressure) / 127.0f;
    ForEachOwnVoice([this, inNote, pressure](Voice& ioVoice) {
        if (ioVoice.GetNote() == inNote)
            mContext->mVoicePressure[ioVoice.GetIndex()] = pressure;
    });
}

void Program::FreeVoice(Voice& ioVoice)
{
    const int note = ioVoice.GetNote();
    --mActiveVoiceCount;
    ioVoice.Stop();
    mReleasedNotes.Remove(note);
}

void Program::FreeAllVoices()
{
    ForEachOwnVoice([this](Voice& ioVoice) { FreeVoice(ioVoice); });
    mHeldNotes.Clear();
    mReleasedNotes.Clear();
    mActiveVoiceCount = 0;
    mCurrentMonoNote = -1;
}

void Program::LoadConnectionBlock(const std::uint16_t* inWords, int inWordCount)
{
    // A new list is written over the storage the playing one uses, so a
    // playing program stops using it from the first block on and is built
    // again on the complete list.
    if (mActive)
    {
        FreeAllVoices();
        ReleaseModules();
        mActive = false;
        mRebuildAfterList = true;
    }
    const bool firstBlock = (inWords[1] >> 8) == 0;
    const bool lastBlock = (inWords[1] & 0xFF) != 0;
    const int listWords = firstBlock ? inWordCount - kConnectionListHeaderWords : inWordCount;
    const int count = listWords > 0 ? listWords / ModuleConnection::kMessageWords : 0;
    mConnections.LoadConnections(inWords, count, mConnectionStorage.data());
    if (!lastBlock)
        return;
    CountPortUsage();
    if (mRebuildAfterList)
    {
        mRebuildAfterList = false;
        Rebuild();
    }
}

void Program::CountPortUsage()
{
    // Every record starts from zero, so positions that left the list do not
    // keep the counts of an earlier one.
    for (ModuleParameters& record : mRecords)
    {
        record.mFanIn = 0;
        record.mFanOut = 0;
    }
    for (int index = 0; index < mConnections.GetConnectionCount(); ++index)
    {
        const ModuleConnection& connection = mConnections.GetConnection(index);
        if (connection.GetDestinationPosition() < kPositionCount)
            ++GetRecord(connection.GetDestinationPosition()).mFanIn;
        if (connection.GetSourcePosition() < kPositionCount)
            ++GetRecord(connection.GetSourcePosition()).mFanOut;
    }
}

int Program::Rebuild()
{
    // Voices show the program's modules; none may outlive them.
    if (mActive)
        FreeAllVoices();
    ReleaseModules();
    mActive = BuildModules() == 0;
    if (!mActive)
        ReleaseModules();
    return mActive ? 0 : -1;
}

int Program::BuildModules()
{
    if (mPools == nullptr)
        return -1;
    const int firstSlot = mConnections.GetVoiceSlotCount();
    const int firstGlobalSlot = firstSlot + mConnections.GetProgramSlotCount();
    const int slotCount = mConnections.GetTotalSlotCount();
    for (int slot = firstSlot; slot < firstGlobalSlot; ++slot)
    {
        if (BuildSlot(slot) != 0)
            return -1;
    }
    for (int slot = firstGlobalSlot; slot < slotCount; ++slot)
        mModules.Share(slot, mGlobalModules[mConnections.GetSlotPosition(slot) - kFirstGlobalPosition]);
    return mConnections.BindInputs(mModules.GetData() + firstSlot, slotCount - firstSlot,
                                   ConnectionManager::Range::kProgram, mInputs.data());
}

int Program::BuildSlot(int inSlot)
{
    const int position = mConnections.GetSlotPosition(inSlot);
    ModuleParameters& record = GetRecord(position);
    const int result =
        mModules.Build(inSlot, mConnections.GetSlotPoolClass(inSlot), position, &record, 0, mContext, *mPools);
    record.mBlockPhase =
        ModulePositionTable::Get(position).mModuleType == GateModule::kModuleType ? kAfterVoices : kBeforeVoices;
    return result;
}

void Program::ReleaseModules()
{
    mModules.ReleaseAll();
    mInputs.fill(nullptr);
}

int Program::BindProgramInput(int inIndex)
{
    const int firstSlot = mConnections.GetVoiceSlotCount();
    return mConnections.BindInput(inIndex, mModules.GetData() + firstSlot,
                                  mConnections.GetTotalSlotCount() - firstSlot, ConnectionManager::Range::kProgram,
                                  mInputs.data());
}

bool Program::IsProgramDestination(int inIndex) const
{
    return inIndex >= mConnections.GetVoiceDestinationCount() &&
           inIndex < mConnections.GetVoiceAndProgramDestinationCount();
}

bool Program::IsVoiceDestination(int inIndex) const
{
    return inIndex < mConnections.GetVoiceDestinationCount();
}
} // namespace tarsine
