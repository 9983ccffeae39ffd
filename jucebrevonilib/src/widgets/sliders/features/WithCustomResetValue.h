#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include <cfloat>

namespace Brevoni::JuceBrevoniLib
{
// A double click resets to "custom-reset-value" (a position, so mirrored on a
// reversed slider) rather than to the parameter's default, unless switched off
// through "UseCustomReset" or Ctrl is held.
template <typename SC>
class WithCustomResetValue : public SliderFeature<WithCustomResetValue, SC>
{
public:
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& /*inName*/,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        mResetValue = static_cast<float>(GetDoubleAttribute("custom-reset-value", &inNode,
                                                            SliderFeatures::StyleOf(inNode, ioContext), mResetValue,
                                                            ioContext, FLT_MAX));
        this->Slider().template RegisterSlot<void(int)>("UseCustomReset",
                                                        [this](int inUse) { mUseCustomReset = inUse > 0; });
    }

    bool EditedParamIdHook(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        if (inKind != ISlider::kActionDoubleClick || !mUseCustomReset)
            return false;
        SC& slider = this->Slider();
        DeclarativeUI::IParameterController& controller = slider.ControllerOf(ioParamId);
        if (!controller.IsResetable() || (inEvent.mods.getRawFlags() & ISlider::kModCtrl) != 0)
            return false;
        // The double click comes after the release has closed the press's gesture.
        controller.BeginGesture();
        slider.WriteValue(mResetValue, ioParamId, true, false);
        controller.EndGesture();
        return true;
    }

    bool UsesCustomReset() const { return mUseCustomReset; }
    float GetCustomResetValue() const { return mResetValue; }

private:
    bool mUseCustomReset = true;
    float mResetValue = 0.5f;
};
} // namespace Brevoni::JuceBrevoniLib
