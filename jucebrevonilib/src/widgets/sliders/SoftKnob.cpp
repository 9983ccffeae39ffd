#include "widgets/sliders/SoftKnob.h"

#include "look/ALookAndFeel.h"
#include "look/AColour.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr double kFloatMax = 3.40282e+38;
constexpr float kSpanGap = 0.0125f;
constexpr float kMarkerHalfWidth = 0.015f;

bool IsTransparent(juce::Colour inColour)
{
    return inColour.getAlpha() == 0;
}

XMLNode* StyleOf(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return GetPredefinedStyleNode(inNode.first_attribute("predefined-style"), inContext.mPredefinedStyles,
                                  inContext.mStringConstants);
}

// A pixel colour of the marker band: c at alpha inAlpha (0..1).
juce::Colour WithUnitAlpha(juce::Colour inColour, float inAlpha)
{
    const int alpha = std::clamp(static_cast<int>(inAlpha * 255.996f), 0, 255);
    return inColour.withAlpha(static_cast<juce::uint8>(alpha));
}
} // namespace

SoftKnob::SoftKnob(const std::string& inName, const ISliderAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : ISlider(inName, inAttributes, inGenerator, inIds)
{
}

// Geometry

float SoftKnob::GetOuterRadius() const
{
    return static_cast<float>(std::min(getWidth() / 2, getHeight() / 2)) * mRadius;
}

juce::Point<float> SoftKnob::GetCentre() const
{
    return {static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f};
}

juce::Point<float> SoftKnob::PointAt(float inAngle, float inRadius) const
{
    const juce::Point<float> centre = GetCentre();
    return {centre.x + inRadius * std::sin(inAngle), centre.y - inRadius * std::cos(inAngle)};
}

float SoftKnob::AngleOfValue(float inValue) const
{
    return std::clamp((2.0f * inValue - 1.0f) * mAngle, -mAngle, mAngle);
}

juce::Rectangle<float> SoftKnob::GetThumbBounds(float inPosition, int inSize)
{
    const float value = std::clamp(inPosition, 0.0f, 1.0f);
    const juce::Point<float> centre = PointAt(AngleOfValue(value), 0.8f * GetOuterRadius());
    const float size = static_cast<float>(inSize);
    return juce::Rectangle<float>(size, size).withCentre(centre);
}

bool SoftKnob::IsOnRing(juce::Point<float> inPoint) const
{
    const float outer = GetOuterRadius();
    const juce::Point<float> centre = GetCentre();
    const float threshold = (outer * mCenterSize + (1.0f - mRingThickness) * outer) / 2.0f;
    const float angle = std::atan2(inPoint.x - centre.x, centre.y - inPoint.y);
    return inPoint.getDistanceFrom(centre) >= threshold && std::abs(angle) <= mAngle + 0.1f;
}

// Kept from the events rather than asked of the system, which knows only where the
// pointer is now, not where the event being handled put it.
void SoftKnob::TrackPointer(const juce::MouseEvent& inEvent, bool inInside)
{
    mPointer = inEvent.getEventRelativeTo(this).position;
    mPointerInside = inInside;
}

bool SoftKnob::IsPointerOverRing()
{
    return mPointerInside && IsOnRing(mPointer);
}

// The arc primitive

void SoftKnob::DrawArc(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                       float inRadiusFactor, float inThickness, bool inFilled, float inStrokeWidth, float inGlow,
                       bool inClamp)
{
    if (inRadiusFactor <= 0.0f || IsTransparent(inColour))
        return;
    float start = inStart;
    float length = inLength;
    if (length < 0.0f)
    {
        start += length;
        length = -length;
    }
    const bool fullCircle = std::abs(mAngle - juce::MathConstants<float>::pi) < 0.001f;
    const bool clamp = inClamp && !(mValueWrap && fullCircle);
    const auto angleOf = [&](float inValue) {
        const float angle = (2.0f * inValue - 1.0f) * mAngle;
        return clamp ? std::clamp(angle, -mAngle, mAngle) : angle;
    };
    const float from = angleOf(start);
    const float to = angleOf(start + length);
    if (from == to)
        return;
    const float radius = GetOuterRadius() * inRadiusFactor;
    const juce::Point<float> centre = GetCentre();
    juce::Path path;
    path.addPieSegment(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, from, to,
                       std::clamp(1.0f - inThickness / inRadiusFactor, 0.0f, 1.0f));
    ALookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    if (inFilled)
    {
        if (inGlow > 0.0f)
        {
            const float scale = mInitialHeight > 0 ? float(getHeight()) / float(mInitialHeight) : 1.0f;
            lookAndFeel.FillPathWithGlow(ioGraphics, path, inGlow * scale, inColour);
        }
        else if (!ioGraphics.getClipBounds().isEmpty() && !path.isEmpty())
        {
            ioGraphics.setColour(inColour);
            ioGraphics.fillPath(path);
        }
    }
    else if (inGlow > 0.0f)
        lookAndFeel.DrawPathWithGlow(ioGraphics, path, inStrokeWidth, inGlow, inColour);
    else
    {
        ioGraphics.setColour(inColour);
        ioGraphics.strokePath(path, juce::PathStrokeType(inStrokeWidth));
    }
    if (!mValueWrap || fullCircle)
        return;
    // What runs past an end of the sweep comes back in from the other end.
    if (start < 0.0f)
        DrawArc(ioGraphics, 1.0f + start, -start, inColour, inRadiusFactor, inThickness, true, 0.0f, 0.0f, true);
    if (start + length > 1.0f)
        DrawArc(ioGraphics, 0.0f, start + length - 1.0f, inColour, inRadiusFactor, inThickness, true, 0.0f, 0.0f,
                true);
}

// Painting

juce::Colour SoftKnob::Veiled(juce::Colour inColour, bool inEnabled) const
{
    if (inEnabled || IsTransparent(mDisabledVeilColour))
        return inColour;
    return inColour.overlaidWith(mDisabledVeilColour);
}

juce::Colour SoftKnob::GetOverlayColour()
{
    return GetLearnOverlayColour();
}

void SoftKnob::PaintComponent(juce::Graphics& ioGraphics)
{
    DrawBackgroundImage(ioGraphics);
    if (!IsUnsetColour(mMaxAngleColor))
    {
        const float factor = 1.15f + 1.5f * mRingThickness;
        DrawArc(ioGraphics, 0.0f, 0.016f, mMaxAngleColor, factor, 1.5f * mRingThickness, true, 0.0f, 0.0f, false);
        DrawArc(ioGraphics, 0.984f, 0.016f, mMaxAngleColor, factor, 1.5f * mRingThickness, true, 0.0f, 0.0f, false);
    }
    const bool hovered = IsHovered() || mDraggedSinceDown;
    const bool enabled = IsEnabledWithAncestors();
    DrawCenter(ioGraphics, hovered && enabled && mHoverPart != kHoverRing, enabled);
    DrawArc(ioGraphics, 0.0f, 1.0f, mBgColour, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
    if (mBorder)
    {
        const bool hoverBorder
            = enabled && hovered && mHoverPart != kHoverCentre && !IsUnsetColour(mBorderHoverColor);
        const juce::Colour colour = hoverBorder ? mBorderHoverColor : mBorderColour;
        const float width = std::max(BorderThicknessInPixels(), 0.1f);
        DrawArc(ioGraphics, 0.0f, 1.0f, colour, 1.0f, mRingThickness, false, width, 0.0f, true);
    }
    const float value = GetDisplayValue(GetPaintedParamId());
    if (mDisplayMode != 2)
    {
        if (mBipolar)
            DrawArc(ioGraphics, 0.5f, value - 0.5f, mForegroundColour, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
        else
            DrawArc(ioGraphics, 0.0f, value, mForegroundColour, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
    }
    juce::Colour overlay = GetOverlayColour();
    if (enabled && hovered && (mHoverPart == kHoverNone || (mHoverPart == kHoverRing && mHoverColorOnRing)))
        overlay = mHoverColour.overlaidWith(overlay);
    overlay = Veiled(overlay, enabled);
    if (!IsTransparent(overlay) && (!IsTransparent(mForegroundColour) || !IsTransparent(mBgColour)))
        DrawArc(ioGraphics, 0.0f, 1.0f, overlay, 1.0f, mRingThickness, true, 0.0f, 0.0f, true);
}

void SoftKnob::DrawBackgroundImage(juce::Graphics& ioGraphics)
{
    if (juce::Image* image = GetImage("bg-image"))
        ioGraphics.drawImage(*image, getLocalBounds().toFloat());
}

void SoftKnob::DrawCenter(juce::Graphics& ioGraphics, bool inHovered, bool inEnabled)
{
    juce::Colour colour = inHovered ? mCenterHoverColor : mCenterColor;
    if (!IsTransparent(colour))
    {
        colour = Veiled(GetOverlayColour().overlaidWith(colour), inEnabled);
        const float radius = GetOuterRadius() * mCenterSize;
        const juce::Point<float> centre = GetCentre();
        juce::Path disc;
        disc.addEllipse(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
        if (mCenterShadow || (inHovered && mCenterHoverShadow))
        {
            const int size = juce::roundToInt(GetScale() * 4.0);
            const juce::Graphics::ScopedSaveState saved(ioGraphics);
            if (!colour.isOpaque())
            {
                juce::Path outside;
                outside.addRectangle(getLocalBounds().toFloat());
                outside.addPath(disc);
                outside.setUsingNonZeroWinding(false);
                ioGraphics.reduceClipRegion(outside);
            }
            juce::DropShadow(inHovered ? mShadowHoverColor : mShadowColor, size, {size, size})
                .drawForPath(ioGraphics, disc);
        }
        ioGraphics.setColour(colour);
        ioGraphics.fillPath(disc);
    }
    DrawCenterValue(ioGraphics, inEnabled);
}

void SoftKnob::DrawCenterValue(juce::Graphics& ioGraphics, bool inEnabled)
{
    if (IsUnsetColour(mCenterValueColor))
        return;
    const float value = GetDisplayValue(GetPaintedParamId());
    const float radius = GetOuterRadius() * mCenterSize * 1.05f;
    const float angle = (2.0f * value - 1.0f) * mAngle;
    const juce::Colour colour = value < 0.5f
                                    ? mCenterValueColor.interpolatedWith(mCenterValueMinColor, 1.0f - 2.0f * value)
                                    : mCenterValueColor.interpolatedWith(mCenterValueMaxColor, 2.0f * value - 1.0f);
    ioGraphics.setColour(Veiled(GetOverlayColour().overlaidWith(colour), inEnabled));
    ioGraphics.drawLine(juce::Line<float>(PointAt(angle, radius), PointAt(angle, (1.0f - mCenterValueWidth) * radius)),
                        radius * mCenterValueThickness);
}

// Feature drawing hooks

void SoftKnob::DrawValueSpan(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                             juce::Colour inOverlay, bool inBipolar)
{
    const bool enabled = IsEnabledWithAncestors();
    juce::Colour colour = inColour.overlaidWith(inOverlay);
    if (!enabled)
        colour = mDisabledVeilColour.overlaidWith(colour);
    const float glow = enabled && IsPointerOverRing() ? mSpanHoverGlow : mSpanGlow;
    const float factor = 1.0f - (mRingThickness - mInnerRingThickness) / 2.0f;
    const auto arc = [&](float inFrom, float inSpan) {
        DrawArc(ioGraphics, inFrom, inSpan, colour, factor, mInnerRingThickness, true, 0.0f, glow, true);
    };
    if (inLength != 0.0f)
    {
        if (!inBipolar)
            arc(inStart, inLength);
        else if (inLength > 0.0f)
        {
            const float span = std::max(inLength - kSpanGap, 0.01f);
            arc(inStart + kSpanGap, span);
            arc(inStart - kSpanGap, -span);
        }
        else
        {
            const float span = std::min(inLength + kSpanGap, -0.01f);
            arc(inStart - kSpanGap, span);
            arc(inStart + kSpanGap, -span);
        }
    }
    if (!mShowSpanOutline)
        return;
    if (inStart > kSpanGap)
        DrawSpanOutline(ioGraphics, colour, 0.0f, inStart - kSpanGap, glow);
    if (inStart < 1.0f - kSpanGap)
        DrawSpanOutline(ioGraphics, colour, inStart + kSpanGap, 1.0f, glow);
}

void SoftKnob::DrawSpanOutline(juce::Graphics& ioGraphics, juce::Colour inColour, float inFrom, float inTo,
                               float inGlow)
{
    const float radius = GetOuterRadius() * (1.0f - mRingThickness / 2.0f);
    const juce::Point<float> centre = GetCentre();
    juce::Path path;
    path.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, AngleOfValue(inFrom), AngleOfValue(inTo), true);
    if (inGlow > 0.0f)
        ALookAndFeel::GetInstance()->DrawPathWithGlow(ioGraphics, path, 1.0f, inGlow, inColour);
    else
    {
        ioGraphics.setColour(inColour);
        ioGraphics.strokePath(path, juce::PathStrokeType(1.0f));
    }
}

void SoftKnob::DrawValueRange(juce::Graphics& ioGraphics, float inFrom, float inTo, juce::Colour inColour,
                              juce::Colour inOverlay, int inFlags)
{
    if (inTo < inFrom)
        return;
    juce::Colour colour = Veiled(inColour.overlaidWith(inOverlay), IsEnabledWithAncestors());
    const float ring = mRingThickness;
    if ((inFlags & kRangeGlowBand) != 0)
    {
        const float outer = std::min(1.0f / mRadius, 2.0f * ring + 1.0f);
        const float glow = GetOuterRadius() * (outer - (1.0f - 2.0f * ring))
                         * (getHeight() > 0 ? float(mInitialHeight) / float(getHeight()) : 1.0f);
        DrawArc(ioGraphics, inFrom, inTo - inFrom, colour.withMultipliedAlpha(0.5f),
                (1.0f - 2.0f * ring + outer) / 2.0f, 0.0f, true, 0.0f, glow, true);
    }
    const float thickness = (mHasCenter ? 1.0f - ring - mCenterSize : ring) / 2.0f;
    DrawArc(ioGraphics, inFrom, inTo - inFrom, colour, 0.98f - ring, thickness, true, 0.0f, 0.0f, true);
    if ((inFlags & kRangeEndMarks) != 0 && mRadius < 1.0f)
    {
        const float markThickness = 1.5f * thickness;
        DrawArc(ioGraphics, inFrom - 0.01f, 0.02f, colour, 1.1f + markThickness, markThickness, true, 0.0f, 0.0f,
                false);
        DrawArc(ioGraphics, inTo - 0.01f, 0.02f, colour, 1.1f + markThickness, markThickness, true, 0.0f, 0.0f,
                false);
    }
}

juce::Path SoftKnob::MarkerArcPath(float inPosition) const
{
    const float radius = GetOuterRadius() * (1.0f - mRingThickness / 2.0f);
    const juce::Point<float> centre = GetCentre();
    juce::Path path;
    path.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, AngleOfValue(inPosition - kMarkerHalfWidth),
                       AngleOfValue(inPosition + kMarkerHalfWidth), true);
    return path;
}

void SoftKnob::DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                               juce::Colour inOverlay)
{
    juce::Colour colour = inColour.overlaidWith(inOverlay);
    if (!IsEnabledWithAncestors())
        colour = mDisabledVeilColour.overlaidWith(colour);
    ioGraphics.setColour(colour);
    ioGraphics.strokePath(MarkerArcPath(inPosition), juce::PathStrokeType(GetOuterRadius() * mRingThickness));
}

void SoftKnob::DrawValueMarkerAt(juce::Graphics& ioGraphics, const ValueMarkerBand& inBand, juce::Colour inColour,
                                 juce::Colour inOverlay)
{
    DrawValueMarker(ioGraphics, inBand.mPosition, inColour, inOverlay);
    if (inBand.mTo < inBand.mFrom || getWidth() <= 0 || getHeight() <= 0)
        return;
    const juce::Colour colour = inColour.overlaidWith(inOverlay);
    const float outer = GetOuterRadius();
    const float inner = (1.0f - mRingThickness) * outer - 1.0f;
    const float from = AngleOfValue(inBand.mFrom);
    const float at = AngleOfValue(inBand.mPosition);
    const float to = AngleOfValue(inBand.mTo);
    const juce::Point<float> centre = GetCentre();
    juce::Image band(juce::Image::ARGB, getWidth(), getHeight(), true);
    for (int y = 0; y < getHeight(); ++y)
        for (int x = 0; x < getWidth(); ++x)
        {
            const juce::Point<float> point{float(x), float(y)};
            const float distance = point.getDistanceFrom(centre);
            if (distance < inner || distance > outer + 1.0f)
                continue;
            const float angle = std::atan2(point.x - centre.x, centre.y - point.y);
            float alpha = 1.0f;
            if (angle <= from)
                alpha = inBand.mAlphaFrom;
            else if (angle < at)
                alpha = juce::jmap(angle, from, at, inBand.mAlphaFrom, 1.0f);
            else if (angle < to)
                alpha = juce::jmap(angle, at, to, 1.0f, inBand.mAlphaTo);
            else
                alpha = inBand.mAlphaTo;
            band.setPixelAt(x, y, WithUnitAlpha(colour, alpha));
        }
    const float radius = outer * (1.0f - mRingThickness / 2.0f);
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    juce::Path stroked;
    juce::PathStrokeType(outer * mRingThickness).createStrokedPath(stroked, arc);
    ioGraphics.setFillType(juce::FillType(band, {}));
    ioGraphics.fillPath(stroked);
}

void SoftKnob::RepaintValueMarkers(float inA, float inB)
{
    const float grow = GetOuterRadius() * mRingThickness;
    for (const float position : {inA, inB})
        repaint(MarkerArcPath(position).getBounds().expanded(grow).getSmallestIntegerContainer());
}

juce::Rectangle<float> SoftKnob::SpanRectangle(ValuePair inPair) const
{
    const float radius = GetOuterRadius() * (1.0f - mRingThickness / 2.0f);
    const float low = std::min(inPair.first, inPair.second);
    const float high = std::max(inPair.first, inPair.second);
    juce::Rectangle<float> area = juce::Rectangle<float>(PointAt(AngleOfValue(low), radius),
                                                         PointAt(AngleOfValue(high), radius));
    // The span bulges out past the points at 9, 12 and 3 o'clock that it passes.
    const float halfPi = juce::MathConstants<float>::halfPi;
    for (const float angle : {-halfPi, 0.0f, halfPi})
        if (AngleOfValue(low) < angle && angle < AngleOfValue(high))
            area = area.getUnion(juce::Rectangle<float>(PointAt(angle, radius), PointAt(angle, radius)));
    return area.expanded(GetOuterRadius() * mRingThickness / 2.0f + 1.0f);
}

void SoftKnob::RepaintValueSpan(ValuePair inP, ValuePair inQ)
{
    repaint(SpanRectangle(inP).getUnion(SpanRectangle(inQ)).getSmallestIntegerContainer());
}

// Pointer areas

bool SoftKnob::GetEditedParamId(int /*inKind*/, const juce::MouseEvent& /*inEvent*/, std::uint32_t& ioParamId)
{
    if (mHasCenter && mHoverPart == kHoverCentre)
        ioParamId = GetCurrentParamId();
    return false;
}

bool SoftKnob::IsOverValueArea()
{
    return !(mHasCenter && mHoverPart == kHoverCentre);
}

bool SoftKnob::IsMouseOverSlider()
{
    return IsEnabledWithAncestors() && IsPointerOverRing();
}

void SoftKnob::mouseDrag(const juce::MouseEvent& inEvent)
{
    TrackPointer(inEvent, contains(inEvent.getEventRelativeTo(this).position.toInt()));
    ISlider::mouseDrag(inEvent);
}

void SoftKnob::mouseMove(const juce::MouseEvent& inEvent)
{
    TrackPointer(inEvent, true);
    ISlider::mouseMove(inEvent);
    if (!mHasCenter)
        return;
    const std::uint32_t current = GetCurrentParamId();
    std::uint32_t id = current;
    const std::int32_t before = mHoverPart;
    mHoverPart = kHoverNone;
    GetEditedParamId(kActionMove, inEvent, id);
    std::int32_t area = kHoverNone;
    if (id == current)
        mEditedParamId = current;
    else
    {
        area = IsOnRing(inEvent.getEventRelativeTo(this).position) ? kHoverRing : kHoverCentre;
        mEditedParamId = area == kHoverRing ? id : current;
    }
    mHoverPart = area;
    if (area == before)
        return;
    const bool resize = area == kHoverRing && IsEnabledWithAncestors();
    setMouseCursor(resize ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void SoftKnob::mouseEnter(const juce::MouseEvent& inEvent)
{
    TrackPointer(inEvent, true);
    ISlider::mouseEnter(inEvent);
    if (mCenterColor != mCenterHoverColor || mCenterShadow != mCenterHoverShadow
        || mShadowColor != mShadowHoverColor)
        repaint();
}

void SoftKnob::mouseExit(const juce::MouseEvent& inEvent)
{
    TrackPointer(inEvent, false);
    ISlider::mouseExit(inEvent);
    if (!mHasCenter)
        return;
    mHoverPart = kHoverNone;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

// Attributes

void SoftKnob::RegisterKnobSlots()
{
    RegisterSlot<void(const std::string&)>("SetBorderHoverColor", [this](const std::string& inText) {
        mBorderHoverColor = GetColourFromHexString(inText);
        repaint();
    });
    RegisterSlot<void(int)>("ShowSpanOutline", [this](int inValue) {
        mShowSpanOutline = inValue != 0;
        repaint();
    });
}

void SoftKnob::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    RegisterKnobSlots();
    const XMLNode* style = StyleOf(inNode, ioContext);
    const auto number = [&](const char* inName, float inDefault) {
        return static_cast<float>(GetDoubleAttribute(inName, &inNode, style, inDefault, ioContext, kFloatMax));
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inNode, style, inDefault, ioContext);
    };
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return GetColourAttributeOrDefault(inName, &inNode, style, inDefault, ioContext);
    };
    mAngle = number("angle", mAngle);
    mRadius = number("radius", mRadius);
    mRingThickness = number("ring-thickness", mRingThickness);
    mInnerRingThickness = number("inner-ring-thickness", mInnerRingThickness);
    mBipolar = flag("bipolar", false);
    mShowSpanOutline = flag("show-span-outline", false);
    mSpanGlow = number("span-glow", 0.0f);
    mSpanHoverGlow = number("span-hover-glow", mSpanGlow);
    ReadCentre(inNode, style, ioContext);
    mCenterShadow = flag("center-shadow", false);
    mCenterHoverShadow = flag("center-hover-shadow", mCenterShadow);
    mShadowColor = colour("shadow-color", mShadowColor);
    mShadowHoverColor = colour("shadow-hover-color", mShadowColor);
    mBorderHoverColor = colour("border-hover-color", mBorderHoverColor);
    mHoverColorOnRing = flag("hover-color-on-ring", mHoverColorOnRing);
    mMaxAngleColor = colour("max-angle-color", mMaxAngleColor);
}

void SoftKnob::ReadCentre(const XMLNode& inNode, const XMLNode* inStyle, const UIBuildContext& inContext)
{
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return GetColourAttributeOrDefault(inName, &inNode, inStyle, inDefault, inContext);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return static_cast<float>(GetDoubleAttribute(inName, &inNode, inStyle, inDefault, inContext, kFloatMax));
    };
    mCenterColor = colour("center-color", mCenterColor);
    mCenterHoverColor = colour("center-hover-color", juce::Colour(kUnsetColour));
    if (IsUnsetColour(mCenterHoverColor))
        mCenterHoverColor = mCenterColor;
    mCenterValueColor = colour("center-value-color", mCenterValueColor);
    mCenterValueMinColor = colour("center-value-min-color", mCenterValueColor);
    mCenterValueMaxColor = colour("center-value-max-color", mCenterValueColor);
    mCenterValueThickness = number("center-value-thickness", mCenterValueThickness);
    mCenterValueWidth = number("center-value-width", mCenterValueWidth);
    mCenterSize = number("center-size", 0.0f);
    mHasCenter = !IsUnsetColour(mCenterColor) || !IsUnsetColour(mCenterHoverColor) || !IsUnsetColour(mCenterValueColor);
    if (mCenterSize == 0.0f)
    {
        if (mRingThickness == 0.0f)
            mRingThickness = 0.4f;
        mCenterSize = 0.94f - mRingThickness;
    }
    else if (mRingThickness == 0.0f)
        mRingThickness = 0.94f - mCenterSize;
}
} // namespace Brevoni::JuceBrevoniLib
