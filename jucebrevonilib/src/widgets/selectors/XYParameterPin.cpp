#include "widgets/selectors/XYParameterPin.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/XYParameterPin";

XYParameterPin* CreatePin(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    int glideMs = 0;
    if (const XMLAttribute* time = GetAttributeNode("time-ms", &ioCreation.mElement, style))
        glideMs = std::stoi(std::string(time->value(), time->value_size()));
    return new XYParameterPin(ioCreation.mTitle, &ioCreation.mBuilder, DeclarativeUI::ListedParamIds(parameters),
                              glideMs);
}
} // namespace

void XYParameterPin::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("xyparameterpin", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreatePin(ioCreation));
    });
}

XYParameterPin::XYParameterPin(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const ParamIds& inParamIds, int inGlideMs)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mGlideMs(inGlideMs)
{
    if (GetEntryCount() < 2)
        throw CException(inName + ": a pin needs two parameters, X then Y", kLocation, __LINE__);
    // A glide that takes no time, or less, would never reach its end.
    if (inGlideMs > 0)
        mTimer = std::make_unique<XYParameterPinTimer>(*this);
    FindParent();
}

DeclarativeUI::SmartComponent* XYParameterPin::FindParent()
{
    if (mParent == nullptr)
        mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    return mParent;
}

void XYParameterPin::UpdatePosition(bool inAnimate)
{
    const SmartComponent* parent = FindParent();
    mX = GetParameter(GetParamIdFromIdx(std::int32_t(0))).GetValue();
    mY = GetParameter(GetParamIdFromIdx(std::int32_t(1))).GetValue();
    juce::Point<int> target;
    if (parent != nullptr)
    {
        const int w = getWidth();
        const int h = getHeight();
        const int ph = parent->getHeight();
        target = {int(float(parent->getWidth() - w) * mX), ph - int(float(ph - h) * mY) - h};
    }
    if (inAnimate && mGlideMs != 0 && mPlaced && mTimer != nullptr)
        StartGlide(target);
    else
        setTopLeftPosition(target);
    // Only a place in a plane counts: a pin laid out before it has one would otherwise
    // glide in from the corner on its first change.
    mPlaced = mPlaced || parent != nullptr;
}

void XYParameterPin::StartGlide(juce::Point<int> inTarget)
{
    mGlideStart = getPosition();
    mGlideTarget = inTarget;
    mGlideStartTime = mClock();
    mTimer->stopTimer();
    mTimer->startTimer(kGlideStepMs);
}

void XYParameterPin::StepGlide()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(mClock() - mGlideStartTime);
    const float t = float(elapsed.count()) / float(mGlideMs);
    if (t >= 1.0f)
    {
        setTopLeftPosition(mGlideTarget);
        if (mTimer != nullptr)
            mTimer->stopTimer();
        return;
    }
    setTopLeftPosition(int(float(mGlideStart.x) * (1.0f - t) + float(mGlideTarget.x) * t),
                       int(float(mGlideStart.y) * (1.0f - t) + float(mGlideTarget.y) * t));
}

void XYParameterPin::ParamChanged(std::uint32_t /*inId*/)
{
    UpdatePosition(true);
}

void XYParameterPin::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdatePosition(false);
}

void XYParameterPin::parentSizeChanged()
{
    UpdatePosition(false);
}

void XYParameterPin::mouseDown(const juce::MouseEvent& inEvent)
{
    mMouseDownPosition = getPosition();
    SmartComponent::mouseDown(inEvent);
}

// Without a parent there is no plane to read a position from: the values are
// written back as they are.
void XYParameterPin::mouseDrag(const juce::MouseEvent& inEvent)
{
    const SmartComponent* parent = FindParent();
    if (parent != nullptr)
    {
        const juce::Point<int> moved
            = mMouseDownPosition + (inEvent.position - inEvent.mouseDownPosition).roundToInt();
        const int spanX = parent->getWidth() - getWidth();
        const int spanY = parent->getHeight() - getHeight();
        mX = spanX > 0 ? std::clamp(float(moved.x) / float(spanX), 0.0f, 1.0f) : 0.0f;
        mY = spanY > 0 ? 1.0f - std::clamp(float(moved.y) / float(spanY), 0.0f, 1.0f) : 0.0f;
    }
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(0)), mX, false);
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(1)), mY, false);
    if (parent != nullptr)
        UpdatePosition(false);
    SmartComponent::mouseDrag(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
