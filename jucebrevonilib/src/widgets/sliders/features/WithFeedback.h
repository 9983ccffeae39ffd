#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "look/AColour.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Where the feedback's values lie: the lowest, highest and average value, and where
// in the history the extremes are (1 for the newest slot, towards 0 for old ones).
// An average of -1 means that nothing has been summarised yet.
struct FeedbackSummary
{
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float averageValue = 0.0f;
    float minPos = 0.0f;
    float maxPos = 0.0f;

    bool operator==(const FeedbackSummary&) const = default;
};

// Shows what the processor reports for a slider: the value of its "feedback"
// parameter, or a window of a data parameter holding a stream of recent values
// that is kept as a short history and summarised. An "assigned" parameter switches
// the display off (and its history away) while its value is at or below 0.5. The
// modulation display builds on it; no type uses it alone.
template <typename SC>
class WithFeedback : public SliderFeature<WithFeedback, SC>
{
public:
    enum DataType : std::int32_t
    {
        kFloatData = 0,
        kByteData = 1
    };

    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        ReadFeedbackAttributes(inNode, ioContext, inName, inParameters);
    }
    void UpdateFromParameterHook(std::uint32_t inParamId) { RefreshFeedback(inParamId); }
    void PaintHook(juce::Graphics& ioGraphics) { DrawFeedback(ioGraphics); }

    // Throws CException for an unknown data type, a float window that is not whole
    // floats, and a window beyond the data parameter's block.
    void ReadFeedbackAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                                const DeclarativeUI::ParametersAttributes& inParameters)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        mFeedbackColour = GetColourAttributeOrDefault("feedback-color", &inNode, style, mFeedbackColour, ioContext);
        mFeedbackReverse = GetBoolAttributeOrDefault("feedback-reverse", &inNode, style, mFeedbackReverse, ioContext);
        mHideMainParam
            = GetBoolAttributeOrDefault("feedback-hide-main-param", &inNode, style, mHideMainParam, ioContext);
        mFeedbackIdx = SliderFeatures::IndexOfTitle(inParameters, "feedback");
        mAssignedIdx = SliderFeatures::IndexOfTitle(inParameters, "assigned");
        mSmoothWindow = static_cast<std::uint32_t>(GetUIntAttribute(
            "feedback-smooth-window", &inNode, style, 0, ioContext, std::numeric_limits<std::uint32_t>::max()));
        const std::string type
            = GetStringAttributeOrDefault("feedback-data-type", &inNode, style, "float", ioContext.mStringConstants);
        if (type == "float")
            mDataType = kFloatData;
        else if (type == "byte")
            mDataType = kByteData;
        else
            BREVONI_THROW(inName + ": feedback-data-type unknown: " + type);
        const auto unsignedValue = [&](const char* inAttribute) {
            return GetUIntAttribute(inAttribute, &inNode, style, 0, ioContext, std::numeric_limits<std::uint64_t>::max());
        };
        mDataOffset = mCurrentOffset = unsignedValue("feedback-data-offset");
        mDataSize = unsignedValue("feedback-data-size");
        if (mDataType == kFloatData && mDataSize % sizeof(float) != 0)
            BREVONI_THROW(inName + ": feedback-data-size must be a multiple of 4 for float data-type. Got "
                          + std::to_string(mDataSize) + " bytes.");
        mHistorySize = unsignedValue("feedback-history-size");
        FitToDataParameter(inName);
        mSummary.minValue = mSummary.maxValue = mSummary.averageValue = -1.0f;
    }

    // The feedback part of a parameter's refresh.
    void RefreshFeedback(std::uint32_t inParamId)
    {
        if (mFeedbackIdx != -1 && inParamId == FeedbackId())
        {
            if (mHistorySize == 0)
                RefreshPlainValue();
            else if (mAssigned)
                RefreshHistory();
        }
        if (mAssignedIdx != -1 && inParamId == this->Slider().GetParamIdFromIdx(mAssignedIdx))
            RefreshAssigned();
    }

    void DrawFeedback(juce::Graphics& ioGraphics)
    {
        if (mFeedbackIdx == -1 || !mAssigned)
            return;
        SC& slider = this->Slider();
        const juce::Colour none(kUnsetColour);
        if (mHistorySize == 0)
        {
            slider.DrawValueMarker(ioGraphics, Oriented(slider.GetDisplayValue(FeedbackId())), mFeedbackColour, none);
            return;
        }
        if (mSummary.averageValue != -1.0f)
        {
            // An empty history has no value to show, whatever its summary reads.
            if (!mHistory.empty())
                slider.DrawValueMarkerAt(ioGraphics,
                                         {mSummary.minValue, mSummary.maxValue, mSummary.averageValue,
                                          mSummary.minPos, mSummary.maxPos},
                                         mFeedbackColour, none);
            return;
        }
        const Window window = ReadWindow();
        if (window.mCount > 0)
            slider.DrawValueMarker(ioGraphics, Oriented(ValueAt(window, window.mCount - 1)), mFeedbackColour, none);
    }

    // Takes the window from another place of the data block, starting over.
    void MoveWindowTo(std::uint64_t inOffset)
    {
        mCurrentOffset = inOffset;
        mHistory.clear();
        mSummary.minValue = mSummary.maxValue = mSummary.averageValue = -1.0f;
        if (mAssigned)
            this->Slider().repaint();
    }

    const FeedbackSummary& GetSummary() const { return mSummary; }
    const std::vector<float>& GetHistory() const { return mHistory; }
    std::uint64_t GetHistorySize() const { return mHistorySize; }
    std::uint64_t GetDataSize() const { return mDataSize; }
    std::uint64_t GetDataOffset() const { return mDataOffset; }
    std::int32_t GetAssignedIdx() const { return mAssignedIdx; }
    bool IsAssigned() const { return mAssigned; }
    bool HidesMainParam() const { return mHideMainParam; }
    juce::Colour GetFeedbackColour() const { return mFeedbackColour; }

