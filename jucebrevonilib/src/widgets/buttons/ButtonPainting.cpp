// How a button looks and where it can be hit: its state images, the icon glyph and
// their layout beside the text.
#include "widgets/buttons/Button.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The default gap between icon and text, in pixels.
constexpr float kIconGap = 8.0f;

bool IsEntirelyTransparent(const juce::Image& inImage)
{
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < inImage.getHeight(); ++y)
        for (int x = 0; x < inImage.getWidth(); ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Fills the opaque shape of the image, stretched over the bounds, in the current colour.
void FillImageShape(juce::Graphics& inGraphics, const juce::Image& inImage, int inWidth, int inHeight)
{
    inGraphics.drawImage(inImage, 0, 0, inWidth, inHeight, 0, 0, inImage.getWidth(), inImage.getHeight(), true);
}
} // namespace

bool Button::hitTest(int inX, int inY)
{
    const bool inside = SmartComponent::hitTest(inX, inY);
    if (!inside || mAlphaHitTestOff)
        return inside;
    juce::Image* image = GetImage(mToggleState ? "img-on" : "img-off");
    if (image == nullptr)
        return mBgColour.getAlpha() != 0;
    const int pixelX = static_cast<int>(static_cast<float>(inX) * image->getWidth() / std::max(1, getWidth()));
    const int pixelY = static_cast<int>(static_cast<float>(inY) * image->getHeight() / std::max(1, getHeight()));
    const int alpha = image->getBounds().contains(pixelX, pixelY) ? image->getPixelAt(pixelX, pixelY).getAlpha() : 0;
    return static_cast<float>(alpha) / 255.0f >= mAlphaHitTestThreshold;
}

juce::Image* Button::GetCurrentImage(bool inState)
{
    if (!IsEnabledWithAncestors() && HasNamedImages("img-disable"))
        return GetImage("img-disable");
    const bool hovered = IsHovered();
    if (inState)
        return GetImage(hovered ? "img-hover-on" : "img-on");
    return GetImage(hovered ? "img-hover-off" : "img-off");
}

void Button::PaintComponent(juce::Graphics& inGraphics)
{
    PaintStateImage(inGraphics, GetCurrentImage(mToggleState));
}

void Button::PaintStateImage(juce::Graphics& inGraphics, juce::Image* inImage)
{
    if (inImage != nullptr)
    {
        const int width = getWidth();
        const int height = getHeight();
        inGraphics.drawImage(*inImage, 0, 0, width, height, 0, 0, inImage->getWidth(), inImage->getHeight());
        const bool enabled = IsEnabledWithAncestors();
        if (IsHovered() && !isMouseButtonDown(false) && enabled)
        {
            if (mHoverColour.getAlpha() != 0)
            {
                inGraphics.setColour(mHoverColour);
                if (IsEntirelyTransparent(*inImage))
                    inGraphics.fillRect(getLocalBounds());
                else
                    FillImageShape(inGraphics, *inImage, width, height);
            }
        }
        else if (!enabled)
        {
            inGraphics.setColour(mDisabledVeilColour);
            FillImageShape(inGraphics, *inImage, width, height);
        }
    }
    SmartComponent::PaintComponent(inGraphics);
    PaintIcon(inGraphics);
}

juce::Colour Button::GetIconColour() const
{
    if (IsEnabledWithAncestors())
    {
        const bool hoverLook = IsHovered() && !isMouseButtonDown(false) && !IsUnsetColour(mHoverTextColour)
                               && (!mTextColoursSet || !mToggleState);
        return hoverLook ? mHoverTextColour : mTextColour;
    }
    const juce::Colour base = IsUnsetColour(mDisabledTextColour) ? mTextColour : mDisabledTextColour;
    return base.overlaidWith(mDisabledVeilColour);
}

