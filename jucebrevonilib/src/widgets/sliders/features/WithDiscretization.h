#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
// Snaps dragged values to "steps" evenly spaced plain values of the current
// parameter's mapping, counted from plain 0. Fewer than two steps drag freely. A
// value placed without a drag delta (a fader's jump) is left where it was put.
template <typename SC>
class WithDiscretization : public SliderFeature<WithDiscretization, SC>
{
public:
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& /*inName*/,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        if (GetAttributeNode("steps", &inNode, style) != nullptr)
            mSteps = StepsOf(GetDoubleAttribute("steps", &inNode, style, -1.0, ioContext, DBL_MAX));
        this->Slider().template RegisterSlot<void(int)>("SetNbDiscretizationSteps",
                                                        [this](int inSteps) { mSteps = inSteps; });
    }

    ISlider::DragResult DragDeltaHook(float inOldValue, float inDelta, std::uint32_t /*inParamId*/)
    {
        if (inDelta == 0.0f || std::isnan(inDelta))
            return {inOldValue, false};
        const float target = inOldValue + inDelta;
        if (mSteps < 2)
            return {target, false};
        SC& slider = this->Slider();
        const MappingTools::Mapping& mapping = slider.ControllerOf(slider.GetCurrentParamId()).GetMapping();
        const float stepSize
            = (mapping.NormalizedToPlain(1.0f) - mapping.NormalizedToPlain(0.0f)) / static_cast<float>(mSteps - 1);
        // A range without extent has no grid to snap to.
        if (stepSize == 0.0f || !std::isfinite(stepSize))
            return {target, false};
        const float inverse = 1.0f / stepSize;
        const float snapped = std::round(mapping.NormalizedToPlain(target) * inverse);
        const float value = mapping.PlainToNormalized(snapped / inverse);
        return {value, value != inOldValue};
    }

    std::int32_t GetSteps() const { return mSteps; }

private:
    // Truncated toward zero; what no 32-bit count holds switches the snapping off.
    static std::int32_t StepsOf(double inValue)
    {
        constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
        constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
        if (!(inValue > kLowest - 1.0 && inValue < kHighest + 1.0))
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(inValue);
    }

    std::int32_t mSteps = -1;
};
} // namespace Brevoni::JuceBrevoniLib
