#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A busy indicator ("spinner"): turns its picture by one step every 20 ms while it
// spins and is visible, a full turn per period. Slot "SetSpinning" (int). Message
// thread only.
class Spinner : public DeclarativeUI::SmartComponent, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kTickMs = 20;

    // Throws CException for a period of 0 or less.
    Spinner(const std::string& inTitle, double inPeriodSeconds);
    ~Spinner() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void SetSpinning(bool inSpinning);
    bool IsSpinning() const { return mSpinning; }
    bool IsTurning() const { return isTimerRunning(); }
    float GetRotation() const { return mRotation; }
    float GetStep() const { return mStep; }
    // One tick of the turn, as the timer runs it.
    void Tick() { OnTimer(); }

    void visibilityChanged() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void OnTimer() override;

    bool mSpinning = true;
    float mStep;
    float mRotation = 0.0f;
};
} // namespace Brevoni::JuceBrevoniLib
