#include "widgets/sliders/Slider.h"

#include "look/AColour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const juce::Colour kNoColour(kUnsetColour);

int Trunc(float inValue)
{
    return static_cast<int>(inValue);
}

// The part of a thickness that bars fill, centred: (offset, length).
std::pair<int, int> InnerSpan(int inThickness, float inInnerWidth)
{
    if (inInnerWidth >= 1.0f)
        return {0, inThickness};
    const int inner = static_cast<int>(std::ceil(static_cast<float>(inThickness) * inInnerWidth));
    return {(inThickness - inner) / 2, inner};
}

void FillIfColoured(juce::Graphics& ioGraphics, juce::Colour inColour, juce::Rectangle<int> inArea)
{
    if (inColour == kNoColour)
        return;
    ioGraphics.setColour(inColour);
    ioGraphics.fillRect(inArea);
}

void DrawTinted(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea,
                juce::Colour inTint)
{
    ioGraphics.setColour(inTint);
    ioGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                         inImage.getWidth(), inImage.getHeight(), true);
}

void DrawWhole(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea)
{
    ioGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                         inImage.getWidth(), inImage.getHeight(), false);
}

bool IsVisibleColour(juce::Colour inColour)
{
    return inColour.getAlpha() != 0;
}
} // namespace

bool Slider::IsVerticalStyle() const
{
    const std::int32_t style = mAttributes.mStyle;
    return (style >= kVerticalFader && style <= kVerticalFaderAndBar) || style == kDraggableIcon;
}

bool Slider::IsHorizontalStyle() const
{
    return mAttributes.mStyle >= kHorizontalFader && mAttributes.mStyle <= kHorizontalFaderAndBar;
}

// The MIDI-learn and map-assignment tint of the first parameter; false when none.
bool Slider::OverlayColour(juce::Colour& outColour)
{
    if (GetEntryCount() == 0 || !IsEnabledWithAncestors())
        return false;
    const MidiAssignable& overlay = GetOverlay(0);
    if (!overlay.IsActive())
        return false;
    outColour = juce::Colour(overlay.GetOverlayArgb());
    return outColour != kNoColour;
}

void Slider::DrawOverlay(juce::Graphics& inGraphics)
{
    SmartComponent::DrawOverlay(inGraphics);
    if (GetEntryCount() > 0)
        GetOverlay(0).PaintOverlay(inGraphics);
}

juce::Colour Slider::GhostColour() const
{
    return mForegroundColour.withAlpha(static_cast<juce::uint8>(127)).contrasting(0.1f);
}

void Slider::PaintComponent(juce::Graphics& inGraphics)
{
    if (!IsBound())
        return;
    const float position = GetPosition();
    switch (mAttributes.mStyle)
    {
    case kVerticalBar:
    case kVerticalFaderAndBar:
        PaintVerticalBar(inGraphics, position);
        break;
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
        PaintHorizontalBar(inGraphics, position);
        break;
    case kVerticalFader:
    case kHorizontalFader:
        DrawCursor(inGraphics, position);
        break;
    case kDraggableText:
        PaintDraggableText(inGraphics);
        break;
    case kDraggableIcon:
        PaintDraggableIcon(inGraphics, position);
        break;
    default:
        DrawImageOrBar(inGraphics, "image");
        break;
    }
}

void Slider::PaintVerticalBar(juce::Graphics& inGraphics, float inPosition)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Image* image = GetImage("image");
    const bool withImage = image != nullptr && !image->isNull() && mAttributes.mStyle == kVerticalBar;
    const auto [x0, iw] = InnerSpan(w, mAttributes.mInnerWidth);
    juce::Colour overlay;
    const bool tinted = OverlayColour(overlay);
    {
        const juce::Graphics::ScopedSaveState state(inGraphics);
        FillIfColoured(inGraphics, mBgColour, {x0, 0, iw, h});
        const int bh = Trunc(static_cast<float>(h) * inPosition);
        const int top = h - bh;
        if (!withImage)
        {
            FillIfColoured(inGraphics, mForegroundColour, {x0, top, iw, bh});
            if (tinted)
                FillIfColoured(inGraphics, overlay, {x0, top, iw, bh});
            const float ghost = mGhostValue;
            if (mAttributes.mStyle == kVerticalBar && mAttributes.mShowGhost && ghost >= 0.0f && ghost != inPosition)
            {
                const int gh = Trunc(static_cast<float>(h) * ghost);
                const int gt = h - gh;
                inGraphics.setColour(GhostColour());
                inGraphics.fillRect(top < gt ? juce::Rectangle<int>(x0, gt, iw, gh)
                                             : juce::Rectangle<int>(x0, gt, iw, top - gt));
            }
        }
        else
        {
            DrawWhole(inGraphics, *image, {x0, top, iw, bh});
            if (tinted)
                DrawTinted(inGraphics, *image, {x0, top, w, h}, overlay);
        }
    }
    if (mAttributes.mStyle == kVerticalFaderAndBar)
        DrawCursor(inGraphics, inPosition);
}

