#include "widgets/sliders/SliderViews.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr double kFloatMax = 3.40282e+38;

bool IsTransparent(juce::Colour inColour)
{
    return inColour.getAlpha() == 0;
}

XMLNode* StyleOf(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return GetPredefinedStyleNode(inNode.first_attribute("predefined-style"), inContext.mPredefinedStyles,
                                  inContext.mStringConstants);
}

// An inner size in pixels (n) or a margin (-m), 0 when neither is given.
float ReadInnerSize(const XMLNode& inNode, const XMLNode* inStyle, const UIBuildContext& inContext,
                    const char* inInner, const char* inMargin, const std::string& inName, float inCurrent)
{
    const std::int32_t inner = GetIntAttribute(inInner, &inNode, inStyle, 0, inContext, INT_MAX);
    const std::int32_t margin = GetIntAttribute(inMargin, &inNode, inStyle, 0, inContext, INT_MAX);
    if (inner != 0 && margin != 0)
        BREVONI_THROW(std::string("Can't have both ") + inInner + " and " + inMargin + " for slider " + inName);
    if (inner != 0)
        return static_cast<float>(inner);
    if (margin != 0)
        return -static_cast<float>(margin);
    return inCurrent;
}

// A margin leaves the length less the margin; pixels become a fraction of the length.
float ToFraction(float inSize, int inLength)
{
    if (inLength <= 0)
        return inSize;
    const float length = static_cast<float>(inLength);
    if (inSize < 0.0f)
        inSize += length;
    return inSize > 1.0f ? inSize / length : inSize;
}
} // namespace

SoftBar::SoftBar(const std::string& inName, const ISliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : ISlider(inName, inAttributes, inGenerator, inIds)
{
}

void SoftBar::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    RegisterSlot<void(const std::string&)>("SetBorderHoverColor", [this](const std::string& inText) {
        mBorderHoverColor = GetColourFromHexString(inText);
        repaint();
    });
    const XMLNode* style = StyleOf(inNode, ioContext);
    const std::string name = getName().toStdString();
    mInnerWidth = ReadInnerSize(inNode, style, ioContext, "inner-width", "margin-width", name, mInnerWidth);
    mInnerHeight = ReadInnerSize(inNode, style, ioContext, "inner-height", "margin-height", name, mInnerHeight);
    mSpanThickness
        = static_cast<float>(GetDoubleAttribute("span-thickness", &inNode, style, mSpanThickness, ioContext, kFloatMax));
    mBipolar = GetBoolAttributeOrDefault("bipolar", &inNode, style, false, ioContext);
    mFullPosition = GetBoolAttributeOrDefault("full-position", &inNode, style, true, ioContext);
    mInnerCenter = GetBoolAttributeOrDefault("inner-center", &inNode, style, false, ioContext);
    mCenterColor = GetColourAttributeOrDefault("center-color", &inNode, style, mCenterColor, ioContext);
    mBorderHoverColor = GetColourAttributeOrDefault("border-hover-color", &inNode, style, mBorderHoverColor, ioContext);
}

void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    RegisterSlot<void(const std::string&)>("SetCenterColor", [this](const std::string& inText) {
        mCenterColor = GetColourFromHexString(inText);
        repaint();
    });
    mInnerWidth = ToFraction(mInnerWidth, getWidth());
    mInnerHeight = ToFraction(mInnerHeight, getHeight());
}

juce::Rectangle<float> SoftBar::GetInnerBounds() const
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const float innerWidth = mInnerWidth * width;
    const float innerHeight = mInnerHeight * height;
    const float x = mInnerWidth == 1.0f ? 0.0f : (width - innerWidth) / 2.0f;
    const float y = mInnerHeight == 1.0f ? 0.0f : (height - innerHeight) / 2.0f;
    return {x, y, innerWidth, innerHeight};
}

