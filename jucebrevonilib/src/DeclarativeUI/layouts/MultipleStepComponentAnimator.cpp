#include "DeclarativeUI/layouts/MultipleStepComponentAnimator.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr int kTickMs = 40;

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

float Fraction(const XMLNode& inStep, const char* inName, const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inStep.first_attribute(inName);
    return attribute != nullptr ? float(ArithmeticExpression::evaluate(attribute->value(), inContext.mNumericConstants))
                                : 0.0f;
}

AnimationStep ReadStep(const XMLNode& inStep, const UIBuildContext& inContext)
{
    AnimationStep step;
    step.mTimeMs = float(std::atof(inStep.first_attribute("time-ms")->value()));
    if (const XMLAttribute* easing = inStep.first_attribute("easing"))
        step.mEasing = ParseEasingType(easing->value());
    step.mInitial = {Fraction(inStep, "initial-pos-x", inContext), Fraction(inStep, "initial-pos-y", inContext),
                     Fraction(inStep, "initial-width", inContext), Fraction(inStep, "initial-height", inContext)};
    step.mFinal = {Fraction(inStep, "final-pos-x", inContext), Fraction(inStep, "final-pos-y", inContext),
                   Fraction(inStep, "final-width", inContext), Fraction(inStep, "final-height", inContext)};
    if (const XMLAttribute* toFront = inStep.first_attribute("to-front"))
        step.mToFront = GetBoolAttribute(toFront, inStep.name());
    if (const XMLAttribute* asImage = inStep.first_attribute("draw-as-image"))
        step.mDrawAsImage = ParseBoolAttribute(asImage->value(), inStep.name(), "draw-as-image");
    return step;
}

juce::Rectangle<int> Truncated(const juce::Rectangle<float>& inRectangle)
{
    return {int(inRectangle.getX()), int(inRectangle.getY()), int(inRectangle.getWidth()),
            int(inRectangle.getHeight())};
}
} // namespace

std::unique_ptr<MultipleStepComponentAnimator> MultipleStepComponentAnimator::Create(
    XMLNode* inElement, const std::string& inName, UIBuildContext& ioContext,
    IParameterControllerGenerator* inGenerator)
{
    SmartComponent* root = ioContext.mRootComponent;
    if (const XMLAttribute* component = inElement->first_attribute("component"))
    {
        const auto found = ioContext.mNamedComponents.find(component->value());
        if (found == ioContext.mNamedComponents.end())
            BREVONI_THROW("The Animator root component " + std::string(component->value()) + " has not been found.");
        root = found->second;
    }
    const ParametersAttributes parameters = GetParametersAttributes(*inElement, inName, ioContext);
    std::unique_ptr<MultipleStepComponentAnimator> animator;
    if (!parameters.mIds.empty())
    {
        animator = std::make_unique<MultipleStepComponentAnimator>(inName, root, inGenerator, parameters.mIds);
        std::uint32_t disable = kNoParamId;
        std::uint32_t position = kNoParamId;
        for (std::size_t index = 0; index < parameters.mIds.size(); ++index)
        {
            // A list entry without a name cannot say which role it plays.
            if (index >= parameters.mNames.size())
                BREVONI_THROW("[MultipleStepComponentAnimator] " + inName + ": parameter "
                              + std::to_string(parameters.mIds[index]) + " has no name");
            const std::string& name = parameters.mNames[index];
            if (name.find("Disable") != std::string::npos)
                disable = parameters.mIds[index];
            else if (name.find("Position") != std::string::npos)
                position = parameters.mIds[index];
        }
        animator->SetParameterRoles(disable, position);
    }
    else
    {
        animator = std::make_unique<MultipleStepComponentAnimator>(inName, root, inGenerator,
                                                                   ParamIds{parameters.mId});
        animator->SetParameterRoles(parameters.mId, kNoParamId);
    }
    if (const XMLAttribute* oneWay = inElement->first_attribute("is-one-way"))
        animator->SetOneWay(GetBoolAttributeWithConstants(oneWay, inElement->name(), ioContext.mNumericConstants));
    for (const XMLNode* child = inElement->first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
    {
        const XMLAttribute* title = child->first_attribute("title");
        ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", "");
        const std::string name = ExpandConstants(title->value(), ioContext.mStringConstants);
        const auto found = ioContext.mNamedComponents.find(name);
        if (found == ioContext.mNamedComponents.end())
            throw CException("[MultipleStepComponentAnimator] Unknown component " + name,
                             "Brevoni::JuceBrevoniLib::MultipleStepComponentAnimator::Create", __LINE__);
        for (const XMLNode* step = child->first_node("step"); step != nullptr; step = step->next_sibling("step"))
            if (step->first_attribute("time-ms") != nullptr)
                animator->AddStep(found->second, ReadStep(*step, ioContext));
        const std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t initStep = GetUIntAttribute("init-step", child, nullptr, none, ioContext, none);
        if (initStep != none)
            animator->SetInitStep(found->second, initStep);
    }
    return animator;
}

MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                                             IParameterControllerGenerator* inGenerator,
                                                             const ParamIds& inIds)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inIds, nullptr), mRoot(inRoot),
      mClock(SteadyNanoseconds)
{
    RegisterSignal("mscompanim_isrunning", &mIsRunning);
    RegisterSignal("mscompanim_ended", &mEnded);
    RegisterSignal("mscompanim_direction", &mDirectionSignal);
    RegisterSlot<void(int)>("animate", [this](int inValue) { Animate(std::min(inValue, 1)); });
    RegisterSlot<void()>("animateVoid", [this] { Animate(1); });
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    stopTimer();
}

