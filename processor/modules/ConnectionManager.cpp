#include "processor/modules/ConnectionManager.h"

#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ModuleOutput.h"

#include <algorithm>

namespace tarsine
{
namespace
{
constexpr int kFirstProgramPosition = 20;
constexpr int kFirstGlobalPosition = 32;
constexpr int kListHeaderWords = 3;
constexpr int kGatePoolClass = 1;
constexpr int kEnvelopePoolClass = 2;

enum ModuleType
{
    kGateType = 1,
    kControllerType = 2,
    kEnvelopeType = 6,
    kAmplifierType = 7
};

// Positions in the order they were first seen.
class PositionList
{
public:
    void Append(int inPosition)
    {
        mPositions[static_cast<std::size_t>(mCount++)] = static_cast<std::uint8_t>(inPosition);
    }
    const std::uint8_t* begin() const { return mPositions.data(); }
    const std::uint8_t* end() const { return mPositions.data() + mCount; }
    int GetCount() const { return mCount; }

private:
    std::array<std::uint8_t, ModulePositionTable::kPositionCount> mPositions{};
    int mCount = 0;
};

int TypeAt(int inPosition)
{
    return ModulePositionTable::Get(inPosition).mModuleType;
}
} // namespace

ConnectionManager::ConnectionManager()
{
    mFirstConnection.fill(kNone);
    mSlotPosition.fill(kNone);
    mSlotPoolClass.fill(kNone);
    mPositionSlot.fill(kNone);
}

void ConnectionManager::LoadConnections(const std::uint16_t* inWords, int inCount, ModuleConnection* inStorage)
{
    if (inStorage == nullptr)
        return;
    const int blockNumber = inWords[1] >> 8;
    const bool lastBlock = (inWords[1] & 0xFF) != 0;
    // A list always starts with block 0: whatever arrived of an earlier list
    // that never got its last block is forgotten rather than mixed in.
    if (blockNumber == 0)
        mPendingCount = 0;

    int wordIndex = blockNumber == 0 ? 2 + kListHeaderWords : 2;
    for (int read = 0; read < inCount && mPendingCount < kMaxConnections;
         ++read, wordIndex += ModuleConnection::kMessageWords)
    {
        if (ModuleConnection::Read(inWords, wordIndex, inStorage[mPendingCount]))
            ++mPendingCount;
    }
    if (!lastBlock)
        return;
    mConnections = inStorage;
    mConnectionCount = mPendingCount;
    mPendingCount = 0;
    Resolve(nullptr);
}

int ConnectionManager::InsertConnectionAt(int inIndex, const ModuleConnection& inRecord, std::uint8_t* outRemap)
{
    if (!HasRoom() || inIndex < 0 || inIndex > mConnectionCount)
        return -1;
    std::copy_backward(mConnections + inIndex, mConnections + mConnectionCount,
                       mConnections + mConnectionCount + 1);
    mConnections[inIndex] = inRecord;
    ++mConnectionCount;
    Resolve(outRemap);
    return inIndex;
}

int ConnectionManager::RemoveConnectionAt(int inIndex, std::uint8_t* outRemap)
{
    if (inIndex < 0 || inIndex >= mConnectionCount)
        return -1;
    Remove(inIndex);
    Resolve(outRemap);
    return inIndex;
}

void ConnectionManager::SetConnectionAt(int inIndex, const ModuleConnection& inRecord)
{
    if (inIndex >= 0 && inIndex < mConnectionCount)
        mConnections[inIndex] = inRecord;
}

void ConnectionManager::SetConnectionAmount(int inIndex, std::int16_t inAmount)
{
    if (inIndex >= 0 && inIndex < mConnectionCount)
        mConnections[inIndex].mAmount = inAmount;
}

void ConnectionManager::SetConnectionShape(int inIndex, std::uint16_t inShape)
{
    if (inIndex >= 0 && inIndex < mConnectionCount)
        mConnections[inIndex].mShape = inShape;
}

int ConnectionManager::AddConnection(int inSourcePosition, int inSourceOutput, int inKind,
                                     int inDestinationPosition, int inDestinationInput, std::int16_t inAmount,
                                     std::uint16_t inShape, int inMode)
{
    if (!HasRoom() ||
        !ModuleConnection::IsValid(inSourcePosition, inSourceOutput, inDestinationPosition, inDestinationInput))
        return -1;
    const int index = InsertInOrder(ModuleConnection::Make(inSourcePosition, inSourceOutput, inKind,
                                                           inDestinationPosition, inDestinationInput, inAmount,
                                                           inShape, inMode));
    CountInputs();
    return index;
}

int ConnectionManager::ReplaceConnection(int inOldSourcePosition, int inSourcePosition, int inSourceOutput,
                                         int inKind, int inDestinationPosition, int inDestinationInput,
                                         std::int16_t inAmount, std::uint16_t inShape, int inMode)
{
    if (!HasRoom() || mConnectionCount == 0 ||
        !ModuleConnection::IsValid(inSourcePosition, inSourceOutput, inDestinationPosition, inDestinationInput))
        return -1;
    const ModuleConnection record = ModuleConnection::Make(inSourcePosition, inSourceOutput, inKind,
                                                           inDestinationPosition, inDestinationInput, inAmount,
                                                           inShape, inMode);
    const std::uint32_t key = record.GetSortKey();
    for (int index = 0; index < mConnectionCount; ++index)
    {
        const ModuleConnection& existing = mConnections[index];
        if (existing.GetSortKey() >= key && existing.GetSourcePosition() == inOldSourcePosition)
        {
            mConnections[index] = record;
            return index;
        }
    }
    return -1;
}

int ConnectionManager::RemoveConnection(int inSourcePosition, int inSourceOutput, int inKind,
                                        int inDestinationPosition, int inDestinationInput)
{
    const int index =
        FindConnection(inSourcePosition, inSourceOutput, inKind, inDestinationPosition, inDestinationInput);
    if (index < 0)
        return -1;
    Remove(index);
    CountInputs();
    return index;
}

int ConnectionManager::UpdateConnection(int inSourcePosition, int inSourceOutput, int inKind,
                                        int inDestinationPosition, int inDestinationInput, std::int16_t inAmount,
                                        std::uint16_t inShape, int inMode)
{
    const int index =
        FindConnection(inSourcePosition, inSourceOutput, inKind, inDestinationPosition, inDestinationInput);
    if (index < 0)
        return -1;
    ModuleConnection& record = mConnections[index];
    record.SetMode(inMode);
    record.mAmount = inAmount;
    record.mShape = inShape;
    return index;
}

int ConnectionManager::FindConnection(int inSourcePosition, int inSourceOutput, int inKind,
                                      int inDestinationPosition, int inDestinationInput) const
{
    for (int index = 0; index < mConnectionCount; ++index)
    {
        if (mConnections[index].Matches(inSourcePosition, inSourceOutput, inKind, inDestinationPosition,
                                        inDestinationInput))
            return index;
    }
    return -1;
}

void ConnectionManager::Resolve(std::uint8_t* outRemap)
{
    int voiceDestinations = 0;
    int programDestinations = 0;
    for (int index = 0; index < mConnectionCount; ++index)
    {
        const int group = mConnections[index].GetDestinationGroup();
        voiceDestinations += group == kVoiceGroup ? 1 : 0;
        programDestinations += group == kProgramGroup ? 1 : 0;
    }

    // Classify every position in use, in the order it is first seen: sources,
    // and voice amplifiers even when nothing reads them.
    std::array<bool, ModulePositionTable::kPositionCount> seen{};
    int gate = -1;
    int controller = -1;
    PositionList envelopes;
    PositionList amplifiers;
    PositionList otherVoice;
    PositionList program;
    PositionList global;
    for (int index = 0; index < mConnectionCount; ++index)
    {
        const ModuleConnection& record = mConnections[index];
        const int destination = record.GetDestinationPosition();
        if (TypeAt(destination) == kAmplifierType && !seen[static_cast<std::size_t>(destination)])
        {
            seen[static_cast<std::size_t>(destination)] = true;
            if (destination < kFirstProgramPosition)
                amplifiers.Append(destination);
        }
        const int source = record.GetSourcePosition();
        if (seen[static_cast<std::size_t>(source)])
            continue;
        seen[static_cast<std::size_t>(source)] = true;
        if (source >= kFirstGlobalPosition)
            global.Append(source);
        else if (source >= kFirstProgramPosition)
            program.Append(source);
        else if (TypeAt(source) == kGateType && gate < 0)
            gate = source;
        else if (TypeAt(source) == kControllerType && controller < 0)
            controller = source;
        else if (TypeAt(source) == kEnvelopeType)
            envelopes.Append(source);
        else if (TypeAt(source) == kAmplifierType)
            amplifiers.Append(source);
        else
            otherVoice.Append(source);
    }

    const PositionTable oldPositionSlot = mPositionSlot;
    mPositionSlot.fill(kNone);
    mSlotPosition.fill(kNone);
    mSlotPoolClass.fill(kNone);
    int slot = 0;
    auto assign = [this, &slot](int inPosition, int inPoolClass) {
        mSlotPosition[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(inPosition);
        mSlotPoolClass[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(inPoolClass);
        mPositionSlot[static_cast<std::size_t>(inPosition)] = static_cast<std::uint8_t>(slot);
        ++slot;
    };
    auto ownClass = [](int inPosition) { return ModulePositionTable::Get(inPosition).mPoolClass; };
    if (gate >= 0)
        assign(gate, kGatePoolClass);
    if (controller >= 0)
        assign(controller, kGatePoolClass);
    for (const std::uint8_t position : envelopes)
        assign(position, kEnvelopePoolClass);
    for (const std::uint8_t position : amplifiers)
        assign(position, kEnvelopePoolClass);
    for (const std::uint8_t position : otherVoice)
        assign(position, ownClass(position));
    const int voiceSlots = slot;
    for (const std::uint8_t position : program)
        assign(position, ownClass(position));
    for (const std::uint8_t position : global)
        assign(position, ownClass(position));

    if (outRemap != nullptr)
    {
        std::fill_n(outRemap, kRemapSize, kNone);
        for (int newSlot = 0; newSlot < slot; ++newSlot)
        {
            const std::uint8_t oldSlot = oldPositionSlot[mSlotPosition[static_cast<std::size_t>(newSlot)]];
            if (oldSlot != kNone)
                outRemap[oldSlot] = static_cast<std::uint8_t>(newSlot);
        }
    }

    mTotalSlotCount = slot;
    mGateCount = gate >= 0 ? 1 : 0;
    mControllerCount = controller >= 0 ? 1 : 0;
    mEnvelopeCount = envelopes.GetCount();
    mAmplifierCount = amplifiers.GetCount();
    mVoiceSlotCount = voiceSlots;
    mProgramSlotCount = program.GetCount();
    mGlobalSlotCount = global.GetCount();
    mVoiceDestinationCount = voiceDestinations;
    mVoiceAndProgramDestinationCount = voiceDestinations + programDestinations;
    CountInputs();
}

void ConnectionManager::CountInputs()
{
    mFirstConnection.fill(kNone);
    mInputCounts.fill(0);
    int previous = -1;
    for (int index = 0; index < mConnectionCount; ++index)
    {
        const ModuleConnection& record = mConnections[index];
        const int destination = record.GetDestinationPosition();
        if (destination != previous)
            mFirstConnection[static_cast<std::size_t>(destination)] = static_cast<std::uint8_t>(index);
        previous = destination;
        const int flatInput = ModulePositionTable::Get(destination).mFirstInput + record.GetDestinationInput();
        if (flatInput >= 0 && flatInput < ModulePositionTable::kFlatInputCount)
            ++mInputCounts[static_cast<std::size_t>(flatInput)];
    }
}

int ConnectionManager::BindInputs(KernelModule* const* inModules, int inModuleCount, Range inRange,
                                  ModuleOutput** outInputs) const
{
    int begin = 0;
    int end = mVoiceDestinationCount;
    if (inRange == Range::kProgram)
    {
        begin = mVoiceDestinationCount;
        end = mVoiceAndProgramDestinationCount;
    }
    else if (inRange == Range::kGlobal)
    {
        begin = mVoiceAndProgramDestinationCount;
        end = mConnectionCount;
    }
    for (int index = begin; index < end; ++index)
    {
        if (BindInput(index, inModules, inModuleCount, inRange, outInputs) != 0)
            return -1;
    }
    return 0;
}

int ConnectionManager::BindInput(int inIndex, KernelModule* const* inModules, int inModuleCount, Range inRange,
                                 ModuleOutput** outInputs) const
{
    outInputs[inIndex] = nullptr;
    const ModuleConnection& record = mConnections[inIndex];
    const int source = record.GetSourcePosition();
    const int sourceSlot = mPositionSlot[static_cast<std::size_t>(source)];
    if (sourceSlot == kNone || mPositionSlot[static_cast<std::size_t>(record.GetDestinationPosition())] == kNone)
        return 0;
    const int moduleIndex = sourceSlot - FirstSlotOf(inRange);
    KernelModule* module = moduleIndex >= 0 && moduleIndex < inModuleCount ? inModules[moduleIndex] : nullptr;
    ModuleOutput* output = module != nullptr ? module->GetOutput(record.GetSourceOutput()) : nullptr;
    if (output == nullptr)
        return 0;

    if (!output->IsBufferOutput())
        output->AddReader();
    else if (source < kFirstProgramPosition)
    {
        // Every voice reader holds its own reference, so the buffer goes
        // back only when the last of them is unbound.
        output->AddReader();
        if (!BlockBufferPool::IsValid(output->GetBufferIndex()))
        {
            output->RemoveReader();
            return -1;
        }
    }
    else if (!BlockBufferPool::IsValid(output->GetBufferIndex()))
        output->AddReader();
    outInputs[inIndex] = output;
    return 0;
}

void ConnectionManager::UnbindInput(int inIndex, ModuleOutput** ioInputs) const
{
    ModuleOutput* output = ioInputs[inIndex];
    ioInputs[inIndex] = nullptr;
    if (output == nullptr)
        return;
    // Program and global buffer outputs count one reader for all of them and
    // keep their buffer while the module lives.
    if (!output->IsBufferOutput() || mConnections[inIndex].GetSourcePosition() < kFirstProgramPosition)
        output->RemoveReader();
}

void ConnectionManager::OpenInputGap(ModuleOutput** ioInputs, int inIndex, int inCount)
{
    if (inIndex < 0 || inIndex >= inCount || inCount > kMaxConnections)
        return;
    std::copy_backward(ioInputs + inIndex, ioInputs + inCount - 1, ioInputs + inCount);
    ioInputs[inIndex] = nullptr;
}

void ConnectionManager::CloseInputGap(ModuleOutput** ioInputs, int inIndex, int inCount)
{
    if (inIndex < 0 || inIndex >= inCount || inCount > kMaxConnections)
        return;
    std::copy(ioInputs + inIndex + 1, ioInputs + inCount, ioInputs + inIndex);
    ioInputs[inCount - 1] = nullptr;
}

int ConnectionManager::FirstSlotOf(Range inRange) const
{
    switch (inRange)
    {
        case Range::kProgram: return mVoiceSlotCount;
        case Range::kGlobal: return mProgramSlotCount;
        default: return 0;
    }
}

int ConnectionManager::InsertInOrder(const ModuleConnection& inRecord)
{
    const std::uint32_t key = inRecord.GetSortKey();
    ModuleConnection* end = mConnections + mConnectionCount;
    const ModuleConnection* place =
        std::find_if(mConnections, end, [key](const ModuleConnection& record) { return record.GetSortKey() >= key; });
    const int index = static_cast<int>(place - mConnections);
    std::copy_backward(mConnections + index, mConnections + mConnectionCount, mConnections + mConnectionCount + 1);
    mConnections[index] = inRecord;
    ++mConnectionCount;
    return index;
}

void ConnectionManager::Remove(int inIndex)
{
    std::copy(mConnections + inIndex + 1, mConnections + mConnectionCount, mConnections + inIndex);
    --mConnectionCount;
}
} // namespace tarsine
