#include "processor/kernel/OrvelleKernelProgram.h"

#include "processor/NKSHostNotifier.h"
#include "processor/kernel/HoldQueue.h"
#include "processor/kernel/KernelMessage.h"
#include "processor/kernel/PresetInputStream.h"
#include "processor/kernel/PresetOutputStream.h"
#include "processor/kernel/SoftwareKernel.h"
#include "processor/modules/DefaultModuleBlocks.h"
#include "processor/modules/ModulePositionTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tarsine
{
namespace
{
constexpr int kGlobal = 0;
constexpr int kPartCount = 2;
constexpr int kConnectionListPosition = 28;
constexpr int kVoiceAssignmentPosition = 27;
constexpr int kMultiSetupPosition = 33;
constexpr int kArpeggiatorPosition = 40;
constexpr int kFirstEffectSlotPosition = 35;
constexpr int kEffectSlotCount = 3;
// At most 31 connections per block keep a block's length byte below 256.
constexpr int kConnectionsPerBlock = 31;
constexpr std::uint16_t kConnectionListType = 50;
// Group 1 in the low byte, the block form's 0x01 in the high byte.
constexpr std::uint16_t kConnectionRecordWord0 = 257;
constexpr int kVoiceControllerType = 2;
// Word 3 of a block that is not there.
constexpr std::uint16_t kAbsentBlock = 0xFFFF;
constexpr int kSavedGlobalPositions[] = {33, 34, 35, 36, 37, 40};

// Block lengths of positions 0..31; position 28 is the connection list.
constexpr std::array<int, 32> kBlockLengths = {6,  39, 20, 20, 18, 18, 22, 22, 11, 12, 18, 18, 20, 20, 19, 19,
                                               25, 25, 20, 20, 6,  6,  6,  19, 417, 23, 17, 24, 0, 12, 12, 3};

constexpr std::array<int, 32> BlockOffsets()
{
    std::array<int, 32> offsets{};
    int next = 0;
    for (std::size_t position = 0; position < offsets.size(); ++position)
    {
        offsets[position] = next;
        next += kBlockLengths[position];
    }
    return offsets;
}
constexpr std::array<int, 32> kBlockOffsets = BlockOffsets();

struct GlobalBlock
{
    int mPosition;
    int mOffset;
    int mLength;
};
constexpr GlobalBlock kGlobalBlocks[] = {
    {33, 0, 47}, {34, 47, 29}, {35, 76, 40}, {36, 116, 40}, {37, 156, 40}, {40, 196, 15}, {32, 211, 6},
};

// What an effect slot's block says of its effect.
struct EffectChoice
{
    int mEffectType;
    int mLength;
    std::span<const std::pair<int, std::int16_t>> mDefaults;
};
constexpr std::pair<int, std::int16_t> kChorusDefaults[] = {{18, 11468}, {19, 9830}, {20, 9830}, {21, 2},
                                                            {22, 13107}, {25, 2},    {27, 6553}, {28, 12288}};
constexpr std::pair<int, std::int16_t> kDelayDefaults[] = {{17, 11468}, {18, 11468}, {19, 9830}, {20, 9830},
                                                           {24, 14745}, {25, 8192},  {26, 8192}, {27, 8192},
                                                           {29, 12288}};
constexpr std::pair<int, std::int16_t> kReverbDefaults[] = {{17, 13107}, {18, 9830}, {19, 13107},
                                                            {20, 13107}, {21, 1638}, {22, 6553},
                                                            {23, 3276},  {24, 1},    {25, 12288}};
constexpr std::pair<int, std::int16_t> kPhaserDefaults[] = {
    {17, 8192}, {18, 6450},  {19, 8192}, {20, 2322}, {21, 2},    {22, 3083}, {23, 6450}, {24, 8192}, {25, 1806},
    {26, 2},    {27, 10617}, {28, 8192}, {33, 8192}, {34, 8192}, {35, 8192}, {36, 1},    {38, 12288}};
const EffectChoice kEffectChoices[] = {
    {22, 7, {}},
    {24, 20, kChorusDefaults},
    {28, 21, kDelayDefaults},
    {29, 17, kReverbDefaults},
    {40, 30, kPhaserDefaults},
};

bool IsProgramNumber(int inProgramNumber)
{
    return inProgramNumber >= 1 && inProgramNumber <= OrvelleKernelProgram::kProgramCount;
}

std::uint16_t Address(const ModulePosition& inPosition)
{
    return static_cast<std::uint16_t>((inPosition.mModuleType << 8) | inPosition.mGroup);
}
} // namespace

OrvelleKernelProgram::OrvelleKernelProgram(SoftwareKernel& inKernel, Brevoni::Processor::NKSHostNotifier* inListener)
    : mListener(inListener), mKernel(inKernel)
{
}

void OrvelleKernelProgram::Initialise()
{
    WriteDefaultPatch();
    ApplyValues(kGlobal, OrvelleDefaultPatch::GetGlobalValues());
    for (int program = 0; program < kPartCount; ++program)
        SetProgramDefaults(program);

    PostProgramReset(1);
    PostProgramPatch(1);
    PostProgramPatch(2);
    for (const int position : {33, 34, 35, 36, 37, 40})
        PostModulePatchData(kGlobal, position);
    PostProgramActivate(1);
    PostProgramActivate(2);
    PostProgramEnable(1);
    PostProgramDisable(2);
}

void OrvelleKernelProgram::SetProgramDefaults(int inProgram)
{
    ApplyValues(inProgram + 1, OrvelleDefaultPatch::GetProgramValues());
    SetVoiceEffectDefaults(inProgram);
}

void OrvelleKernelProgram::SetVoiceEffectDefaults(int inProgram)
{
    ApplyValues(inProgram + 1, OrvelleDefaultPatch::GetVoiceEffectValues());
}

void OrvelleKernelProgram::PostProgramPatch(int inProgramNumber)
{
    if (!IsProgramNumber(inProgramNumber))
        return;
    PostDefaultConnections(inProgramNumber);
    for (int position = 0; position < static_cast<int>(kBlockLengths.size()); ++position)
        PostModulePatchData(inProgramNumber, position);
}

std::uint16_t* OrvelleKernelProgram::GetModulePatchData(int inProgramNumber, int inPosition, int& outLength)
{
    const auto& self = *this;
    return const_cast<std::uint16_t*>(self.GetModulePatchData(inProgramNumber, inPosition, outLength));
}

const std::uint16_t* OrvelleKernelProgram::GetModulePatchData(int inProgramNumber, int inPosition,
                                                              int& outLength) const
{
    outLength = 0;
    if (inProgramNumber == kGlobal)
    {
        for (const GlobalBlock& block : kGlobalBlocks)
        {
            if (block.mPosition == inPosition)
            {
                outLength = block.mLength;
                return mGlobalBlocks.data() + block.mOffset;
            }
        }
        return nullptr;
    }
    if (!IsProgramNumber(inProgramNumber) || inPosition < 0 || inPosition >= static_cast<int>(kBlockLengths.size()) ||
        inPosition == kConnectionListPosition)
        return nullptr;
    const std::size_t position = static_cast<std::size_t>(inPosition);
    outLength = kBlockLengths[position];
    return mPrograms[static_cast<std::size_t>(inProgramNumber - 1)].mBlocks.data() + kBlockOffsets[position];
}

void OrvelleKernelProgram::PostModulePatchData(int inProgramNumber, int inPosition)
{
    int length = 0;
    const std::uint16_t* block = GetModulePatchData(inProgramNumber, inPosition, length);
    if (block == nullptr)
        return;
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kModuleBlock, (length + 5) / 2);
    message.Append(CommandWord(inProgramNumber, kLoadModuleBlock));
    message.Append(Address(position));
    // Only position 24's block is longer than 255 words; the kernel knows.
    message.Append(static_cast<std::uint16_t>((((length + 4) & 0xFF) << 8) | position.mInstance));
    message.Append(1);
    for (int word = 0; word < length; ++word)
        message.Append(block[word]);
    Post(message);
}

