#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/layouts/Easing.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// One step of a component's sequence: rectangles as fractions of the root
// component's width (x, width) and height (y, height).
struct AnimationStep
{
    juce::Rectangle<float> mInitial;
    juce::Rectangle<float> mFinal;
    float mTimeMs = 0.0f;
    EasingType mEasing = Linear;
    bool mDrawAsImage = true;
    bool mToFront = false;
};

// The step a component is playing, in pixels.
struct RunningStep
{
    std::int32_t mStepIndex = 0;
    // 1 forward, 0 backward.
    std::int32_t mDirection = 1;
    juce::Rectangle<float> mStart;
    juce::Rectangle<float> mTarget;
    float mTimeMs = 0.0f;
    EasingType mEasing = Linear;
    std::int64_t mStartTime = 0;
    double mElapsed = 0.0;
    bool mRunning = false;
};

// Moves and resizes named components through their own sequences of eased steps,
// forward or backward, started by its slots or by a bound parameter; an
// "animate" during a step turns it back from where the component is.
class MultipleStepComponentAnimator : public ISmartComponentListener,
                                      public Slots,
                                      public Signals,
                                      public IViewControlled,
                                      public GuardedTimer
{
public:
    using Clock = std::function<std::int64_t()>;

    // Throws CException on a bad element.
    static std::unique_ptr<MultipleStepComponentAnimator> Create(XMLNode* inElement, const std::string& inName,
                                                                 UIBuildContext& ioContext,
                                                                 IParameterControllerGenerator* inGenerator);

    MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                  IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~MultipleStepComponentAnimator() override;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void InitAfterAllGUILoaded() override;
    void ParamChanged(std::uint32_t inId) override;
    void OnTimer() override;

    void Animate(std::int32_t inDirection);
    void AddStep(SmartComponent* inComponent, const AnimationStep& inStep) { mSteps[inComponent].push_back(inStep); }
    void SetInitStep(SmartComponent* inComponent, std::uint64_t inStep) { mInitSteps[inComponent] = inStep; }
    void SetOneWay(bool inOneWay) { mOneWay = inOneWay; }
    void SetParameterRoles(std::uint32_t inDisableId, std::uint32_t inPositionId);
    void SetClock(Clock inClock) { mClock = std::move(inClock); }
    bool IsRunning(SmartComponent* inComponent) const;

private:
    void AnimateComponent(SmartComponent* inComponent, std::int32_t inDirection);
    void StartStep(SmartComponent* inComponent, std::int32_t inDirection, std::int32_t inStep);
    void Place(SmartComponent& ioComponent, juce::Rectangle<int> inBounds);
    juce::Rectangle<float> ToPixels(const juce::Rectangle<float>& inFractions) const;
    static float InterpolateStep(const RunningStep& inStep, std::int32_t inTime, std::int32_t inFrom,
                                 std::int32_t inTo);
    void ReportStopped();

    SmartComponent* mRoot;
    std::uint32_t mDisableParamId = kNoParamId;
    std::uint32_t mPositionParamId = kNoParamId;
    bool mDisabled = false;
    bool mOneWay = false;
    bool mFirstPosition = true;
    bool mPositionState = false;
    std::map<SmartComponent*, RunningStep> mRunning;
    std::map<SmartComponent*, std::vector<AnimationStep>> mSteps;
    std::map<SmartComponent*, std::uint64_t> mInitSteps;
    Clock mClock;
    boost::signals2::signal<void(int)> mIsRunning;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void(int)> mDirectionSignal;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
