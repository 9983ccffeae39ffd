#include "processor/kernel/Program.h"

#include "processor/modules/GateModule.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModulePoolSet.h"
#include "processor/modules/ModulePositionTable.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/VoiceAssignmentModule.h"

namespace tarsine
{
namespace
{
constexpr int kConnectionListHeaderWords = 3;
constexpr int kFullPolyphony = 32;
// Gates run after the voices, so that a note's edge reaches every module in
// exactly one block; every other program module runs before them.
constexpr std::uint8_t kBeforeVoices = 0;
constexpr std::uint8_t kAfterVoices = 1;

const std::int16_t* AsParameterWords(const std::uint16_t* inWords)
{
    return reinterpret_cast<const std::int16_t*>(inWords);
}
} // namespace

Program::Program() = default;

Program::~Program()
{
    ReleaseModules();
}

void Program::Setup(int inIndex, EngineContext* inContext, ModulePoolSet* inPools)
{
    mIndex = inIndex;
    mContext = inContext;
    mPools = inPools;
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
    const int result = mConnections.InsertConnectionAt(inIndex, inRecord, nullptr);
    if (result >= 0)
        OnConnectionsChanged();
    return result;
}

int Program::RemoveConnection(int inIndex)
{
    const int result = mConnections.RemoveConnectionAt(inIndex, nullptr);
    if (result >= 0)
        OnConnectionsChanged();
    return result;
}

void Program::ReplaceConnection(int inIndex, const ModuleConnection& inRecord)
{
    if (inIndex < 0 || inIndex >= mConnections.GetConnectionCount())
        return;
    mConnections.SetConnectionAt(inIndex, inRecord);
    OnConnectionsChanged();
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
    if (!mActive)
        return;
    ReleaseModules();
    mActive = false;
}

void Program::LoadConnectionBlock(const std::uint16_t* inWords, int inWordCount)
{
    const bool firstBlock = (inWords[1] >> 8) == 0;
    const bool lastBlock = (inWords[1] & 0xFF) != 0;
    const int listWords = firstBlock ? inWordCount - kConnectionListHeaderWords : inWordCount;
    const int count = listWords > 0 ? listWords / ModuleConnection::kMessageWords : 0;
    mConnections.LoadConnections(inWords, count, mConnectionStorage.data());
    if (lastBlock)
        OnConnectionsChanged();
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

void Program::OnConnectionsChanged()
{
    CountPortUsage();
    // The program modules are laid out and bound by slot, and the slots
    // follow the list.
    if (mActive)
        Rebuild();
}

int Program::Rebuild()
{
    ReleaseModules();
    mActive = BuildModules() == 0;
    if (!mActive)
        ReleaseModules();
    return mActive ? 0 : -1;
}

int Program::BuildModules()
{
    const int firstSlot = mConnections.GetVoiceSlotCount();
    const int count = mConnections.GetProgramSlotCount();
    if (count > kMaxProgramModules || mPools == nullptr)
        return -1;
    for (int index = 0; index < count; ++index)
    {
        const int slot = firstSlot + index;
        const int position = mConnections.GetSlotPosition(slot);
        ModulePoolBase* pool = mPools->GetPool(mConnections.GetSlotPoolClass(slot));
        void* storage = pool != nullptr ? pool->Allocate() : nullptr;
        if (storage == nullptr)
            return -1;
        ModuleParameters& record = GetRecord(position);
        const int moduleType = ModulePositionTable::Get(position).mModuleType;
        KernelModule* module = KernelModule::Construct(storage, moduleType, &record, 0, mContext);
        // A module type that cannot be built leaves its position without a
        // module: nothing reads from it and it runs no block.
        if (module == nullptr)
            pool->Free(storage);
        mProgramModules[static_cast<std::size_t>(index)] = module;
        mModulePools[static_cast<std::size_t>(index)] = module != nullptr ? pool : nullptr;
        mProgramModuleCount = index + 1;
        record.mBlockPhase = moduleType == GateModule::kModuleType ? kAfterVoices : kBeforeVoices;
    }
    return mConnections.BindInputs(mProgramModules.data(), mProgramModuleCount, ConnectionManager::Range::kProgram,
                                   mInputs.data());
}

void Program::ReleaseModules()
{
    for (int index = 0; index < mProgramModuleCount; ++index)
    {
        KernelModule*& module = mProgramModules[static_cast<std::size_t>(index)];
        if (module != nullptr)
        {
            module->ReleaseOutputs();
            mModulePools[static_cast<std::size_t>(index)]->Free(module);
        }
        module = nullptr;
        mModulePools[static_cast<std::size_t>(index)] = nullptr;
    }
    mProgramModuleCount = 0;
    mInputs.fill(nullptr);
}
} // namespace tarsine