void OrvelleKernelProgram::PostModuleParameter(int inProgramNumber, int inPosition, int inIndex,
                                               std::int16_t inValue, int inStoreIndex, std::int32_t inTag)
{
    int length = 0;
    std::uint16_t* block = GetModulePatchData(inProgramNumber, inPosition, length);
    if (block == nullptr)
        return;
    const int storeIndex = inStoreIndex < 0 ? inIndex : inStoreIndex;
    if (storeIndex >= 0 && storeIndex < length)
        block[storeIndex] = static_cast<std::uint16_t>(inValue);
    Post(KernelMessage::ModuleParameter(inProgramNumber, inPosition, inIndex, inValue, inTag));
}

void OrvelleKernelProgram::PostModuleParameterFloat(int inProgramNumber, int inPosition, int inIndex, float inValue,
                                                    std::int32_t inTag, int inStoreIndex)
{
    const double scaled = std::trunc(static_cast<double>(inValue) * 16384.0);
    const double clamped = std::isnan(scaled) ? 0.0 : std::clamp(scaled, -32768.0, 32767.0);
    PostModuleParameter(inProgramNumber, inPosition, inIndex, static_cast<std::int16_t>(clamped), inStoreIndex,
                        inTag);
}

void OrvelleKernelProgram::PostModuleParameterUnstored(int inProgramNumber, int inPosition, int inIndex,
                                                       std::int16_t inValue, std::int32_t inTag)
{
    if (IsProgramNumber(inProgramNumber))
        Post(KernelMessage::ModuleParameter(inProgramNumber, inPosition, inIndex, inValue, inTag));
}

