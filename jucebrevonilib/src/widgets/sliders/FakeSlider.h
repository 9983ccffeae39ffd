#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib
{
class Slider;
}

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Paints a knob's own image at a position of its own, so that a knob mover can turn
// it without touching the knob or its parameter.
class FakeSlider : public SmartComponent
{
public:
    explicit FakeSlider(Slider* inModel);
    ~FakeSlider() override;

    void PaintComponent(juce::Graphics& inGraphics) override;

    // The frame, counted from 1, that a strip of inFrames frames shows at inPosition.
    static int StripFrameNumber(int inFrames, float inPosition);

    Slider* GetModel() const { return mModel; }
    float mTarget = 0.0f;
    float mStart = 1.0f;
    float mCurrent = 1.0f;

private:
    void PaintStripFrame(juce::Graphics& inGraphics, int inFrames);
    void PaintThumb(juce::Graphics& inGraphics, bool inVertical);

    Slider* mModel;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
