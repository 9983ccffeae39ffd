#pragma once

#include "widgets/sliders/SoftKnob.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The knob with pictures: a background image (optionally tinted), a centre image
// (and its hovered form) placed in pixels of the initial height, and an image shown
// while the pointer is over the ring. A picture that cannot be loaded at paint time
// is left out.
class SoftImageKnob : public SoftKnob
{
public:
    static constexpr const char* kElementName = "softimageknob";

    using SoftKnob::SoftKnob;

    // Throws CException when a named image cannot be found.
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;
    void UpdateAfterChildrenLoading() override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void DrawBackgroundImage(juce::Graphics& ioGraphics) override;
    void DrawCenter(juce::Graphics& ioGraphics, bool inHovered, bool inEnabled) override;

    // Where the centre image goes at the current size.
    juce::Rectangle<int> GetCenterImageBounds() const;

private:
    void RegisterImageKnobSlots();
    void RegisterNamedImage(const char* inKey, const std::string& inPath);
    // The image drawn as it is, then again as an alpha mask in inTint unless the tint
    // is transparent.
    static void DrawTinted(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<float> inArea,
                           juce::Colour inTint);

    juce::Colour mBgImageColor{kUnsetColour};
    juce::Colour mSpanHoverImageColor{kUnsetColour};
    std::int32_t mCenterImageX = 0;
    std::int32_t mCenterImageY = 0;
    std::int32_t mCenterImageW = -1;
    std::int32_t mCenterImageH = -1;
};
} // namespace Brevoni::JuceBrevoniLib
