#include "widgets/sliders/Slider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr float kSensitivity = 250.0f;
constexpr float kFineSensitivity = 4000.0f;
// A stepped drag moves one stop once the pointer has travelled this much of the range.
constexpr float kStopDistance = 0.1f;

bool WantsFineTune(const juce::MouseEvent& inEvent)
{
    return inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
}

int Trunc(float inValue)
{
    return static_cast<int>(inValue);
}
} // namespace

float Slider::GetSensitivity(const juce::MouseEvent& inEvent)
{
    mFineMode = false;
    const std::int32_t style = mAttributes.mStyle;
    if (mAttributes.mFollowMouse && style != kDraggableText && style != kDraggableIcon)
        return static_cast<float>(IsHorizontalStyle() ? getWidth() : getHeight());
    if (mAttributes.mFineTune && WantsFineTune(inEvent))
    {
        mFineMode = true;
        return kFineSensitivity;
    }
    if (mDiscreteCount > 0 && style == kVerticalFader)
        return 2.0f * static_cast<float>(getHeight());
    return kSensitivity;
}

void Slider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    parameter.BeginGesture();
    SetFineTuneRemainderFromParameter();
    parameter.SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    if (IsAssigning())
        return;
    mDragAnchor = inEvent.getScreenPosition().toFloat();
    JumpToClick(inEvent);
    mGuiOldValueNormalized = GetPosition();
    if (mUnboundedDrag)
        inEvent.source.enableUnboundedMouseMovement(true);
    SmartComponent::mouseDown(inEvent);
}

// A fader or bar jumps to a click that misses its cursor; knobs and numbers never do.
void Slider::JumpToClick(const juce::MouseEvent& inEvent)
{
    const float h = static_cast<float>(std::max(getHeight(), 1));
    const float w = static_cast<float>(std::max(getWidth(), 1));
    float target = 0.0f;
    float length = 0.0f;
    if (IsVerticalStyle())
    {
        target = std::clamp(1.0f - inEvent.position.y / h, 0.0f, 1.0f);
        length = h;
    }
    else if (IsHorizontalStyle())
    {
        target = inEvent.position.x / w;
        length = w;
    }
    else
        return;
    if (!mJumpOutsideCursorOnly)
    {
        SetPosition(target);
        return;
    }
    const float reference = static_cast<float>(std::max(mReferenceHeight, 1));
    const float cursor = h / reference * static_cast<float>(mAttributes.mFaderCursorSize);
    if (cursor > 0.0f && std::abs(target - GetPosition()) > cursor * 0.5f / length)
        SetPosition(target);
}

void Slider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mDragLocked || IsAssigning())
    {
        SmartComponent::mouseDrag(inEvent);
        return;
    }
    const float sensitivity = GetSensitivity(inEvent);
    const juce::Point<float> pointer = inEvent.getScreenPosition().toFloat();
    const float delta = IsHorizontalStyle() ? pointer.x - mDragAnchor.x : mDragAnchor.y - pointer.y;
    if (delta != 0.0f)
        mMoved = true;
    const float step = delta / sensitivity;
    float position = mGuiOldValueNormalized + step;
    const bool stepped = mDragSteps != -1;
    if (stepped && std::abs(step) >= kStopDistance)
        position = SteppedPosition(step);
    if (!stepped || std::abs(step) >= kStopDistance)
    {
        if (!mAttributes.mCircular)
            position = std::clamp(position, 0.0f, 1.0f);
        else if (position > 1.0f)
            position = std::fmod(position, 1.0f);
        else if (position < 0.0f)
            position = 1.0f - std::fmod(-position, 1.0f);
        mGuiOldValueNormalized = position;
        mDragAnchor = pointer;
        SetPosition(position);
    }
    BREVONI_LOG("gui_event", CLog::kNotice,
                "Slider::MouseDrag mGuiOldValueNormalized=" << position << " - mParamFloatValue=" << GetPosition()
                                                            << "\n[LOG] ## sensitivity = " << sensitivity
                                                            << "\n[LOG] ## mouseDiff = " << step
                                                            << "\n[LOG] ## offset = " << delta);
    SmartComponent::mouseDrag(inEvent);
}

