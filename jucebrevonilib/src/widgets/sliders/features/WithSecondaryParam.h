#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "look/AColour.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
// A second parameter on the same control, titled "secondary" in the element's list:
// a press with shift or the right button edits it instead of the main one. It is
// shown in place of the main value while edited, or always as a second marker.
template <typename SC>
class WithSecondaryParam : public SliderFeature<WithSecondaryParam, SC>
{
public:
    // Throws CException when the list has no "secondary".
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        const auto found = std::find(inParameters.mNames.begin(), inParameters.mNames.end(), "secondary");
        if (found == inParameters.mNames.end())
            BREVONI_THROW("(" + inName + ") WithSecondaryParam requires a multiple-param with title \"secondary\" ");
        mSecondaryIdx = static_cast<std::int32_t>(found - inParameters.mNames.begin());
        mHideSecondaryTooltip
            = GetBoolAttributeOrDefault("hide-secondary-tooltip", &inNode, style, mHideSecondaryTooltip, ioContext);
        mShowBothParams = GetBoolAttributeOrDefault("show-both-params", &inNode, style, mShowBothParams, ioContext);
        mSecondaryColour
            = GetColourAttributeOrDefault("secondary-color", &inNode, style, mSecondaryColour, ioContext);
    }

    // Never takes the action over: the slider goes on with the secondary id.
    bool EditedParamIdHook(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        SC& slider = this->Slider();
        if (ioParamId != slider.GetParamIdFromIdx(0))
            return false;
        const bool secondaryKeys = (inEvent.mods.getRawFlags() & (ISlider::kModShift | ISlider::kModRight)) != 0;
        bool editing = mEditingSecondary;
        if (inKind == ISlider::kActionPress && secondaryKeys)
        {
            mEditingSecondary = editing = true;
            if (!mShowBothParams)
                slider.SetParamIdxToPaint(mSecondaryIdx);
        }
        else if (inKind == ISlider::kActionRelease)
        {
            if (mEditingSecondary && !mShowBothParams)
                slider.SetParamIdxToPaint(0);
            // The release still belongs to the secondary gesture, which it ends.
            mEditingSecondary = false;
        }
        if (editing || (secondaryKeys && inKind == ISlider::kActionDoubleClick))
            ioParamId = SecondaryId();
        return false;
    }

    // A fixed rate for the secondary parameter, whatever the slider's own rules;
    // ctrl leaves it to the slider's fine rule.
    float SensitivityHook(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
    {
        if (inParamId == SecondaryId() && (inEvent.mods.getRawFlags() & ISlider::kModCtrl) == 0)
            return 0.004f;
        return ISlider::kNoSensitivity;
    }

    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        if (inParamId != SecondaryId() || !mShowBothParams)
            return;
        const float position = this->Slider().GetDisplayValue(inParamId);
        if (position == mLastSecondaryValue)
            return;
        this->Slider().RepaintValueMarkers(mLastSecondaryValue, position);
        mLastSecondaryValue = position;
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        if (!mShowBothParams)
            return;
        SC& slider = this->Slider();
        slider.DrawValueMarker(ioGraphics, slider.GetDisplayValue(SecondaryId()), mSecondaryColour,
                               slider.GetLearnOverlayColour(mSecondaryIdx));
    }

    void DisplayInfoHook(DeclarativeUI::ParamDisplayInfos& ioList)
    {
        if (mHideSecondaryTooltip)
            return;
        DeclarativeUI::IParameterController& secondary = this->Slider().ControllerOf(SecondaryId());
        ioList.push_back({static_cast<std::int32_t>(SecondaryId()), secondary.GetParamName(),
                          secondary.GetValueText(), 0x00FFFFFFu, mEditingSecondary});
    }

    std::uint32_t SecondaryId() { return this->Slider().GetParamIdFromIdx(mSecondaryIdx); }
    bool IsEditingSecondary() const { return mEditingSecondary; }
    juce::Colour GetSecondaryColour() const { return mSecondaryColour; }

private:
    std::int32_t mSecondaryIdx = 0;
    juce::Colour mSecondaryColour{0xFFFFFFFFu};
    bool mShowBothParams = false;
    bool mHideSecondaryTooltip = false;
    bool mEditingSecondary = false;
    float mLastSecondaryValue = -1.0f;
};
} // namespace Brevoni::JuceBrevoniLib
