#include "widgets/tabs/SlidingTabbedGroupControlled.h"

#include "DeclarativeUI/layouts/Easing.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/tabs/BlurableComponent.h"

#include "basictools/description/UIBuilderUtils.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(const std::string& inTitle,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           std::uint32_t inParamId)
    : TabbedGroupControlled(inTitle, inGenerator, inParamId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    stopTimer();
}

void SlidingTabbedGroupControlled::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    TabbedGroupControlled::ReadAttributes(inElement, inContext);
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto read = [&inElement, style, &inContext](const char* inName) -> const XMLAttribute* {
        return GetAttributeNode(inName, &inElement, style);
    };
    if (const XMLAttribute* circular = read("circular-order"))
        mCircularOrder = EvaluateTruncated(circular->value(), inContext) != 0;
    if (const XMLAttribute* horizontal = read("horizontal-sliding"))
        mHorizontalSliding = EvaluateTruncated(horizontal->value(), inContext) != 0;
    if (const XMLAttribute* time = read("time-ms"))
    {
        mTimeMs = EvaluateTruncated(time->value(), inContext);
        mSteps = mTimeMs / kInterval;
    }
    if (const XMLAttribute* easing = read("easing"))
        mEasing = std::uint32_t(DeclarativeUI::ParseEasingType(easing->value()));
}

void SlidingTabbedGroupControlled::SetActive(std::int32_t /*inIndex*/, bool /*inByClick*/)
{
    StartSlide(GetParameterTabIndex());
}

void SlidingTabbedGroupControlled::ParamChanged(std::uint32_t /*inId*/)
{
    StartSlide(GetParameterTabIndex());
}

// A page left behind by a new target keeps no blur: the next slide it takes part in
// snapshots it anew.
void SlidingTabbedGroupControlled::ShowOnly(std::int32_t inIndex)
{
    StopBlurOfPages();
    if (SmartComponent* shown = GetPage(std::size_t(inIndex)))
        shown->SwitchToVisible("");
    for (std::size_t index = 0; index < GetTabCount(); ++index)
        if (SmartComponent* page = GetPage(index); std::int32_t(index) != inIndex && page != nullptr
                                                   && page->isVisible())
            page->SwitchToNotVisible("");
}

void SlidingTabbedGroupControlled::StartSlide(std::int32_t inTarget)
{
    const bool sliding = isTimerRunning();
    if (inTarget == (sliding ? mTarget : mCurrent))
    {
        mShownOnce = true;
        return;
    }
    if (sliding)
        mCurrent = mTarget;
    mTarget = inTarget;
    if (!IsTab(mTarget) || !IsTab(mCurrent))
        return;
    ShowOnly(mCurrent);
    mStep = 0;
    const std::int32_t count = std::int32_t(GetTabCount());
    mBackward = mCurrent > mTarget;
    if (mCircularOrder)
    {
        std::int32_t forward = mTarget - mCurrent;
        if (forward < 0)
            forward += count;
        mBackward = forward > count - forward;
    }
    if (sliding)
        return;
    if (mShownOnce)
    {
        // Both ways the pages set off from progress 0, so the first step blurs by its own
        // move only.
        mPreviousProgress = 0.0f;
        startTimer(kInterval);
        return;
    }
    mShownOnce = true;
    ShowOnly(mTarget);
    mCurrent = mTarget;
}

void SlidingTabbedGroupControlled::MoveBothPages(SmartComponent& ioOutgoing)
{
    const int width = ioOutgoing.getWidth();
    const int height = ioOutgoing.getHeight();
    const float progress = DeclarativeUI::EvaluateEasing(float(mStep) / float(mSteps), mEasing);
    const int x = mBackward ? int(float(width) * progress) : int(float(width) - float(width) * progress);
    const int y = mBackward ? int(float(height) * progress) : int(float(height) - float(height) * progress);
    SmartComponent* incoming = GetPage(std::size_t(mTarget));
    if (incoming == nullptr)
        return;
    // The page leaving by the far edge while the other one follows it in.
    const juce::Point<int> along = mHorizontalSliding ? juce::Point<int>(x, 0) : juce::Point<int>(0, y);
    const juce::Point<int> behind = mHorizontalSliding ? juce::Point<int>(x - width, 0) : juce::Point<int>(0, y - height);
    ioOutgoing.setTopLeftPosition(mBackward ? along : behind);
    incoming->setTopLeftPosition(mBackward ? behind : along);
    for (SmartComponent* page : {&ioOutgoing, incoming})
        if (!page->isVisible())
            page->SwitchToVisible("");
    // The distance moved since the last step: a retarget goes on from where the pages are.
    const float moved = std::abs(progress - mPreviousProgress);
    mPreviousProgress = progress;
    BlurPage(ioOutgoing, moved);
    BlurPage(*incoming, moved);
}

void SlidingTabbedGroupControlled::BlurPage(SmartComponent& ioPage, float inMoved) const
{
    if (auto* blurable = dynamic_cast<BlurableComponent*>(&ioPage))
        blurable->SetBlur(inMoved, mHorizontalSliding);
}

void SlidingTabbedGroupControlled::StopBlurOfPages()
{
    for (std::size_t index = 0; index < GetTabCount(); ++index)
        if (auto* blurable = dynamic_cast<BlurableComponent*>(GetPage(index)); blurable != nullptr
                                                                               && blurable->GetBlurMode() != 0)
            blurable->StopBlur();
}

void SlidingTabbedGroupControlled::FinishSlide()
{
    stopTimer();
    StopBlurOfPages();
    if (SmartComponent* incoming = GetPage(std::size_t(mTarget)))
    {
        incoming->setTopLeftPosition(0, 0);
        incoming->repaint();
    }
    mCurrent = mTarget;
    mChangeFinished();
}

void SlidingTabbedGroupControlled::OnTimer()
{
    ++mStep;
    SmartComponent* outgoing = IsTab(mCurrent) ? GetPage(std::size_t(mCurrent)) : nullptr;
    // The tabs are gone when one of the group's components was deleted.
    if (outgoing == nullptr || !IsTab(mTarget))
    {
        stopTimer();
        return;
    }
    if (mStep < mSteps)
        MoveBothPages(*outgoing);
    else if (mStep == mSteps)
    {
        // The incoming page takes its place as the outgoing one goes, so that no frame
        // shows the group between them.
        if (SmartComponent* incoming = GetPage(std::size_t(mTarget)))
            incoming->setTopLeftPosition(0, 0);
        StopBlurOfPages();
        // The listeners hear of the page that has come in.
        mSwitchVisible(mTarget);
        mChangeFinishedForComponent(mTarget);
        outgoing->SwitchToNotVisible("");
    }
    else
        FinishSlide();
}
} // namespace Brevoni::JuceBrevoniLib