int OrvelleKernelProgram::FindConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                                         int inDestinationPosition, int inDestinationInput) const
{
    const ModuleManager* manager = FindManager(inProgramNumber);
    if (manager == nullptr)
        return -1;
    return manager->FindConnection(inSourcePosition, inSourceOutput, inKind, inDestinationPosition,
                                   inDestinationInput);
}

std::int16_t OrvelleKernelProgram::GetConnectionAmount(int inProgramNumber, int inSourcePosition, int inSourceOutput,
                                                       int inKind, int inDestinationPosition,
                                                       int inDestinationInput) const
{
    const int index = FindConnection(inProgramNumber, inSourcePosition, inSourceOutput, inKind,
                                     inDestinationPosition, inDestinationInput);
    return index < 0 ? std::int16_t{0} : FindManager(inProgramNumber)->GetConnection(index).mAmount;
}

void OrvelleKernelProgram::PostConnectionAmount(int inProgramNumber, int inSourcePosition, int inSourceOutput,
                                                int inKind, int inDestinationPosition, int inDestinationInput,
                                                std::int16_t inAmount)
{
    const int index = FindConnection(inProgramNumber, inSourcePosition, inSourceOutput, inKind,
                                     inDestinationPosition, inDestinationInput);
    if (index < 0)
        return;
    FindManager(inProgramNumber)->SetConnectionAmount(index, inAmount);
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kConnectionAmount, 2);
    message.Append(CommandWord(inProgramNumber, kSetConnectionAmount));
    message.Append(static_cast<std::uint16_t>(index << 8));
    message.Append(static_cast<std::uint16_t>(inAmount));
    Post(message);
}

int OrvelleKernelProgram::PostAddConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput,
                                            int inKind, int inDestinationPosition, int inDestinationInput,
                                            std::int16_t inAmount, std::uint16_t inShape)
{
    ModuleManager* manager = FindManager(inProgramNumber);
    if (manager == nullptr || manager->FindConnection(inSourcePosition, inSourceOutput, inKind,
                                                      inDestinationPosition, inDestinationInput) >= 0)
        return -1;
    const int index = manager->AddConnection(inSourcePosition, inSourceOutput, inKind, inDestinationPosition,
                                             inDestinationInput, inAmount, inShape, 0);
    // Index 0 is a place like any other: the kernel's list must get the
    // record there too.
    if (index < 0)
        return -1;
    manager->SetConnectionAmount(index, inAmount);
    PostConnectionRecord(inProgramNumber, kInsertConnection, index);
    return index;
}

