#pragma once

#include "widgets/sliders/ISliderAttribute.h"
#include "widgets/sliders/ISliderTimerReset.h"

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
// The base of every knob, fader and value slider: turns pointer gestures into values
// of its bound parameters, rounds them to the parameter's steps or to the precision of
// its value mapping, and writes them through the parameter controllers, one gesture
// per press. It draws nothing: views derive from it and paint, and features override
// the hooks that choose the edited parameter, the drag sensitivity and the drag step.
// Values called display values are the parameter's normalised value, mirrored when
// the slider is reversed. Message thread only.
class ISlider : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public ISliderAttribute
{
public:
    // What a gesture asks of GetEditedParamId.
    enum ActionKind : int
    {
        kActionPress = 0,
        kActionRelease = 1,
        kActionDrag = 2,
        kActionDoubleClick = 3,
        kActionWheelDrag = 4,
        kActionMove = 5
    };

    // The modifier flags of juce::ModifierKeys.
    enum MouseModifier : int
    {
        kModShift = 1,
        kModCtrl = 2,
        kModAlt = 4,
        kModLeft = 16,
        kModRight = 32,
        kModMiddle = 64
    };

    // A feature hook answers a value of -1 when it does not handle the step.
    struct DragResult
    {
        float mValue = 0.0f;
        bool mReanchor = false;
    };

    // Flags of DrawValueRange.
    enum RangeFlags : int
    {
        kRangeEndMarks = 1,
        kRangeGlowBand = 2
    };

    // A marker with a band that fades from its position towards both ends.
    struct ValueMarkerBand
    {
        float mFrom = 0.0f;
        float mTo = 0.0f;
        float mPosition = 0.0f;
        float mAlphaFrom = 0.0f;
        float mAlphaTo = 0.0f;
    };

    using ValuePair = std::pair<float, float>;

    // GetSensitivity's answer when neither a feature nor the view has one.
    static constexpr float kNoSensitivity = 1000.0f;

    // Throws CException as IViewControlled does (no generator, no ids).
    ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~ISlider() override;

    // Fills the record from the element (then its predefined style); fields of absent
    // attributes keep their values. Throws CException for a bad attribute.
    static void GetSliderAttribute(const XMLNode& inNode, UIBuildContext& ioContext, ISliderAttribute& ioRecord);
    // The mask of an attribute such as "ctrl+right"; inDefault when absent or empty.
    // Throws CException for an unknown word.
    static int GetMouseModifiersAttribute(const std::string& inName, const XMLNode* inNode, const XMLNode* inStyle,
                                          int inDefault, const UIBuildContext& inContext);
    // Words joined by "+", compared case-sensitively; "any" clears what came before.
    static int ParseMouseModifiers(const std::string& inText);

    virtual void SetParamIdxToPaint(std::int64_t inIndex);
    virtual juce::Rectangle<float> GetThumbBounds(float inPosition, int inSize);
    // Drawing hooks of the views, called by the features; nothing here.
    virtual void DrawValueSpan(juce::Graphics& /*ioGraphics*/, float /*inStart*/, float /*inLength*/,
                               juce::Colour /*inColour*/, juce::Colour /*inOverlay*/, bool /*inBipolar*/)
    {
    }
    virtual void DrawValueRange(juce::Graphics& /*ioGraphics*/, float /*inFrom*/, float /*inTo*/,
                                juce::Colour /*inColour*/, juce::Colour /*inOverlay*/, int /*inFlags*/)
    {
    }
    virtual void DrawValueMarker(juce::Graphics& /*ioGraphics*/, float /*inPosition*/, juce::Colour /*inColour*/,
                                 juce::Colour /*inOverlay*/)
    {
    }
    virtual void RepaintValueMarkers(float /*inA*/, float /*inB*/) { repaint(); }
    virtual void RepaintValueSpan(ValuePair /*inP*/, ValuePair /*inQ*/) { repaint(); }
    virtual void DrawValueMarkerAt(juce::Graphics& ioGraphics, const ValueMarkerBand& inBand, juce::Colour inColour,
                                   juce::Colour inOverlay)
    {
        DrawValueMarker(ioGraphics, inBand.mPosition, inColour, inOverlay);
    }
    // The view's own attributes, read after the common ones. Throws CException.
    virtual void ReadViewAttributes(const XMLNode& /*inNode*/, UIBuildContext& /*ioContext*/) {}
    // Lets the view or a feature choose the parameter an action edits (rewriting
    // ioParamId) or take the action over (true).
    virtual bool GetEditedParamId(int /*inKind*/, const juce::MouseEvent& /*inEvent*/, std::uint32_t& /*ioParamId*/)
    {
        return false;
    }
    virtual bool IsOverValueArea() { return true; }
    // Value change per pixel; kNoSensitivity (or its negation) leaves it to the slider.
    virtual float GetSensitivity(const juce::MouseEvent& /*inEvent*/, std::uint32_t /*inParamId*/)
    {
        return kNoSensitivity;
    }
    virtual DragResult ApplyDragDelta(float inOldValue, float inDelta, std::uint32_t /*inParamId*/)
    {
        return {inOldValue + inDelta, false};
    }
    // Rounds the display value, writes it and tells the listeners; returns the written
    // value in display orientation.
    virtual float SetNormalizedValue(float inDisplayValue, std::uint32_t inParamId,
                                     const MappingTools::Mapping& inMapping, bool inFineTunePrecision);
    using IViewControlled::SetNormalizedValue;
    virtual bool IsMouseOverSlider() { return isMouseOver(false); }

