#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// Keeps dragged values between the positions of two other parameters of the
// slider ("constrain-lower" plus its margin, "constrain-upper" minus its margin).
// Only drags are held: resets, slots and automation write what they write, and
// dragging one of the two limits themselves is free.
template <typename SC>
class WithParamConstrainer : public SliderFeature<WithParamConstrainer, SC>
{
public:
    // Throws CException when the list names neither limit.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        mUpperIdx = SliderFeatures::IndexOfTitle(inParameters, "constrain-upper");
        mLowerIdx = SliderFeatures::IndexOfTitle(inParameters, "constrain-lower");
        if (mUpperIdx == -1 && mLowerIdx == -1)
            BREVONI_THROW("(" + inName
                          + ") WithParamConstrainer requires at least a multiple-param with title "
                            "\"constrain-upper\" or \"constrain-lower\"");
        const auto margin = [&](const char* inAttribute) {
            return static_cast<float>(GetDoubleAttribute(inAttribute, &inNode, style, 0.0, ioContext, FLT_MAX));
        };
        mUpperMargin = margin("constrain-upper-margin");
        mLowerMargin = margin("constrain-lower-margin");
    }

    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        if (IsLimit(mUpperIdx, inParamId))
            mUpperLimit = slider.GetDisplayValue(inParamId) - mUpperMargin;
        else if (IsLimit(mLowerIdx, inParamId))
            mLowerLimit = slider.GetDisplayValue(inParamId) + mLowerMargin;
    }

    ISlider::DragResult DragDeltaHook(float inOldValue, float inDelta, std::uint32_t inParamId)
    {
        if (IsLimit(mUpperIdx, inParamId) || IsLimit(mLowerIdx, inParamId))
            return {-1.0f, false};
        // Crossed limits leave the lower one.
        const float value = std::max(std::min(inOldValue + inDelta, mUpperLimit), mLowerLimit);
        return {std::isfinite(value) ? value : inOldValue, false};
    }

    float GetUpperLimit() const { return mUpperLimit; }
    float GetLowerLimit() const { return mLowerLimit; }

private:
    bool IsLimit(std::int32_t inIndex, std::uint32_t inParamId)
    {
        return inIndex != -1 && this->Slider().GetParamIdFromIdx(inIndex) == inParamId;
    }

    std::int32_t mUpperIdx = -1;
    std::int32_t mLowerIdx = -1;
    float mUpperLimit = 1.0f;
    float mLowerLimit = 0.0f;
    float mUpperMargin = 0.0f;
    float mLowerMargin = 0.0f;
};
} // namespace Brevoni::JuceBrevoniLib
