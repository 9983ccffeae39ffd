#include "widgets/curves/ModulationCurve.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The window leaves room around the unit square for the handles and the arrowheads.
constexpr float kLeft = -0.055f;
constexpr float kWidth = 1.1f;
constexpr float kTop = 1.1f;
constexpr float kHeight = 1.2f;
constexpr float kPickDistanceSquared = 0.02f;

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                          const std::string& inName)
{
    // Every position is read and written by index.
    if (inIds.size() < ModulationCurve::kNbParameters)
        BREVONI_THROW(inName + ": modulation-curve needs " + std::to_string(ModulationCurve::kNbParameters)
                      + " parameters, " + std::to_string(inIds.size()) + " given");
    return inIds;
}

float Clamped(float inValue)
{
    return std::clamp(inValue, 0.0f, 1.0f);
}
} // namespace

// ---- Creation ----

ModulationCurveStyle ModulationCurve::ReadModulationCurveStyle(const XMLNode& inElement,
                                                               const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    ModulationCurveStyle read;
    read.mLineColour = GetColourAttributeOrDefault("line-color", &inElement, style, juce::Colour(0u), inContext);
    read.mBackgroundColour
        = GetColourAttributeOrDefault("background-color", &inElement, style, juce::Colour(0u), inContext);
    read.mArrowColour = GetColourAttributeOrDefault("arrow-color", &inElement, style, juce::Colour(0u), inContext);
    return read;
}

ModulationCurve* ModulationCurve::Create(XMLNode& inElement, const std::string& inTitle,
                                         DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    return new ModulationCurve(inTitle, ReadModulationCurveStyle(inElement, ioBuilder.GetContext()), &ioBuilder,
                               parameters.mIds);
}

ModulationCurve::ModulationCurve(const std::string& inName, const ModulationCurveStyle& inStyle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inName), this), mParamIds(inIds),
      mLineColour(inStyle.mLineColour), mArrowColour(inStyle.mArrowColour),
      mBackgroundColour(inStyle.mBackgroundColour)
{
    // A generator may know no parameter under an id the description gave.
    for (std::size_t position = 0; position < kNbParameters; ++position)
        if (GetController(position) == nullptr)
            BREVONI_THROW(inName + ": modulation-curve has no parameter at position " + std::to_string(position));
    mClickOnMouseDown = true;
    ParamChanged(DeclarativeUI::kNoParamId);
}

// ---- Model ----

void ModulationCurve::UpdatePoint(std::int32_t inPoint)
{
    const auto value = [this](std::size_t inPosition) { return GetController(inPosition)->GetNormalizedValue(); };
    if (inPoint == kStart)
        mStartLevel = value(0);
    else if (inPoint == kMiddle)
        mMiddlePoint = {value(1), value(2)};
    else if (inPoint == kEnd)
        mEndLevel = value(3);
}

void ModulationCurve::ParamChanged(std::uint32_t /*inId*/)
{
    for (const std::int32_t point : {kStart, kMiddle, kEnd})
        UpdatePoint(point);
    repaint();
}

// ---- Geometry ----

juce::Point<int> ModulationCurve::ToPixel(juce::Point<float> inPoint) const
{
    return {static_cast<int>((inPoint.x - kLeft) / kWidth * static_cast<float>(getWidth() - 1) + 0.5f),
            static_cast<int>((kTop - inPoint.y) / kHeight * static_cast<float>(getHeight() - 1) + 0.5f)};
}

juce::Point<float> ModulationCurve::FromMouse(juce::Point<float> inMouse) const
{
    return {inMouse.x / static_cast<float>(getWidth()) * kWidth + kLeft,
            kTop - inMouse.y / static_cast<float>(getHeight()) * kHeight};
}

// ---- Dragging ----

std::int32_t ModulationCurve::Nearest(juce::Point<float> inMouse) const
{
    const juce::Point<float> points[] = {{0.0f, mStartLevel}, mMiddlePoint, {1.0f, mEndLevel}};
    float nearest = std::numeric_limits<float>::max();
    std::int32_t picked = kNoPoint;
    for (std::int32_t point = kStart; point <= kEnd; ++point)
    {
        const juce::Point<float> delta = points[point - kStart] - inMouse;
        const float distance = delta.x * delta.x + delta.y * delta.y;
        if (distance < nearest)
        {
            nearest = distance;
            picked = point;
        }
    }
    return nearest > kPickDistanceSquared ? kNoPoint : picked;
}

