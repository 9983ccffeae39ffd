#pragma once

#include "processor/kernel/SoftwareKernel.h"
#include "processor/kernel/SoftwareKernelListener.h"
#include "processor/mappers/MapperManagerListener.h"
#include "processor/mappers/ParameterMapping.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brevoni::Processor
{
class NKSHostNotifier;

// Sits between the processor and the synthesis engine: owns the kernel, keeps
// the parameter values by index, pulls whole 32-sample kernel blocks and hands
// them out in whatever sizes the caller asks for, turns MIDI messages into
// kernel calls, and keeps the display text of every parameter from the
// kernel's display reports.
class BrevoniAudioFilter : public tarsine::SoftwareKernelListener,
                           public tarsine::KernelControllerHandler,
                           public MapperManagerListener
{
public:
    static constexpr int kDisplayTextSize = 256;

    explicit BrevoniAudioFilter(int inParameterCount);
    virtual ~BrevoniAudioFilter();
    BrevoniAudioFilter(const BrevoniAudioFilter&) = delete;
    BrevoniAudioFilter& operator=(const BrevoniAudioFilter&) = delete;

    // Creates and initialises the kernel and starts listening to it.
    virtual bool Init();

    // Stores the value and hands it to the index's mapper. Indices outside
    // 0..count-1 are ignored.
    virtual void SetParameterValue(int inIndex, float inValue);
    // Nothing happens while a state is being applied.
    void SetParameterValueUnlessLoading(int inIndex, float inValue);
    // The mapper's reading of the engine where it has one (a reading of 0 or
    // more is stored), the stored value otherwise; 0 outside the table.
    virtual float GetParameterValue(int inIndex) const;
    virtual int GetParameterCount() const { return mParameterCount; }
    // Empty for an index without a name.
    virtual std::string GetParameterName(int inIndex) const;
    // The mapper's text of the stored value; empty without mapper.
    // Writes into the caller's buffer: asked for on the audio thread.
    void GetParameterText(int inIndex, std::span<char> outText) const;
    ParameterMapping& GetParameters() { return *mParameters; }
    const ParameterMapping& GetParameters() const { return *mParameters; }
    // The last display text the kernel reported for a parameter; empty until
    // then and for indices outside the table.
    const char* GetDisplayText(int inIndex) const;

    virtual void SetSampleRate(double inSampleRate);
    // Called by the processor before the filter goes; nothing is held that
    // needs releasing earlier than the destructor.
    virtual void ReleaseResources() {}

    // Renders inSamples samples into the two channels; a null channel is left
    // unwritten. Audio thread.
    void ProcessBlock(float* outLeft, float* outRight, int inSamples);

    // One MIDI message, executed at once: notes, pressure, pitch bend (both
    // parts), the sustain pedal, all notes off, transport start and stop.
    // While another thread holds the kernel, the notes, pressure, bend and
    // controllers wait for it in their order. Audio thread.
    void HandleMidiMessage(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2);

    // Appends inCount samples of kernel output; samples left over from the
    // last kernel block come first.
    void PullKernelOutput(float* outLeft, float* outRight, int inCount);

    // The sustain pedal went down or up.
    virtual void SetSustain(bool inDown);
    // A controller in its turn among the notes.
    void PlayController(int inStatus, int inController, int inValue) override;

    // Raised while a whole state is applied.
    bool IsLoading() const { return mLoading.load(std::memory_order_relaxed); }
    void SetLoading(bool inLoading) { mLoading.store(inLoading, std::memory_order_relaxed); }

    tarsine::SoftwareKernel& GetKernel() { return *mKernel; }

    // Who hears the notes the engine reports (may be null); not owned.
    void SetHostNotifier(NKSHostNotifier* inNotifier) { mHostNotifier = inNotifier; }
    NKSHostNotifier* GetHostNotifier() const { return mHostNotifier; }

    void ParameterValueChanged(std::int32_t inIndex, float inValue) override;
    void OnKernelNotification(int inProgramNumber, int inModulePosition, int inSubIndex, const void* inPayload,
                              int inPayloadSize) override;
    // Formats the display text of parameter inTag; reports for tags outside
    // the table or without a parameter index are ignored. Audio thread: the
    // text is written in place, without allocating.
    void OnParameterDisplay(int inProgramNumber, int inModulePosition, int inParameterIndex, int inDisplayKind,
                            float inDisplayValue, std::int32_t inTag) override;

protected:
    virtual std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() = 0;
    // Replaces the parameter set; null leaves one without mappers, so that
    // mappers can go before what they post to.
    void SetParameters(std::unique_ptr<ParameterMapping> inParameters);

private:
    static constexpr int kBlockSize = tarsine::SoftwareKernel::kBlockSize;
    using DisplayText = std::array<char, kDisplayTextSize>;

    std::unique_ptr<tarsine::SoftwareKernel> mKernel;
    int mParameterCount;
    std::unique_ptr<ParameterMapping> mParameters;
    // Set on the message thread while a state is applied, read by the audio
    // thread.
    std::atomic<bool> mLoading{false};
    NKSHostNotifier* mHostNotifier = nullptr;
    float mBlockLeft[kBlockSize] = {};
    float mBlockRight[kBlockSize] = {};
    int mRemaining = 0;
    std::vector<DisplayText> mDisplayTexts;
};
} // namespace Brevoni::Processor