// The next stop up or down from the one the drag stands on.
float Slider::SteppedPosition(float inStep) const
{
    const std::int32_t stops = mDragSteps;
    if (stops <= 1)
        return 0.0f;
    const std::int32_t current
        = std::clamp(static_cast<std::int32_t>(static_cast<float>(stops) * mGuiOldValueNormalized), 0, stops - 1);
    const std::int32_t next = inStep > 0.0f ? current + 1 : current - 1;
    return std::clamp(static_cast<float>(next) / static_cast<float>(stops - 1), 0.0f, 1.0f);
}

void Slider::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    GetParameter(kNoParamId).EndGesture();
    if (mDragSteps == 2 && !mMoved)
        SetPosition(GetPosition() > 0.0f ? 0.0f : 1.0f);
    if (mUnboundedDrag)
    {
        inEvent.source.enableUnboundedMouseMovement(false);
        if (mMoved)
            PutPointerBack(inEvent);
    }
    mMoved = false;
    SmartComponent::mouseUp(inEvent);
    mResetTimer.Start(GetPosition());
}

void Slider::PutPointerBack(const juce::MouseEvent& inEvent)
{
    juce::MouseInputSource source = inEvent.source;
    source.setScreenPosition(localPointToGlobal(PointerTarget(GetPosition())).toFloat());
}

// The pointer goes back onto the cursor, or onto the bar's end a little inside the ends.
juce::Point<int> Slider::PointerTarget(float inPosition) const
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Point<int> centre(w / 2, h / 2);
    const juce::Image* image = const_cast<Slider*>(this)->GetImage("image");
    const bool cursorImage = mAttributes.mImageStripFrames == 0 && image != nullptr && !image->isNull();
    const float cursorHalf = static_cast<float>(mAttributes.mFaderCursorSize) * 0.5f;
    const auto alongHeight = [&](int inMargin) {
        return juce::Point<int>(centre.x, h - Trunc(static_cast<float>(h - 2 * inMargin) * inPosition) - inMargin);
    };
    const auto alongWidth = [&](int inMargin) {
        return juce::Point<int>(inMargin + Trunc(static_cast<float>(w - 2 * inMargin) * inPosition), centre.y);
    };
    switch (mAttributes.mStyle)
    {
    case kVerticalFader:
    case kVerticalFaderAndBar:
        if (cursorImage)
            return GetCursorBounds(*image, inPosition).getCentre();
        return alongHeight(Trunc(std::max(cursorHalf, static_cast<float>(h) * 0.05f)));
    case kVerticalBar:
    case kDraggableIcon:
        return alongHeight(Trunc(static_cast<float>(h) * 0.05f));
    case kHorizontalFader:
    case kHorizontalFaderAndBar:
        if (cursorImage)
            return GetCursorBounds(*image, inPosition).getCentre();
        return alongWidth(Trunc(std::max(cursorHalf, static_cast<float>(w) * 0.05f)));
    case kHorizontalBar:
        return alongWidth(Trunc(static_cast<float>(w) * 0.05f));
    default:
        return centre;
    }
}

void Slider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    // A disabled slider keeps its value, whatever the click.
    if (IsAssigning() || !IsEnabledWithAncestors())
        return;
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const bool resettable = parameter.IsResetable();
    if (mAttributes.mStyle != kDraggableText || (resettable && !mTypeValue))
    {
        if (resettable)
        {
            float position = 0.0f;
            if (inEvent.mods.isCtrlDown())
            {
                mFineMode = false;
                mFineTuneRemainder = 0.0f;
                position = GetPosition();
            }
            else
                position = ValueToPosition(parameter.GetResetValue());
            // The double click comes after the release has closed the press's
            // gesture, and a host hears every write inside one.
            parameter.BeginGesture();
            SetPosition(position);
            parameter.EndGesture();
        }
    }
    else
        ShowNumberEditor(true);
    SmartComponent::mouseDoubleClick(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
