#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/Mapping.h"
#include "basictools/math/mapping/MappingTools.h"

#include <cfloat>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// Makes the drag sensitivity follow the value through a curve from
// "min-sensitivity" at 0 to "max-sensitivity" at 1, or, bipolar, from the reset
// value towards both ends. Ctrl or the right button drag sixteen times finer.
template <typename SC>
class WithMappedSensitivity : public SliderFeature<WithMappedSensitivity, SC>
{
public:
    // Throws CException for a sensitivity that is not positive and an unknown curve.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        const auto sensitivity = [&](const char* inAttribute, const char* inWhich) {
            const auto value = static_cast<float>(
                GetDoubleAttribute(inAttribute, &inNode, style, kDefaultSensitivity, ioContext, FLT_MAX));
            if (!(value > 0.0f))
                BREVONI_THROW("(" + inName + ") WithMappedSensitivity: Invalid " + inWhich + " sensitivity");
            return value;
        };
        const float minimum = sensitivity("min-sensitivity", "min");
        const float maximum = sensitivity("max-sensitivity", "max");
        const std::string curve = GetStringAttributeOrDefault("sensitivity-mapping", &inNode, style, "linear",
                                                              ioContext.mStringConstants);
        mMapping = MappingTools::Mapping(minimum, maximum, -1, -1, MappingTools::GetPotardMapping(curve));
        mBipolar = GetBoolAttributeOrDefault("bipolar-sensitivity", &inNode, style, mBipolar, ioContext);
    }

    float SensitivityHook(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
    {
        float sensitivity = mMapping.NormalizedToPlain(InputOf(inParamId));
        if ((inEvent.mods.getRawFlags() & (ISlider::kModCtrl | ISlider::kModRight)) != 0)
            sensitivity *= kFineFactor;
        return sensitivity;
    }

    const MappingTools::Mapping& GetSensitivityMapping() const { return mMapping; }

private:
    static constexpr float kDefaultSensitivity = 0.004f;
    static constexpr float kFineFactor = 0.0625f;

    // The curve's input: the position, or bipolar its distance from the reset value
    // relative to the way to the end on its side.
    float InputOf(std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        const float position = slider.GetDisplayValue(inParamId);
        DeclarativeUI::IParameterController& controller = slider.ControllerOf(inParamId);
        if (!mBipolar || !controller.IsResetable())
            return position;
        const float reset = controller.GetResetValue();
        const float input = position >= reset ? (position - reset) / (1.0f - reset) : (reset - position) / reset;
        // At a reset value at an end, that end is the reset value itself.
        return std::isfinite(input) ? input : 0.0f;
    }

    MappingTools::Mapping mMapping{kDefaultSensitivity, kDefaultSensitivity};
    bool mBipolar = false;
};
} // namespace Brevoni::JuceBrevoniLib
