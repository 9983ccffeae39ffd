#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// A switch at one end of the slider's travel, held in the parameter titled "Switch":
// pushing on past the end (the minimum unless told otherwise) engages it, and the
// slider then shows "switch-img" instead of itself and keeps its value at that end;
// pulling back, a click, a double click or a wheel turn away releases it. Drags are
// measured from where the value last moved, so the push counts only once the value
// has reached the end.
template <typename SC>
class WithSwitch : public SliderFeature<WithSwitch, SC>
{
public:
    // Throws CException for a picture that cannot be found, both ends asked for and
    // no "Switch" entry.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        SC& slider = this->Slider();
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        if (const XMLAttribute* image = GetAttributeNode(kImageKey, &inNode, style))
        {
            const std::string path
                = GetStringAttributeOrDefault(kImageKey, &inNode, style, "", ioContext.mStringConstants);
            if (!slider.AddImage(kImageKey, path, false))
                BREVONI_THROW("Can't find switch image " + std::string(image->value()) + " for component " + inName);
        }
        const bool atMin = GetAttributeNode("switch-on-min", &inNode, style) != nullptr;
        const bool atMax = GetAttributeNode("switch-on-max", &inNode, style) != nullptr;
        if (atMin && atMax)
            BREVONI_THROW("Can't have both switch-on-min & switch-on-max in Switch Slider " + inName);
        if (atMin)
            mSwitchOnMin = GetBoolAttributeOrDefault("switch-on-min", &inNode, style, true, ioContext);
        if (atMax)
            mSwitchOnMin = !GetBoolAttributeOrDefault("switch-on-max", &inNode, style, false, ioContext);
        mSwitchOnState = static_cast<float>(
            GetDoubleAttribute("switch-on-state", &inNode, style, mSwitchOnState, ioContext, FLT_MAX));
        mSwitchOffState = mSwitchOnState == 1.0f ? 0.0f : 1.0f;
        mSwitchSensitivity = static_cast<float>(
            GetDoubleAttribute("switch-sensitivity", &inNode, style, 0.15, ioContext, FLT_MAX));
        mSwitchIdx = SliderFeatures::IndexOfTitle(inParameters, "Switch");
        if (mSwitchIdx == -1)
            BREVONI_THROW("Can't find switch parameter for component " + inName);
        mTooltipOn = GetStringAttributeOrDefault("tooltip-on", &inNode, style, "", ioContext.mStringConstants);
        mTooltipOff = GetStringAttributeOrDefault("tooltip-off", &inNode, style, "", ioContext.mStringConstants);
        // A switch engaged before the panel opened (a preset, the last session) shows
        // as engaged from the start.
        mSwitchOn = slider.GetDisplayValue(SwitchId()) == mSwitchOnState;
        slider.SetDisplayMode(mSwitchOn ? 1 : 0);
    }

    // Whoever sets the switch, the slider follows: engaged, its value goes to the end.
    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        if (inParamId != SwitchId())
            return;
        SC& slider = this->Slider();
        mSwitchOn = slider.GetDisplayValue(SwitchId()) == mSwitchOnState;
        const std::uint32_t painted = slider.GetPaintedParamId();
        if (mSwitchOn && slider.GetDisplayValue(painted) != SwitchEnd())
            WriteInGesture(SwitchEnd(), painted);
        slider.SetDisplayMode(mSwitchOn ? 1 : 0);
        slider.repaint();
    }

    bool EditedParamIdHook(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        if (ioParamId == SwitchId())
            return false;
        const float axis = AxisOf(inEvent);
        switch (inKind)
        {
        case ISlider::kActionPress:
            mDragAnchor = axis;
            mPressTaken = mSwitchOn;
            mGestureOpened = false;
            return mSwitchOn;
        case ISlider::kActionRelease:
            return SwitchRelease(inEvent);
        case ISlider::kActionDrag:
            SwitchDrag(inEvent, ioParamId, axis);
            return true;
        case ISlider::kActionDoubleClick:
            if (mSwitchOn)
                Disengage(axis);
            return false;
        case ISlider::kActionWheelDrag:
            return SwitchWheel(ioParamId, axis);
        default:
            return false;
        }
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        SC& slider = this->Slider();
        if (!mSwitchOn)
            return;
        const juce::Image* image = slider.GetImage(kImageKey);
        if (image == nullptr || !image->isValid())
            return;
        ioGraphics.setOpacity(1.0f);
        ioGraphics.drawImage(*image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image->getWidth(),
                             image->getHeight());
    }

    // Either text, when given, is the whole help while the switch is in its state.
    void DisplayInfoHook(DeclarativeUI::ParamDisplayInfos& ioList)
    {
        SC& slider = this->Slider();
        const std::string& text = slider.GetDisplayValue(SwitchId()) != 0.0f ? mTooltipOn : mTooltipOff;
        if (text.empty())
            return;
        ioList.clear();
        ioList.push_back({static_cast<std::int32_t>(SwitchId()), slider.ControllerOf(SwitchId()).GetParamName(), text,
                          0x00FFFFFFu, false});
    }

    bool IsSwitchOn() const { return mSwitchOn; }
    bool IsSwitchOnMin() const { return mSwitchOnMin; }
    float GetSwitchOnState() const { return mSwitchOnState; }
    float GetSwitchOffState() const { return mSwitchOffState; }
    float GetSwitchSensitivity() const { return mSwitchSensitivity; }