    // juce::Component / SmartComponent
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& /*ioGraphics*/) override {}
    // The views tint their own drawing; the learn target's outline goes over it.
    void DrawOverlay(juce::Graphics& ioGraphics) override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // The position a MIDI controller would give, shown but not applied.
    void ParamChangedWithValue(std::uint32_t /*inId*/, float inValue) override { mGhostValue = inValue; }
    std::string GetValueString(std::uint32_t inId) override;
    // The standard record, its value text set into the slider's tooltip text.
    void AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList) override;
    void OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t inId) override;

    // Writes the current parameter at the normal precision.
    void SetValue(float inDisplayValue);
    float WriteValue(float inDisplayValue, std::uint32_t inParamId, bool inUseOwnMapping, bool inFineTunePrecision);
    // Lets the drag step constrain the value first; kNoParamId writes the current one.
    void SetPosition(float inDisplayValue, std::uint32_t inParamId);
    float GetDisplayValue(std::uint32_t inParamId);
    // The discrete index plus the offset, or the mapped value.
    float GetDisplayedParamValue();
    float GetPixelSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId);
    float GetDragDistance(const juce::MouseEvent& inEvent) const;
    // The pixels, toward larger positions, of the wheel turn being handled as a drag.
    float GetWheelTravel() const { return mWheelTravel; }
    void StartDrag(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue);
    float MouseDrag(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue,
                    float inSensitivity, bool inRoundAndWrite, bool inRestart);
    // The text the slider shows for the value of a parameter.
    std::string GetSliderTooltipText(std::uint32_t inParamId);

    // The parameter that gestures edit unless a hook chooses another.
    std::uint32_t GetCurrentParamId() const;
    std::uint32_t GetPaintedParamId() const;
    // Throws CException for an id the slider is not bound to.
    DeclarativeUI::IParameterController& ControllerOf(std::uint32_t inParamId);
    // The mapping writes use: the slider's own when asked and it has one.
    const MappingTools::Mapping& GetWriteMapping(std::uint32_t inParamId, bool inUseOwnMapping);

    ISliderTimerReset& GetTimerReset() { return mTimerReset; }
    std::int32_t GetDisplayMode() const { return mDisplayMode; }
    void SetDisplayMode(std::int32_t inMode) { mDisplayMode = inMode; }
    float GetGhostValue() const { return mGhostValue; }
    std::int64_t GetParamIdxToPaint() const { return mParamIdxToPaint; }
    std::uint32_t GetEditedParamIdNow() const { return mEditedParamId; }
    // The height the slider was laid out at; lengths in descriptions are in its pixels.
    std::int32_t GetInitialHeight() const { return mInitialHeight; }
    bool IsVertical() const { return mOrientation != 0; }
    // In pixels at the current size, as the drawable uses them for its background:
    // the width its border takes (0 without one) and its corners' radius.
    float GetBorderInset() const;
    float GetCornerRadius() const;
    bool IsOverlayActive(std::uint32_t inParamId);
    // The tint that MIDI learn and map assignment lay over the painted parameter (or
    // the entry at inIndex); the unset colour when none.
    juce::Colour GetLearnOverlayColour() { return GetLearnOverlayColour(mParamIdxToPaint); }
    juce::Colour GetLearnOverlayColour(std::int64_t inIndex);

protected:
    float AlongAxis(juce::Point<float> inPoint) const { return IsVertical() ? inPoint.y : inPoint.x; }
    float ScreenAlongAxis(const juce::MouseEvent& inEvent) const;
    float LocalAlongAxis(const juce::MouseEvent& inEvent) const;
    void MoveInParent();

    float mGuiOldValueNormalized = 0.0f;
    std::uint32_t mDragParamId = DeclarativeUI::kNoParamId;
    float mDragSensitivity = 0.0f;
    float mLastScreenPos = 0.0f;
    float mDragStartPos = 0.0f;
    bool mIncrementalDrag = false;
    float mWheelAccumulator = 0.0f;
    float mWheelTravel = 0.0f;
    int mDragKind = kActionDrag;
    float mGhostValue = -1.0f;
    float mFineTuneRemainder = 0.0f;
    ISliderTimerReset mTimerReset;
    bool mDraggedSinceDown = false;
    std::int32_t mInitialHeight = 0;
    std::int64_t mParamIdxToPaint = 0;
    float mDisplayedValue = -1.0f;
    // 1: the composer skips the view's drawing; 2: a knob leaves out its value arc.
    std::int32_t mDisplayMode = 0;
    std::uint32_t mEditedParamId = DeclarativeUI::kNoParamId;
    boost::signals2::signal<void(double, double)> mValueScaledChanged;

private:
    void Init();
    void RegisterSignalAndSlots();
    void Anchor(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue);
    float FineTuneRemainderOf(std::uint32_t inParamId, float inDisplayValue);
    void PlacePointerAfterDrag(const juce::MouseEvent& inEvent);
    void WheelDrag(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel);
    void LogDrag(float inValue, float inSensitivity, float inDistance) const;
    // The value text in place of the first "@" of the slider's tooltip text.
    std::string InSliderTooltip(const std::string& inValueText) const;
};
} // namespace Brevoni::JuceBrevoniLib