juce::Rectangle<float> SoftBar::ValueFill(float inValue) const
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    if (!IsVertical())
    {
        if (!mBipolar)
            return inner.withWidth(inner.getWidth() * inValue);
        const float half = static_cast<float>(getWidth()) / 2.0f;
        const float d = std::abs(inValue - 0.5f) * inner.getWidth();
        return {inValue > 0.5f ? half : half - d, inner.getY(), d, inner.getHeight()};
    }
    if (!mBipolar)
    {
        const float filled = inner.getHeight() * inValue;
        return {inner.getX(), inner.getBottom() - filled, inner.getWidth(), filled};
    }
    const float half = static_cast<float>(getHeight()) / 2.0f;
    const float d = std::abs(inValue - 0.5f) * inner.getHeight();
    return {inner.getX(), inValue > 0.5f ? half - d : half, inner.getWidth(), d};
}

float SoftBar::BorderWidth() const
{
    return mBorder ? std::max(BorderThicknessInPixels(), 0.1f) : 0.0f;
}

void SoftBar::PaintComponent(juce::Graphics& ioGraphics)
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    if (inner.isEmpty())
        return;
    const float value = GetDisplayValue(GetPaintedParamId());
    ioGraphics.setColour(mBgColour);
    ioGraphics.fillRect(inner);
    if (mForegroundGradient)
    {
        const juce::Point<float> end = IsVertical() ? juce::Point<float>(inner.getX(), inner.getBottom() - inner.getHeight() * value)
                                                    : juce::Point<float>(inner.getX() + inner.getWidth() * value, inner.getY());
        const juce::Point<float> start = IsVertical() ? inner.getBottomLeft() : inner.getTopLeft();
        ioGraphics.setGradientFill(
            juce::ColourGradient(mForegroundColour, end, mForegroundColour.withAlpha(0.0f), start, false));
    }
    else
        ioGraphics.setColour(mForegroundColour);
    ioGraphics.fillRect(ValueFill(value));
    if (!IsTransparent(mCenterColor))
    {
        const juce::Rectangle<float> across = mInnerCenter ? inner : getLocalBounds().toFloat();
        ioGraphics.setColour(mCenterColor);
        if (IsVertical())
            ioGraphics.fillRect(across.getX(), static_cast<float>(getHeight()) / 2.0f - 0.5f, across.getWidth(), 1.0f);
        else
            ioGraphics.fillRect(static_cast<float>(getWidth()) / 2.0f - 0.5f, across.getY(), 1.0f, across.getHeight());
    }
    if (mBorder)
    {
        const bool hovered = IsHovered() || mDraggedSinceDown;
        const bool hoverBorder = hovered && !IsUnsetColour(mBorderHoverColor);
        DrawBorderRect(ioGraphics, hoverBorder ? mBorderHoverColor : mBorderColour, BorderWidth(), inner);
    }
    const juce::Colour overlay = GetLearnOverlayColour();
    if (!IsTransparent(overlay))
    {
        ioGraphics.setColour(overlay);
        ioGraphics.fillRect(inner);
    }
    if (!IsEnabledWithAncestors() && !IsTransparent(mDisabledVeilColour))
    {
        ioGraphics.setColour(mDisabledVeilColour);
        ioGraphics.fillRect(inner);
    }
}

juce::Rectangle<float> SoftBar::GetThumbBounds(float inPosition, int inSize)
{
    if (mFullPosition)
        return ISlider::GetThumbBounds(inPosition, inSize);
    const juce::Rectangle<float> inner = GetInnerBounds();
    const auto size = static_cast<float>(inSize);
    if (!IsVertical())
        return {inner.getX() + (inner.getWidth() - size) * inPosition, inner.getY(), size, inner.getHeight()};
    return {inner.getX(), inner.getY() + (inner.getHeight() - size) * (1.0f - inPosition), inner.getWidth(), size};
}

juce::Rectangle<float> SoftBar::Between(float inFrom, float inTo) const
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    const float from = std::clamp(std::min(inFrom, inTo), 0.0f, 1.0f);
    const float to = std::clamp(std::max(inFrom, inTo), 0.0f, 1.0f);
    if (!IsVertical())
        return {inner.getX() + inner.getWidth() * from, inner.getY(), inner.getWidth() * (to - from), inner.getHeight()};
    return {inner.getX(), inner.getY() + inner.getHeight() * (1.0f - to), inner.getWidth(),
            inner.getHeight() * (to - from)};
}

