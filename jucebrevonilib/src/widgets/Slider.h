#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// How a knob or fader draws its travel.
enum SliderStyle : std::int32_t
{
    kRotaryKnob = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8
};

// What a knob element says about the slider's drawing.
struct SliderAttributes
{
    std::int32_t mStyle = kRotaryKnob;
    // Frames of the image strip under the key "image"; 0 or less draws no strip.
    std::int32_t mImageStripFrames = 0;
    // Discrete positions the knob stops at; 0 for a continuous travel.
    std::int32_t mPositions = 0;
    bool mReversed = false;
};

// The knob widget bound to one parameter: it draws the parameter's value as a
// position along its travel.
class Slider : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    void ParamChanged(std::uint32_t inId) override;

    // The position, 0 to 1, at which the knob draws a normalised value of its
    // current parameter.
    float ValueToPosition(float inValue);

    std::int32_t GetStyle() const { return mAttributes.mStyle; }
    std::int32_t GetImageStripFrames() const { return mAttributes.mImageStripFrames; }

private:
    SliderAttributes mAttributes;
};
} // namespace Brevoni::JuceBrevoniLib
