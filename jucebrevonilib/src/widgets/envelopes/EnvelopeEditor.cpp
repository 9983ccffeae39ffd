#include "widgets/envelopes/EnvelopeEditor.h"

#include "look/ALookAndFeel.h"
#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The view shows a little beyond the envelope, so that handles at its ends stay whole.
constexpr float kLeft = -0.05f;
constexpr float kWidth = 4.29f;
constexpr float kTop = 1.03f;
constexpr float kHeight = 1.06f;
constexpr float kPickDistanceSquared = 0.01f;
constexpr std::int32_t kNbPoints = 5;

std::int32_t ToPixelCoordinate(float inFraction, int inExtent)
{
    return static_cast<std::int32_t>(inFraction * static_cast<float>(inExtent - 1) + 0.5f);
}
} // namespace

// ---- Creation ----

std::int32_t EnvelopeEditor::ReadPrecision(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle,
                                           std::int32_t inDefault, const std::string& inTitle,
                                           const UIBuildContext& inContext)
{
    const std::int32_t precision = GetIntAttribute(inKey, &inElement, inStyle, inDefault, inContext, INT_MAX);
    // Drags divide the mouse movement by it.
    if (precision == 0)
        BREVONI_THROW(inTitle + ": attribute " + inKey + " can't be 0");
    return precision;
}

EnvelopeEditorStyle EnvelopeEditor::ReadEnvelopeEditorStyle(const XMLNode& inElement, const std::string& inTitle,
                                                            const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    EnvelopeEditorStyle read;
    read.mMousePrecision = ReadPrecision("mouse-precision", inElement, style, -1, inTitle, inContext);
    read.mFineTunePrecision = ReadPrecision("mouse-precision-finetune", inElement, style, -5, inTitle, inContext);
    read.mLastLevelLocked = GetBoolAttributeOrDefault("y5-locked", &inElement, style, false, inContext);
    read.mLineColour = GetColourAttributeOrDefault("line-color", &inElement, style, juce::Colour(0u), inContext);
    return read;
}

EnvelopeEditor* EnvelopeEditor::Create(XMLNode& inElement, const std::string& inTitle,
                                       DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    const EnvelopeEditorStyle style = ReadEnvelopeEditorStyle(inElement, inTitle, ioBuilder.GetContext());
    return new EnvelopeEditor(inTitle, style, &ioBuilder, parameters.mIds);
}

namespace
{
const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                          const std::string& inName)
{
    // Every position is read and written by index.
    if (inIds.size() < EnvelopeEditor::kNbPositions)
        BREVONI_THROW(inName + ": envelopeeditor needs " + std::to_string(EnvelopeEditor::kNbPositions)
                      + " parameters, " + std::to_string(inIds.size()) + " given");
    return inIds;
}
} // namespace

EnvelopeEditor::EnvelopeEditor(const std::string& inName, const EnvelopeEditorStyle& inStyle,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inName), this), mParamIds(inIds),
      mMousePrecision(inStyle.mMousePrecision), mFineTunePrecision(inStyle.mFineTunePrecision),
      mLineColour(inStyle.mLineColour), mLastLevelLocked(inStyle.mLastLevelLocked)
{
    mClickOnMouseDown = true;
    UpdateAllPoints();
    repaint();
}

// ---- Model ----

float EnvelopeEditor::Read(std::int32_t inPosition, float inFallback)
{
    const auto index = static_cast<std::size_t>(inPosition);
    DeclarativeUI::IParameterController* controller = GetController(index);
    if (mParamIds[index] == DeclarativeUI::kNoParamId || controller == nullptr)
        return inFallback;
    return controller->GetNormalizedValue();
}

void EnvelopeEditor::Write(std::int32_t inPosition, float inValue)
{
    const auto index = static_cast<std::size_t>(inPosition);
    if (DeclarativeUI::IParameterController* controller = GetController(index);
        controller != nullptr && mParamIds[index] != DeclarativeUI::kNoParamId)
        controller->SetNormalizedValue(inValue, false);
}

