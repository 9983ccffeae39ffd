#pragma once

#include "widgets/sliders/ImageSlider.h"

#include <array>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Shows the current item name of a discrete parameter as three glyphs of a strip:
// frames 0 to 9 are the digits, 10 and 11 the sign and blank places.
class ImageTextSlider : public ImageSlider
{
public:
    static constexpr const char* kElementName = "imagetextslider";

    using ImageSlider::ImageSlider;

    // The left, middle and right frames of a name (only two digits after the sign show).
    static std::array<int, 3> GlyphFrames(const std::string& inName);

    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& ioGraphics) override;
    // Throws CException for a missing strip.
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;
    void ParamChanged(std::uint32_t inId) override;
};
} // namespace Brevoni::JuceBrevoniLib