private:
    static constexpr const char* kImageKey = "switch-img";

    std::uint32_t SwitchId() { return this->Slider().GetParamIdFromIdx(mSwitchIdx); }
    float SwitchEnd() const { return mSwitchOnMin ? 0.0f : 1.0f; }

    float AxisOf(const juce::MouseEvent& inEvent)
    {
        SC& slider = this->Slider();
        const juce::Point<float> point = inEvent.getEventRelativeTo(&slider).position;
        return slider.IsVertical() ? point.y : point.x;
    }

    // Pixels toward larger values since the anchor.
    float TravelTo(float inAxis)
    {
        return this->Slider().IsVertical() ? mDragAnchor - inAxis : inAxis - mDragAnchor;
    }

    // The switch's writes are edits of their own, beside the gesture of the slider's value.
    void WriteInGesture(float inPosition, std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        DeclarativeUI::IParameterController& controller = slider.ControllerOf(inParamId);
        controller.BeginGesture();
        slider.WriteValue(inPosition, inParamId, true, false);
        controller.EndGesture();
    }

    void Engage(float inAxis)
    {
        mDragAnchor = inAxis;
        mSwitchOn = true;
        WriteInGesture(mSwitchOnState, SwitchId());
        this->Slider().SetDisplayMode(1);
    }

    void Disengage(float inAxis)
    {
        mDragAnchor = inAxis;
        mSwitchOn = false;
        WriteInGesture(mSwitchOffState, SwitchId());
        this->Slider().SetDisplayMode(0);
    }

    // A press that the engaged switch took opened no gesture on the value: its
    // release must not close one, unless the drag opened it once it had let go.
    bool SwitchRelease(const juce::MouseEvent& inEvent)
    {
        if (!inEvent.mouseWasDraggedSinceMouseDown())
            Disengage(mDragAnchor);
        const bool taken = mPressTaken && !mGestureOpened;
        mPressTaken = false;
        return taken;
    }

    void SwitchDrag(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inAxis)
    {
        SC& slider = this->Slider();
        const float position = slider.GetDisplayValue(inParamId);
        const float delta = slider.GetPixelSensitivity(inEvent, inParamId) * TravelTo(inAxis);
        const float value = std::clamp(position + delta, 0.0f, 1.0f);
        if (!mSwitchOn)
        {
            if (value != SwitchEnd() || position != SwitchEnd())
                WriteDragged(value, inParamId);
            else if (std::abs(delta) > mSwitchSensitivity)
                Engage(inAxis);
            if (value != position)
                mDragAnchor = inAxis;
        }
        else if ((mSwitchOnMin ? delta : -delta) > mSwitchSensitivity)
            Disengage(inAxis);
        slider.repaint();
    }

    void WriteDragged(float inValue, std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        if (mPressTaken && !mGestureOpened)
        {
            slider.ControllerOf(inParamId).BeginGesture();
            mGestureOpened = true;
        }
        slider.WriteValue(inValue, inParamId, true, false);
    }

    bool SwitchWheel(std::uint32_t inParamId, float inAxis)
    {
        SC& slider = this->Slider();
        const float position = slider.GetDisplayValue(inParamId);
        const float travel = slider.GetWheelTravel();
        if (!mSwitchOn)
        {
            const bool towardEnd
                = mSwitchOnMin ? position == 0.0f && travel <= 0.0f : position == 1.0f && travel > 0.0f;
            if (towardEnd)
                Engage(inAxis);
            return towardEnd;
        }
        if (position == SwitchEnd())
            return false;
        Disengage(inAxis);
        return true;
    }

    bool mSwitchOn = false;
    bool mSwitchOnMin = true;
    float mSwitchOnState = 1.0f;
    float mSwitchOffState = 0.0f;
    std::int32_t mSwitchIdx = -1;
    float mSwitchSensitivity = 0.0f;
    float mDragAnchor = 0.0f;
    std::string mTooltipOn;
    std::string mTooltipOff;
    bool mPressTaken = false;
    bool mGestureOpened = false;
};
} // namespace Brevoni::JuceBrevoniLib
