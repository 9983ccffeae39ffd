#include "processor/kernel/TarsineKernel.h"

#include "processor/modules/ArpeggiatorSettingsModule.h"
#include "processor/modules/ChorusFlangerModule.h"
#include "processor/modules/EffectPassThroughModule.h"
#include "processor/modules/EffectRouterModule.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/ModulePoolSet.h"
#include "processor/modules/ModulePositionTable.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/ProgramMixBusModule.h"
#include "processor/modules/ReverbModule.h"
#include "processor/modules/StereoDelayModule.h"
#include "processor/modules/VoiceAssignmentModule.h"

#include <algorithm>
#include <iterator>

namespace tarsine
{
namespace
{
constexpr int kPartCount = 2;
constexpr int kSwitchPoolClass = 1;
constexpr int kInnerGroup = 3;
constexpr int kSetParameterOpcode = 12;
// Parameter 11 of a slot's block names the inner type in its high byte; the
// inner block starts at parameter 8, which is word 10 of the words handed to
// the slot, so that the inner module's parameter k is the slot's k + 10.
constexpr int kInnerTypeParameter = 11;
constexpr int kInnerBlockParameter = 8;
constexpr int kInnerBlockWord = kInnerBlockParameter + 2;

struct GlobalWire
{
    int mSource;
    int mSourceOutput;
    int mDestination;
    int mDestinationInput;
};

// Bus k of the router into slot k and the slot's return; the mix bus into the
// router's first two input pairs.
constexpr GlobalWire kGlobalWires[TarsineKernel::kGlobalConnectionCount] = {
    {34, 0, 35, 0}, {34, 1, 35, 1}, {35, 0, 34, 8},  {35, 1, 34, 9},  {34, 2, 36, 0}, {34, 3, 36, 1},
    {36, 0, 34, 10}, {36, 1, 34, 11}, {34, 4, 37, 0}, {34, 5, 37, 1}, {37, 0, 34, 12}, {37, 1, 34, 13},
    {39, 0, 34, 0}, {39, 1, 34, 1},  {39, 2, 34, 2},  {39, 3, 34, 3},
};
} // namespace

int TarsineKernel::BuildGlobalSection()
{
    LoadGlobalConnections();
    int result = 0;
    for (int slot = 0; slot < mGlobalConnections.GetTotalSlotCount(); ++slot)
    {
        const int position = mGlobalConnections.GetSlotPosition(slot);
        KernelModule* module = BuildGlobalModule(position);
        mGlobalSlotModules[static_cast<std::size_t>(slot)] = module;
        SetGlobalModule(position, module);
        if (module == nullptr)
            result = -1;
    }

    void* switchStorage = mModulePools->GetPool(kSwitchPoolClass)->Allocate();
    ModuleParameters* switchRecord = GlobalRecord(kGlobalSwitchPosition);
    switchRecord->mGroup = kGlobalGroup;
    switchRecord->mPosition = kGlobalSwitchPosition;
    mSwitch = KernelModule::Construct(switchStorage, GateModule::kModuleType, switchRecord, 0, &mContext);
    SetGlobalModule(kGlobalSwitchPosition, mSwitch);
    if (mSwitch == nullptr)
        result = -1;

    if (mRouter != nullptr)
    {
        int positions[kEffectSlotCount];
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            positions[slot] = kFirstEffectSlotPosition + slot;
        mRouter->ConnectSlots(mSlots.data(), positions, &mGlobalConnections, mGlobalInputs.data());
    }
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        ReplaceSlotModule(slot, EffectPassThroughModule::kModuleType);
    BindGlobalInputs();
    if (mRouter != nullptr)
    {
        for (int output : {EffectRouterModule::kFinalLeft, EffectRouterModule::kFinalRight})
        {
            mRouter->GetOutput(output)->AddReader();
            mOutputBuffers[static_cast<std::size_t>(output - EffectRouterModule::kFinalLeft)] =
                mRouter->GetOutput(output)->GetSamples();
        }
    }
    return result;
}

int TarsineKernel::GetProgramMixBuffers(MixBuffer* outBuffers)
{
    if (mMixBus == nullptr)
        return 0;
    // Program 0's pair from outputs 0 and 1, program 1's from 2 and 3.
    constexpr int kEntries[] = {0, 1, kMixBuffersPerProgram, kMixBuffersPerProgram + 1};
    constexpr int kCount = static_cast<int>(std::size(kEntries));
    for (int output = 0; output < kCount; ++output)
        outBuffers[output] = {kEntries[output], mMixBus->GetOutput(output)->GetSamples()};
    return kCount;
}

void TarsineKernel::ProcessGlobalSection()
{
    if (mRouter != nullptr)
        mGlobalConnections.ProcessModule(*mRouter, kEffectRouterPosition, mGlobalInputs.data());
    if (mSwitch != nullptr)
        mSwitch->Process(nullptr, nullptr, nullptr);
}

std::int64_t TarsineKernel::GetLongestSilentGap() const
{
    // The effect slots run one after the other, each able to hold back what it
    // was fed for as long as its longest line (a voice's own effects end with
    // the voice, which keeps the engine busy while it sounds).
    std::int64_t gap = 0;
    for (const ModuleSlot* slot : mSlots)
    {
        const int type = slot != nullptr ? slot->GetInnerType() : EffectPassThroughModule::kModuleType;
        if (type == StereoDelayModule::kModuleType)
            gap += StereoDelayModule::kLineLength;
        else if (type == ReverbModule::kModuleType)
            gap += ReverbModule::kPreDelayLength + ReverbModule::kLineLength;
        else
            gap += ChorusFlangerModule::kLongLineLength;
    }
    return gap;
}

void TarsineKernel::TransportStarted()
{
    SetSwitch(true);
}

void TarsineKernel::TransportStopped()
{
    SetSwitch(false);
}

void TarsineKernel::SetSwitch(bool inOn)
{
    mSwitchOn = inOn;
    // Parameter 5 of the global type-1 module, with the tag words of the
    // command set to -1 so that no display text is reported for it.
    const std::uint16_t words[] = {kSetParameterOpcode,
                                   static_cast<std::uint16_t>((GateModule::kModuleType << 8) | kGlobalGroup),
                                   static_cast<std::uint16_t>(GateModule::kGateParameterIndex << 8),
                                   static_cast<std::uint16_t>(inOn ? 16384 : 0),
                                   0xFFFF,
                                   0xFFFF};
    ExecuteMessage(words, static_cast<int>(std::size(words)));
}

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
        case kEffectRouterPosition:
            ModuleTypeTable::Init(EffectRouterModule::kModuleType, inWords, inWordCount, record, &mContext);
            break;
        case kFirstEffectSlotPosition:
        case kFirstEffectSlotPosition + 1:
        case kFirstEffectSlotPosition + 2:
        {
            const int slot = inPosition - kFirstEffectSlotPosition;
            const int innerType =
                kInnerTypeParameter < inWordCount ? (static_cast<std::uint16_t>(inWords[2 + kInnerTypeParameter]) >> 8) : 0;
            ModuleParameters& inner = mSlotInnerRecords[static_cast<std::size_t>(slot)];
            inner.mModuleType = static_cast<std::uint8_t>(innerType);
            inner.mInstance = position.mInstance;
            inner.mGroup = kInnerGroup;
            inner.mPosition = static_cast<std::uint8_t>(inPosition);
            record->Int(0) = innerType;
            record->Int(1) = kInnerBlockParameter < inWordCount ? (inWords[2 + kInnerBlockParameter] & 0xFF) : 0;
            // The inner block is handed on as a block of its own.
            const int innerCount = std::max(0, inWordCount - kInnerBlockParameter);
            ModuleTypeTable::Init(innerType, inWords + kInnerBlockWord, innerCount, &inner, &mContext);
            ReplaceSlotModule(slot, innerType);
            BindGlobalInputs();
            break;
        }
        case kArpeggiatorPosition:
            ModuleTypeTable::Init(ArpeggiatorSettingsModule::kModuleType, inWords, inWordCount, record, &mContext);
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
    else if (inPosition >= kFirstEffectSlotPosition && inPosition < kFirstEffectSlotPosition + kEffectSlotCount)
    {
        ModuleParameters& inner = mSlotInnerRecords[static_cast<std::size_t>(inPosition - kFirstEffectSlotPosition)];
        ModuleTypeTable::SetParameter(inner.mModuleType, inValue, inIndex, outDisplayValue, outDisplayKind, &inner,
                                      &mContext);
    }
    else if (inPosition == kArpeggiatorPosition)
        ModuleTypeTable::SetParameter(ArpeggiatorSettingsModule::kModuleType, inValue, inIndex, outDisplayValue,
                                      outDisplayKind, GlobalRecord(inPosition), &mContext);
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

void TarsineKernel::LoadGlobalConnections()
{
    std::array<ModuleConnection, kGlobalConnectionCount> wires;
    for (int index = 0; index < kGlobalConnectionCount; ++index)
    {
        const GlobalWire& wire = kGlobalWires[index];
        wires[static_cast<std::size_t>(index)] = ModuleConnection::Make(
            wire.mSource, wire.mSourceOutput, 0, wire.mDestination, wire.mDestinationInput, 16384, 0);
    }
    SortConnections(wires.data(), kGlobalConnectionCount);
    // The manager takes its list in the form the interpreter hands it: one
    // last block with its header.
    constexpr int kHeaderWords = 5;
    std::array<std::uint16_t, kHeaderWords + kGlobalConnectionCount * ModuleConnection::kMessageWords> words{};
    words[1] = 1;
    for (int index = 0; index < kGlobalConnectionCount; ++index)
        ModuleConnection::Write(wires[static_cast<std::size_t>(index)], words.data(),
                                kHeaderWords + index * ModuleConnection::kMessageWords);
    mGlobalConnections.LoadConnections(words.data(), kGlobalConnectionCount, mGlobalConnectionStorage.data());
}

KernelModule* TarsineKernel::BuildGlobalModule(int inPosition)
{
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    ModulePoolBase* pool = mModulePools->GetPool(position.mPoolClass);
    ModuleParameters* record = GlobalRecord(inPosition);
    void* storage = pool != nullptr ? pool->Allocate() : nullptr;
    if (storage == nullptr || record == nullptr)
        return nullptr;
    record->mModuleType = position.mModuleType;
    record->mInstance = position.mInstance;
    record->mGroup = position.mGroup;
    record->mPosition = static_cast<std::uint8_t>(inPosition);
    KernelModule* module = KernelModule::Construct(storage, position.mModuleType, record, 0, &mContext);
    if (module == nullptr)
    {
        pool->Free(storage);
        return nullptr;
    }
    switch (inPosition)
    {
        case kEffectRouterPosition: mRouter = static_cast<EffectRouterModule*>(module); break;
        case kMixBusPosition: mMixBus = static_cast<ProgramMixBusModule*>(module); break;
        default:
            if (inPosition >= kFirstEffectSlotPosition && inPosition < kFirstEffectSlotPosition + kEffectSlotCount)
                mSlots[static_cast<std::size_t>(inPosition - kFirstEffectSlotPosition)] = static_cast<ModuleSlot*>(module);
            break;
    }
    return module;
}

void TarsineKernel::ReplaceSlotModule(int inSlot, int inType)
{
    ModuleSlot* slot = mSlots[static_cast<std::size_t>(inSlot)];
    if (slot == nullptr)
        return;
    // Inputs that read the old inner module's outputs let go of them first.
    const int position = kFirstEffectSlotPosition + inSlot;
    for (int index = 0; index < mGlobalConnections.GetConnectionCount(); ++index)
    {
        if (mGlobalConnections.GetConnection(index).GetSourcePosition() == position)
            mGlobalConnections.UnbindInput(index, mGlobalInputs.data());
    }
    ModuleParameters& inner = mSlotInnerRecords[static_cast<std::size_t>(inSlot)];
    if (inner.mModuleType != inType)
    {
        inner.mModuleType = static_cast<std::uint8_t>(inType);
        inner.mInstance = static_cast<std::uint8_t>(inSlot);
        inner.mGroup = kInnerGroup;
        inner.mPosition = static_cast<std::uint8_t>(position);
    }
    slot->SetInner(inType, &inner, mModulePools->GetPool(ModulePoolSet::PoolClassOfModuleType(inType)));
}

void TarsineKernel::BindGlobalInputs()
{
    mGlobalConnections.BindInputs(mGlobalSlotModules.data(), mGlobalConnections.GetTotalSlotCount(),
                                  ConnectionManager::Range::kGlobal, mGlobalInputs.data());
}
} // namespace tarsine
