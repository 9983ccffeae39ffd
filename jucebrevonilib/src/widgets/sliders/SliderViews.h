#pragma once

#include "widgets/sliders/SoftKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The vector-drawn bar: a value fill inside an inner rectangle, horizontal or
// vertical, from the start or (bipolar) from the middle, with a centre line, a
// border and a hover border. Inner sizes are fractions of the component once its
// children are loaded; the reader stores pixels (a margin negated) until then.
class SoftBar : public ISlider
{
public:
    static constexpr const char* kElementName = "softbar";

    SoftBar(const std::string& inName, const ISliderAttribute& inAttributes,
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
    // Throws CException when an axis has both an inner and a margin size.
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;

    // juce::Component / SmartComponent
    void PaintComponent(juce::Graphics& ioGraphics) override;
    void UpdateAfterChildrenLoading() override;

    // The rectangle the value fills, in local pixels.
    juce::Rectangle<float> GetInnerBounds() const;
    float GetInnerWidth() const { return mInnerWidth; }
    float GetInnerHeight() const { return mInnerHeight; }

private:
    juce::Rectangle<float> ValueFill(float inValue) const;
    // The part of the inner rectangle between two display values, clamped.
    juce::Rectangle<float> Between(float inFrom, float inTo) const;
    juce::Rectangle<float> MarkerLine(float inPosition) const;
    float BorderWidth() const;

    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    bool mBipolar = false;
    bool mFullPosition = true;
    juce::Colour mCenterColor{kUnsetColour};
    bool mInnerCenter = false;
    juce::Colour mBorderHoverColor{kUnsetColour};
};

// A knob whose value is a short arc, the thumb, sliding along the ring.
class SlidingKnob : public SoftKnob
{
public:
    static constexpr const char* kElementName = "slidingknob";

    enum ThumbPosition : std::int32_t
    {
        kThumbStandard = 0,
        kThumbCentered = 1,
        kThumbLeft = 2,
        kThumbRight = 3
    };

    using SoftKnob::SoftKnob;

    // Throws CException for a bipolar knob.
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;
    void PaintComponent(juce::Graphics& ioGraphics) override;

    // Where the thumb starts and how long it is, in display values, at a value.
    ValuePair GetThumbSpan(float inValue) const;

private:
    float mThumbAngle = 0.15707964f;
    std::int32_t mThumbPosition = kThumbStandard;
};
} // namespace Brevoni::JuceBrevoniLib
