#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ParamDisplayInfo.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The value tag beside a hovered control: a rounded body with an arrow pointing at
// the control, on its right unless the screen ends there, or a plain rounded body at
// the offset the control's description asks for, within the control's cell. It shows after a short
// delay so that sweeping the mouse over a panel does not flash tags. Message thread
// only.
class TooltipComponent : public DeclarativeUI::SmartComponent, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kShowDelayMs = 350;

    explicit TooltipComponent(const std::string& inName);

    void SetTarget(juce::Rectangle<int> inScreenBounds) { mTarget = inScreenBounds; }
    // INT_MAX for both coordinates when the control asks for no offset.
    void SetPopupPosition(juce::Point<int> inOffset) { mPopupPosition = inOffset; }
    void SetResetFlip(bool inReset) { mResetFlip = inReset; }
    void SetDefaultTextColour(juce::Colour inColour) { mDefaultTextColour = inColour; }
    juce::Colour GetDefaultTextColour() const { return mDefaultTextColour; }
    void SetPopupFont(const juce::Font& inFont) { mPopupFont = mTextFont = inFont; }
    bool IsFlipped() const { return mFlipped; }

    void RestartShowDelay() { startTimer(kShowDelayMs); }
    void StopShowDelay() { stopTimer(); }
    bool IsShowDelayRunning() const { return isTimerRunning(); }

    // Shows the preferred record (else the first); a record without text leaves the
    // tag as it was.
    void ShowItems(const DeclarativeUI::ParamDisplayInfos& inRecords);
    void Place();
    void PaintComponent(juce::Graphics& inGraphics) override;
    // The characters the tag draws: its text, cut short where its body ends.
    juce::String GetShownText() const;

private:
    void OnTimer() override { stopTimer(); }
    // A tag placed in its control's cell points at nothing: it has no arrow.
    bool IsInCell() const { return mPopupPosition.x != INT_MAX || mPopupPosition.y != INT_MAX; }
    float ArrowInset() const { return IsInCell() ? 0.0f : mHeight / 3.0f; }
    float WidestInCell() const;
    juce::Rectangle<float> Body() const;
    juce::GlyphArrangement ArrangeText() const;

    juce::Colour mDefaultTextColour = juce::Colours::white;
    juce::Font mPopupFont{15.0f};
    // The popup's font, smaller where the value would overflow the control's cell.
    juce::Font mTextFont{15.0f};
    float mHeight = 0.0f;
    float mCornerRadius = 0.0f;
    juce::Rectangle<int> mTarget;
    juce::Point<int> mPopupPosition{INT_MAX, INT_MAX};
    bool mFlipped = false;
    bool mResetFlip = true;
};
} // namespace Brevoni::JuceBrevoniLib