void Slider::PaintHorizontalBar(juce::Graphics& inGraphics, float inPosition)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Image* image = GetImage("image");
    const bool withImage = image != nullptr && !image->isNull() && mAttributes.mStyle == kHorizontalBar;
    const auto [y0, ih] = InnerSpan(h, mAttributes.mInnerWidth);
    juce::Colour overlay;
    const bool tinted = OverlayColour(overlay);
    {
        const juce::Graphics::ScopedSaveState state(inGraphics);
        const int bw = Trunc(static_cast<float>(w) * inPosition);
        const int ox = Trunc(static_cast<float>(w) * mAttributes.mOrigin);
        FillIfColoured(inGraphics, mBgColour, {0, y0, w, ih});
        if (!withImage)
        {
            const juce::Rectangle<int> bar(std::min(bw, ox), y0, std::abs(bw - ox), ih);
            FillIfColoured(inGraphics, mForegroundColour, bar);
            if (tinted)
                FillIfColoured(inGraphics, overlay, bar);
            const float ghost = mGhostValue;
            if (mAttributes.mStyle == kHorizontalBar && mAttributes.mShowGhost && ghost >= 0.0f
                && ghost != inPosition)
            {
                const int gw = Trunc(static_cast<float>(w) * ghost);
                const int length = std::abs(bw - ox);
                inGraphics.setColour(GhostColour());
                inGraphics.fillRect(gw < length ? juce::Rectangle<int>(0, y0, gw, ih)
                                                : juce::Rectangle<int>(length, y0, gw - length, ih));
            }
        }
        else
        {
            DrawWhole(inGraphics, *image, {0, y0, bw, ih});
            if (tinted)
                DrawTinted(inGraphics, *image, {0, y0, w, h}, overlay);
        }
    }
    if (mAttributes.mStyle == kHorizontalFaderAndBar)
        DrawCursor(inGraphics, inPosition);
}

void Slider::PaintDraggableText(juce::Graphics& inGraphics)
{
    DrawBackground(inGraphics, false, false, kNoColour, mBackgroundGradient);
    inGraphics.setColour(mTextColour);
    inGraphics.setFont(GetPaintFont());
    const std::string text = mDiscreteCount < 1 ? GetParamValueText(-1) : GetText();
    inGraphics.drawFittedText(juce::String::fromUTF8(text.c_str()), getLocalBounds(),
                              juce::Justification(mJustification), 1);
    juce::Colour overlay;
    if (OverlayColour(overlay))
        FillIfColoured(inGraphics, overlay, getLocalBounds());
    if (!IsEnabledWithAncestors() && IsVisibleColour(mDisabledVeilColour))
        FillIfColoured(inGraphics, mDisabledVeilColour, getLocalBounds());
}

void Slider::PaintDraggableIcon(juce::Graphics& inGraphics, float inPosition)
{
    const int w = getWidth();
    const int h = getHeight();
    const int a = Trunc((1.0f - inPosition) * static_cast<float>(h));
    const int b = Trunc(static_cast<float>(h) * mAttributes.mOrigin);
    const auto [x, iw] = InnerSpan(w, mAttributes.mInnerWidth);
    FillIfColoured(inGraphics, mBgColour, getLocalBounds());
    FillIfColoured(inGraphics, mForegroundColour, {x, std::min(a, b), iw, std::max(std::abs(a - b), 1)});
    const juce::Font font = GetPaintFont();
    inGraphics.setColour(mTextColour);
    inGraphics.setFont(font);
    const int fontHeight = Trunc(font.getHeight());
    inGraphics.drawText(juce::String::fromUTF8(GetText().c_str()), 0, a - fontHeight / 2, std::min(w, h), fontHeight,
                        juce::Justification(mJustification), false);
}

void Slider::DrawImageOrBar(juce::Graphics& inGraphics, const std::string& inKey)
{
    if (mAttributes.mImageStripFrames > 0)
    {
        const juce::Image frame = GetImageStripFrame(inKey, mCurrentFrame);
        if (!frame.isNull())
        {
            DrawStripFrame(inGraphics, frame, inKey);
            return;
        }
    }
    const int h = getHeight();
    const int a = Trunc((1.0f - GetPosition()) * static_cast<float>(h));
    const int b = Trunc(static_cast<float>(h) * mAttributes.mOrigin);
    const juce::Rectangle<int> bar(0, std::min(a, b), getWidth(), std::max(std::abs(a - b), 1));
    FillIfColoured(inGraphics, mBgColour, bar);
    if (mForegroundColour != kNoColour)
    {
        if (mBackgroundGradient)
            inGraphics.setGradientFill(juce::ColourGradient(mForegroundColour, 0.0f, static_cast<float>(a), kNoColour,
                                                            0.0f, static_cast<float>(b), false));
        else
            inGraphics.setColour(mForegroundColour);
        inGraphics.fillRect(bar);
    }
    DrawBorder(inGraphics);
}

