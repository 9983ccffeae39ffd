#include "processor/kernel/SoftwareKernel.h"

#include "basictools/platform/HighResolutionCounter.h"
#include "processor/kernel/ProgramNoteHandler.h"
#include "processor/kernel/SoftwareKernelListener.h"
#include "processor/modules/ArpeggiatorSettingsModule.h"
#include "processor/modules/BlockSamples.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModulePositionTable.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/VoiceAssignmentModule.h"
#include "processor/modules/VoiceFilterModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarsine
{
namespace
{
// 2 pi x 440 Hz, as the tone has always been tuned.
constexpr double kTestToneRadiansPerSecond = 2764.52;
constexpr double kTestToneLevel = 0.2;

template <typename T>
T ReadField(const std::uint8_t* inBytes)
{
    T value;
    std::memcpy(&value, inBytes, sizeof(T));
    return value;
}
} // namespace

std::atomic<std::int64_t> SoftwareKernel::sTestToneCounter{0};

// A command's words seen from its first word; words past the end of the
// message read as 0, so a short command never reads beyond what was sent.
class SoftwareKernel::Command
{
public:
    Command(const std::uint16_t* inWords, int inAvailable) : mWords(inWords), mAvailable(inAvailable) {}

    std::uint16_t operator[](int inIndex) const { return inIndex < mAvailable ? mWords[inIndex] : 0; }
    int GetOpcode() const { return (*this)[0] & 0xFF; }
    int GetTarget() const { return (*this)[0] >> 8; }
    std::uint8_t High(int inIndex) const { return static_cast<std::uint8_t>((*this)[inIndex] >> 8); }
    std::uint8_t Low(int inIndex) const { return static_cast<std::uint8_t>((*this)[inIndex] & 0xFF); }
    // Module address: word inIndex holds type << 8 | group, the next word's
    // low byte the instance.
    int FindPosition(int inIndex) const
    {
        return ModulePositionTable::FindModulePosition(Low(inIndex), High(inIndex), Low(inIndex + 1));
    }
    // The connection record at words inIndex .. inIndex + 7.
    bool ReadConnection(int inIndex, ModuleConnection& outRecord) const
    {
        std::uint16_t words[ModuleConnection::kMessageWords];
        for (int word = 0; word < ModuleConnection::kMessageWords; ++word)
            words[word] = (*this)[inIndex + word];
        return ModuleConnection::Read(words, 0, outRecord);
    }
    // Copies inCount words from inFirst into outWords, zero beyond the end.
    void CopyWords(int inFirst, int inCount, std::int16_t* outWords) const
    {
        for (int word = 0; word < inCount; ++word)
            outWords[word] = static_cast<std::int16_t>((*this)[inFirst + word]);
    }

private:
    const std::uint16_t* mWords;
    int mAvailable;
};

SoftwareKernel::SoftwareKernel()
{
    mContext.mBlockBuffers = &mBlockBuffers;
}

SoftwareKernel::~SoftwareKernel() = default;

void SoftwareKernel::Init()
{
    KernelBase::Init();
    BuildGlobalSection();
    for (int index = 0; index < kVoiceCount; ++index)
        GetVoice(index).Setup(index, &mContext, mModulePools.get());
    for (int index = 0; index < kProgramCount; ++index)
        GetProgram(index).Setup(index, &mContext, mModulePools.get(), mVoices, mGlobalModules.data());
}

std::uint8_t* SoftwareKernel::AllocateEvent(int inSize)
{
    return mEvents.Allocate(inSize);
}

void SoftwareKernel::SetSampleRate(double inSampleRate)
{
    mContext.SetSampleRate(inSampleRate);
}

void SoftwareKernel::Process(int inChannels, float* const* inOutputs, int inSamples)
{
    NoteBlockStarted();
    const int samples = std::max(inSamples, 0);
    for (int channel = 0; channel < inChannels; ++channel)
    {
        if (inOutputs[channel] == nullptr)
            continue;
        if (samples == kBlockSize)
            BlockSamples::Clear(inOutputs[channel]);
        else
            std::fill_n(inOutputs[channel], samples, 0.0f);
    }
    // While a poster executes queued messages the block stays silent rather
    // than waiting for it.
    const AudioWork work(*this);
    if (!work.IsHeld())
        return;
    mContext.mBlockStartTime = Brevoni::Platform::HighResolutionCounter::Now();
    PlayDeferredEvents();
    ExecuteQueuedMessages();
    RunArpeggiatorClock();
    const bool stirred = TakeStir();
    if (stirred || IsTestToneOn() || MaySoundWithoutKeys())
        mRest.Wake(stirred);
    if (mRest.IsResting())
    {
        mEvents.Publish();
        return;
    }
    const int soundingVoices = RenderPrograms(samples);
    ProcessGlobalSection();
    WriteOutputs(inChannels, inOutputs, samples);
    if (IsTestToneOn())
        AddTestTone(inChannels, inOutputs, samples);
    if (soundingVoices > 0)
        FreeFinishedVoices();
    mRest.FollowBlock(IsBusy(soundingVoices), OutputPeak(), samples, GetLongestSilentGap());
    mEvents.Publish();
}

bool SoftwareKernel::TakeStir()
{
    const bool stirred = mStirred || mContext.mVoiceWakeups != mCheckedWakeups;
    mStirred = false;
    return stirred;
}

bool SoftwareKernel::IsBusy(int inSoundingVoices) const
{
    if (inSoundingVoices > 0 || IsTestToneOn() || MaySoundWithoutKeys() || mKeysDown.GetCount() > 0 ||
        !mDeferredEvents.IsEmpty())
        return true;
    if (mArpeggiator.GetHeldCount() > 0 || mArpeggiator.mLastNote != Arpeggiator::kNoNote)
        return true;
    const auto holds = [](const HoldQueue& inQueue) { return !inQueue.IsEmpty(); };
    const auto pending = [](bool inPending) { return inPending; };
    return std::any_of(mHoldQueues.begin(), mHoldQueues.end(), holds) ||
           std::any_of(mRestrikePending.begin(), mRestrikePending.end(), pending);
}

float SoftwareKernel::OutputPeak() const
{
    float peak = 0.0f;
    for (const float* result : mOutputBuffers)
    {
        if (result == nullptr)
            continue;
        // A NaN is taken as loud: a broken block never counts as quiet.
        for (int sample = 0; sample < kBlockSize; ++sample)
        {
            const float magnitude = std::fabs(result[sample]);
            if (!(magnitude <= peak))
                peak = magnitude;
        }
    }
    return peak;
}

int SoftwareKernel::RenderPrograms(int inSamples)
{
    constexpr int kBeforeVoices = 0;
    constexpr int kAfterVoices = 1;
    for (Program& program : mPrograms)
    {
        if (program.IsActive())
            program.ProcessPhase(kBeforeVoices);
    }
    const int count = SortVoices();
    TakeMixBuffers(inSamples);
    for (int first = 0; first < count; first += VoiceFilterModule::kLanes)
        RenderVoiceGroup(first, std::min(count - first, VoiceFilterModule::kLanes));
    for (Program& program : mPrograms)
    {
        if (program.IsActive())
            program.ProcessPhase(kAfterVoices);
    }
    return count;
}

void SoftwareKernel::TakeMixBuffers(int inSamples)
{
    for (int index = 0; index < mMixBufferCount; ++index)
        mProgramMixBuffers[static_cast<std::size_t>(mMixBuffers[static_cast<std::size_t>(index)].mEntry)] = nullptr;
    mMixBufferCount = std::clamp(GetProgramMixBuffers(mMixBuffers.data()), 0, kMixBufferEntries);
    for (int index = 0; index < mMixBufferCount; ++index)
    {
        const MixBuffer& buffer = mMixBuffers[static_cast<std::size_t>(index)];
        mProgramMixBuffers[static_cast<std::size_t>(buffer.mEntry)] = buffer.mSamples;
        if (buffer.mSamples == nullptr)
            continue;
        if (inSamples >= kBlockSize)
            BlockSamples::Clear(buffer.mSamples);
        else
            std::fill_n(buffer.mSamples, inSamples, 0.0f);
    }
}

void SoftwareKernel::RenderVoiceGroup(int inFirst, int inCount)
{
    std::array<Voice*, VoiceFilterModule::kLanes> group{};
    int members = 0;
    for (int index = inFirst; index < inFirst + inCount; ++index)
    {
        Voice& voice = *mSortedVoices[static_cast<std::size_t>(index)];
        if (GetProgram(voice.GetOwner()).IsActive() && voice.BeginBlock())
            group[static_cast<std::size_t>(members++)] = &voice;
    }
    // A voice alone has no other voice's filters to run beside its own.
    while (members == 1)
    {
        VoiceFilterModule* filter = group[0]->AdvanceBlock();
        if (filter == nullptr)
            break;
        VoiceFilterModule::RunPreparedPair(filter, group[0]->PrepareNextFilter(*filter));
    }
    while (members > 1)
    {
        std::array<VoiceFilterModule*, VoiceFilterModule::kLanes> filters{};
        int filterCount = 0;
        for (int member = 0; member < members; ++member)
        {
            if (VoiceFilterModule* filter = group[static_cast<std::size_t>(member)]->AdvanceBlock())
                filters[static_cast<std::size_t>(filterCount++)] = filter;
        }
        if (filterCount == 0)
            break;
        VoiceFilterModule::RunPrepared(filters.data(), filterCount);
    }
    // In voice order, as the mix has always been summed.
    for (int member = 0; member < members; ++member)
    {
        Voice& voice = *group[static_cast<std::size_t>(member)];
        voice.FinishBlock(mProgramMixBuffers.data() + voice.GetOwner() * kMixBuffersPerProgram);
    }
}

int SoftwareKernel::SortVoices()
{
    // An idle engine skips the look at its voices until one wakes.
    if (mNoVoiceSounding && mContext.mVoiceWakeups == mCheckedWakeups)
        return 0;
    mCheckedWakeups = mContext.mVoiceWakeups;
    int count = 0;
    for (Voice& voice : mVoices)
    {
        if (voice.IsFree() || !voice.IsSounding())
            continue;
        const ModuleParameters& assignment = GetProgram(voice.GetOwner()).GetRecord(Program::kVoiceAssignmentPosition);
        voice.UpdateSortKey(VoiceAssignmentModule::GetPriority(assignment));
        mSortedVoices[static_cast<std::size_t>(count++)] = &voice;
    }
    std::sort(mSortedVoices.begin(), mSortedVoices.begin() + count, [](const Voice* inLeft, const Voice* inRight) {
        if (inLeft->GetSortKey() != inRight->GetSortKey())
            return inLeft->GetSortKey() > inRight->GetSortKey();
        return inLeft->GetIndex() < inRight->GetIndex();
    });
    mNoVoiceSounding = count == 0;
    return count;
}

void SoftwareKernel::FreeFinishedVoices()
{
    for (Voice& voice : mVoices)
    {
        if (!voice.IsFree() && voice.GetState() == Voice::State::kFinished)
            GetProgram(voice.GetOwner()).FreeVoice(voice);
    }
}

void SoftwareKernel::HandleMidiEvent(int inStatus, int inData1, int inData2)
{
    PlayOrDefer(inStatus, inData1, inData2);
}

void SoftwareKernel::HandleMidiPressure(int inStatus, int inData1, int inData2)
{
    if ((inStatus & 0xF0) == 0xD0 || (inStatus & 0xF0) == 0xA0)
        PlayOrDefer(inStatus, inData1, inData2);
}

void SoftwareKernel::AllNotesOff()
{
    constexpr int kAllNotesOffController = 123;
    PlayOrDefer(0xB0, kAllNotesOffController, 0);
}

void SoftwareKernel::HandlePitchBend(int inBend)
{
    PlayOrDefer(0xE0, inBend & 0x7F, (inBend >> 7) & 0x7F);
}

void SoftwareKernel::HandleController(int inStatus, int inController, int inValue)
{
    PlayOrDefer(0xB0 | (inStatus & 0x0F), inController, inValue);
}

void SoftwareKernel::PlayOrDefer(int inStatus, int inData1, int inData2)
{
    const AudioWork work(*this);
    if (!work.IsHeld())
    {
        mDeferredEvents.Defer(static_cast<std::uint8_t>(inStatus), static_cast<std::uint8_t>(inData1),
                              static_cast<std::uint8_t>(inData2));
        return;
    }
    PlayDeferredEvents();
    PlayMidiEvent(inStatus, inData1, inData2);
}

void SoftwareKernel::PlayDeferredEvents()
{
    for (std::size_t index = 0; index < mDeferredEvents.GetCount(); ++index)
    {
        const DeferredMidiEvents::Event& event = mDeferredEvents.Get(index);
        PlayMidiEvent(event.mStatus, event.mData1, event.mData2);
    }
    mDeferredEvents.Clear();
}

void SoftwareKernel::PlayMidiEvent(int inStatus, int inData1, int inData2)
{
    mStirred = true;
    ExecuteQueuedMessages();
    constexpr int kAllNotesOffController = 123;
    switch (inStatus & 0xF0)
    {
        case 0xA0:
        case 0xD0: PlayPressure(inStatus, inData1, inData2); break;
        case 0xB0:
            if (inData1 == kAllNotesOffController)
                StopAllNotes();
            else
                PlayController(inStatus, inData1, inData2);
            break;
        case 0xE0: PlayPitchBend(((inData2 & 0x7F) << 7) | (inData1 & 0x7F)); break;
        default: PlayNoteEvent(inStatus, inData1, inData2); break;
    }
}

void SoftwareKernel::PlayPitchBend(int inBend)
{
    // 8192 is the wheel at rest; the programs take 16384 as their centre.
    const auto value = static_cast<std::uint16_t>((inBend - 8192) * 2 + 16384);
    constexpr int kBentProgramNumbers[] = {1, 2};
    for (const int programNumber : kBentProgramNumbers)
        ExecuteCommandWords(CommandWord(programNumber, kSetProgramPitch), value);
}

void SoftwareKernel::PlayController(int inStatus, int inController, int inValue)
{
    if (mControllerHandler != nullptr)
        mControllerHandler->PlayController(inStatus, inController, inValue);
}

void SoftwareKernel::PlayNoteEvent(int inStatus, int inData1, int inData2)
{
    const int type = inStatus & 0xF0;
    const int note = inData1 & 0xFF;
    const int velocity = inData2 & 0xFF;
    const bool noteOn = type == 0x90 && velocity > 0;
    if (noteOn)
    {
        mKeysDown.Press(note, velocity);
        if (note < KeysDown::kKeyCount)
            mStruckVelocities[static_cast<std::size_t>(note)] = static_cast<std::uint8_t>(velocity);
    }
    else
        mKeysDown.Release(note);
    const auto data = static_cast<std::uint16_t>((velocity << 8) | note);
    for (int index = 0; index < kProgramCount; ++index)
    {
        Program& program = GetProgram(index);
        if (!program.IsEnabled() || !program.IsActive())
            continue;
        const std::uint16_t command = CommandWord(type | index, kMidiEvent);
        HoldQueue& hold = GetHoldQueue(index);
        std::uint16_t held[2];
        if (noteOn)
        {
            if (!program.AcceptsKey(note))
                continue;
            if (hold.GetMode() == HoldQueue::kHoldWithReplacement && hold.PopNewest(held))
                ExecuteCommandWords(held[0], held[1]);
            ExecuteCommandWords(command, data);
        }
        else if (hold.GetMode() == HoldQueue::kOff)
            ExecuteCommandWords(command, data);
        else
        {
            if (hold.IsFull() && hold.PopOldest(held))
                ExecuteCommandWords(held[0], held[1]);
            hold.Push(command, data);
        }
    }
}

void SoftwareKernel::PlayPressure(int inStatus, int inData1, int inData2)
{
    KernelOpcode opcode = kChannelPressure;
    std::uint16_t data = static_cast<std::uint16_t>(((inData1 & 0xFF) << 8) | 0xFF);
    if ((inStatus & 0xF0) == 0xA0)
    {
        opcode = kPolyPressure;
        data = static_cast<std::uint16_t>(((inData2 & 0xFF) << 8) | (inData1 & 0xFF));
    }
    for (int index = 0; index < kProgramCount; ++index)
    {
        Program& program = GetProgram(index);
        if (program.IsEnabled() && program.IsActive() && program.GetMidiChannel() == (inStatus & 0x0F))
            ExecuteCommandWords(CommandWord(index, opcode), data);
    }
}

void SoftwareKernel::StopAllNotes()
{
    constexpr std::uint16_t kAllNotesOffController = 123;
    for (int index = 0; index < kProgramCount; ++index)
        ExecuteCommandWords(CommandWord(0xB0 | index, kMidiEvent), kAllNotesOffController);
    // Stopped by the player, not by a new layout: nothing is struck again.
    mKeysDown.Clear();
    mRestrikePending.fill(false);
}

void SoftwareKernel::ExecuteQueuedMessages()
{
    DrainMessages(kMessagesPerBlock);
    RestrikeKeys();
}

void SoftwareKernel::RestrikeKeys()
{
    for (int index = 0; index < kProgramCount; ++index)
    {
        bool& pending = mRestrikePending[static_cast<std::size_t>(index)];
        if (!pending)
            continue;
        pending = false;
        Program& program = GetProgram(index);
        if (!program.IsEnabled() || !program.IsActive())
            continue;
        // Released before the keys still down were struck (or struck again):
        // the last key down stays the newest.
        RestrikeHeldKeys(program);
        for (int key = 0; key < mKeysDown.GetCount(); ++key)
        {
            const int note = mKeysDown.GetKey(key);
            if (program.AcceptsKey(note))
                PlayKey(program, Arpeggiator::kNoteOn, note, mKeysDown.GetVelocity(key));
        }
    }
}

void SoftwareKernel::RestrikeHeldKeys(Program& ioProgram)
{
    const HoldQueue& hold = GetHoldQueue(ioProgram.GetIndex());
    std::array<bool, KeysDown::kKeyCount> struck{};
    for (int entry = 0; entry < hold.GetSize(); ++entry)
    {
        std::uint16_t words[2];
        hold.Get(entry, words);
        const int type = (words[0] >> 8) & 0xF0;
        const int note = words[1] & 0x7F;
        if ((type != 0x80 && type != 0x90) || mKeysDown.IsDown(note) || struck[static_cast<std::size_t>(note)])
            continue;
        struck[static_cast<std::size_t>(note)] = true;
        if (ioProgram.AcceptsKey(note))
            PlayKey(ioProgram, Arpeggiator::kNoteOn, note, mStruckVelocities[static_cast<std::size_t>(note)]);
    }
}

int SoftwareKernel::InterpretMessage(const std::uint16_t* inWords, int inCount)
{
    mStirred = true;
    int result = 0;
    int index = 0;
    while (index < inCount)
    {
        int next = index;
        result = InterpretCommand(Command(inWords + index, inCount - index), next);
        // An unknown opcode leaves no way to find the next command.
        if (next < 0)
            return -1;
        index += next;
    }
    return result;
}

int SoftwareKernel::InterpretCommand(const Command& inCommand, int& outNext)
{
    const int target = inCommand.GetTarget();
    Program* program = FindProgram(target);
    outNext = CommandStep(inCommand.GetOpcode());
    switch (inCommand.GetOpcode())
    {
        case kSetModuleParameter: return SetModuleParameter(inCommand);
        case kSetConnectionAmount:
        case kSetConnectionShape:
        case kInsertConnection:
        case kRemoveConnection:
        case kReplaceConnection: return EditConnections(inCommand);
        case kMidiEvent: ExecuteMidiCommand(target, inCommand[1]); return 0;
        case kDisableProgram:
        case kEnableProgram:
            if (program != nullptr)
                program->SetEnabled(inCommand.GetOpcode() == kEnableProgram);
            return 0;
        case kLoadModuleBlock: return LoadModuleBlock(inCommand, outNext);
        case kNoteOn: return NoteOnCommand(inCommand);
        case kNoteOff: return NoteOffCommand(inCommand);
        case kResetProgram: ResetPrograms(target); return 0;
        case kActivateProgram: ActivatePrograms(target); return 0;
        case kSetProgramPitch:
            if (program != nullptr)
                program->SetPitchBend(static_cast<float>(inCommand[1]) * (1.0f / 16384.0f) - 1.0f);
            return 0;
        case kPolyPressure:
            if (target < kProgramCount && mNoteHandler != nullptr)
                mNoteHandler->SetPolyPressure(GetProgram(target), inCommand.Low(1), inCommand.High(1));
            return 0;
        case kChannelPressure:
            if (target < kProgramCount)
                GetProgram(target).SetChannelPressure(static_cast<float>(inCommand.High(1)) * 0.007874016f);
            return 0;
        case kSetHoldMode: SetHoldMode(target, inCommand[1]); return 0;
        // Accepted without effect; this instrument's programs have no use for
        // the hook either.
        case kReservedCommandA:
        case kReservedCommandB:
        case kProgramHook: return 0;
        default: return -1;
    }
}

int SoftwareKernel::CommandStep(int inOpcode)
{
    switch (inOpcode)
    {
        case kSetModuleParameter: return 6;
        case kInsertConnection:
        case kReplaceConnection: return 10;
        case kSetConnectionAmount:
        case kSetConnectionShape:
        case kProgramHook: return 4;
        case kRemoveConnection:
        case kMidiEvent:
        case kDisableProgram:
        case kEnableProgram:
        case kLoadModuleBlock:
        case kReservedCommandA:
        case kReservedCommandB:
        case kNoteOn:
        case kNoteOff:
        case kResetProgram:
        case kActivateProgram:
        case kSetProgramPitch:
        case kPolyPressure:
        case kChannelPressure:
        case kSetHoldMode: return 2;
        default: return -1;
    }
}

int SoftwareKernel::SetModuleParameter(const Command& inCommand)
{
    const int target = inCommand.GetTarget();
    const int position = inCommand.FindPosition(1);
    const int index = inCommand.High(2);
    const auto value = static_cast<std::int16_t>(inCommand[3]);
    float displayValue = 0.0f;
    int displayKind = 0;
    if (position < 0)
        return 0;
    if (target == 0)
    {
        if (position < kFirstGlobalPosition)
            return 0;
        SetGlobalModuleParameter(position, index, value, &displayValue, &displayKind);
    }
    else
    {
        Program* program = FindProgram(target);
        if (program == nullptr || position >= kFirstGlobalPosition)
            return 0;
        program->SetModuleParameter(position, value, index, &displayValue, &displayKind);
    }
    ReportParameterDisplay(inCommand, displayKind, displayValue);
    return 0;
}

int SoftwareKernel::LoadModuleBlock(const Command& inCommand, int& outNext)
{
    // The sequencer's block is the one longer than 255 words: its length
    // byte counts past 256.
    constexpr int kLongBlockPosition = 24;
    constexpr int kCommandHeaderWords = 4;
    const int target = inCommand.GetTarget();
    const int position = inCommand.FindPosition(1);
    const int length = inCommand.High(2) + (position == kLongBlockPosition ? 256 : 0);
    outNext = std::max(2, (length + 1) & ~1);
    if (position < 0)
        return 0;

    // The block from word 2 on, zero past the message's end, so that a module
    // type never reads beyond what was sent.
    std::int16_t block[KernelMessage::kMaxWords + 2] = {};
    const int wordCount = std::max(0, length - kCommandHeaderWords);
    inCommand.CopyWords(2, wordCount + 2, block);
    if (target == 0)
    {
        if (position >= kFirstGlobalPosition)
            LoadGlobalModuleBlock(position, wordCount, block);
        return 0;
    }
    Program* program = FindProgram(target);
    if (program != nullptr && position < kFirstGlobalPosition)
        program->LoadModuleBlock(position, reinterpret_cast<const std::uint16_t*>(block), wordCount);
    return 0;
}

int SoftwareKernel::EditConnections(const Command& inCommand)
{
    Program* program = FindProgram(inCommand.GetTarget());
    if (program == nullptr)
        return 0;
    const int index = inCommand.High(1);
    ModuleConnection record;
    switch (inCommand.GetOpcode())
    {
        case kSetConnectionAmount:
            program->SetConnectionAmount(index, static_cast<std::int16_t>(inCommand[2]));
            return 0;
        case kSetConnectionShape: program->SetConnectionShape(index, inCommand[2]); return 0;
        case kInsertConnection:
            return inCommand.ReadConnection(2, record) ? program->InsertConnection(index, record) : -1;
        case kRemoveConnection: return program->RemoveConnection(index);
        default:
            if (inCommand.ReadConnection(2, record))
                program->ReplaceConnection(index, record);
            return 0;
    }
}

void SoftwareKernel::ExecuteMidiCommand(int inStatus, std::uint16_t inData)
{
    constexpr int kAllNotesOffController = 123;
    const int index = inStatus & 0x0F;
    if (index >= kProgramCount)
        return;
    Program& program = GetProgram(index);
    const int type = inStatus >> 4;
    const int data1 = inData & 0xFF;
    const int data2 = inData >> 8;
    if (type == 0xB && data1 == kAllNotesOffController)
    {
        FreeProgramNotes(program);
        // The whole list goes, not only its count: a key still down must be
        // able to start the arpeggio again.
        mArpeggiator.ReleaseAll();
        mRestrikePending[static_cast<std::size_t>(index)] = true;
        return;
    }
    if (type == Arpeggiator::kNoteOff || type == Arpeggiator::kNoteOn)
        PlayKey(program, type, data1, data2);
}

void SoftwareKernel::PlayKey(Program& ioProgram, int inType, int inNote, int inVelocity)
{
    // An arpeggiated program hears its keys only through the arpeggiator.
    if (!IsArpeggiated(ioProgram.GetIndex()))
    {
        if (inType == Arpeggiator::kNoteOn && inVelocity > 0)
            StartNote(ioProgram, inNote, inVelocity);
        else
            ReleaseNote(ioProgram, inNote);
    }
    if (inType == Arpeggiator::kNoteOff || ioProgram.AcceptsKey(inNote))
        mArpeggiator.NoteInput(ioProgram.GetIndex(), inType, inNote, inVelocity);
}

bool SoftwareKernel::IsArpeggiated(int inProgram) const
{
    const ModuleParameters* settings = mArpeggiator.GetSettings();
    return settings != nullptr && ArpeggiatorSettingsModule::PlaysProgram(*settings, inProgram);
}

void SoftwareKernel::RunArpeggiatorClock()
{
    const ModuleParameters* settings = mArpeggiator.GetSettings();
    if (settings == nullptr)
        return;
    for (int program = 0; program < static_cast<int>(mArpeggiatorOn.size()); ++program)
    {
        const bool on = ArpeggiatorSettingsModule::PlaysProgram(*settings, program);
        if (on != mArpeggiatorOn[static_cast<std::size_t>(program)])
            mPendingArpeggiatorChanges[static_cast<std::size_t>(program)] = on ? kSwitchedOn : kSwitchedOff;
        mArpeggiatorOn[static_cast<std::size_t>(program)] = on;
    }
    mArpeggiator.mPreviousCount = mArpeggiator.GetHeldCount();
    mArpeggiator.mPhase += static_cast<float>(kBlockSize);
    const std::int32_t step = mArpeggiator.GetStepLength();

    // The block's note-off and note-on commands: status, note, velocity.
    std::uint8_t noteOff[3] = {};
    std::uint8_t noteOn[3] = {};
    if (mArpeggiator.GetHeldCount() == 0 && mArpeggiator.mLastNote != Arpeggiator::kNoNote)
    {
        const auto last = static_cast<std::uint8_t>(mArpeggiator.mLastNote);
        noteOff[0] = noteOn[0] = 0x90;
        noteOff[1] = noteOn[1] = last;
        mArpeggiator.mLastNote = Arpeggiator::kNoNote;
    }
    else if (mArpeggiator.GetHeldCount() > 0 && mArpeggiator.mPhase >= static_cast<float>(step))
    {
        mArpeggiator.mPhase -= static_cast<float>(step);
        if (mArpeggiator.mLastNote != Arpeggiator::kNoNote)
        {
            noteOff[0] = 0x80;
            noteOff[1] = static_cast<std::uint8_t>(mArpeggiator.mLastNote);
        }
        int velocity = 0;
        const int note = mArpeggiator.Step(velocity);
        if (note != Arpeggiator::kNoNote)
        {
            noteOn[0] = 0x90;
            noteOn[1] = static_cast<std::uint8_t>(note);
            noteOn[2] = static_cast<std::uint8_t>(velocity);
            mArpeggiator.mLastNote = note;
        }
    }

    for (int index = 0; index < kProgramCount; ++index)
    {
        Program& program = GetProgram(index);
        std::int32_t& change = mPendingArpeggiatorChanges[static_cast<std::size_t>(index)];
        if (change != kNoChange)
        {
            ApplyArpeggiatorChange(program, change);
            const bool switchedOn = change == kSwitchedOn;
            change = kNoChange;
            // Switched on with its first key, the arpeggio's first step is due
            // in this very block.
            if (!switchedOn)
                continue;
        }
        if (program.IsActive() && program.IsEnabled() && IsArpeggiated(index))
        {
            PlayArpeggiatorNote(program, noteOff);
            PlayArpeggiatorNote(program, noteOn);
        }
    }
}

void SoftwareKernel::ApplyArpeggiatorChange(Program& ioProgram, int inChange)
{
    constexpr int kResumedVelocity = 85;
    const int count = mArpeggiator.GetHeldCount();
    for (int index = 0; index < count; ++index)
        ReleaseNote(ioProgram, mArpeggiator.GetOrderedNote(index));
    if (inChange != kSwitchedOff)
        return;
    // The arpeggio's sounding note may lie octaves above every key.
    if (mArpeggiator.mLastNote != Arpeggiator::kNoNote)
        ReleaseNote(ioProgram, mArpeggiator.mLastNote);
    for (int index = 0; index < count; ++index)
        StartNote(ioProgram, mArpeggiator.GetOrderedNote(index), kResumedVelocity);
}

void SoftwareKernel::PlayArpeggiatorNote(Program& ioProgram, const std::uint8_t* inCommand)
{
    if (inCommand[0] == 0)
        return;
    // A full event ring loses the report, never the note.
    if (std::uint8_t* record = AllocateEvent(kArpeggiatorNoteEventSize))
    {
        record[0] = kArpeggiatorNoteEvent;
        std::memcpy(record + 1, inCommand, 3);
    }
    if (inCommand[0] == 0x90 && inCommand[2] > 0)
        StartNote(ioProgram, inCommand[1], inCommand[2]);
    else
        ReleaseNote(ioProgram, inCommand[1]);
}

int SoftwareKernel::NoteOnCommand(const Command& inCommand)
{
    constexpr int kPlayingChannel = 1;
    const int index = inCommand[0] >> 12;
    const int channel = (inCommand[0] >> 8) & 0xF;
    if (channel != kPlayingChannel || index >= kProgramCount)
        return 0;
    const int result = StartNote(GetProgram(index), inCommand.Low(1), inCommand.High(1));
    return result >= 0 ? 1 : result;
}

int SoftwareKernel::NoteOffCommand(const Command& inCommand)
{
    const int index = inCommand[0] >> 12;
    if (index >= kProgramCount)
        return 0;
    return ReleaseNote(GetProgram(index), inCommand.Low(1)) ? 1 : 0;
}

void SoftwareKernel::ResetPrograms(int inProgramNumber)
{
    if (inProgramNumber == 0)
    {
        for (Program& program : mPrograms)
            DeactivateProgram(program);
    }
    else if (Program* program = FindProgram(inProgramNumber))
        DeactivateProgram(*program);
}

void SoftwareKernel::ActivatePrograms(int inProgramNumber)
{
    mArpeggiator.Reset(&mContext, GlobalRecord(kArpeggiatorPosition));
    mArpeggiatorOn.fill(false);
    mPendingArpeggiatorChanges[0] = kNoChange;
    mPendingArpeggiatorChanges[1] = kNoChange;
    if (inProgramNumber == 0)
    {
        const ModuleParameters& multiSetup = *GlobalRecord(kMultiSetupPosition);
        for (Program& program : mPrograms)
        {
            if (MultiSetupModule::IsProgramUsed(multiSetup, program.GetIndex()))
                ActivateProgram(program);
        }
    }
    else if (Program* program = FindProgram(inProgramNumber))
        ActivateProgram(*program);
}

void SoftwareKernel::ActivateProgram(Program& ioProgram)
{
    ioProgram.Activate();
    ioProgram.SetEnabled(true);
}

void SoftwareKernel::DeactivateProgram(Program& ioProgram)
{
    ioProgram.SetEnabled(false);
    ioProgram.Deactivate();
}

void SoftwareKernel::SetHoldMode(int inProgram, int inMode)
{
    if (inProgram >= kProgramCount || inMode < HoldQueue::kOff || inMode > HoldQueue::kHoldWithReplacement)
        return;
    HoldQueue& hold = GetHoldQueue(inProgram);
    hold.SetMode(static_cast<HoldQueue::Mode>(inMode));
    if (inMode != HoldQueue::kOff)
        return;
    // Held note-offs reach the program now that the hold is released.
    std::uint16_t held[2];
    while (hold.PopOldest(held))
        ExecuteCommandWords(held[0], held[1]);
}

Program* SoftwareKernel::FindProgram(int inProgramNumber)
{
    if (inProgramNumber < 1 || inProgramNumber > kProgramCount)
        return nullptr;
    return &GetProgram(inProgramNumber - 1);
}

int SoftwareKernel::StartNote(Program& ioProgram, int inNote, int inVelocity)
{
    return mNoteHandler != nullptr ? mNoteHandler->NoteOn(ioProgram, inNote, inVelocity) : 0;
}

bool SoftwareKernel::ReleaseNote(Program& ioProgram, int inNote)
{
    return mNoteHandler != nullptr && mNoteHandler->NoteOff(ioProgram, inNote);
}

void SoftwareKernel::FreeProgramNotes(Program& ioProgram)
{
    if (mNoteHandler != nullptr)
        mNoteHandler->AllNotesOff(ioProgram);
}

int SoftwareKernel::ExecuteCommandWords(std::uint16_t inWord0, std::uint16_t inWord1)
{
    const std::uint16_t words[2] = {inWord0, inWord1};
    return InterpretMessage(words, 2);
}

void SoftwareKernel::ReportParameterDisplay(const Command& inCommand, int inDisplayKind, float inDisplayValue)
{
    const auto tag = static_cast<std::int32_t>((static_cast<std::uint32_t>(inCommand[5]) << 16) | inCommand[4]);
    if (tag < 0)
        return;
    std::uint8_t* record = AllocateEvent(kParameterDisplayEventSize);
    if (record == nullptr)
        return;
    record[0] = kParameterDisplayEvent;
    record[1] = static_cast<std::uint8_t>(inCommand.GetTarget());
    record[2] = inCommand.Low(1);
    record[3] = inCommand.High(1);
    record[4] = inCommand.Low(2);
    record[5] = inCommand.High(2);
    record[6] = static_cast<std::uint8_t>(inDisplayKind);
    record[7] = 0;
    const std::uint16_t tagLow = inCommand[4];
    const std::uint16_t tagHigh = inCommand[5];
    std::memcpy(record + 8, &tagLow, sizeof(tagLow));
    std::memcpy(record + 10, &tagHigh, sizeof(tagHigh));
    std::memcpy(record + 12, &inDisplayValue, sizeof(inDisplayValue));
}

void SoftwareKernel::SetGlobalModule(int inPosition, KernelModule* inModule)
{
    if (inPosition >= kFirstGlobalPosition && inPosition < kFirstGlobalPosition + Program::kGlobalPositionCount)
        mGlobalModules[static_cast<std::size_t>(inPosition - kFirstGlobalPosition)] = inModule;
}

void SoftwareKernel::WriteOutputs(int inChannels, float* const* inOutputs, int inSamples)
{
    const int samples = std::min(inSamples, kBlockSize);
    for (int channel = 0; channel < 2; ++channel)
    {
        float* result = mOutputBuffers[static_cast<std::size_t>(channel)];
        if (result == nullptr)
            continue;
        for (int sample = 0; sample < kBlockSize; ++sample)
            result[sample] *= kOutputGain;
        if (channel >= inChannels || inOutputs[channel] == nullptr)
            continue;
        if (samples == kBlockSize)
            BlockSamples::Copy(result, inOutputs[channel]);
        else
            std::copy_n(result, samples, inOutputs[channel]);
    }
}

ModuleParameters* SoftwareKernel::GlobalRecord(int inPosition)
{
    constexpr int kUnrecordedPosition = 38;
    if (inPosition < kFirstGlobalPosition || inPosition >= ModulePositionTable::kPositionCount ||
        inPosition == kUnrecordedPosition)
        return nullptr;
    return &mGlobalRecords[static_cast<std::size_t>(inPosition - kFirstGlobalPosition)];
}

void SoftwareKernel::AddTestTone(int inChannels, float* const* inOutputs, int inSamples)
{
    const double inverseRate = mContext.mInverseSampleRate;
    float* left = inChannels > 0 ? inOutputs[0] : nullptr;
    float* right = inChannels > 1 ? inOutputs[1] : nullptr;
    std::int64_t counter = sTestToneCounter.load(std::memory_order_relaxed);
    for (int sample = 0; sample < inSamples; ++sample)
    {
        const auto tone = static_cast<float>(
            std::sin(inverseRate * static_cast<double>(counter) * kTestToneRadiansPerSecond) * kTestToneLevel);
        ++counter;
        if (left != nullptr)
            left[sample] += tone;
        if (right != nullptr)
            right[sample] += tone;
    }
    sTestToneCounter.store(counter, std::memory_order_relaxed);
}

void SoftwareKernel::AddListener(SoftwareKernelListener* inListener)
{
    if (inListener != nullptr)
        mListeners.insert(inListener);
}

void SoftwareKernel::RemoveListener(SoftwareKernelListener* inListener)
{
    mListeners.erase(inListener);
}

void SoftwareKernel::ConsumeEvents()
{
    const AudioWork work(*this);
    if (!work.IsHeld())
        return;
    while (const std::uint8_t* record = mEvents.TakeNext())
        DispatchEvent(record);
}

void SoftwareKernel::DispatchEvent(const std::uint8_t* inRecord)
{
    switch (inRecord[0])
    {
        case kArpeggiatorNoteEvent:
        {
            const std::uint8_t note[2] = {inRecord[2], static_cast<std::uint8_t>(inRecord[1] & 0xF0)};
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnKernelNotification(0, kArpeggiatorPosition, 0, note, 2);
            break;
        }
        case kParameterDisplayEvent:
        {
            const int position = ModulePositionTable::FindModulePosition(inRecord[2], inRecord[3], inRecord[4]);
            const auto tagLow = ReadField<std::uint16_t>(inRecord + 8);
            const auto tagHigh = ReadField<std::uint16_t>(inRecord + 10);
            const auto tag = static_cast<std::int32_t>((static_cast<std::uint32_t>(tagHigh) << 16) | tagLow);
            const auto value = ReadField<float>(inRecord + 12);
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnParameterDisplay(inRecord[1], position, inRecord[5], inRecord[6], value, tag);
            break;
        }
        case kNotificationEvent:
        {
            const int position = ModulePositionTable::FindModulePosition(inRecord[2], inRecord[3], inRecord[4]);
            const auto payloadSize = ReadField<std::uint16_t>(inRecord + 6);
            for (SoftwareKernelListener* listener : mListeners)
                listener->OnKernelNotification(inRecord[1], position, inRecord[5],
                                               inRecord + kNotificationHeaderSize, payloadSize);
            break;
        }
        default:
            std::printf("Unknown kernel message : %d\n", inRecord[0]);
            break;
    }
}
} // namespace tarsine
