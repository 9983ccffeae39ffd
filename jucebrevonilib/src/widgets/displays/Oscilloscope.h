#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
}

// A live, triggered trace of an audio tap with its sample rate and window length.
// The first parameter carries the tap's address, which the processor publishes; the
// second the frequencies sounding now, from which the window is chosen as a whole
// number of their cycles so that a chord stands still. Samples keep being consumed
// while the trace is hidden, so that the history stays bounded. Element
// "oscilloscope".
class Oscilloscope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::GuardedTimer
{
public:
    // Nanoseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;

    // What the OpenGL pass draws: a copy the message thread renews under a lock, as
    // the pass runs on the render thread.
    struct DisplayFrame
    {
        std::vector<float> mValues;
        float mZoom = 1.0f;
        int mWidth = 0;
        int mHeight = 0;
        double mScale = 1.0;
    };

    // Retries the binding until the processor has published the tap.
    class InitTimer : public DeclarativeUI::GuardedTimer
    {
    public:
        explicit InitTimer(Oscilloscope& inOwner) : mOwner(inOwner) {}
        void OnTimer() override;

    private:
        Oscilloscope& mOwner;
    };

    static constexpr int kPollIntervalMs = 100;
    static constexpr int kReadIntervalMs = 20;
    // While the tap brings nothing (no block runs), the reads thin out to this pace
    // after that many empty ones, the data manager's own while no block runs, and take
    // the full pace at the first samples.
    static constexpr int kQuietReadIntervalMs = 250;
    static constexpr int kQuietReadsBeforeSlowing = 25;
    static constexpr float kDefaultPeriod = 0.02f;
    static constexpr float kLongestPeriod = 0.08f;
    static constexpr juce::uint32 kTraceColour = 0xFF21DD98u;

    // Adds the creator of "oscilloscope".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // What an element says, for every element that builds an oscilloscope: the ids of
    // its parameters and the zoom, read from the element alone.
    struct Creation
    {
        ParamIds mIds;
        float mZoom = 1.0f;
    };
    static Creation ReadCreation(DeclarativeUI::ComponentCreation& ioCreation);

    // inIds: the tap, then the frequencies. Throws CException for fewer than two ids
    // or a second parameter that carries no data.
    Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds);
    ~Oscilloscope() override;

    // The window that shows every period of the list a whole number of times, within
    // 5 % of the longest; at most kLongestPeriod. Nothing without a positive frequency.
    static std::optional<float> PeriodOfFrequencies(const std::vector<float>& inFrequencies);
    // Where the shown window starts: the first crossing from inSearchStart on of zero,
    // or of the middle of a signal that stays on one side of zero; 0 without one.
    static float FindTriggerPosition(const std::vector<float>& inHistory, std::uint64_t inSearchStart);

    void SetZoom(float inZoom) { mZoom = inZoom; }
    float GetZoom() const { return mZoom; }
    float GetSampleRate() const { return mSampleRate; }
    float GetPeriod() const { return mPeriod; }
    int GetSamplesPerPeriod() const { return mSamplesPerPeriod; }
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    const std::vector<float>& GetDisplayValues() const { return mDisplayValues; }
    const std::vector<float>& GetHistory() const { return mHistory; }
    bool IsBound() const { return mTap != 0; }
    // How many frames were resampled and asked to be drawn.
    int GetDrawnFrames() const { return mDrawnFrames; }
    std::string GetSampleRateText() const;
    std::string GetPeriodText() const;
    InitTimer& GetInitTimer() { return mInitTimer; }
    // For tests that play the clock.
    void SetClock(Clock inClock) { mClock = std::move(inClock); }
    DisplayFrame GetDisplayFrame() const;

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void NotifyShowingChanged(bool inShowing) override;
    // juce::Component: the editor closed or opened, a page hid or showed the scope.
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // juce::Timer: one read, and a frame when a whole window has come.
    void OnTimer() override;

private:
    void BindTap();
    void UseTap(std::uint64_t inAddress, float inSampleRate);
    void DropTap(const char* inWhy);
    void KeepPolling();
    void ReadFrequencies();
    void ComputePeriod();
    // How many samples came.
    std::uint64_t ReadNewSamples();
    void PaceReads(std::uint64_t inRead);
    void WakeIfShown();
    void DrainTap();
    void ClearTrace();
    void StartReads();
    void ResampleForDisplay(float inStart);
    void PublishDisplayValues();

    std::vector<float> mDisplayValues;
    float mZoom = 1.0f;
    bool mPreviousFrameSilent = false;
    bool mForceRedraw = false;
    float mSampleRate = 44100.0f;
    float mPeriod = 0.0f;
    int mSamplesPerPeriod = 0;
    std::vector<float> mFrequencies;
    bool mPeriodDirty = false;
    float mTriggerPosition = 0.0f;
    std::uint64_t mSearchStart = 0;
    bool mConsumed = false;
    std::int64_t mLastTickTime = 0;
    int mLastReadCount = 0;
    int mMinimumHistory = 0;
    int mQuietReads = 0;
    // The tap's address: a key to the registry of live taps, never dereferenced here.
    std::uint64_t mTap = 0;
    std::vector<float> mHistory;
    std::vector<float> mScratch;
    InitTimer mInitTimer{*this};
    bool mLoaded = false;
    int mDrawnFrames = 0;
    Clock mClock;
    mutable std::mutex mFrameMutex;
    DisplayFrame mFrame;
};
} // namespace Brevoni::JuceBrevoniLib