void MultipleStepComponentAnimator::SetParameterRoles(std::uint32_t inDisableId, std::uint32_t inPositionId)
{
    mDisableParamId = inDisableId;
    mPositionParamId = inPositionId;
}

bool MultipleStepComponentAnimator::IsRunning(SmartComponent* inComponent) const
{
    const auto found = mRunning.find(inComponent);
    return found != mRunning.end() && found->second.mRunning;
}

juce::Rectangle<float> MultipleStepComponentAnimator::ToPixels(const juce::Rectangle<float>& inFractions) const
{
    const auto width = float(mRoot->getWidth());
    const auto height = float(mRoot->getHeight());
    return {inFractions.getX() * width, inFractions.getY() * height, inFractions.getWidth() * width,
            inFractions.getHeight() * height};
}

void MultipleStepComponentAnimator::Place(SmartComponent& ioComponent, juce::Rectangle<int> inBounds)
{
    ioComponent.setBounds(inBounds);
    mRoot->SetChildRelativeBounds(&ioComponent, inBounds.getX(), inBounds.getY(), inBounds.getWidth(),
                                  inBounds.getHeight());
}

void MultipleStepComponentAnimator::ParamChanged(std::uint32_t inId)
{
    const float value = std::clamp(GetParameter(inId).GetNormalizedValue(), 0.0f, 1.0f);
    if (inId == mDisableParamId)
    {
        mDisabled = value > 0.0f;
        return;
    }
    if (inId != mPositionParamId)
        return;
    const bool direction = value >= 0.5f;
    if (direction != mPositionState || mFirstPosition)
    {
        mPositionState = direction;
        Animate(direction ? 1 : 0);
        mFirstPosition = false;
    }
}

void MultipleStepComponentAnimator::InitAfterAllGUILoaded()
{
    for (const auto& [component, step] : mInitSteps)
    {
        const auto steps = mSteps.find(component);
        if (steps == mSteps.end() || step >= steps->second.size())
            continue;
        Place(*component, Truncated(ToPixels(steps->second[step].mInitial)));
    }
    if (mPositionParamId == kNoParamId)
        return;
    // The components stand at once where the parameter puts them.
    const bool disabled = mDisabled;
    mDisabled = true;
    ParamChanged(mPositionParamId);
    mDisabled = disabled;
}

void MultipleStepComponentAnimator::Animate(std::int32_t inDirection)
{
    stopTimer();
    for (auto& [component, steps] : mSteps)
        AnimateComponent(component, inDirection);
    mDirectionSignal(inDirection);
    OnTimer();
}