int OrvelleKernelProgram::PostReplaceConnection(int inProgramNumber, int inOldSourcePosition, int inSourcePosition,
                                                int inSourceOutput, int inKind, int inDestinationPosition,
                                                int inDestinationInput, std::int16_t inAmount, std::uint16_t inShape)
{
    ModuleManager* manager = FindManager(inProgramNumber);
    if (manager == nullptr)
        return -1;
    const int index = manager->ReplaceConnection(inOldSourcePosition, inSourcePosition, inSourceOutput, inKind,
                                                 inDestinationPosition, inDestinationInput, inAmount, inShape, 0);
    if (index >= 0)
        PostConnectionRecord(inProgramNumber, kReplaceConnection, index);
    return index;
}

int OrvelleKernelProgram::PostRemoveConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput,
                                               int inKind, int inDestinationPosition, int inDestinationInput)
{
    ModuleManager* manager = FindManager(inProgramNumber);
    if (manager == nullptr)
        return -1;
    const int index = manager->RemoveConnection(inSourcePosition, inSourceOutput, inKind, inDestinationPosition,
                                                inDestinationInput);
    if (index < 0)
        return -1;
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kConnectionRemoval, 1);
    message.Append(CommandWord(inProgramNumber, kRemoveConnection));
    message.Append(static_cast<std::uint16_t>(index << 8));
    Post(message);
    return index;
}

const ModuleManager& OrvelleKernelProgram::GetConnections(int inProgramNumber) const
{
    return mManagers[static_cast<std::size_t>(std::clamp(inProgramNumber, 1, kProgramCount) - 1)];
}

void OrvelleKernelProgram::PostProgramEnable(int inProgramNumber)
{
    PostCommand(inProgramNumber, kEnableProgram);
}

void OrvelleKernelProgram::PostProgramDisable(int inProgramNumber)
{
    PostCommand(inProgramNumber, kDisableProgram);
}

void OrvelleKernelProgram::PostProgramReset(int inProgramNumber)
{
    PostCommand(inProgramNumber, kResetProgram);
}

void OrvelleKernelProgram::PostProgramActivate(int inProgramNumber)
{
    PostCommand(inProgramNumber, kActivateProgram);
}

void OrvelleKernelProgram::NotifyKeyColours()
{
    constexpr int kKeyCount = 128;
    constexpr int kLowerPartColour = 1;
    constexpr int kUpperPartColour = 6;
    constexpr int kWholeKeyboardColour = 16;
    if (mListener == nullptr)
        return;
    for (int key = 0; key < kKeyCount; ++key)
    {
        int colour = kWholeKeyboardColour;
        if (mMode.mKeyboardMode == kKeyboardSplit)
            colour = key < mMode.mSplitKey ? kLowerPartColour : kUpperPartColour;
        mListener->NotifyKeyColour(key, colour);
    }
}

void OrvelleKernelProgram::ApplyPlayMode()
{
    constexpr int kLowerArpeggiatorSwitch = 7;
    constexpr int kUpperArpeggiatorSwitch = 8;
    constexpr int kArpeggiatorMode = 10;
    const int selection = mMode.mArpeggiatorSelection;
    const bool lowerArpeggiator = selection != 0 && mMode.mKeyboardMode != kKeyboardSplit;
    const bool upperArpeggiator = selection != 0 && mMode.mKeyboardMode != 0;
    if ((lowerArpeggiator || upperArpeggiator) && selection >= 1)
        PostModuleParameter(kGlobal, kArpeggiatorPosition, kArpeggiatorMode, static_cast<std::int16_t>(selection - 1),
                            -1, -1);
    if (mListener != nullptr)
        mListener->NotifyByte(selection != 0 ? 1 : 0);
    ApplyProgramMode(0, lowerArpeggiator ? 0 : mMode.mPlayMode);
    PostModuleParameter(kGlobal, kArpeggiatorPosition, kLowerArpeggiatorSwitch, lowerArpeggiator ? 1 : 0, -1, -1);
    ApplyProgramMode(1, upperArpeggiator ? 0 : mMode.mPlayMode);
    PostModuleParameter(kGlobal, kArpeggiatorPosition, kUpperArpeggiatorSwitch, upperArpeggiator ? 1 : 0, -1, -1);
    PostModulePatchData(kGlobal, kMultiSetupPosition);
    for (int program = 0; program < kPartCount; ++program)
    {
        if (mMode.mHold[static_cast<std::size_t>(program)])
            PostHoldMode(program);
    }
}

