#pragma once

#include "processor/AsyncUpdater.h"
#include "processor/BrevoniAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Brevoni::Processor
{
class BTPresetInputStream;
class ChunksWriter;
class OrvelleParameters;

// The instrument's audio filter: its kernel, the kernel program that keeps
// its patch, its 986 parameters, the sustain pedal and its whole engine
// state, which a thread other than the library's message thread hands over to
// be applied there.
class OrvelleAudioFilter : public BrevoniAudioFilter, private AsyncUpdater
{
public:
    static constexpr int kParameterCount = 986;
    static constexpr std::int32_t kStateVersion = 2;
    // The hold switches of the two parts, which the sustain pedal sets.
    static constexpr int kFirstPartHoldIndex = 234;
    static constexpr int kSecondPartHoldIndex = 235;

    OrvelleAudioFilter();
    ~OrvelleAudioFilter() override;

    // Creates the kernel and the kernel program, which posts the default
    // patch for the first block.
    bool Init() override;

    // The kernel-fed output parameters have fixed names.
    std::string GetParameterName(int inIndex) const override;
    void SetSustain(bool inDown) override;

    tarsine::OrvelleKernelProgram& GetKernelProgram() { return *mKernelProgram; }

    // What the kernel last reported for output indices 969 .. 980 (the
    // Galaxy trail, the LFO lamp and the sequencer step of each part); 0
    // for any other index. Inline: every block polls all twelve.
    float GetKernelFedValue(int inIndex) const
    {
        const int index = inIndex - kFirstKernelFedIndex;
        return index >= 0 && index < kKernelFedCount ? mKernelFedValues[index] : 0.0f;
    }
    void OnKernelNotification(int inProgramNumber, int inModulePosition, int inSubIndex, const void* inPayload,
                              int inPayloadSize) override;

    // Writes the whole engine state stream into outState, sized to fit.
    void GetFullState(std::vector<std::uint8_t>& outState) const;
    // Applies a state stream now, with the loading flag raised meanwhile. A
    // stream that is damaged or cut short is refused whole with a log line,
    // so a state is never half applied; false then.
    bool SetFullState(const void* inData, std::int32_t inSize);
    // Checks the stream at once; on the library's message thread a sound
    // state is applied at once, from any other thread a copy is applied
    // there later. A state handed over before the previous one was applied
    // replaces it. False (nothing changes) for a damaged stream.
    bool SetFullStateAsync(const void* inData, std::int32_t inSize);
    // Empty when the stream has the whole layout a state needs, else why not.
    static std::string CheckState(std::span<const std::uint8_t> inState);

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override;

private:
    static constexpr int kFirstKernelFedIndex = 969;
    static constexpr int kKernelFedCount = 12;

    void HandleAsyncUpdate() override;
    // Sets the value of index inFirstIndex (program field 1) or the one after
    // it (every other program field).
    void SetKernelFed(int inFirstIndex, int inProgramNumber, float inValue);
    void ReportArpeggiatorNote(const std::uint8_t* inNote);
    // In play mode 2 the notes from the split key up are not shown.
    bool IsNoteShown(int inKey) const;

    static void WriteVersionChunk(ChunksWriter& ioWriter);
    static void EndSection(ChunksWriter& ioWriter);
    void WriteMultiChunks(ChunksWriter& ioWriter) const;
    void WriteProgramChunks(int inProgramNumber, ChunksWriter& ioWriter) const;
    void ReadMultiChunks(BTPresetInputStream& ioSource);
    void ReadProgramChunks(int inProgramNumber, BTPresetInputStream& ioSource);
    static void SkipAttachedRecords(BTPresetInputStream& ioSource);
    static std::string CheckSection(BTPresetInputStream& ioSource);
    static bool CheckPatchPayload(std::span<const std::uint8_t> inPayload);
    OrvelleParameters& GetOrvelleParameters();
    const OrvelleParameters& GetOrvelleParameters() const;

    std::unique_ptr<tarsine::OrvelleKernelProgram> mKernelProgram;
    // A state is never read while one is applied: a host may ask for the
    // state on its own thread while the message thread applies another.
    mutable std::mutex mApplyMutex;
    // Guards the pending state only.
    std::mutex mStateMutex;
    std::vector<std::uint8_t> mPendingState;
    bool mHasPendingState = false;
    // Carried through a state stream unchanged; written on the message thread,
    // read by whoever asks for the state.
    std::atomic<std::int32_t> mStateHeaderWord{0};
    // The last arpeggiator note reported to the host, and its status.
    std::int32_t mLastNoteKey = -1;
    std::int32_t mLastNoteStatus = -1;
    // Indices 969 .. 980 in order; written and read on the audio thread.
    float mKernelFedValues[kKernelFedCount] = {};
};
} // namespace Brevoni::Processor