void EnvelopeEditor::UpdatePoint(std::int32_t inWhich)
{
    switch (inWhich)
    {
    case 1:
        mLevels[0] = Read(kStartLevel, mLevels[0]);
        break;
    case 2:
    case 3:
    case 4:
    {
        const auto segment = static_cast<std::size_t>(inWhich - 2);
        mDurations[segment] = Read(kDuration1 + 2 * (inWhich - 2), mDurations[segment]);
        mLevels[segment + 1] = Read(kLevel1 + 2 * (inWhich - 2), mLevels[segment + 1]);
        break;
    }
    case 5:
    {
        const auto index = static_cast<std::size_t>(kMode);
        if (DeclarativeUI::IParameterController* mode = GetController(index);
            mode != nullptr && mParamIds[index] != DeclarativeUI::kNoParamId)
            mMode = mode->IsDiscrete() ? mode->GetDiscreteIndex() : static_cast<std::int32_t>(mode->GetNormalizedValue());
        mDurations[3] = Read(mMode != 0 ? kAlternativeRelease : kRelease, mDurations[3]);
        mLevels[4] = Read(kEndLevel, mLevels[4]);
        break;
    }
    default:
        return;
    }
    UpdatePositions();
}

void EnvelopeEditor::UpdatePositions()
{
    float time = 0.0f;
    mPoints[0] = {0.0f, mLevels[0]};
    for (std::size_t segment = 0; segment < 3; ++segment)
    {
        time += mDurations[segment];
        mPoints[segment + 1] = {time, mLevels[segment + 1]};
    }
    mPoints[4] = {time + kSustainWidth, mLevels[3]};
    mPoints[5] = {time + kSustainWidth + mDurations[3], mLevels[4]};
}

void EnvelopeEditor::UpdateAllPoints()
{
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
        UpdatePoint(point);
}

void EnvelopeEditor::ParamChanged(std::uint32_t /*inId*/)
{
    UpdateAllPoints();
    repaint();
}

// ---- Geometry ----

juce::Point<int> EnvelopeEditor::ToPixel(juce::Point<float> inPoint) const
{
    return {ToPixelCoordinate((inPoint.x - kLeft) / kWidth, getWidth()),
            ToPixelCoordinate((kTop - inPoint.y) / kHeight, getHeight())};
}

juce::Point<float> EnvelopeEditor::FromMouse(juce::Point<float> inMouse) const
{
    return {inMouse.x / static_cast<float>(getWidth()) * kWidth + kLeft,
            kTop - inMouse.y / static_cast<float>(getHeight()) * kHeight};
}

void EnvelopeEditor::UpdateChildrenBounds()
{
    mHandleSize = static_cast<std::int32_t>(static_cast<float>(getHeight()) * 0.05f);
    ParamChanged(DeclarativeUI::kNoParamId);
}

// ---- Dragging ----

std::array<std::int32_t, 2> EnvelopeEditor::PositionsOf(std::int32_t inPoint)
{
    switch (inPoint)
    {
    case 1:
        return {-1, kStartLevel};
    case 2:
        return {kDuration1, kLevel1};
    case 3:
        return {kDuration2, kLevel2};
    case 4:
        return {kDuration3, kLevel3};
    default:
        // The release duration written is always the ordinary one, whatever the mode draws.
        return {kRelease, kEndLevel};
    }
}

namespace
{
// Handle number (1 ... 5) to its index in the drawn points, the sustain end skipped.
std::size_t PointIndex(std::int32_t inPoint)
{
    return static_cast<std::size_t>(inPoint == 5 ? 5 : inPoint - 1);
}
} // namespace

void EnvelopeEditor::ForEachPickedParameter(bool inBegin)
{
    for (const std::int32_t position : PositionsOf(mPickedPoint))
    {
        if (position < 0 || mParamIds[static_cast<std::size_t>(position)] == DeclarativeUI::kNoParamId)
            continue;
        if (DeclarativeUI::IParameterController* controller = GetController(static_cast<std::size_t>(position)))
            inBegin ? controller->BeginGesture() : controller->EndGesture();
    }
}

