#pragma once

#include "widgets/sliders/Slider.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A knob of the older slider family drawn from two image strips ("hoverable_knob"):
// the normal one, kept at its size relative to the larger hover strip and centred,
// and the hover strip, shown while the pointer is over the knob. It is hit only
// inside a disc around its centre (and, with the alpha hit test, where the normal
// frame is opaque enough). Message thread only.
class HoverableSlider : public Slider
{
public:
    static constexpr const char* kNormalKey = "image";
    static constexpr const char* kHoverKey = "hover-image";

    HoverableSlider(const std::string& inTitle, const SliderAttributes& inAttributes,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~HoverableSlider() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // The hover strip; throws CException when it cannot be found. Then takes the size
    // of the wider strip's frames.
    void SetHoverStrip(const std::string& inPath);
    // Factor on the squared radius of the hit disc; 0 or less keeps 1.
    void SetHitRadius(float inFactor) { mHitRadius = inFactor > 0.0f ? inFactor : 1.0f; }
    const std::string& GetCurrentStripKey() const { return mCurrentKey; }

    void PaintComponent(juce::Graphics& inGraphics) override;
    bool hitTest(int inX, int inY) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

private:
    std::string mCurrentKey = kNormalKey;
    float mHitRadius = 1.0f;
};
} // namespace Brevoni::JuceBrevoniLib
