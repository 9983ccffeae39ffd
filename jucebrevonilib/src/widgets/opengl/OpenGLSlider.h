#pragma once

#include "widgets/sliders/Slider.h"

#include <mutex>

namespace Brevoni::JuceBrevoniLib
{
// What an "opengl_knob" element adds to the slider's attributes.
struct SOpenGLSliderAttribute
{
    // The value arc, the pointer and the dots.
    juce::Colour mDiscColour{0x00000000u};
    // The value arc starts at the middle of the travel.
    bool mBipolar = false;
};

// Reads the element, then its predefined style. Throws CException.
SOpenGLSliderAttribute GetOpenGLSliderAttribute(const XMLNode& inNode, UIBuildContext& ioContext);

// A rotary knob drawn with rings in the view's OpenGL pass: a track ring with a gap
// between the ends of travel, a value arc with a glow, a pointer wedge and dots, and
// the learn target's frame. Everything scales with the width: the knob is laid out
// for a square. The pass runs on the render thread, so it draws from a copy of the
// position and overlay the message thread renews under a lock whenever the knob
// changes or repaints. Element "opengl_knob".
class OpenGLSlider : public Slider, public SOpenGLSliderAttribute
{
public:
    static constexpr juce::uint32 kTrackColour = 0xFF252525u;
    static constexpr juce::uint32 kGapColour = 0xFF373737u;
    static constexpr juce::uint32 kLearnFrameColour = 0xFF000000u;

    struct KnobFrame
    {
        float mPosition = 0.0f;
        juce::Colour mOverlay{0x00000000u};
        bool mLearnFrame = false;
        int mWidth = 0;
        int mHeight = 0;
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    OpenGLSlider(const std::string& inTitle, const SliderAttributes& inAttributes,
                 const SOpenGLSliderAttribute& inLook, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::uint32_t inParamId);

    KnobFrame GetKnobFrame() const;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // SmartComponent: the look is drawn in the OpenGL pass; painting renews its copy.
    void PaintComponent(juce::Graphics& inGraphics) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    void RenderOpenGL() override;

private:
    void PublishKnob();

    mutable std::mutex mFrameMutex;
    KnobFrame mFrame;
};
} // namespace Brevoni::JuceBrevoniLib