bool EnvelopeEditor::PickPoint(float inX, float inY)
{
    float nearest = std::numeric_limits<float>::max();
    std::int32_t picked = kNoPoint;
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
    {
        const juce::Point<float> handle = mPoints[PointIndex(point)];
        const float dx = handle.x - inX;
        const float dy = handle.y - inY;
        const float distance = dx * dx + dy * dy;
        if (distance < nearest)
        {
            nearest = distance;
            picked = point;
        }
    }
    if (nearest > kPickDistanceSquared)
    {
        mPickedPoint = kNoPoint;
        return false;
    }
    mPickedPoint = picked;
    ForEachPickedParameter(true);
    const float duration = picked == 1 ? 0.0f : mDurations[static_cast<std::size_t>(picked - 2)];
    mStartValue = {duration, mPoints[PointIndex(picked)].y};
    return true;
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const juce::Point<float> press = FromMouse(inEvent.position);
    if (PickPoint(press.x, press.y))
    {
        const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
        mPrecision = fine ? mFineTunePrecision : mMousePrecision;
        mPressValue = press;
        repaint();
    }
    SmartComponent::mouseDown(inEvent);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mPickedPoint != kNoPoint)
    {
        const juce::Point<float> mouse = FromMouse(inEvent.position);
        const auto precision = static_cast<float>(mPrecision);
        const float duration = std::clamp(mStartValue.x - (mouse.x - mPressValue.x) / precision, 0.0f, 1.0f);
        float level = std::clamp(mStartValue.y - (mouse.y - mPressValue.y) / precision, 0.0f, 1.0f);
        if (mPickedPoint == kNbPoints && mLastLevelLocked)
            level = mStartValue.y;
        const auto [durationPosition, levelPosition] = PositionsOf(mPickedPoint);
        if (durationPosition >= 0)
            Write(durationPosition, duration);
        Write(levelPosition, level);
        UpdatePoint(mPickedPoint);
        repaint();
    }
    SmartComponent::mouseDrag(inEvent);
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    mPressValue = {};
    if (mPickedPoint != kNoPoint)
    {
        ForEachPickedParameter(false);
        mPickedPoint = kNoPoint;
    }
    SmartComponent::mouseUp(inEvent);
}

void EnvelopeEditor::enablementChanged()
{
    SmartComponent::enablementChanged();
    // A drag cut short by disabling the panel still closes its gestures, so that the
    // host is never left inside an edit.
    if (IsEnabledWithAncestors() || mPickedPoint == kNoPoint)
        return;
    ForEachPickedParameter(false);
    mPickedPoint = kNoPoint;
}

// ---- Painting ----

juce::Path EnvelopeEditor::MakeLine(bool inClosedFill) const
{
    const auto pixel = [this](std::size_t inIndex) { return ToPixel(mPoints[inIndex]).toFloat(); };
    const juce::Point<float> p3 = pixel(3);
    const juce::Point<float> p5 = pixel(5);
    const auto height = static_cast<float>(getHeight());
    const auto width = static_cast<float>(getWidth());
    juce::Path path;
    if (inClosedFill)
    {
        path.startNewSubPath(0.0f, height);
        path.lineTo(0.0f, pixel(0).y);
        path.lineTo(pixel(0));
    }
    else
        path.startNewSubPath(pixel(0));
    for (std::size_t index = 1; index <= 3; ++index)
        path.lineTo(pixel(index));
    // The release bends like an exponential decay: steep first, flattening late.
    path.quadraticTo({p3.x + 0.3f * std::abs(p5.x - p3.x), p3.y + 0.92f * (p5.y - p3.y)}, p5);
    if (inClosedFill)
    {
        path.lineTo(width, p5.y);
        path.lineTo(width, height);
        path.closeSubPath();
    }
    return path;
}

void EnvelopeEditor::PaintComponent(juce::Graphics& inGraphics)
{
    const auto height = static_cast<float>(getHeight());
    inGraphics.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(static_cast<juce::uint8>(33)), 0.0f, 0.0f,
                                                    mLineColour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, height,
                                                    false));
    inGraphics.fillPath(MakeLine(true));
    ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, MakeLine(false), height * 0.007f, height * 0.03f,
                                                  mLineColour);
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
    {
        const juce::Point<int> centre = ToPixel(mPoints[PointIndex(point)]);
        const juce::Rectangle<float> box(static_cast<float>(centre.x - mHandleSize / 2),
                                         static_cast<float>(centre.y - mHandleSize / 2),
                                         static_cast<float>(mHandleSize), static_cast<float>(mHandleSize));
        inGraphics.setColour(mLineColour);
        inGraphics.drawEllipse(box, height * 0.005f);
        inGraphics.setColour(mLineColour.withAlpha(static_cast<juce::uint8>(127)));
        inGraphics.fillEllipse(box.reduced(1.0f));
    }
}
} // namespace Brevoni::JuceBrevoniLib