void ModulationCurve::SetGestures(bool inBegin)
{
    const auto gesture = [inBegin, this](std::size_t inPosition) {
        DeclarativeUI::IParameterController* controller = GetController(inPosition);
        inBegin ? controller->BeginGesture() : controller->EndGesture();
    };
    if (mPickedPoint == kStart)
        gesture(0);
    else if (mPickedPoint == kEnd)
        gesture(3);
    else
    {
        gesture(1);
        gesture(2);
    }
}

void ModulationCurve::WritePicked(juce::Point<float> inPosition)
{
    if (mPickedPoint == kStart)
        GetController(0)->SetNormalizedValue(inPosition.y, false);
    else if (mPickedPoint == kEnd)
        GetController(3)->SetNormalizedValue(inPosition.y, false);
    else
    {
        GetController(1)->SetNormalizedValue(inPosition.x, false);
        GetController(2)->SetNormalizedValue(inPosition.y, false);
    }
    UpdatePoint(mPickedPoint);
    repaint();
}

void ModulationCurve::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const juce::Point<float> mouse = FromMouse(inEvent.position);
    mPickedPoint = Nearest(mouse);
    if (mPickedPoint != kNoPoint)
    {
        SetGestures(true);
        const float x = mPickedPoint == kStart ? 0.0f : (mPickedPoint == kEnd ? 1.0f : mouse.x);
        mStartValue = {x, mouse.y};
        mPressValue = mouse;
        WritePicked(mouse);
    }
    SmartComponent::mouseDown(inEvent);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mPickedPoint != kNoPoint)
    {
        const juce::Point<float> moved = FromMouse(inEvent.position) - mPressValue;
        WritePicked({Clamped(mStartValue.x + moved.x), Clamped(mStartValue.y + moved.y)});
    }
    SmartComponent::mouseDrag(inEvent);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    mPressValue = {};
    if (mPickedPoint != kNoPoint)
    {
        SetGestures(false);
        mPickedPoint = kNoPoint;
    }
    SmartComponent::mouseUp(inEvent);
}

void ModulationCurve::enablementChanged()
{
    SmartComponent::enablementChanged();
    // A drag cut short by disabling the panel still closes its gestures, so that the
    // host is never left inside an edit.
    if (IsEnabledWithAncestors() || mPickedPoint == kNoPoint)
        return;
    SetGestures(false);
    mPickedPoint = kNoPoint;
}

// ---- Painting ----

juce::Path ModulationCurve::MakeCurve() const
{
    juce::Path curve;
    curve.startNewSubPath(ToPixel({0.0f, mStartLevel}).toFloat());
    curve.quadraticTo(ToPixel(mMiddlePoint).toFloat(), ToPixel({1.0f, mEndLevel}).toFloat());
    return curve;
}

void ModulationCurve::PaintComponent(juce::Graphics& inGraphics)
{
    const auto height = static_cast<float>(getHeight());
    inGraphics.fillAll(mBackgroundColour);

    inGraphics.setColour(mArrowColour);
    const auto arrow = [&](juce::Point<float> inFrom, juce::Point<float> inTo) {
        juce::Path path;
        path.addArrow({ToPixel(inFrom).toFloat(), ToPixel(inTo).toFloat()}, height * 0.01f, height * 0.04f,
                      height * 0.08f);
        inGraphics.fillPath(path);
    };
    arrow({0.0f, 0.0f}, {0.0f, 1.0f});
    arrow({0.0f, 0.5f}, {1.0f, 0.5f});

    inGraphics.setColour(mLineColour);
    const float diameter = height * 0.04f;
    for (const juce::Point<float> point : {juce::Point<float>(0.0f, mStartLevel), juce::Point<float>(1.0f, mEndLevel),
                                           mMiddlePoint})
    {
        const juce::Point<float> centre = ToPixel(point).toFloat();
        inGraphics.fillEllipse(centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
    }
    inGraphics.strokePath(MakeCurve(), juce::PathStrokeType(height * 0.01f, juce::PathStrokeType::mitered,
                                                            juce::PathStrokeType::butt));
}
} // namespace Brevoni::JuceBrevoniLib
