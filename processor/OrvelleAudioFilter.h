#pragma once

#include "processor/AsyncUpdater.h"
#include "processor/BrevoniAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Brevoni::Processor
{
class ChunksWriter;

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
    // for any other index.
    float GetKernelFedValue(int inIndex) const;
    void OnKernelNotification(int inProgramNumber, int inModulePosition, int inSubIndex, const void* inPayload,
                              int inPayloadSize) override;

    // Writes the whole engine state stream into outState, sized to fit.
    void GetFullState(std::vector<std::uint8_t>& outState) const;
    // Applies a state stream now, with the loading flag raised meanwhile; a
    // stream that ends early is applied as far as it goes.
    void SetFullState(const void* inData, std::int32_t inSize);
    // On the library's message thread the state is applied at once; from any
    // other thread a copy is applied there later. A state handed over before
    // the previous one was applied replaces it.
    void SetFullStateAsync(const void* inData, std::int32_t inSize);

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override;

private:
    static constexpr int kKernelFedCount = 12;

    void HandleAsyncUpdate() override;
    // Sets the value of index inFirstIndex (program field 1) or the one after
    // it (every other program field).
    void SetKernelFed(int inFirstIndex, int inProgramNumber, float inValue);
    void ReportArpeggiatorNote(const std::uint8_t* inNote);
    // In play mode 2 the notes from the split key up are not shown.
    bool IsNoteShown(int inKey) const;

    static void WriteVersionChunk(ChunksWriter& ioWriter);
    static void WriteSection(ChunksWriter& ioWriter, const char* inName);

    std::unique_ptr<tarsine::OrvelleKernelProgram> mKernelProgram;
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
