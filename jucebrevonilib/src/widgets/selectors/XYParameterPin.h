#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/selectors/XYParameterPinTimer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A child that stands for two parameters by where it sits in its parent: X (the
// first bound) from left to right, Y (the second) from bottom to top. Dragging it
// writes both; a parameter change moves it at once or, with a glide time, glides it
// there.
class XYParameterPin : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int kGlideStepMs = 20;

    // Adds the creator of "xyparameterpin".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // A glide time of 0 or less places the pin at once. Throws CException unless at least two
    // parameters are bound.
    XYParameterPin(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const ParamIds& inParamIds, int inGlideMs);

    // Places the pin where the parameters say; a glide only once it has been placed.
    void UpdatePosition(bool inAnimate);
    // One tick of the glide: the share of the glide time gone by, or the target once
    // it has all gone by.
    void StepGlide();
    bool IsGliding() const { return mTimer != nullptr && mTimer->isTimerRunning(); }
    // The period of the glide's steps; 0 while the pin is not gliding.
    int GetGlideStepPeriodMs() const { return IsGliding() ? mTimer->getTimerInterval() : 0; }
    int GetGlideTimeMs() const { return mGlideMs; }
    // Where the glide takes its time from; the steady clock unless replaced.
    void SetClock(Clock inClock) { mClock = std::move(inClock); }

    // juce::Component
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void parentSizeChanged() override;
    // SmartComponent
    void UpdateChildrenBounds() override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

private:
    DeclarativeUI::SmartComponent* FindParent();
    void StartGlide(juce::Point<int> inTarget);

    std::unique_ptr<XYParameterPinTimer> mTimer;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideMs;
    juce::Point<int> mGlideStart;
    juce::Point<int> mGlideTarget;
    bool mPlaced = false;
    std::chrono::steady_clock::time_point mGlideStartTime;
    juce::Point<int> mMouseDownPosition;
    Clock mClock = [] { return std::chrono::steady_clock::now(); };
};
} // namespace Brevoni::JuceBrevoniLib
