#include "widgets/sliders/FakeSlider.h"

#include "widgets/sliders/Slider.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
FakeSlider::FakeSlider(Slider* inModel) : SmartComponent("Fake " + inModel->getName().toStdString()), mModel(inModel) {}

FakeSlider::~FakeSlider()
{
    mModel = nullptr;
}

int FakeSlider::StripFrameNumber(int inFrames, float inPosition)
{
    if (inFrames <= 0)
        return 1;
    return std::min(std::max(static_cast<int>(float(inFrames) * inPosition), 0), inFrames - 1) + 1;
}

void FakeSlider::PaintComponent(juce::Graphics& inGraphics)
{
    if (mModel == nullptr)
        return;
    const int frames = mModel->GetImageStripFrames();
    switch (mModel->GetStyle())
    {
    case kRotaryKnob:
        PaintStripFrame(inGraphics, frames);
        break;
    case kVerticalFader:
    case kHorizontalFader:
        if (frames > 0)
            PaintStripFrame(inGraphics, frames);
        else
            PaintThumb(inGraphics, mModel->GetStyle() == kVerticalFader);
        break;
    default:
        break;
    }
}

void FakeSlider::PaintStripFrame(juce::Graphics& inGraphics, int inFrames)
{
    const juce::Image frame = mModel->GetImageStripFrame("image", StripFrameNumber(inFrames, mCurrent));
    if (frame.isNull())
        return;
    inGraphics.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(), false);
}

// The thumb keeps its proportions across the fader's width (or height); a position
// of 1 puts it at the top (or the right).
void FakeSlider::PaintThumb(juce::Graphics& inGraphics, bool inVertical)
{
    const juce::Image* thumb = mModel->GetImage("image");
    if (thumb == nullptr || thumb->isNull())
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (inVertical)
    {
        const int scaledHeight = static_cast<int>(thumb->getHeight() * width / thumb->getWidth());
        const int y = static_cast<int>((1.0f - mCurrent) * float(height - scaledHeight));
        inGraphics.drawImage(*thumb, 0, y, width, scaledHeight, 0, 0, thumb->getWidth(), thumb->getHeight(), false);
        return;
    }
    const int scaledWidth = static_cast<int>(thumb->getWidth() * height / thumb->getHeight());
    const int x = static_cast<int>(float(width - scaledWidth) * mCurrent);
    inGraphics.drawImage(*thumb, x, 0, scaledWidth, height, 0, 0, thumb->getWidth(), thumb->getHeight(), false);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