void Slider::DrawStripFrame(juce::Graphics& inGraphics, const juce::Image& inFrame, const std::string& inKey)
{
    const juce::Rectangle<int> all = getLocalBounds();
    DrawWhole(inGraphics, inFrame, all);
    juce::Colour overlay;
    if (OverlayColour(overlay))
        DrawTinted(inGraphics, inFrame, all, overlay);
    if (mAttributes.mShowGhost && mGhostValue >= 0.0f)
    {
        const juce::Image ghost = GetImageStripFrame(inKey, mGhostFrame);
        if (!ghost.isNull())
        {
            inGraphics.setColour(mBgColour.withAlpha(0.5f));
            inGraphics.setOpacity(0.5f);
            DrawWhole(inGraphics, ghost, all);
            inGraphics.setOpacity(1.0f);
        }
    }
    const bool enabled = IsEnabledWithAncestors();
    if (enabled && isMouseOver(false) && IsVisibleColour(mHoverColour))
        DrawTinted(inGraphics, inFrame, all, mHoverColour);
    DrawTinted(inGraphics, inFrame, all, mForegroundColour);
    if (!enabled && IsVisibleColour(mDisabledVeilColour))
        DrawTinted(inGraphics, inFrame, all, mDisabledVeilColour);
}

juce::Rectangle<int> Slider::GetCursorBounds(const juce::Image& inImage, float inPosition) const
{
    const int w = getWidth();
    const int h = getHeight();
    const int imageWidth = std::max(inImage.getWidth(), 1);
    const int imageHeight = std::max(inImage.getHeight(), 1);
    const std::int32_t style = mAttributes.mStyle;
    if (style != kVerticalFader && style != kVerticalFaderAndBar)
    {
        const int cw = Trunc(static_cast<float>(imageWidth) * static_cast<float>(h) / static_cast<float>(imageHeight));
        return {Trunc(static_cast<float>(w - cw) * inPosition), 0, cw, h};
    }
    const int ch = Trunc(static_cast<float>(imageHeight) * static_cast<float>(w) / static_cast<float>(imageWidth));
    const int travel = h - ch;
    int y = Trunc((1.0f - inPosition) * static_cast<float>(travel));
    int x = 0;
    int width = w;
    const float reference = static_cast<float>(std::max(mReferenceHeight, 1));
    if (const std::int32_t shift = mAttributes.mShiftPx; shift != 0)
    {
        const int l = std::abs(Trunc(static_cast<float>(shift) * static_cast<float>(h) / reference));
        x = Trunc(static_cast<float>(l) * (shift > 0 ? inPosition : 1.0f - inPosition));
        width = w - l;
    }
    if ((mAttributes.mCroppingMin != 0 || mAttributes.mCroppingMax != 0) && travel != 0)
    {
        const float k = static_cast<float>(h) / reference;
        const float cmin = k * static_cast<float>(mAttributes.mCroppingMin);
        const float cmax = k * static_cast<float>(mAttributes.mCroppingMax);
        y = Trunc(((cmax + cmin) / static_cast<float>(travel) + 1.0f) * static_cast<float>(y) - cmin);
    }
    return {x, y, width, ch};
}

void Slider::DrawCursor(juce::Graphics& inGraphics, float inPosition)
{
    const juce::Image* image = GetImage("image");
    if (mAttributes.mImageStripFrames > 0 || image == nullptr || image->isNull())
    {
        DrawImageOrBar(inGraphics, "image");
        return;
    }
    const juce::Rectangle<int> cursor = GetCursorBounds(*image, inPosition);
    DrawWhole(inGraphics, *image, cursor);
    juce::Colour overlay;
    if (OverlayColour(overlay))
        DrawTinted(inGraphics, *image, cursor, overlay);
    const float ghost = mGhostValue;
    if (mAttributes.mShowGhost && ghost >= 0.0f && ghost != inPosition)
    {
        juce::Rectangle<int> area = cursor;
        if (mAttributes.mStyle != kVerticalFader && mAttributes.mStyle != kVerticalFaderAndBar)
            area.setX(Trunc(static_cast<float>(getWidth() - cursor.getWidth()) * ghost));
        else
            area.setY(Trunc(static_cast<float>(getHeight() - cursor.getHeight()) * (1.0f - ghost)));
        inGraphics.setColour(mBgColour.withAlpha(0.5f));
        inGraphics.setOpacity(0.5f);
        DrawWhole(inGraphics, *image, area);
        inGraphics.setOpacity(1.0f);
    }
    if (IsEnabledWithAncestors() && isMouseOver(false) && IsVisibleColour(mHoverColour))
        DrawTinted(inGraphics, *image, cursor, mHoverColour);
}

bool Slider::hitTest(int inX, int inY)
{
    if (mAlphaHitTestOff || mAttributes.mStyle > kVerticalFader)
        return true;
    const juce::Image frame = GetImageStripFrame("image", mCurrentFrame);
    if (frame.isNull() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const auto px = static_cast<int>(static_cast<double>(frame.getWidth()) / getWidth() * inX);
    const auto py = static_cast<int>(static_cast<double>(frame.getHeight()) / getHeight() * inY);
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    return frame.getPixelAt(px, py).getAlpha() >= 64;
}
} // namespace Brevoni::JuceBrevoniLib
