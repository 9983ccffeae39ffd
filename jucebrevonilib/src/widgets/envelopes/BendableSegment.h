#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IMultiPointEnvelopeEditor;

// The handle in the middle of an envelope segment: a vertical drag bends the segment
// (ten times finer with Ctrl or the right button), a double click straightens it.
// The pointer is hidden during the drag so that a long bend never runs out of screen.
class BendableSegment : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kBaseWidth = 26;
    static constexpr int kBaseHeight = 38;
    static constexpr float kDragPixels = 50.0f;
    static constexpr float kFineDragPixels = 500.0f;

    BendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inEditor, int inIndex);

    // Clamped to the editor's maximum tension.
    void SetBend(float inBend);
    float GetBend() const { return mBend; }
    int GetIndex() const { return mIndex; }

    // juce::Component
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    // Falling segments bend the other way, so that an upward drag always lifts the curve.
    bool IsFalling() const;
    void ApplyBendChange();

    IMultiPointEnvelopeEditor* mEditor;
    int mIndex;
    float mBend = 0.0f;
    float mLastDragOffset = 0.0f;
};
} // namespace Brevoni::JuceBrevoniLib