private:
    // The bytes the values are read from, and how many values they hold.
    struct Window
    {
        const std::uint8_t* mStart = nullptr;
        std::size_t mCount = 0;
    };

    std::uint32_t FeedbackId() { return this->Slider().GetParamIdFromIdx(mFeedbackIdx); }

    float Oriented(float inValue) const { return mFeedbackReverse ? 1.0f - inValue : inValue; }

    // A window over a data parameter takes the rest of its block for what is not given.
    void FitToDataParameter(const std::string& inName)
    {
        if (mFeedbackIdx == -1)
            return;
        const DeclarativeUI::IParameterController& feedback = this->Slider().ControllerOf(FeedbackId());
        if (!feedback.IsDataParam())
            return;
        const auto size = static_cast<std::uint64_t>(std::max(feedback.GetDataValue().mSize, 0));
        if (mDataOffset > size || mDataSize > size - mDataOffset)
            BREVONI_THROW(inName + ": bad data size. Param has size " + std::to_string(size)
                          + ", feedback-data-offset is " + std::to_string(mDataOffset) + ", feedback-data-size is "
                          + std::to_string(mDataSize) + "(total: " + std::to_string(mDataSize + mDataOffset) + ").");
        if (mHistorySize == 0)
            mHistorySize = size - mDataOffset;
        if (mDataSize == 0)
            mDataSize = size - mDataOffset;
    }

    // The configured window, or the whole block when the block is too short for it.
    Window ReadWindow()
    {
        const DeclarativeUI::ParamDataRef block = this->Slider().ControllerOf(FeedbackId()).GetDataValue();
        if (block.mData == nullptr || block.mSize <= 0)
            return {};
        const auto size = static_cast<std::uint64_t>(block.mSize);
        const bool fits = mCurrentOffset <= size && mDataSize <= size - mCurrentOffset;
        const std::uint64_t bytes = fits ? mDataSize : size;
        return {fits ? block.mData + mCurrentOffset : block.mData,
                static_cast<std::size_t>(mDataType == kFloatData ? bytes / sizeof(float) : bytes)};
    }

    float ValueAt(const Window& inWindow, std::size_t inIndex) const
    {
        if (mDataType == kByteData)
            return static_cast<float>(inWindow.mStart[inIndex]) * 0.003921569f;
        float value = 0.0f;
        std::memcpy(&value, inWindow.mStart + inIndex * sizeof(float), sizeof(float));
        return value;
    }

    void RefreshPlainValue()
    {
        const float value = Oriented(this->Slider().GetDisplayValue(FeedbackId()));
        if (value == mSummary.averageValue)
            return;
        this->Slider().repaint();
        mSummary.averageValue = value;
    }

    void RefreshHistory()
    {
        AppendWindow();
        const FeedbackSummary summary = Summarise();
        if (summary == mSummary)
            return;
        mSummary = summary;
        this->Slider().repaint();
    }

    // Drops the oldest values so that the history holds at most mHistorySize values
    // after the window's are appended; a window longer than that keeps its newest.
    void AppendWindow()
    {
        const Window window = ReadWindow();
        const std::size_t limit = static_cast<std::size_t>(mHistorySize);
        const std::size_t added = std::min(window.mCount, limit);
        const std::size_t kept = std::min(mHistory.size(), limit - added);
        mHistory.erase(mHistory.begin(), mHistory.end() - static_cast<std::ptrdiff_t>(kept));
        for (std::size_t index = window.mCount - added; index < window.mCount; ++index)
            mHistory.push_back(ValueAt(window, index));
    }

    // The oldest value takes part only through the starting values, and among equal
    // extremes the newest wins.
    FeedbackSummary Summarise() const
    {
        FeedbackSummary summary;
        const std::size_t count = mHistory.size();
        if (count > 0)
        {
            summary.minValue = 1.0f;
            std::size_t minIndex = 0;
            std::size_t maxIndex = 0;
            for (std::size_t index = count - 1; index >= 1; --index)
            {
                const float value = mHistory[index];
                if (value < summary.minValue)
                {
                    summary.minValue = value;
                    minIndex = index;
                }
                if (value > summary.maxValue)
                {
                    summary.maxValue = value;
                    maxIndex = index;
                }
            }
            const auto slots = static_cast<float>(mHistorySize);
            const auto position = [&](std::size_t inIndex) {
                return (slots - static_cast<float>(count) + 1.0f + static_cast<float>(inIndex)) / slots;
            };
            summary.minPos = position(minIndex);
            summary.maxPos = position(maxIndex);
            summary.averageValue = Average();
        }
        if (mFeedbackReverse)
        {
            summary.minValue = 1.0f - summary.minValue;
            summary.maxValue = 1.0f - summary.maxValue;
            summary.averageValue = 1.0f - summary.averageValue;
        }
        return summary;
    }

    float Average() const
    {
        const std::size_t count = mHistory.size();
        const std::size_t window = mSmoothWindow != 0 && count >= mSmoothWindow ? mSmoothWindow : count;
        float sum = 0.0f;
        for (std::size_t index = count - window; index < count; ++index)
            sum += mHistory[index];
        return sum / static_cast<float>(window);
    }

    void RefreshAssigned()
    {
        SC& slider = this->Slider();
        const bool assigned = slider.GetDisplayValue(slider.GetParamIdFromIdx(mAssignedIdx)) > 0.5f;
        if (assigned == mAssigned)
            return;
        mAssigned = assigned;
        if (!mAssigned && mHistorySize != 0)
        {
            mHistory.clear();
            mSummary.minValue = mSummary.maxValue = mSummary.averageValue = -1.0f;
        }
        if (mHideMainParam)
            slider.SetDisplayMode(mAssigned ? 2 : 0);
        slider.repaint();
    }

    juce::Colour mFeedbackColour{0xFFFF0000u};
    std::int32_t mFeedbackIdx = -1;
    std::int32_t mAssignedIdx = -1;
    FeedbackSummary mSummary;
    bool mFeedbackReverse = false;
    bool mAssigned = true;
    bool mHideMainParam = false;
    std::uint32_t mSmoothWindow = 0;
    std::int32_t mDataType = kFloatData;
    std::uint64_t mDataOffset = 0;
    std::uint64_t mCurrentOffset = 0;
    std::uint64_t mDataSize = 0;
    std::uint64_t mHistorySize = 0;
    std::vector<float> mHistory;
};
} // namespace Brevoni::JuceBrevoniLib