void SoftBar::DrawValueSpan(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                            juce::Colour inOverlay, bool inBipolar)
{
    if (inLength == 0.0f)
    {
        DrawValueMarker(ioGraphics, inStart, inColour, inOverlay);
        return;
    }
    ioGraphics.setColour(inColour.overlaidWith(inOverlay));
    const auto across = [this](juce::Rectangle<float> inSpan, float inThickness) {
        return IsVertical() ? inSpan.withSizeKeepingCentre(inSpan.getWidth() * inThickness, inSpan.getHeight())
                            : inSpan.withSizeKeepingCentre(inSpan.getWidth(), inSpan.getHeight() * inThickness);
    };
    ioGraphics.fillRect(across(Between(inStart, inStart + inLength), mSpanThickness));
    if (inBipolar)
        ioGraphics.fillRect(across(Between(inStart, inStart - inLength), mSpanThickness / 2.0f));
}

void SoftBar::DrawValueRange(juce::Graphics& ioGraphics, float inFrom, float inTo, juce::Colour inColour,
                             juce::Colour inOverlay, int /*inFlags*/)
{
    if (inFrom > inTo)
        return;
    juce::Colour colour = inColour.overlaidWith(inOverlay);
    if (!IsEnabledWithAncestors())
        colour = colour.overlaidWith(mDisabledVeilColour);
    const float width = BorderWidth();
    ioGraphics.setColour(colour);
    ioGraphics.drawRect(Between(inFrom, inTo), width == 0.0f ? 1.0f : width);
}

juce::Rectangle<float> SoftBar::MarkerLine(float inPosition) const
{
    const juce::Rectangle<float> inner = GetInnerBounds();
    const float position = std::clamp(inPosition, 0.0f, 1.0f);
    if (!IsVertical())
        return {inner.getX() + inner.getWidth() * position, inner.getY(), 1.0f, inner.getHeight()};
    return {inner.getX(), inner.getY() + (1.0f - position) * inner.getHeight(), inner.getWidth(), 1.0f};
}

void SoftBar::DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                              juce::Colour inOverlay)
{
    ioGraphics.setColour(inColour.overlaidWith(inOverlay));
    ioGraphics.fillRect(MarkerLine(inPosition));
}

void SoftBar::RepaintValueMarkers(float inA, float inB)
{
    repaint(MarkerLine(inA).getSmallestIntegerContainer());
    repaint(MarkerLine(inB).getSmallestIntegerContainer());
}

// SlidingKnob

void SlidingKnob::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    SoftKnob::ReadViewAttributes(inNode, ioContext);
    if (mBipolar)
        BREVONI_THROW(getName().toStdString() + ": SlidingKnob can't be bipolar.");
    const XMLNode* style = StyleOf(inNode, ioContext);
    mThumbAngle = static_cast<float>(GetDoubleAttribute("thumb-angle", &inNode, style, mThumbAngle, ioContext, kFloatMax));
    const std::string position
        = GetStringAttributeOrDefault("thumb-position", &inNode, style, "standard", ioContext.mStringConstants);
    static const std::pair<const char*, ThumbPosition> kPositions[]
        = {{"standard", kThumbStandard}, {"centered", kThumbCentered}, {"left", kThumbLeft}, {"right", kThumbRight}};
    for (const auto& [text, value] : kPositions)
        if (position == text)
            mThumbPosition = value;
}

ISlider::ValuePair SlidingKnob::GetThumbSpan(float inValue) const
{
    const float length = mThumbAngle * 0.5f / mAngle;
    switch (mThumbPosition)
    {
    case kThumbCentered:
        return {inValue - length / 2.0f, length};
    case kThumbLeft:
        return {inValue - length, length};
    case kThumbRight:
        return {inValue, length};
    default:
        return {inValue - length * inValue, length};
    }
}

void SlidingKnob::PaintComponent(juce::Graphics& ioGraphics)
{
    DrawArc(ioGraphics, 0.0f, 1.0f, mBgColour, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
    const auto [start, length] = GetThumbSpan(GetDisplayValue(GetPaintedParamId()));
    DrawArc(ioGraphics, start, length, mForegroundColour, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
    const juce::Colour overlay = GetLearnOverlayColour();
    if (!IsTransparent(overlay))
        DrawArc(ioGraphics, 0.0f, 1.0f, overlay, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
}
} // namespace Brevoni::JuceBrevoniLib