void OrvelleKernelProgram::ApplyProgramMode(int inProgram, int inMode)
{
    constexpr int kAssignmentModeWord = 3;
    constexpr int kVoicesPerNoteWord = 15;
    constexpr int kVoiceCountWord = 17;
    constexpr std::uint16_t kAllNotesOffController = 123;
    int length = 0;
    std::uint16_t* block = GetModulePatchData(inProgram + 1, kVoiceAssignmentPosition, length);
    if (block == nullptr)
        return;
    auto set = [block](int inAssignment, int inVoicesPerNote, int inVoiceCount) {
        block[kAssignmentModeWord] = static_cast<std::uint16_t>(inAssignment);
        block[kVoicesPerNoteWord] = static_cast<std::uint16_t>(inVoicesPerNote);
        block[kVoiceCountWord] = static_cast<std::uint16_t>(inVoiceCount);
    };
    switch (inMode)
    {
        case 0:
        case 3: set(0, 1, mMode.mVoiceCount); break;
        case 1: set(mMode.mMonoSetting + 4, 1, 1); break;
        case 2: set(1, mMode.mUnisonSetting, mMode.mVoiceCount); break;
        case 4: set(1, 1, mMode.mVoiceCount); break;
        default: break;
    }
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kMidiControl, 2);
    message.Append(CommandWord(0xB0 | inProgram, kMidiEvent));
    message.Append(kAllNotesOffController);
    Post(message);
    PostModulePatchData(inProgram + 1, kVoiceAssignmentPosition);
}

void OrvelleKernelProgram::SetHold(int inProgram, bool inOn)
{
    if (inProgram < 0 || inProgram >= kProgramCount)
        return;
    mMode.mHold[static_cast<std::size_t>(inProgram)] = inOn;
    PostHoldMode(inProgram);
}

void OrvelleKernelProgram::SetStereoEffectType(int inSlot, int inChoice)
{
    constexpr int kSlotType = 49;
    constexpr int kChoiceWord = 7;
    constexpr int kEnabledWord = 8;
    constexpr int kEffectWord = 10;
    constexpr int kFirstEffectParameter = 14;
    if (inSlot < 0 || inSlot >= kEffectSlotCount)
        return;
    int length = 0;
    std::uint16_t* block = GetModulePatchData(kGlobal, kFirstEffectSlotPosition + inSlot, length);
    block[0] = 0x0102;
    block[1] = static_cast<std::uint16_t>((kSlotType << 8) | inSlot);
    block[2] = static_cast<std::uint16_t>(length);
    block[3] = DefaultModuleBlocks::kDefaultWord3;
    block[kChoiceWord] = static_cast<std::uint16_t>(inChoice);
    block[kEnabledWord] = 1;
    if (inChoice >= 0 && inChoice < static_cast<int>(std::size(kEffectChoices)))
    {
        const EffectChoice& choice = kEffectChoices[inChoice];
        block[kEffectWord] = 0x0103;
        block[kEffectWord + 1] = static_cast<std::uint16_t>((choice.mEffectType << 8) | inSlot);
        block[kEffectWord + 2] = static_cast<std::uint16_t>(choice.mLength);
        block[kEffectWord + 3] = 0xFFFF;
        std::fill(block + kFirstEffectParameter, block + length, std::uint16_t{0});
        for (const auto& [word, value] : choice.mDefaults)
            block[word] = static_cast<std::uint16_t>(value);
    }
    PostModulePatchData(kGlobal, kFirstEffectSlotPosition + inSlot);
}

ModuleManager* OrvelleKernelProgram::FindManager(int inProgramNumber)
{
    return IsProgramNumber(inProgramNumber) ? &mManagers[static_cast<std::size_t>(inProgramNumber - 1)] : nullptr;
}

