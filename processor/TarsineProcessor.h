#pragma once

#include "processor/MidiOutputQueue.h"
#include "processor/NKSHostNotifier.h"
#include "processor/OrvelleAudioFilter.h"
#include "processor/interface/ProcessorInterface.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Brevoni::Processor
{
// The object the plug-in drives: turns its calls into filter and kernel calls,
// and after each host block reports back what changed inside the engine:
// parameter values, a requested display text and the arpeggiator's notes.
// Nothing throws across the interface; failures are reported by results.
class TarsineProcessor : public IProcessor_V4, public NKSHostNotifier
{
public:
    static constexpr std::int32_t kInterfaceVersion = 4;
    static constexpr std::int32_t kNoteColourCount = 128;
    // Raised by the plug-in while it loads a preset: the engine stays silent.
    static constexpr std::int32_t kPresetLoadingIndex = 985;
    // The rates at which every module is held finite and stable; some patches
    // still ring up to Inf at 705.6 kHz and above.
    static constexpr float kLowestSampleRate = 8000.0f;
    static constexpr float kHighestSampleRate = 384000.0f;

    TarsineProcessor();
    ~TarsineProcessor() override;

    const ProcessorInfo& GetInfo() override;
    bool Process(BrevoniProcessData* ioData) override;
    bool SetSampleRate(const float* inSampleRate) override;
    bool Init(IProcessorHandler* inHandler, bool inFlag, std::int64_t inReserved) override;
    bool Terminate() override;
    bool SetState(const void* inData, std::uint64_t inSize) override;
    bool GetState(void* outBuffer, std::uint64_t* ioSize) override;
    bool GetParameter(std::int32_t inIndex, float* outValue) override;
    bool SetParameter(std::int32_t inIndex, float inValue) override;
    bool GetParameterData(std::int32_t inId, void* outData, std::int32_t* ioSize) override;
    bool SetParameterData(std::int32_t inId, const void* inData, const std::int32_t* inSize) override;
    bool GetParameterInfoAt(std::int32_t inIndex, ParamInfo* outInfo) override;
    bool GetParameterInfo(std::int32_t inIndex, std::int32_t* outId, ParamInfo* outInfo) override;
    std::int32_t GetProcessorVersion() override;
    std::int32_t GetParameterCount() override;
    bool ReservedQueryA() override;
    bool ProcessMidiEvent(const MidiPacket* inPacket) override;
    bool OnInit() override;
    bool OnTerminate() override;
    bool ReservedQueryB() override;
    bool BeginParameterChanges() override;
    bool EndParameterChanges() override;
    bool GetOutputParameters(ParameterPacket** outList, std::int32_t* outCount) override;
    bool GetOutputParameterData(ParameterDataRecord** outList, std::int32_t* outCount) override;
    bool GetOutputMidi(MidiPacket** outList, std::int32_t* outCount) override;
    std::int32_t SetupProcessing(double inSampleRate) override;
    bool ProcessBlockV3(BrevoniProcessData* ioData) override;
    bool ProcessBlockV4(BrevoniProcessData* ioData) override;
    std::int32_t GetLatencySamples() override;
    std::int32_t GetExtraLatency() override;

    // Key colours land in the note-colour parameters; notes in the MIDI
    // output queue; nothing is sent to a host from here.
    bool NotifyKeyColour(int inKey, int inColour) override;
    bool NotifyNote(int inKey, int inOn) override;
    bool Send(int inMessage, const void* inData, int inSize) override;

    // For tests of the engine behind the interface.
    OrvelleAudioFilter& GetFilter() { return mFilter; }
    const MidiOutputQueue& GetMidiOutput() const { return mMidiOutput; }

private:
    bool IsNoteColourIndex(std::int32_t inIndex) const;
    // The plug-in's normalised value in the scale the index's mapper expects,
    // and back.
    static float ToMapperValue(std::int32_t inIndex, float inValue);
    static float FromMapperValue(std::int32_t inIndex, float inValue);
    void ApplySideEffects(std::int32_t inIndex, float inValue, float inMapperValue);
    // The kind of effect a line's kind value chooses; any number outside the
    // kinds for a value that is none.
    static std::int32_t EffectKindOf(float inMapperValue);
    // The common block and the kind's own block of an effect line of either
    // part get the kind's starting values.
    void ApplyEffectTypeDefaults(std::int32_t inPart, std::int32_t inLine, std::int32_t inKind);
    // Fills the output text with what parameter inValue shows.
    void RequestText(float inValue);
    void FollowTransport(std::uint8_t inPlaying);
    void RecordReportRequests(std::int32_t inIndex, float inMapperValue);
    // One group of output packets into mOutputList, by priority.
    void ProduceOutputGroup();
    void ReportEffectLine(std::int32_t inPart, std::int32_t inLine, std::int32_t inKind);
    void ReportStereoEffectUnit(std::int32_t inUnit);
    void ReportRange();
    void ReportNoteColours();
    void ReportPolledValues();
    void AddOutput(std::int32_t inIndex, float inValue);
    void AddOutputFromFilter(std::int32_t inIndex);

    // Set by whichever thread sends parameters, read by the audio thread.
    std::atomic<bool> mSuspended{false};
    // The output-report state is declared before the filter, so that it
    // outlives it: the filter and its kernel program report here until they
    // are gone. The note colours are written by whichever thread sets
    // parameters or makes the kernel program report its key colours, and read
    // by the audio thread.
    std::array<std::atomic<std::uint8_t>, kNoteColourCount> mNoteColours{};
    std::atomic<bool> mNoteColoursChanged{false};

    // Report requests, recorded where parameters arrive and consumed one
    // group per collection.
    struct EffectLineRequest
    {
        std::atomic<bool> mPending{false};
        std::atomic<std::int32_t> mKind{0};
    };
    // Two lines in each of the two parts, the first part's first.
    static constexpr int kEffectLineCount = 4;
    static constexpr int kStereoUnitCount = 2;
    static constexpr int kPolledCount = 16;
    static constexpr int kOutputListCapacity = 256;
    std::array<EffectLineRequest, kEffectLineCount> mEffectLineRequests;
    std::array<std::atomic<bool>, kStereoUnitCount> mStereoUnitRequests{};
    std::atomic<bool> mRangeRequest{false};

    // The group handed out by the last collection.
    std::array<ParameterPacket, kOutputListCapacity> mOutputList{};
    std::int32_t mOutputCount = 0;
    std::array<float, kPolledCount> mLastPolled{};
    MidiOutputQueue mMidiOutput;
    OrvelleAudioFilter mFilter;
    std::int32_t mParameterCount = 0;
    std::uint8_t mLastPlaying = 0;
    // The display text asked for through the tooltip index, delivered as a
    // data parameter with the next output collection.
    char mOutputText[BrevoniAudioFilter::kDisplayTextSize] = {};
    ParameterDataRecord mOutputData;
    std::atomic<bool> mTextPending{false};
};
} // namespace Brevoni::Processor
