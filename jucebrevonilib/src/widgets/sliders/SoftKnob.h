#pragma once

#include "widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The vector-drawn rotary knob: a ring swept from -mAngle to +mAngle clockwise from 12
// o'clock, a value arc from the start (or from the middle when bipolar), an optional
// centre disc with a value line and a shadow, end marks and hover colours. Radii are
// fractions of e * mRadius, e being the smaller half of the width and height. Values
// are display values. A colour of transparent white means "not set".
class SoftKnob : public ISlider
{
public:
    static constexpr const char* kElementName = "softknob";

    // Pointer areas.
    enum HoverPart : std::int32_t
    {
        kHoverCentre = 0,
        kHoverRing = 1,
        kHoverNone = 2
    };

    SoftKnob(const std::string& inName, const ISliderAttribute& inAttributes,
             DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);

    // ISlider
    juce::Rectangle<float> GetThumbBounds(float inPosition, int inSize) override;
    void DrawValueSpan(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                       juce::Colour inOverlay, bool inBipolar) override;
    void DrawValueRange(juce::Graphics& ioGraphics, float inFrom, float inTo, juce::Colour inColour,
                        juce::Colour inOverlay, int inFlags) override;
    void DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                         juce::Colour inOverlay) override;
    void RepaintValueMarkers(float inA, float inB) override;
    void RepaintValueSpan(ValuePair inP, ValuePair inQ) override;
    void DrawValueMarkerAt(juce::Graphics& ioGraphics, const ValueMarkerBand& inBand, juce::Colour inColour,
                           juce::Colour inOverlay) override;
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;
    bool GetEditedParamId(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId) override;
    bool IsOverValueArea() override;
    bool IsMouseOverSlider() override;

    // juce::Component / SmartComponent
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void PaintComponent(juce::Graphics& ioGraphics) override;

    virtual void DrawBackgroundImage(juce::Graphics& ioGraphics);
    virtual void DrawCenter(juce::Graphics& ioGraphics, bool inHovered, bool inEnabled);

    // The arc between two values: a band of inThickness (a fraction of e * mRadius)
    // inside the radius inRadiusFactor * e * mRadius, filled or stroked inStrokeWidth
    // wide, glowing when inGlow is above 0. A negative length is turned round.
    void DrawArc(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                 float inRadiusFactor, float inThickness, bool inFilled, float inStrokeWidth, float inGlow,
                 bool inClamp);
    // Radians clockwise from 12 o'clock, within the sweep.
    float AngleOfValue(float inValue) const;
    void DrawSpanOutline(juce::Graphics& ioGraphics, juce::Colour inColour, float inFrom, float inTo, float inGlow);
    juce::Path MarkerArcPath(float inPosition) const;
    void DrawCenterValue(juce::Graphics& ioGraphics, bool inEnabled);

    // The point at an angle and a radius in pixels.
    juce::Point<float> PointAt(float inAngle, float inRadius) const;
    juce::Point<float> GetCentre() const;
    // e * mRadius: the outer radius of the ring in pixels.
    float GetOuterRadius() const;
    // Whether a local point counts as the ring rather than the centre.
    bool IsOnRing(juce::Point<float> inPoint) const;

    float GetRingThickness() const { return mRingThickness; }
    float GetCenterSize() const { return mCenterSize; }
    bool HasCenter() const { return mHasCenter; }
    std::int32_t GetHoverPart() const { return mHoverPart; }
    bool IsBipolar() const { return mBipolar; }

protected:
    // The tint that MIDI learn and map assignment lay over the painted parameter.
    juce::Colour GetOverlayColour();
    // Colour c with the disabled veil laid over it while the knob is disabled.
    juce::Colour Veiled(juce::Colour inColour, bool inEnabled) const;
    bool IsPointerOverRing();

    float mAngle = 2.6703539f;
    float mRadius = 1.0f;
    float mRingThickness = 0.4f;
    float mInnerRingThickness = 0.133f;
    bool mBipolar = false;
    bool mHoverColorOnRing = true;
    bool mHasCenter = false;
    bool mShowSpanOutline = false;
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    std::int32_t mHoverPart = kHoverNone;
    float mCenterSize = 0.0f;
    juce::Colour mCenterColor{kUnsetColour};
    juce::Colour mCenterHoverColor{kUnsetColour};
    juce::Colour mCenterValueColor{kUnsetColour};
    juce::Colour mCenterValueMinColor{kUnsetColour};
    juce::Colour mCenterValueMaxColor{kUnsetColour};
    juce::Colour mMaxAngleColor{kUnsetColour};
    juce::Colour mShadowColor{0x90000000u};
    juce::Colour mShadowHoverColor{0x90000000u};
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    juce::Colour mBorderHoverColor{kUnsetColour};
    // Where the last event put the pointer, in local coordinates.
    juce::Point<float> mPointer;
    bool mPointerInside = false;

private:
    void TrackPointer(const juce::MouseEvent& inEvent, bool inInside);
    void RegisterKnobSlots();
    void ReadCentre(const XMLNode& inNode, const XMLNode* inStyle, const UIBuildContext& inContext);
    juce::Rectangle<float> SpanRectangle(ValuePair inPair) const;
};
} // namespace Brevoni::JuceBrevoniLib