const ModuleManager* OrvelleKernelProgram::FindManager(int inProgramNumber) const
{
    return IsProgramNumber(inProgramNumber) ? &mManagers[static_cast<std::size_t>(inProgramNumber - 1)] : nullptr;
}

void OrvelleKernelProgram::WriteDefaultPatch()
{
    for (int programNumber = 1; programNumber <= kProgramCount; ++programNumber)
    {
        for (int position = 0; position < static_cast<int>(kBlockLengths.size()); ++position)
        {
            int length = 0;
            std::uint16_t* block = GetModulePatchData(programNumber, position, length);
            if (block == nullptr)
                continue;
            const ModulePosition& entry = ModulePositionTable::Get(position);
            DefaultModuleBlocks::WriteDefaultModuleBlock(entry.mModuleType, entry.mInstance, entry.mGroup, block,
                                                         length);
            block[0] = static_cast<std::uint16_t>(0x0200 | entry.mGroup);
            if (length > 3)
                block[3] = DefaultModuleBlocks::kDefaultWord3;
        }
    }
    mGlobalBlocks.fill(0);
    int length = 0;
    std::uint16_t* multiSetup = GetModulePatchData(kGlobal, kMultiSetupPosition, length);
    const ModulePosition& entry = ModulePositionTable::Get(kMultiSetupPosition);
    DefaultModuleBlocks::WriteMultiSetupDefaultBlock(entry.mInstance, entry.mGroup, multiSetup, length);
}

void OrvelleKernelProgram::ApplyValues(int inProgramNumber, std::span<const PatchValue> inValues)
{
    for (const PatchValue& value : inValues)
    {
        int length = 0;
        std::uint16_t* block = GetModulePatchData(inProgramNumber, value.mPosition, length);
        if (block == nullptr)
            continue;
        for (int word = value.mFirstWord; word <= value.mLastWord && word < length; ++word)
            block[word] = static_cast<std::uint16_t>(value.mValue);
    }
}

void OrvelleKernelProgram::PostDefaultConnections(int inProgramNumber)
{
    std::array<ModuleConnection, OrvelleDefaultPatch::kDefaultConnectionCount> connections =
        OrvelleDefaultPatch::GetDefaultConnections();
    SortConnections(connections.data(), static_cast<int>(connections.size()));
    PostConnections(inProgramNumber, connections.data(), static_cast<int>(connections.size()));
}

void OrvelleKernelProgram::PostConnections(int inProgramNumber, const ModuleConnection* inConnections, int inCount)
{
    constexpr int kListBlockLength = 416;
    const ModulePosition& list = ModulePositionTable::Get(kConnectionListPosition);
    ModuleManager& manager = mManagers[static_cast<std::size_t>(inProgramNumber - 1)];
    ProgramPatch& patch = mPrograms[static_cast<std::size_t>(inProgramNumber - 1)];
    for (int first = 0, block = 0; first < inCount; first += kConnectionsPerBlock, ++block)
    {
        const int count = std::min(kConnectionsPerBlock, inCount - first);
        const bool last = first + count == inCount;
        KernelMessage message = KernelMessage::Begin(KernelMessageKind::kConnectionBlock, (8 * count + 8) / 2);
        message.Append(CommandWord(inProgramNumber, kLoadModuleBlock));
        message.Append(Address(list));
        message.Append(static_cast<std::uint16_t>(((8 * count + 7) << 8) | list.mInstance));
        message.Append(static_cast<std::uint16_t>((block << 8) | (last ? 1 : 0)));
        if (block == 0)
        {
            message.Append(kListBlockLength);
            message.Append(kConnectionListType);
            message.Append(static_cast<std::uint16_t>(8 * count + 3));
        }
        for (int index = first; index < first + count; ++index)
        {
            std::uint16_t words[ModuleConnection::kMessageWords];
            ModuleConnection::Write(inConnections[index], words, 0);
            for (const std::uint16_t word : words)
                message.Append(word);
        }
        // The stored list is loaded from the very words the kernel receives.
        manager.LoadConnections(message.mItems + 2, count, patch.mConnections.data());
        Post(message);
    }
}

