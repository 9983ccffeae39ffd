#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// Fades the slider's background colour with the distance of the value from
// "alpha-origin": "min-alpha" there, up to "max-alpha" at the largest distance.
template <typename SC>
class WithVaryingColor : public SliderFeature<WithVaryingColor, SC>
{
public:
    // Throws CException for alphas or an origin outside 0..1, or alphas that fall.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        const auto read = [&](const char* inAttribute, float inDefault) {
            return static_cast<float>(GetDoubleAttribute(inAttribute, &inNode, style, inDefault, ioContext, FLT_MAX));
        };
        const auto refuse = [&](const char* inWhat) {
            BREVONI_THROW("(" + inName + ") WithVaryingColor: Invalid " + inWhat);
        };
        mMinAlpha = read("min-alpha", mMinAlpha);
        if (!(mMinAlpha >= 0.0f && mMinAlpha <= 1.0f))
            refuse("min alpha");
        mMaxAlpha = read("max-alpha", mMaxAlpha);
        if (!(mMaxAlpha <= 1.0f && mMaxAlpha >= mMinAlpha))
            refuse("max alpha");
        mOrigin = read("alpha-origin", mOrigin);
        if (!(mOrigin >= 0.0f && mOrigin <= 1.0f))
            refuse("alpha origin");
        mRange = std::max(mOrigin - mMinAlpha, mMaxAlpha - mOrigin);
    }

    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        if (inParamId != slider.GetPaintedParamId())
            return;
        float distance = std::abs(slider.GetDisplayValue(inParamId) - mOrigin) / mRange;
        distance = std::isnan(distance) ? 0.0f : std::clamp(distance, 0.0f, 1.0f);
        const float alpha = distance * (mMaxAlpha - mMinAlpha) + mMinAlpha;
        slider.SetBackgroundColour(slider.GetBackgroundColour().withAlpha(AlphaByte(alpha)));
        slider.repaint();
    }

private:
    static juce::uint8 AlphaByte(float inAlpha)
    {
        if (inAlpha <= 0.0f)
            return 0;
        if (inAlpha >= 1.0f)
            return 255;
        return static_cast<juce::uint8>(inAlpha * 255.996f);
    }

    float mOrigin = 0.5f;
    float mMinAlpha = 0.5f;
    float mMaxAlpha = 1.0f;
    // What the distance is measured against; the alphas, not 0 and 1, bound it.
    float mRange = 1.0f;
};
} // namespace Brevoni::JuceBrevoniLib
