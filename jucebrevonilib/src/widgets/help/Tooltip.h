#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A floating speech bubble with a component's help text. Hiding is asked for with an
// expiry: a check every 77 ms fades the bubble out once the expiry has passed, so
// that moving from one control to the next does not flash it. Message thread only.
class Tooltip : public juce::BubbleComponent, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kExpiryCheckMs = 77;
    static constexpr int kFadeOutMs = 150;
    static constexpr int kHideDelayMs = 50;

    Tooltip();
    ~Tooltip() override;

    void ShowAt(juce::Component& inTarget, const std::string& inText);
    // Asks the bubble to go kHideDelayMs from now.
    void Expire();
    bool IsExpiring() const { return mExpiry != 0; }

    void getContentSize(int& outWidth, int& outHeight) override;
    void paintContent(juce::Graphics& inGraphics, int inWidth, int inHeight) override;
    // A click keeps the bubble until the next hide.
    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    // The expiry check.
    void OnTimer() override;

private:
    void StartExpiryCheck();

    juce::TextLayout mLayout;
    juce::uint32 mExpiry = 0;
};
} // namespace Brevoni::JuceBrevoniLib