void MultipleStepComponentAnimator::AnimateComponent(SmartComponent* inComponent, std::int32_t inDirection)
{
    if (mOneWay && inDirection == 0)
        return;
    const std::vector<AnimationStep>& steps = mSteps[inComponent];
    if (mDisabled)
    {
        const AnimationStep& step = inDirection != 0 ? steps.back() : steps.front();
        if (step.mToFront)
            inComponent->toFront(false);
        Place(*inComponent, Truncated(ToPixels(inDirection != 0 ? step.mFinal : step.mInitial)));
        return;
    }
    const auto running = mRunning.find(inComponent);
    if (running == mRunning.end())
    {
        if (steps.front().mDrawAsImage)
            inComponent->SetUseSnapshot(true, true);
        StartStep(inComponent, inDirection, inDirection != 0 ? -1 : std::int32_t(steps.size()));
        return;
    }
    RunningStep& step = running->second;
    if (!step.mRunning)
        return;
    step.mDirection = 1 - step.mDirection;
    std::swap(step.mStart, step.mTarget);
    step.mElapsed = step.mTimeMs - step.mElapsed;
}

void MultipleStepComponentAnimator::StartStep(SmartComponent* inComponent, std::int32_t inDirection,
                                              std::int32_t inStep)
{
    const std::vector<AnimationStep>& steps = mSteps[inComponent];
    const std::int32_t next = inDirection == 1 ? inStep + 1 : inStep - 1;
    RunningStep& running = mRunning[inComponent];
    if (next >= 0 && std::size_t(next) < steps.size())
    {
        const AnimationStep& step = steps[std::size_t(next)];
        const juce::Rectangle<float> initial = ToPixels(step.mInitial);
        const juce::Rectangle<float> final = ToPixels(step.mFinal);
        if (step.mToFront)
            inComponent->toFront(false);
        running = {next, inDirection, inDirection != 0 ? initial : final, inDirection != 0 ? final : initial,
                   step.mTimeMs, step.mEasing, 0, 0.0, true};
        return;
    }
    running.mStart = running.mTarget = {-1.0f, -1.0f, -1.0f, -1.0f};
    running.mTimeMs = 0.0f;
    running.mEasing = Linear;
    running.mElapsed = 0.0;
    running.mRunning = false;
    if (steps.front().mDrawAsImage)
        inComponent->SetUseSnapshot(false, true);
}

float MultipleStepComponentAnimator::InterpolateStep(const RunningStep& inStep, std::int32_t inTime,
                                                     std::int32_t inFrom, std::int32_t inTo)
{
    const float fraction = inTime == 0 ? 1.0f : std::min(float(inStep.mElapsed) / float(inTime), 1.0f);
    const float eased = EvaluateEasing(fraction, std::uint32_t(inStep.mEasing));
    const float value = std::trunc(eased * float(inTo - inFrom) + float(inFrom));
    return inTo >= inFrom ? std::min(value, float(inTo)) : std::max(value, float(inTo));
}

void MultipleStepComponentAnimator::OnTimer()
{
    if (mDisabled)
    {
        stopTimer();
        mIsRunning(0);
        mEnded();
        return;
    }
    if (mRunning.empty())
        return;
    const std::int64_t now = mClock();
    for (auto& [component, step] : mRunning)
    {
        if (step.mRunning)
        {
            if (step.mStartTime == 0)
                step.mStartTime = now;
            step.mElapsed += double((now - step.mStartTime) / 1000000);
            step.mStartTime = now;
            if (step.mStart.getX() != step.mTarget.getX() || step.mStart.getY() != step.mTarget.getY())
            {
                const auto time = std::int32_t(step.mTimeMs);
                const auto along = [&](float inFrom, float inTo) {
                    return int(InterpolateStep(step, time, std::int32_t(inFrom), std::int32_t(inTo)));
                };
                const juce::Rectangle<int> bounds(along(step.mStart.getX(), step.mTarget.getX()),
                                                  along(step.mStart.getY(), step.mTarget.getY()),
                                                  along(step.mStart.getWidth(), step.mTarget.getWidth()),
                                                  along(step.mStart.getHeight(), step.mTarget.getHeight()));
                Place(*component, bounds);
                component->repaint();
            }
            if (step.mElapsed > step.mTimeMs || step.mTimeMs == 0.0f)
                StartStep(component, step.mDirection, step.mStepIndex);
        }
        startTimer(kTickMs);
        mIsRunning(1);
    }
    if (std::any_of(mRunning.begin(), mRunning.end(), [](const auto& inEntry) { return inEntry.second.mRunning; }))
        return;
    mRunning.clear();
    ReportStopped();
}

void MultipleStepComponentAnimator::ReportStopped()
{
    stopTimer();
    mIsRunning(0);
    mEnded();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
