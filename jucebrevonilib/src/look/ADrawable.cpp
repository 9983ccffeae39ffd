#include "look/ADrawable.h"

#include "look/AColour.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kCornerTop = 1;
constexpr int kCornerBottom = 2;
constexpr int kCornerLeft = 4;
constexpr int kCornerRight = 8;
// The curve of a rounded corner: its control points sit this far along the sides.
constexpr float kCornerCurve = 0.45f;
constexpr float kMinimumBorderThickness = 0.1f;
constexpr juce::uint8 kGlowAlpha = 76;

juce::PathStrokeType OutlineStroke(float inThickness)
{
    return juce::PathStrokeType(inThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// From the bottom-left corner up, along the top with both top corners rounded, and
// down to the bottom-right corner; the bottom edge is left open.
void AddTabOutline(juce::Path& ioPath, float inX, float inY, float inWidth, float inHeight, float inRadiusX,
                   float inRadiusY)
{
    const float right = inX + inWidth;
    ioPath.startNewSubPath(inX, inY + inHeight);
    ioPath.lineTo(inX, inY + inRadiusY);
    ioPath.cubicTo(inX, inY + kCornerCurve * inRadiusY, inX + kCornerCurve * inRadiusX, inY, inX + inRadiusX, inY);
    ioPath.lineTo(right - inRadiusX, inY);
    ioPath.cubicTo(right - kCornerCurve * inRadiusX, inY, right, inY + kCornerCurve * inRadiusY, right,
                   inY + inRadiusY);
    ioPath.lineTo(right, inY + inHeight);
}

void AddFlaggedRoundedRectangle(juce::Path& ioPath, juce::Rectangle<float> inBounds, float inRadius, int inFlags)
{
    const bool top = (inFlags & kCornerTop) != 0;
    const bool bottom = (inFlags & kCornerBottom) != 0;
    const bool left = (inFlags & kCornerLeft) != 0;
    const bool right = (inFlags & kCornerRight) != 0;
    ioPath.addRoundedRectangle(inBounds.getX(), inBounds.getY(), inBounds.getWidth(), inBounds.getHeight(), inRadius,
                               inRadius, top || left, top || right, bottom || left, bottom || right);
}

// The stroke line of a bevelled outline: the rectangle inset by half the stroke, and
// the corner radius and curve offset on it.
struct BevelFrame
{
    float mLeft;
    float mRight;
    float mTop;
    float mBottom;
    float mRadius;
    float mCurve;

    juce::Path TopRight() const
    {
        return Corner({mRight - mRadius, mTop}, {mRight - mCurve, mTop}, {mRight, mTop + mCurve},
                      {mRight, mTop + mRadius});
    }
    juce::Path BottomRight() const
    {
        return Corner({mRight, mBottom - mRadius}, {mRight, mBottom - mCurve}, {mRight - mCurve, mBottom},
                      {mRight - mRadius, mBottom});
    }
    juce::Path BottomLeft() const
    {
        return Corner({mLeft + mRadius, mBottom}, {mLeft + mCurve, mBottom}, {mLeft, mBottom - mCurve},
                      {mLeft, mBottom - mRadius});
    }
    juce::Path TopLeft() const
    {
        return Corner({mLeft, mTop + mRadius}, {mLeft, mTop + mCurve}, {mLeft + mCurve, mTop},
                      {mLeft + mRadius, mTop});
    }

    static juce::Path Line(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        juce::Path path;
        path.startNewSubPath(inFrom);
        path.lineTo(inTo);
        return path;
    }

private:
    static juce::Path Corner(juce::Point<float> inFrom, juce::Point<float> inControl1, juce::Point<float> inControl2,
                             juce::Point<float> inTo)
    {
        juce::Path path;
        path.startNewSubPath(inFrom);
        path.cubicTo(inControl1, inControl2, inTo);
        return path;
    }
};

void StrokeInColour(juce::Graphics& ioGraphics, const juce::Path& inPath, juce::Colour inColour, float inThickness)
{
    ioGraphics.setColour(inColour);
    ioGraphics.strokePath(inPath, OutlineStroke(inThickness));
}

void StrokeInGradient(juce::Graphics& ioGraphics, const juce::Path& inPath, juce::Colour inFrom,
                      juce::Point<float> inFromPoint, juce::Colour inTo, juce::Point<float> inToPoint,
                      float inThickness)
{
    ioGraphics.setGradientFill(juce::ColourGradient(inFrom, inFromPoint, inTo, inToPoint, false));
    ioGraphics.strokePath(inPath, OutlineStroke(inThickness));
}

// The shadow a pressed bevel casts inside its top and right edges.
void DrawPressedShadow(juce::Graphics& ioGraphics, const BevelFrame& inFrame)
{
    const float e = inFrame.mLeft;
    const float g = inFrame.mRight;
    const float t = inFrame.mTop;
    const float b = inFrame.mBottom;
    const float r = inFrame.mRadius;
    const float k = inFrame.mCurve;
    juce::Path shadow;
    shadow.startNewSubPath(e + r + 1.0f, t);
    shadow.lineTo(g - r, t);
    shadow.cubicTo(g - k, t, g, t + k, g, t + r);
    shadow.lineTo(g, b - r - 1.0f);
    shadow.lineTo(g - 1.0f, b - r + 2.0f);
    shadow.lineTo(g - 1.0f, t + r + 1.0f);
    shadow.cubicTo(g - k - 1.0f, t + 1.0f, g - 1.0f, t + k + 1.0f, g - r - 1.0f, t + 1.0f);
    shadow.lineTo(e + r - 2.0f, t + 1.0f);
    shadow.closeSubPath();
    juce::DropShadow(juce::Colours::black.withAlpha(static_cast<juce::uint8>(127)), 2, {-1, 1})
        .drawForPath(ioGraphics, shadow);
}

void DrawNormalBevel(juce::Graphics& ioGraphics, const BevelFrame& inFrame, juce::Colour inFirst,
                     juce::Colour inSecond, float inThickness, bool inPressed)
{
    const BevelFrame& f = inFrame;
    if (inPressed)
        DrawPressedShadow(ioGraphics, f);

    juce::Path lit = BevelFrame::Line({f.mLeft + f.mRadius, f.mTop}, {f.mRight - f.mRadius, f.mTop});
    lit.addPath(f.TopRight());
    lit.addPath(BevelFrame::Line({f.mRight, f.mTop + f.mRadius}, {f.mRight, f.mBottom - f.mRadius}));
    StrokeInColour(ioGraphics, lit, inFirst, inThickness);

    StrokeInGradient(ioGraphics, f.BottomRight(), inFirst, {f.mRight, f.mBottom - f.mRadius}, inSecond,
                     {f.mRight - f.mRadius, f.mBottom}, inThickness);

    juce::Path shaded = BevelFrame::Line({f.mRight - f.mRadius, f.mBottom}, {f.mLeft + f.mRadius, f.mBottom});
    shaded.addPath(f.BottomLeft());
    shaded.addPath(BevelFrame::Line({f.mLeft, f.mBottom - f.mRadius}, {f.mLeft, f.mTop + f.mRadius}));
    StrokeInColour(ioGraphics, shaded, inSecond, inThickness);

    StrokeInGradient(ioGraphics, f.TopLeft(), inSecond, {f.mLeft, f.mTop + f.mRadius}, inFirst,
                     {f.mLeft + f.mRadius, f.mTop}, inThickness);
}

// One pixel wide: lit along the top, shaded along the bottom, and the sides in a
// half-transparent dark that the corners blend into.
void DrawVerticalBevel(juce::Graphics& ioGraphics, const BevelFrame& inFrame, juce::Colour inFirst,
                       juce::Colour inSecond, juce::Colour inDark, float inThickness)
{
    const BevelFrame& f = inFrame;
    const juce::Colour middle = inDark.withAlpha(static_cast<juce::uint8>(204));
    StrokeInColour(ioGraphics, BevelFrame::Line({f.mLeft + f.mRadius, f.mTop}, {f.mRight - f.mRadius, f.mTop}),
                   inFirst, inThickness);
    StrokeInColour(ioGraphics,
                   BevelFrame::Line({f.mRight - f.mRadius, f.mBottom}, {f.mLeft + f.mRadius, f.mBottom}), inSecond,
                   inThickness);
    StrokeInGradient(ioGraphics, f.TopRight(), inFirst, {f.mRight - f.mRadius, f.mTop}, middle,
                     {f.mRight, f.mTop + f.mRadius}, inThickness);
    StrokeInGradient(ioGraphics, f.TopLeft(), inFirst, {f.mLeft + f.mRadius, f.mTop}, middle,
                     {f.mLeft, f.mTop + f.mRadius}, inThickness);
    juce::Path sides = BevelFrame::Line({f.mRight, f.mTop + f.mRadius}, {f.mRight, f.mBottom - f.mRadius});
    sides.addPath(BevelFrame::Line({f.mLeft, f.mBottom - f.mRadius}, {f.mLeft, f.mTop + f.mRadius}));
    StrokeInColour(ioGraphics, sides, middle, inThickness);
    StrokeInGradient(ioGraphics, f.BottomRight(), middle, {f.mRight, f.mBottom - f.mRadius}, inSecond,
                     {f.mRight - f.mRadius, f.mBottom}, inThickness);
    StrokeInGradient(ioGraphics, f.BottomLeft(), middle, {f.mLeft, f.mBottom - f.mRadius}, inSecond,
                     {f.mLeft + f.mRadius, f.mBottom}, inThickness);
}

juce::Colour ScaledRgb(juce::Colour inColour, float inFactor, juce::uint8 inAlpha)
{
    const auto scale = [inFactor](juce::uint8 inChannel) {
        return static_cast<juce::uint8>(static_cast<float>(inChannel) * inFactor);
    };
    return juce::Colour(scale(inColour.getRed()), scale(inColour.getGreen()), scale(inColour.getBlue()), inAlpha);
}

// A gradient with gc at both ends that fades to clear over inEdge (a proportion) at
// each end.
juce::ColourGradient EdgeFadeGradient(juce::Colour inColour, juce::Point<float> inFrom, juce::Point<float> inTo,
                                      double inEdge)
{
    juce::ColourGradient gradient(inColour, inFrom, inColour, inTo, false);
    const double edge = std::clamp(inEdge, 0.0, 1.0);
    gradient.addColour(edge, inColour.withAlpha(static_cast<juce::uint8>(0)));
    gradient.addColour(1.0 - edge, inColour.withAlpha(static_cast<juce::uint8>(0)));
    return gradient;
}
} // namespace

ADrawable::ADrawable(const std::string& inName)
    : IDrawable(inName)
    , mTextColour(AColour::GetInstance()->GetColour("sc-default-text"))
{
}

void ADrawable::SetParentBounds(int inWidth, int inHeight)
{
    IDrawable::SetParentBounds(inWidth, inHeight);
    const float relativeHeight = mRelBounds.getHeight();
    if (mRelFontSize < 0.0f && inWidth >= 1 && inHeight >= 1 && relativeHeight > 0.0f)
        mRelFontSize = mFont.getHeightInPoints()
                       / (static_cast<float>(inHeight) * relativeHeight);
    if (!mLengthsRelative && CanHoldRelativeLengths())
        ConvertLengthsToFractions();
}

void ADrawable::ConvertLengthsToFractions()
{
    const float width = PixelWidth();
    mCornerSize /= width;
    mDashLength /= width;
    mLengthsRelative = true;
}

void ADrawable::SetRelBounds(int inX, int inY, int inWidth, int inHeight)
{
    const float parentWidth = static_cast<float>(mParentBounds.getWidth());
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    if (parentWidth == 0.0f || parentHeight == 0.0f)
        throw CException("Parent Bounds should be defined before parsing the line",
                         "Brevoni::JuceBrevoniLib::ADrawable::SetRelBounds", __LINE__);
    const float cornerPixels = ToPixels(mCornerSize);
    const float dashPixels = ToPixels(mDashLength);
    mRelBounds = {static_cast<float>(inX) / parentWidth, static_cast<float>(inY) / parentHeight,
                  static_cast<float>(inWidth) / parentWidth, static_cast<float>(inHeight) / parentHeight};
    if (inHeight != 0)
        mRelFontSize = mFont.getHeightInPoints() / static_cast<float>(inHeight);
    mLengthsRelative = CanHoldRelativeLengths();
    mCornerSize = ToRelativeLength(cornerPixels);
    mDashLength = ToRelativeLength(dashPixels);
}

void ADrawable::Draw(juce::Graphics& inGraphics)
{
    DrawBackground(inGraphics, false, false, juce::Colour(kUnsetColour), false);
    DrawBorder(inGraphics);
    DrawTextAndGlow(inGraphics, false);
}

void ADrawable::SetSkin(const std::string& inSkin)
{
    if (!mTextColourStyle.empty())
        SetTextColour(AColour::GetInstance()->GetSkinColour(inSkin, mTextColourStyle));
}

void ADrawable::SetText(const std::string& inText)
{
    mText = inText;
}

void ADrawable::SetTextColour(juce::Colour inColour)
{
    mTextColour = inColour;
}

const std::string& ADrawable::GetText() const
{
    return mText;
}

void ADrawable::SetFont(const juce::Font& inFont)
{
    mFont = inFont;
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    if (parentHeight >= 1.0f && mRelBounds.getHeight() > 0.0f)
        mRelFontSize = mFont.getHeightInPoints() / (parentHeight * mRelBounds.getHeight());
}

float ADrawable::PixelWidth() const
{
    return static_cast<float>(mParentBounds.getWidth()) * mRelBounds.getWidth();
}

float ADrawable::PixelHeight() const
{
    return static_cast<float>(mParentBounds.getHeight()) * mRelBounds.getHeight();
}

bool ADrawable::CanHoldRelativeLengths() const
{
    return mParentBounds.getWidth() > 0 && mRelBounds.getWidth() > 0.0f;
}

float ADrawable::ToPixels(float inRelativeLength) const
{
    return mLengthsRelative ? inRelativeLength * PixelWidth() : inRelativeLength;
}

float ADrawable::ToRelativeLength(float inPixels) const
{
    return CanHoldRelativeLengths() ? inPixels / PixelWidth() : inPixels;
}

void ADrawable::SwitchBorderOn(float inThicknessInPixels)
{
    mBorder = true;
    mBorderThickness = mBorderResize ? ToRelativeLength(inThicknessInPixels) : inThicknessInPixels;
}

float ADrawable::BorderThicknessInPixels() const
{
    if (mBorderResize && mBorderThickness != 0.0f)
        return std::max(mBorderThickness * PixelWidth(), kMinimumBorderThickness);
    return mBorderThickness;
}

juce::Rectangle<float> ADrawable::GetPixelBounds() const
{
    const float parentWidth = static_cast<float>(mParentBounds.getWidth());
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    return {parentWidth * mRelBounds.getX(), parentHeight * mRelBounds.getY(), PixelWidth(), PixelHeight()};
}

// Whole physical pixels, so that neighbouring drawables neither overlap nor leave a
// seam at any display scale.
juce::Rectangle<float> ADrawable::GetSnappedBounds(juce::Graphics& inGraphics) const
{
    const float scale = inGraphics.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Rectangle<float> bounds = GetPixelBounds();
    const float x = bounds.getX() * scale;
    const float y = bounds.getY() * scale;
    const float left = std::trunc(x);
    const float top = std::trunc(y);
    return {left / scale, top / scale, std::ceil(bounds.getWidth() * scale + x - left) / scale,
            std::ceil(bounds.getHeight() * scale + y - top) / scale};
}

juce::Path ADrawable::MakeShapePath(juce::Rectangle<float> inBounds, float inRadius) const
{
    juce::Path shape;
    if (mBorderBottom)
    {
        AddFlaggedRoundedRectangle(shape, inBounds, inRadius, mCornerFlags);
        return shape;
    }
    AddTabOutline(shape, inBounds.getX(), inBounds.getY(), inBounds.getWidth(), inBounds.getHeight(),
                  std::min(inBounds.getWidth() / 2.0f, inRadius), std::min(inBounds.getHeight() / 2.0f, inRadius));
    return shape;
}

juce::ColourGradient ADrawable::MakeBackgroundGradient(juce::Colour inFill, bool inHovered) const
{
    // In the component's coordinates: the gradient belongs to the component's own look.
    const float width = PixelWidth();
    const float height = PixelHeight();
    const float size = mGradientSize;
    juce::Point<float> first;
    juce::Point<float> second;
    switch (mGradientDirection)
    {
    case 0:
        second = {0.0f, height * size};
        break;
    case 1:
        first = {0.0f, height};
        second = {0.0f, height * (1.0f - size)};
        break;
    case 2:
        second = {width * size, 0.0f};
        break;
    case 3:
        first = {width, 0.0f};
        second = {width * (1.0f - size), 0.0f};
        break;
    default:
        break;
    }
    if (inHovered && mGradInvertHover)
        std::swap(first, second);
    if (IsUnsetColour(mGradientColour))
        return juce::ColourGradient(inFill.withMultipliedBrightness(1.1f), first,
                                    inFill.withMultipliedBrightness(0.9f), second, false);
    return juce::ColourGradient(mGradientColour, first, mBgColour, second, false);
}

void ADrawable::SetGradient(std::int32_t inDirection, bool inDown, juce::Colour inColour, float inSize,
                            bool inInvertHover)
{
    mGradientDirection = inDirection;
    mGradDown = inDown;
    mGradientColour = inColour;
    mGradientSize = inSize;
    mGradInvertHover = inInvertHover;
}

void ADrawable::DrawBackground(juce::Graphics& inGraphics, bool inPressed, bool inHovered, juce::Colour inOverride,
                               bool inWithGradient)
{
    const juce::Colour fill = IsUnsetColour(inOverride) ? mBgColour : inOverride;
    if (fill.getAlpha() == 0)
        return;
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    if (inWithGradient)
        inGraphics.setGradientFill(MakeBackgroundGradient(fill, inHovered));
    else
        inGraphics.setColour(fill);
    const juce::Rectangle<float> bounds = GetSnappedBounds(inGraphics);
    if (mCornerFlags == 0)
    {
        inGraphics.fillRect(bounds);
        return;
    }
    const float radius = ToPixels(mCornerSize);
    inGraphics.fillPath(MakeShapePath(bounds, radius));
    DrawGradientOutline(inGraphics, bounds, radius, inPressed);
}

void ADrawable::DrawGradientOutline(juce::Graphics& inGraphics, juce::Rectangle<float> inBounds, float inRadius,
                                    bool inPressed)
{
    if (IsUnsetColour(mGradOutlineColour) && !mGradVerticalOutline)
        return;
    const juce::Colour light
        = mGradVerticalOutline ? mBgColour.withMultipliedBrightness(1.3f) : mGradOutlineColour;
    const juce::Colour dark = light.withMultipliedBrightness(0.4f);
    // Around the drawable's own rectangle, which for an extra drawable is not at the
    // component's origin.
    DrawBevelOutline(inGraphics, inBounds.getX(), inBounds.getY(), inBounds.getWidth(), inBounds.getHeight(),
                     inRadius, light, dark, mGradDown || inPressed);
}

void ADrawable::DrawBevelOutline(juce::Graphics& inGraphics, float inX, float inY, float inWidth, float inHeight,
                                 float inRadius, juce::Colour inLight, juce::Colour inDark, bool inPressed)
{
    const float thickness = mGradVerticalOutline ? 1.0f : (mBorder ? BorderThicknessInPixels() : 0.0f);
    if (thickness <= 0.0f)
        return;
    const float half = thickness / 2.0f;
    // A radius below half the stroke would turn the corners inside out.
    const float radius
        = std::max(0.0f, std::min({inRadius - half, (inHeight - thickness) / 2.0f, (inWidth - thickness) / 2.0f}));
    const BevelFrame frame{inX + half, inX + inWidth - half, inY + half, inY + inHeight - half,
                           radius,     kCornerCurve * radius};
    const juce::Colour first = inPressed ? inDark : inLight;
    const juce::Colour second = inPressed ? inLight : inDark;
    if (mGradVerticalOutline)
        DrawVerticalBevel(inGraphics, frame, first, second, inDark, thickness);
    else
        DrawNormalBevel(inGraphics, frame, first, second, thickness, inPressed);
}

void ADrawable::DrawBorder(juce::Graphics& inGraphics)
{
    if (mBorder)
        DrawBorderRect(inGraphics, mBorderColour, BorderThicknessInPixels(), {});
}

void ADrawable::DrawBorderRect(juce::Graphics& inGraphics, juce::Colour inColour, float inThickness,
                               juce::Rectangle<float> inArea)
{
    const juce::Rectangle<float> area
        = (inArea.getWidth() <= 0.0f || inArea.getHeight() <= 0.0f) ? GetPixelBounds() : inArea;
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    inGraphics.setColour(inColour);
    const float radius = ToPixels(mCornerSize);
    // The stroke lies inside the area.
    const juce::Rectangle<float> inset(area.getX() + inThickness / 2.0f, area.getY() + inThickness / 2.0f,
                                       std::max(area.getWidth() - inThickness, 0.0f),
                                       std::max(area.getHeight() - inThickness, 0.0f));
    juce::Path outline;
    if (mCornerFlags == 0)
        outline.addRectangle(inset);
    else if (mBorderBottom)
        AddFlaggedRoundedRectangle(outline, inset, radius, mCornerFlags);
    else
        AddTabOutline(outline, inset.getX(), inset.getY(), inset.getWidth(), inset.getHeight(),
                      std::min(radius, inset.getWidth() / 2.0f), std::min(radius, inset.getHeight() / 2.0f));

    if (mBorder)
        DrawInnerGlow(inGraphics, outline, area, inThickness);

    inGraphics.setColour(inColour);
    const float dash = ToPixels(mDashLength);
    // A dash of no length would never get along the outline.
    if (mBorderDashed && dash > 0.0f)
    {
        const float pattern[] = {dash, dash};
        juce::Path dashes;
        juce::PathStrokeType(inThickness).createDashedStroke(dashes, outline, pattern, 2);
        outline = std::move(dashes);
    }
    inGraphics.strokePath(outline, OutlineStroke(inThickness));
}

void ADrawable::DrawInnerGlow(juce::Graphics& inGraphics, const juce::Path& inOutline, juce::Rectangle<float> inArea,
                              float inThickness)
{
    const float glowSize = BorderThicknessInPixels() * mInnerShadowRadius;
    if (!(glowSize > 0.0f))
        return;
    switch (mInnerShadowMode)
    {
    case 1:
        DrawGlow(inGraphics, inOutline, ScaledRgb(mBgColour, 0.8f, kGlowAlpha), glowSize, inThickness);
        break;
    case 2:
        DrawLinearBacklight(inGraphics, inArea, glowSize);
        break;
    default:
        DrawGlow(inGraphics, inOutline, juce::Colours::black.withAlpha(kGlowAlpha), glowSize, inThickness);
        break;
    }
}

void ADrawable::DrawLinearBacklight(juce::Graphics& inGraphics, juce::Rectangle<float> inArea, float inGlowSize) const
{
    const juce::Colour glow = ScaledRgb(mBgColour, 2.0f / 3.0f, 102);
    const float x = inArea.getX();
    const float y = inArea.getY();
    const float w = inArea.getWidth();
    const float h = inArea.getHeight();
    const float gs = inGlowSize;

    juce::Path topAndBottom;
    topAndBottom.addQuadrilateral(x, y, x + w, y, x + w - gs, y + gs, x + gs, y + gs);
    topAndBottom.addQuadrilateral(x, y + h, x + w, y + h, x + w - gs, y + h - gs, x + gs, y + h - gs);
    inGraphics.setGradientFill(EdgeFadeGradient(glow, {x, y}, {x, y + h}, std::min(gs / h, 1.0f)));
    inGraphics.fillPath(topAndBottom);

    juce::Path leftAndRight;
    leftAndRight.addQuadrilateral(x, y, x, y + h, x + gs, y + h - gs, x + gs, y + gs);
    leftAndRight.addQuadrilateral(x + w, y, x + w, y + h, x + w - gs, y + h - gs, x + w - gs, y + gs);
    inGraphics.setGradientFill(EdgeFadeGradient(glow, {x, y}, {x + w, y}, gs / w));
    inGraphics.fillPath(leftAndRight);
}

void ADrawable::DrawGlow(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour, float inGlowSize,
                         float inThickness)
{
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    inGraphics.reduceClipRegion(inPath);
    StrokeGlowLayers(inGraphics, inPath, inColour, inColour.getAlpha(), inGlowSize, inThickness);
}

// Strokes from the widest to the narrowest, each adding what a Gaussian fall-off of
// the peak alpha asks for at its width, so that the stacked opacity at width i + t
// approaches peak × exp(-(2i / size)²).
void ADrawable::StrokeGlowLayers(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour,
                                 int inPeakAlpha, float inGlowSize, float inThickness)
{
    const std::int32_t layers = Brevoni::TruncateToInt32(inGlowSize);
    const double spread = 2.0 / inGlowSize;
    double covered = 0.0;
    for (std::int32_t i = layers; i >= 0; --i)
    {
        const double target = i == 0 ? 1.0 : std::exp(-std::pow(spread * i, 2.0));
        const double share = covered < 1.0 ? (target - covered) / (1.0 - covered) : 0.0;
        const long alpha = std::lround(std::clamp(static_cast<double>(inPeakAlpha) * share, 0.0, 255.0));
        inGraphics.setColour(inColour.withAlpha(static_cast<juce::uint8>(alpha)));
        inGraphics.strokePath(inPath, juce::PathStrokeType(static_cast<float>(i) + inThickness,
                                                           juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
        covered = target;
    }
}
} // namespace Brevoni::JuceBrevoniLib