int OrvelleKernelProgram::SaveProgramToStream(int inProgramNumber, PresetOutputStream& ioStream) const
{
    if (!IsProgramNumber(inProgramNumber))
        return -1;
    const ModuleManager& manager = mManagers[static_cast<std::size_t>(inProgramNumber - 1)];
    for (int position = 0; position < static_cast<int>(kBlockLengths.size()); ++position)
    {
        if (position == kConnectionListPosition)
        {
            const int count = manager.GetConnectionCount();
            ioStream.WriteWord(kConnectionRecordWord0);
            ioStream.WriteWord(kConnectionListType << 8);
            ioStream.WriteWord(static_cast<std::uint16_t>(8 * count + 3));
            for (int index = 0; index < count; ++index)
            {
                std::uint16_t words[ModuleConnection::kMessageWords];
                ModuleConnection::Write(manager.GetConnection(index), words, 0);
                std::uint8_t bytes[2 * ModuleConnection::kMessageWords];
                for (int word = 0; word < ModuleConnection::kMessageWords; ++word)
                {
                    bytes[2 * word] = static_cast<std::uint8_t>(words[word]);
                    bytes[2 * word + 1] = static_cast<std::uint8_t>(words[word] >> 8);
                }
                if (ioStream.WriteBytes(bytes, sizeof(bytes)) != 0)
                    return -1;
            }
            continue;
        }
        int length = 0;
        const std::uint16_t* block = GetModulePatchData(inProgramNumber, position, length);
        if (block != nullptr && !(length > 3 && block[3] == kAbsentBlock))
            for (int word = 0; word < length; ++word)
                ioStream.WriteWord(block[word]);
    }
    return 0;
}

void OrvelleKernelProgram::SaveGlobalBlocks(PresetOutputStream& ioStream) const
{
    for (const int position : kSavedGlobalPositions)
    {
        int length = 0;
        const std::uint16_t* block = GetModulePatchData(kGlobal, position, length);
        if (block != nullptr && !(length > 3 && block[3] == kAbsentBlock))
            for (int word = 0; word < length; ++word)
                ioStream.WriteWord(block[word]);
    }
}

int OrvelleKernelProgram::LoadProgramFromStream(int inProgramNumber, PresetInputStream& ioStream)
{
    if (inProgramNumber != kGlobal && !IsProgramNumber(inProgramNumber))
        return -1;
    PostProgramReset(inProgramNumber);
    while (!ioStream.AtEnd())
    {
        std::uint16_t header[3] = {};
        for (std::uint16_t& word : header)
            if (ioStream.ReadWord(word) != 0)
                return -1;
        const int length = static_cast<std::int16_t>(header[2]);
        // A length that cannot hold its own header, or that runs past the
        // stream, says the rest cannot be trusted: nothing after it is read.
        if (length < 3 || static_cast<std::size_t>(2 * length - 6) > ioStream.GetRemaining())
            break;
        const int position =
            ModulePositionTable::FindModulePosition(header[0] & 0xFF, header[1] >> 8, header[1] & 0xFF);
        if (position < 0 || !IsPlacedInStream(inProgramNumber, position))
            ioStream.SkipBytes(2 * length - 6);
        else if (position == kConnectionListPosition)
            PostConnectionBlocks(inProgramNumber, ioStream, (length - 3) / 8);
        else
            LoadModuleRecord(inProgramNumber, position, length, ioStream);
    }
    PostProgramActivate(inProgramNumber);
    return 0;
}

bool OrvelleKernelProgram::IsPlacedInStream(int inProgramNumber, int inPosition) const
{
    int length = 0;
    if (inProgramNumber == kGlobal)
        return inPosition != kConnectionListPosition && GetModulePatchData(kGlobal, inPosition, length) != nullptr;
    return inPosition == kConnectionListPosition ||
           GetModulePatchData(inProgramNumber, inPosition, length) != nullptr;
}

