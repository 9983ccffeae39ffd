#include "widgets/envelopes/BendableSegment.h"

#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr juce::uint8 kRestingAlpha = 127;
// How much of the distance to white the fill keeps.
constexpr float kBrightening = 1.4f;
constexpr float kGapPerWidth = 8.0f / 26.0f;

juce::uint8 Brighter(juce::uint8 inComponent)
{
    return static_cast<juce::uint8>(255.0f - static_cast<float>(255 - inComponent) / kBrightening);
}
} // namespace

BendableSegment::BendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inEditor, int inIndex)
    : SmartComponent(inName), mEditor(inEditor), mIndex(inIndex)
{
    setBounds(0, 0, kBaseWidth, kBaseHeight);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
}

void BendableSegment::SetBend(float inBend)
{
    const float tension = mEditor->mMaxTension;
    mBend = std::clamp(inBend, -tension, tension);
}

bool BendableSegment::IsFalling() const
{
    const auto topOf = [this](int inPoint) {
        const DraggablePoint* point = mEditor->GetPointComponent(inPoint);
        return point != nullptr ? point->getY() : 0;
    };
    return topOf(mIndex) < topOf(mIndex + 1);
}

void BendableSegment::ApplyBendChange()
{
    mEditor->UpdateSegmentCurve(mIndex);
    mEditor->UpdateSegmentPosition(mIndex);
}

// ---- Mouse ----

void BendableSegment::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    inEvent.source.enableUnboundedMouseMovement(true);
    mLastDragOffset = 0.0f;
}

void BendableSegment::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const float offset = std::round(inEvent.position.y - inEvent.mouseDownPosition.y);
    const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
    float step = (mLastDragOffset - offset) / (fine ? kFineDragPixels : kDragPixels);
    if (IsFalling())
        step = -step;
    mLastDragOffset = offset;
    // Each side of straight has its own rule, so that a bend eases out of 0 on both.
    SetBend(mBend >= 0.0f ? (mBend + 1.0f) * std::exp(-step) - 1.0f : 1.0f - (1.0f - mBend) * std::exp(step));
    ApplyBendChange();
    if (!mEditor->mSetValueOnMouseUp)
        mEditor->CommitSegment(mIndex);
}

void BendableSegment::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    inEvent.source.enableUnboundedMouseMovement(false);
    juce::Desktop::setMousePosition(localPointToGlobal(getLocalBounds().getCentre()));
    if (mEditor->mSetValueOnMouseUp)
        mEditor->CommitSegment(mIndex);
}

void BendableSegment::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    SetBend(0.0f);
    ApplyBendChange();
    mEditor->CommitSegment(mIndex);
    mEditor->UpdateEnvelopePath();
}

// The colour follows the hover state; nothing else reacts to it.
void BendableSegment::mouseEnter(const juce::MouseEvent& /*inEvent*/)
{
    repaint();
}

void BendableSegment::mouseExit(const juce::MouseEvent& /*inEvent*/)
{
    repaint();
}

// ---- Painting ----

void BendableSegment::PaintComponent(juce::Graphics& inGraphics)
{
    const juce::Colour segment = mEditor->mSegmentColour;
    const juce::Colour colour = isMouseOverOrDragging() ? segment.withAlpha(juce::uint8(255))
                                                        : segment.withAlpha(kRestingAlpha);
    const juce::Colour fill = juce::Colour::fromRGBA(Brighter(colour.getRed()), Brighter(colour.getGreen()),
                                                     Brighter(colour.getBlue()), colour.getAlpha());
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float gap = width * kGapPerWidth;
    const float top = (height - gap) / 2.0f;
    juce::Path arrows;
    arrows.addTriangle(width / 2.0f, 0.0f, 0.8f * width, top, 0.2f * width, top);
    arrows.addTriangle(0.2f * width, top + gap, 0.8f * width, top + gap, width / 2.0f, height);
    inGraphics.setColour(fill);
    inGraphics.fillPath(arrows);
}
} // namespace Brevoni::JuceBrevoniLib
