#pragma once

#include "processor/kernel/OrvelleDefaultPatch.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/ModuleConnection.h"

#include <array>
#include <cstdint>
#include <span>

namespace Brevoni::Processor
{
class NKSHostNotifier;
}

namespace tarsine
{
class SoftwareKernel;
struct KernelMessage;
class PresetInputStream;
class PresetOutputStream;

// The instrument's patch as the parameter side edits it: a copy of every
// module block and of every program's connection list, kept outside the
// kernel so it can be read back and saved at any time, and the play-mode
// settings. Every edit changes the copy first and then reaches the kernel as
// kernel messages. Program numbers: 0 the global section, 1 to 4 programs 0
// to 3 (1 and 2 are the instrument's two parts).
//
// One thread at a time uses it: the one that applies parameter values or a
// state.
class OrvelleKernelProgram
{
public:
    static constexpr int kProgramCount = 4;
    static constexpr int kKeyboardSplit = 2;

    // Play-mode settings, set directly by the parameter side before it calls
    // ApplyPlayMode, NotifyKeyColours or SetHold.
    struct ProgramMode
    {
        // 0, 1, or 2 for split.
        std::int32_t mKeyboardMode = 0;
        std::int32_t mPlayMode = 3;
        // 0 off, n >= 1 on with arpeggiator mode n - 1.
        std::int32_t mArpeggiatorSelection = 0;
        std::int32_t mVoiceCount = 32;
        std::int32_t mMonoSetting = 2;
        std::int32_t mUnisonSetting = 2;
        std::int32_t mSplitKey = 60;
        float mLastPitchBend = 0.5f;
        std::array<bool, kProgramCount> mHold{};
    };

    // inListener (may be null) receives key colours and the arpeggiator
    // state; neither it nor the kernel is owned.
    OrvelleKernelProgram(SoftwareKernel& inKernel, Brevoni::Processor::NKSHostNotifier* inListener);
    OrvelleKernelProgram(const OrvelleKernelProgram&) = delete;
    OrvelleKernelProgram& operator=(const OrvelleKernelProgram&) = delete;

    // Writes the default patch and posts it: both parts built, the first
    // playing, the second waiting.
    void Initialise();
    // The instrument's values of one part's blocks.
    void SetProgramDefaults(int inProgram);
    void SetVoiceEffectDefaults(int inProgram);
    // The default connections and every block of program number inProgram.
    void PostProgramPatch(int inProgramNumber);

    // The stored block of a position and its length; null (length 0) where
    // there is none: position 28 is the connection list, and the global
    // section has blocks at 32 to 37 and 40 only.
    std::uint16_t* GetModulePatchData(int inProgramNumber, int inPosition, int& outLength);
    const std::uint16_t* GetModulePatchData(int inProgramNumber, int inPosition, int& outLength) const;
    void PostModulePatchData(int inProgramNumber, int inPosition);
    // Stores inValue at word inStoreIndex (inIndex when -1) and posts it as
    // parameter inIndex; a tag of -1 asks for no display report.
    void PostModuleParameter(int inProgramNumber, int inPosition, int inIndex, std::int16_t inValue,
                             int inStoreIndex, std::int32_t inTag);
    // inValue x 16384, truncated toward zero into the 16-bit range; stored at
    // word inStoreIndex (inIndex when -1).
    void PostModuleParameterFloat(int inProgramNumber, int inPosition, int inIndex, float inValue,
                                  std::int32_t inTag, int inStoreIndex = -1);
    // Posts parameter inIndex without touching the stored block: for values
    // that drive the running modules while the patch keeps its own word.
    void PostModuleParameterUnstored(int inProgramNumber, int inPosition, int inIndex, std::int16_t inValue,
                                     std::int32_t inTag);