void Button::PaintIcon(juce::Graphics& inGraphics)
{
    if (!mIcon.mHasIcon || mIcon.mIconText.empty())
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const juce::Rectangle<int> box(static_cast<int>(width * mIcon.mX), static_cast<int>(height * mIcon.mY),
                                   static_cast<int>(width * mIcon.mW), static_cast<int>(height * mIcon.mH));
    const juce::Justification justification = !mIcon.mRectangleUnset || mIcon.mVerticalIcon
                                                  ? juce::Justification::centred
                                                  : juce::Justification::centredRight;
    const juce::Colour colour = GetIconColour();
    const juce::String text = juce::String::fromUTF8(mIcon.mIconText.c_str());
    if (!mTextGlow)
    {
        inGraphics.setColour(colour);
        inGraphics.setFont(mIcon.mIconFont);
        inGraphics.drawText(text, box, justification, false);
        return;
    }
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(mIcon.mIconFont, text, static_cast<float>(box.getX()), static_cast<float>(box.getY()),
                         static_cast<float>(box.getWidth()), static_cast<float>(box.getHeight()), justification, 1);
    juce::Path outlines;
    glyphs.createPath(outlines);
    // Wider strokes first, each fainter, so that the glow fades away from the glyph.
    const float radius = height * 0.5f;
    float previous = 0.0f;
    for (int n = static_cast<int>(radius); n >= 0; --n)
    {
        const float ratio = 2.0f * static_cast<float>(n) / radius;
        const float current = std::exp(-ratio * ratio);
        const float alpha = std::min(255.0f, 17.0f * (current - previous) / (1.0f - previous));
        inGraphics.setColour(colour.withAlpha(static_cast<juce::uint8>(std::max(0.0f, alpha))));
        inGraphics.strokePath(outlines, juce::PathStrokeType(static_cast<float>(n + 1)));
        previous = current;
    }
    inGraphics.setColour(colour);
    inGraphics.fillPath(outlines);
}

void Button::SetIconText(const std::string& inText)
{
    mIcon.mIconText = inText;
    UpdateIconLayout();
    repaint();
}

void Button::UpdateIconLayout()
{
    const float width = static_cast<float>(getWidth());
    if (!mIcon.mHasIcon || width <= 0.0f)
        return;
    if (mIconScalesWithWidth && mIcon.mIconFont.getHeight() != width * mIcon.mIconSize && mIcon.mIconSize > 0.0f)
        mIcon.mIconFont.setHeight(width * mIcon.mIconSize);
    if (mIcon.mMarginsPending)
    {
        if (mIcon.mMarginBefore != -1.0f)
            mIcon.mMarginBefore /= width;
        if (mIcon.mMarginAfter != -1.0f)
            mIcon.mMarginAfter /= width;
        mIcon.mMarginsPending = false;
    }
    if (!mIcon.mRectangleUnset)
        return;
    mIcon.mX = 0.0f;
    mIcon.mY = 0.0f;
    mIcon.mH = 1.0f;
    mTextRelBounds.setHeight(1.0f);
    if (mIcon.mIconText.empty())
    {
        mIcon.mW = 0.0f;
        mTextRelBounds.setWidth(1.0f - mTextRelBounds.getX());
        return;
    }
    const float iconWidth
        = std::ceil(mIcon.mIconFont.getStringWidthFloat(juce::String::fromUTF8(mIcon.mIconText.c_str()))) / width;
    if (GetText().empty())
    {
        mIcon.mW = iconWidth;
        mIcon.mX = mIcon.mMarginBefore != -1.0f ? mIcon.mMarginBefore : (1.0f - iconWidth) / 2.0f;
    }
    else if (mIcon.mVerticalIcon)
        LayoutVerticalIcon(iconWidth);
    else
        LayoutHorizontalIcon(iconWidth);
}

void Button::LayoutVerticalIcon(float inIconWidth)
{
    mIcon.mW = inIconWidth;
    mIcon.mH = 0.5f;
    mIcon.mX = (1.0f - inIconWidth) / 2.0f;
    mTextRelBounds = {0.0f, mTextRelBounds.getY(), 1.0f, 0.5f};
    mTextRelBounds.setY(mIcon.mTextBeforeIcon ? 0.1f : 0.45f);
    mIcon.mY = mIcon.mTextBeforeIcon ? 0.45f : 0.1f;
}

void Button::LayoutHorizontalIcon(float inIconWidth)
{
    const float width = static_cast<float>(getWidth());
    const float before = mIcon.mMarginBefore != -1.0f ? mIcon.mMarginBefore : kIconGap / width;
    const float after = mIcon.mMarginAfter != -1.0f ? mIcon.mMarginAfter : kIconGap / width;
    mIcon.mW = inIconWidth;
    if (mIcon.mTextBeforeIcon)
    {
        mTextRelBounds.setX(0.0f);
        mIcon.mX = 1.0f - inIconWidth - after;
        mTextRelBounds.setWidth(1.0f - inIconWidth - after - before);
        return;
    }
    // The icon is drawn right-aligned in its box, so the box may start at the left edge.
    mIcon.mW = std::min((1.0f - inIconWidth) / 2.0f, before) + inIconWidth;
    mTextRelBounds.setX(mIcon.mW + after);
    mTextRelBounds.setWidth(1.0f - mTextRelBounds.getX());
}
} // namespace Brevoni::JuceBrevoniLib
