#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"

namespace Brevoni::JuceBrevoniLib
{
// Copies the edited value into the "secondary" parameter at every release, so that
// the instrument learns of a value once the user has settled on it. The release
// closes the press's gesture and writes the copy in a gesture of its own.
template <typename SC>
class WithNotifyOnMouseUp : public SliderFeature<WithNotifyOnMouseUp, SC>
{
public:
    // Throws CException without a "secondary" entry.
    void ReadFeatureAttributes(const XMLNode& /*inNode*/, UIBuildContext& /*ioContext*/, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        mSecondaryIdx = SliderFeatures::IndexOfTitle(inParameters, "secondary");
        if (mSecondaryIdx == -1)
            BREVONI_THROW("(" + inName + ") WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
    }

    bool EditedParamIdHook(int inKind, const juce::MouseEvent& /*inEvent*/, std::uint32_t& ioParamId)
    {
        if (inKind != ISlider::kActionRelease)
            return false;
        SC& slider = this->Slider();
        DeclarativeUI::IParameterController& edited = slider.ControllerOf(ioParamId);
        edited.EndGesture();
        const float value = edited.GetNormalizedValue();
        const std::uint32_t secondaryId = slider.GetParamIdFromIdx(mSecondaryIdx);
        DeclarativeUI::IParameterController& secondary = slider.ControllerOf(secondaryId);
        secondary.BeginGesture();
        slider.SetNormalizedValue(slider.mReverse ? 1.0f - value : value, secondaryId,
                                  slider.GetWriteMapping(secondaryId, true), false);
        secondary.EndGesture();
        return true;
    }

private:
    std::int32_t mSecondaryIdx = -1;
};
} // namespace Brevoni::JuceBrevoniLib