    int FindConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                       int inDestinationPosition, int inDestinationInput) const;
    // 0 when there is no such connection.
    std::int16_t GetConnectionAmount(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                                     int inDestinationPosition, int inDestinationInput) const;
    void PostConnectionAmount(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                              int inDestinationPosition, int inDestinationInput, std::int16_t inAmount);
    // Adds in sort order; the index, or -1 when the connection exists already
    // or the list is full (nothing is posted then).
    int PostAddConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                          int inDestinationPosition, int inDestinationInput, std::int16_t inAmount,
                          std::uint16_t inShape);
    // Overwrites the first connection from inOldSourcePosition at or after the
    // new record's place in the order; the index, or -1.
    int PostReplaceConnection(int inProgramNumber, int inOldSourcePosition, int inSourcePosition,
                              int inSourceOutput, int inKind, int inDestinationPosition, int inDestinationInput,
                              std::int16_t inAmount, std::uint16_t inShape);
    int PostRemoveConnection(int inProgramNumber, int inSourcePosition, int inSourceOutput, int inKind,
                             int inDestinationPosition, int inDestinationInput);
    const ModuleManager& GetConnections(int inProgramNumber) const;

    // A program's blocks and its connection list as a word stream; 0, or -1
    // when a connection write was refused.
    int SaveProgramToStream(int inProgramNumber, PresetOutputStream& ioStream) const;
    void SaveGlobalBlocks(PresetOutputStream& ioStream) const;
    // Program number 0 loads the global blocks. Records are placed by
    // (group, type, instance), so records this table does not know are
    // skipped. 0, or -1 when the stream ended inside a record header: the
    // program is then left reset and not activated.
    int LoadProgramFromStream(int inProgramNumber, PresetInputStream& ioStream);
    // inCount connection records of the stream become the program's list
    // (at most the list's capacity; the rest are skipped).
    void PostConnectionBlocks(int inProgramNumber, PresetInputStream& ioStream, int inCount);

    void PostProgramEnable(int inProgramNumber);
    void PostProgramDisable(int inProgramNumber);
    void PostProgramReset(int inProgramNumber);
    void PostProgramActivate(int inProgramNumber);

    ProgramMode& GetProgramMode() { return mMode; }
    const ProgramMode& GetProgramMode() const { return mMode; }
    // Whole-instrument settings (tuning, test tone) live in the kernel itself.
    SoftwareKernel& GetKernel() { return mKernel; }
    // Who hears key colours and the arpeggiator state from now on (may be
    // null); not owned.
    void SetListener(Brevoni::Processor::NKSHostNotifier* inListener) { mListener = inListener; }
    // Split keyboards show each part's keys in its colour.
    void NotifyKeyColours();
    // Arpeggiator and play mode of both parts, the multi setup and the holds.
    void ApplyPlayMode();
    // Assignment mode, voices per note and voice count of part inProgram.
    void ApplyProgramMode(int inProgram, int inMode);
    void SetHold(int inProgram, bool inOn);
    // Effect slot 0..2 holds effect choice 0..4 (pass-through, chorus,
    // delay, reverb, phaser).
    void SetStereoEffectType(int inSlot, int inChoice);

private:
    // Positions 0..27 and 29..31 packed in position order, then the list.
    struct ProgramPatch
    {
        std::array<std::uint16_t, 937> mBlocks{};
        std::array<ModuleConnection, ConnectionManager::kMaxConnections> mConnections{};
    };

    ModuleManager* FindManager(int inProgramNumber);
    const ModuleManager* FindManager(int inProgramNumber) const;
    void WriteDefaultPatch();
    void ApplyValues(int inProgramNumber, std::span<const PatchValue> inValues);
    void PostDefaultConnections(int inProgramNumber);
    void PostConnections(int inProgramNumber, const ModuleConnection* inConnections, int inCount);
    void LoadModuleRecord(int inProgramNumber, int inPosition, int inLength, PresetInputStream& ioStream);
    bool IsPlacedInStream(int inProgramNumber, int inPosition) const;
    void PostConnectionRecord(int inProgramNumber, std::uint8_t inOpcode, int inIndex);
    void PostCommand(int inProgramNumber, std::uint8_t inOpcode);
    void PostHoldMode(int inProgram);
    void Post(const KernelMessage& inMessage);

    Brevoni::Processor::NKSHostNotifier* mListener;
    SoftwareKernel& mKernel;
    // Positions 33, 34, 35, 36, 37, 40, 32.
    std::array<std::uint16_t, 217> mGlobalBlocks{};
    std::array<ProgramPatch, kProgramCount> mPrograms{};
    std::array<ModuleManager, kProgramCount> mManagers{};
    ProgramMode mMode;
};
} // namespace tarsine
