#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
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
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class FakeComponent;
class FakeSlider;
class SmartComponent;

struct KnobMoverSettings
{
    std::int32_t mTimeMs = 0;
    std::int32_t mStepCount = 1;
    std::string mType;
};

// Shows or hides a group of controls by animating painted copies of them: knobs
// turn between the middle and their parameter's position, other components fade.
// The real controls are never moved or repainted; "AnimationEnded" lets the
// description show or hide them once the copies are gone. Message thread only.
class KnobMover : public ISmartComponentListener, public Slots, public Signals, public GuardedTimer
{
public:
    // Throws CException for a missing or ill-formed setting.
    static KnobMoverSettings Create(const XMLNode& inElement);

    KnobMover(const std::string& inName, SmartComponent* inContainer, std::int32_t inTimeMs, std::int32_t inStepCount,
              const std::string& inType);
    ~KnobMover() override;

    // Builds one copy per "knob" and "smartcomponent" child, hidden inside the hidden
    // container. Throws CException for a child it cannot copy.
    void GetComponents(const XMLNode& inElement, UIBuildContext& ioContext);

    void StartAnimation();
    void StopAnimation();

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentDeleted(SmartComponent* inComponent) override;
    void OnTimer() override;

    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }
    std::int32_t GetStepCount() const { return mStepCounter; }

private:
    void ClearFakes();
    void AddFake(SmartComponent& ioFake, SmartComponent& inModel);
    void EndAnimation();

    boost::signals2::signal<void()> mAnimationEnded;
    boost::signals2::signal<void()> mAnimationLastStep;
    SmartComponent* mContainer;
    std::int32_t mTimeMs;
    std::int32_t mStepCount;
    std::string mType;
    std::vector<std::unique_ptr<FakeSlider>> mFakeSliders;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    std::int32_t mStepCounter = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
