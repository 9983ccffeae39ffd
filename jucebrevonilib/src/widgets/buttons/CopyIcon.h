#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The colours of a copy icon, by status; unset ones are fully transparent.
struct CopyIconColours
{
    juce::Colour mDefault{0u};
    juce::Colour mSelected{0u};
    juce::Colour mActive{0u};
    juce::Colour mDefaultCircle{0u};
    // The active circle colour, darkened: the circle of statuses 1 and 3.
    juce::Colour mDarkActiveCircle{0u};
};

// The round icon of one section of the panel that the copy selector drives
// ("copyicon"): it shows its section's copy status (0 to 3) in colours set through
// the slot "UpdateStatus" (section, status), flashes towards the active colours for
// three cycles when its section becomes the copy source, and with "show-on-copy"
// shows only while it matters for a copy. Message thread only.
class CopyIcon : public DeclarativeUI::SmartComponent, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kFlashTickMs = 20;
    static constexpr int kFlashCycles = 3;

    CopyIcon(const std::string& inTitle, std::int64_t inIndex, const CopyIconColours& inColours, bool inHover,
             bool inShowOnCopy);
    ~CopyIcon() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    static juce::Colour Darkened(juce::Colour inColour);

    // What the copy selector calls.
    void UpdateStatus(int inSection, int inStatus);
    void SetCopyMode(int inCopyMode) { mCopyMode = inCopyMode; }
    void SetFlashing(bool inFlashing) { mFlashing = inFlashing; }
    void StartFlashTimer() { startTimer(kFlashTickMs); }
    // One tick of the flash, as the timer runs it.
    void FlashTick() { OnTimer(); }

    std::int64_t GetIndex() const { return mIndex; }
    std::int32_t GetStatus() const { return mStatus; }
    bool IsFlashRunning() const { return isTimerRunning(); }

    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

private:
    void OnTimer() override;
    void UpdateColours();
    void ApplyColours(juce::Colour inSymbol, juce::Colour inCircle);

    std::int64_t mIndex;
    bool mHover;
    bool mShowOnCopy;
    std::int32_t mStatus = 0;
    int mCopyMode = 0;
    bool mFlashing = false;
    int mTicks = 0;
    int mCycles = 0;
    CopyIconColours mColours;
    juce::Colour mCurrentSymbol{0u};
    juce::Colour mCurrentCircle{0u};
};
} // namespace Brevoni::JuceBrevoniLib
