#pragma once

#include "widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The slider drawn as one frame of an image strip chosen by the value, with an
// optional strip for the hovered state and a strip of value markers for features.
// Marker geometry is in pixels at the reference height (mInitialHeight).
class ImageSlider : public ISlider
{
public:
    static constexpr const char* kElementName = "imageslider";

    ImageSlider(const std::string& inName, const ISliderAttribute& inAttributes,
                DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);

    // The frame count a strip path ends with ("knob_64.png": 64). Throws CException
    // naming inAttribute as required when the path has none.
    static std::int32_t FrameCountFromPath(const std::string& inPath, const std::string& inAttribute,
                                           const std::string& inComponentName);
    // Frame (from 1) of a display value in a strip of inCount frames.
    static std::int32_t FrameOf(float inValue, std::int32_t inCount);

    // juce::Component / SmartComponent
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void PaintComponent(juce::Graphics& ioGraphics) override;
    void SetImage(const std::string& inKey) override;

    // ISlider
    void SetParamIdxToPaint(std::int64_t inIndex) override;
    void DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                         juce::Colour inOverlay) override;
    void RepaintValueMarkers(float inA, float inB) override;
    // Throws CException for a missing strip or frame count.
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

    // Draws the image, then its alpha filled with the tint, the hover colour, the
    // foreground colour and the disabled veil, each when set.
    void DrawTintedImage(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea,
                         juce::Colour inTint);

    std::int32_t GetCurrentFrame() const { return mCurrentFrame; }
    std::int32_t GetImageCount() const { return mImageCount; }
    juce::Rectangle<int> GetMarkerBounds() const;

private:
    void ShowFrameOfValue();

    std::int32_t mImageCount = 1;
    std::int32_t mCurrentFrame = 0;
    bool mHasHoverImage = false;
    bool mHovered = false;
    std::int32_t mMarkerCount = 0;
    std::int32_t mMarkerX = 0;
    std::int32_t mMarkerY = 0;
    std::int32_t mMarkerWidth = 0;
    std::int32_t mMarkerHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib
