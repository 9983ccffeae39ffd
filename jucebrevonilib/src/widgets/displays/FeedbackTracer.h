#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A scrolling trace of the values the engine feeds back through a data parameter:
// every block of new samples (bytes or floats, 0..1) joins a window of fixed length,
// drawn from the oldest on the left to the newest on the right. Straight stretches
// are kept as one entry each.
class FeedbackTracer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Samples of a run: its length, and the value at its end.
    struct Entry
    {
        float mWeight;
        float mValue;
    };

    struct Look
    {
        juce::Colour mFeedback{0xFFFF0000u};
        juce::Colour mCentre{0x00FFFFFFu};
        juce::Colour mGraduation{0x00FFFFFFu};
        float mLineThickness = 1.0f;
        bool mPretty = true;
        bool mBipolar = false;
        bool mWithAlpha = false;
    };

    // Adds the creator of "feedbacktracer".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // inHistorySize 0 takes the byte size of the parameter's data block.
    FeedbackTracer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId, const Look& inLook, bool inByteData, std::uint64_t inHistorySize);

    // Appends new samples to the window and asks for a repaint unless a full, flat
    // window stays at the same value.
    void Append(const float* inValues, std::size_t inCount);

    const std::deque<Entry>& GetHistory() const { return mHistory; }
    std::uint64_t GetFilledCount() const { return mFilledCount; }
    std::uint64_t GetHistorySize() const { return mHistorySize; }
    const Look& GetLook() const { return mLook; }
    bool IsShown() const { return mShown; }
    // How many times the trace asked to be drawn again.
    std::uint64_t GetRepaintRequests() const { return mRepaintRequests; }

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    bool RegisterSlotByName(const std::string& inName) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    void OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t inId) override;

private:
    void Trim(float inExcess);
    void Extend(const float* inValues, std::size_t inCount);
    float FlatValue() const;
    void Clear();
    void RequestRepaint();
    float ValueY(float inValue, float inHeight) const;
    void PaintLines(juce::Graphics& inGraphics, float inThickness, float inAlphaFactor) const;
    void PaintTrace(juce::Graphics& inGraphics, float inThickness) const;

    Look mLook;
    bool mByteData;
    std::uint64_t mFilledCount = 0;
    std::deque<Entry> mHistory;
    std::uint64_t mHistorySize;
    float mLastFlatValue = -1.0f;
    bool mShown = true;
    std::uint64_t mRepaintRequests = 0;
};
} // namespace Brevoni::JuceBrevoniLib
