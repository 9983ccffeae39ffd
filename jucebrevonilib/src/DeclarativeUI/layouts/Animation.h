#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/layouts/Easing.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// What an animation element of a description says.
struct AnimationAttributes
{
    std::int32_t mTimeMs = 0;
    std::int32_t mStepCount = 0;
    std::string mType;
    std::string mImagePath;
    std::string mImageExtension = ".png";
    bool mReverse = false;
    bool mAlphaFading = false;
    bool mDrawAsImage = false;
    float mAlphaBegin = -1.0f;
    float mAlphaEnd = -1.0f;
    bool mTriggerOnSignal = false;
    bool mTriggerEvenOnFirstTime = false;
    EasingType mEasing = Linear;
    bool mLoop = false;
};

// Plays a short sequence on one component when it is shown or hidden, when a
// button's toggle goes on or off, or on a signal: frame images drawn in place of
// its look, an eased fade of its alpha, or both. A hide animation keeps the
// component visible until its last frame has been shown.
class Animation : public ISmartComponentListener, public Slots, public Signals, public GuardedTimer
{
public:
    // Throws CException on a bad element or a missing frame image.
    static AnimationAttributes GetAnimationAttributes(const XMLNode& inElement, const UIBuildContext& inContext);
    // Throws CException for a type the component cannot have.
    static std::unique_ptr<Animation> Create(const XMLNode& inElement, const std::string& inName,
                                             SmartComponent* inComponent, const UIBuildContext& inContext);

    Animation(const std::string& inName, SmartComponent* inComponent, const AnimationAttributes& inAttributes);
    ~Animation() override;

    // ISmartComponentListener
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnButtonStateChanged(SmartComponent* inComponent) override;
    bool OnComponentVisibilityChanging(SmartComponent* inComponent, bool inVisible) override;
    void OnComponentDeleted(SmartComponent* inComponent) override;
    void OnTimer() override;

    // Whether the visibility change may go through now.
    bool Start(bool inVisible);
    std::string ImageKey(std::int32_t inFrame) const;
    std::int32_t GetFrame() const { return mFrame; }
    void SetDrawAsImage(bool inDrawAsImage) { mDrawAsImage = inDrawAsImage; }

private:
    void LoadImages();
    void BeginSequence();
    void EndSequence();

    SmartComponent* mComponent;
    std::int32_t mTimeMs;
    std::int32_t mStepCount;
    EasingType mEasing;
    bool mReverse;
    bool mDrawAsImage = true;
    bool mTriggerOnSignal;
    bool mTriggerEvenOnFirstTime;
    bool mLoop;
    std::string mType;
    std::string mImagePath;
    std::string mImageExtension;
    float mAlphaBegin;
    float mAlphaEnd;
    std::int32_t mFrame = -1;
    bool mFirstChangeSeen = false;
    // Before any change, what the component shows.
    bool mLastVisibility;
    bool mPendingVisibility = false;
    boost::signals2::signal<void()> mStarted;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void()> mLastStep;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