void OrvelleKernelProgram::LoadModuleRecord(int inProgramNumber, int inPosition, int inLength,
                                            PresetInputStream& ioStream)
{
    int stored = 0;
    std::uint16_t* block = GetModulePatchData(inProgramNumber, inPosition, stored);
    const ModulePosition& entry = ModulePositionTable::Get(inPosition);
    if (entry.mModuleType == kVoiceControllerType)
    {
        // A shorter record of an older version leaves the newer words at
        // their defaults rather than at what the previous patch held.
        DefaultModuleBlocks::WriteDefaultModuleBlock(entry.mModuleType, entry.mInstance, entry.mGroup, block,
                                                     stored);
        block[0] = static_cast<std::uint16_t>(0x0200 | entry.mGroup);
        if (stored > 3)
            block[3] = DefaultModuleBlocks::kDefaultWord3;
    }
    const int common = std::min(inLength, stored);
    for (int word = 3; word < common; ++word)
        if (ioStream.ReadWord(block[word]) != 0)
            break;
    if (inLength > stored)
        ioStream.SkipBytes(2 * (inLength - stored));
    PostModulePatchData(inProgramNumber, inPosition);
}

void OrvelleKernelProgram::PostConnectionBlocks(int inProgramNumber, PresetInputStream& ioStream, int inCount)
{
    if (inCount <= 0 || !IsProgramNumber(inProgramNumber))
        return;
    std::array<ModuleConnection, ConnectionManager::kMaxConnections> connections{};
    int kept = 0;
    for (int read = 0; read < inCount; ++read)
    {
        std::uint8_t bytes[2 * ModuleConnection::kMessageWords];
        if (ioStream.ReadBytes(bytes, sizeof(bytes)) != 0)
            break;
        if (kept == ConnectionManager::kMaxConnections)
            continue;
        std::uint16_t words[ModuleConnection::kMessageWords];
        for (int word = 0; word < ModuleConnection::kMessageWords; ++word)
            words[word] = static_cast<std::uint16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
        // Records that name no known wire are left out, as the kernel would.
        if (ModuleConnection::Read(words, 0, connections[static_cast<std::size_t>(kept)]))
            ++kept;
    }
    if (kept > 0)
        PostConnections(inProgramNumber, connections.data(), kept);
}

void OrvelleKernelProgram::PostConnectionRecord(int inProgramNumber, std::uint8_t inOpcode, int inIndex)
{
    const KernelMessageKind kind = inOpcode == kInsertConnection ? KernelMessageKind::kConnectionInsert
                                                                 : KernelMessageKind::kConnectionReplace;
    KernelMessage message = KernelMessage::Begin(kind, 5);
    message.Append(CommandWord(inProgramNumber, static_cast<KernelOpcode>(inOpcode)));
    message.Append(static_cast<std::uint16_t>(inIndex << 8));
    std::uint16_t words[ModuleConnection::kMessageWords];
    ModuleConnection::Write(FindManager(inProgramNumber)->GetConnection(inIndex), words, 0);
    for (const std::uint16_t word : words)
        message.Append(word);
    Post(message);
}

void OrvelleKernelProgram::PostCommand(int inProgramNumber, std::uint8_t inOpcode)
{
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kProgramCommand, 1);
    message.Append(CommandWord(inProgramNumber, static_cast<KernelOpcode>(inOpcode)));
    Post(message);
}

void OrvelleKernelProgram::PostHoldMode(int inProgram)
{
    // Play modes 0 and 4 replace the held note with each new one.
    HoldQueue::Mode mode = HoldQueue::kOff;
    if (mMode.mHold[static_cast<std::size_t>(inProgram)])
        mode = (mMode.mPlayMode & ~4) != 0 ? HoldQueue::kHold : HoldQueue::kHoldWithReplacement;
    KernelMessage message = KernelMessage::Begin(KernelMessageKind::kProgramCommand, 1);
    message.Append(CommandWord(inProgram, kSetHoldMode));
    message.Append(static_cast<std::uint16_t>(mode));
    Post(message);
}

void OrvelleKernelProgram::Post(const KernelMessage& inMessage)
{
    mKernel.PostMessage(inMessage);
}
} // namespace tarsine
