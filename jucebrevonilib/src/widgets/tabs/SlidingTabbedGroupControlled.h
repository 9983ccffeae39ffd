#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "widgets/tabs/TabbedGroupControlled.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// A parameter-bound tabbed group that slides the outgoing page out and the incoming
// one in, along x or y, on an eased message-thread timer. A new choice during a
// slide retargets it; the first choice is shown at once. With "circular-order" the
// tabs form a ring and the slide takes the shorter way round. Pages that are blurable
// containers blur along the axis while they move, by how far each step moves them.
class SlidingTabbedGroupControlled : public TabbedGroupControlled, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kInterval = 50;

    SlidingTabbedGroupControlled(const std::string& inTitle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~SlidingTabbedGroupControlled() override;

    // Both start a slide to the tab the parameter chooses.
    void SetActive(std::int32_t inIndex, bool inByClick) override;
    void ParamChanged(std::uint32_t inId) override;
    // Adds "circular-order", "horizontal-sliding", "time-ms" and "easing", read on the
    // element, then on its predefined style.
    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext) override;

    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    // One step of the slide.
    void OnTimer() override;
    bool IsSliding() const { return isTimerRunning(); }
    std::int32_t GetSteps() const { return mSteps; }
    bool IsBackward() const { return mBackward; }

private:
    void StartSlide(std::int32_t inTarget);
    void ShowOnly(std::int32_t inIndex);
    bool IsTab(std::int32_t inIndex) const { return inIndex >= 0 && std::size_t(inIndex) < GetTabCount(); }
    void MoveBothPages(DeclarativeUI::SmartComponent& ioOutgoing);
    void FinishSlide();
    void BlurPage(DeclarativeUI::SmartComponent& ioPage, float inMoved) const;
    void StopBlurOfPages();

    std::int32_t mTimeMs = 0;
    std::int32_t mSteps = 1;
    std::uint32_t mEasing = 0;
    std::int32_t mCurrent = 0;
    std::int32_t mTarget = 0;
    std::int32_t mStep = 0;
    // The eased progress of the last step; the blur follows how far each step moves.
    float mPreviousProgress = 0.0f;
    bool mBackward = true;
    bool mShownOnce = false;
    bool mCircularOrder = false;
    bool mHorizontalSliding = true;
};
} // namespace Brevoni::JuceBrevoniLib
