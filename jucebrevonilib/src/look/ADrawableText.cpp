// The text layer of ADrawable: plain, multiline, fitted and glowing text.
#include "look/ADrawable.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Fitted text is not shrunk below this height: smaller would be unreadable.
constexpr float kSmallestFittedFontHeight = 8.0f;
constexpr float kFittedFontStep = 0.1f;
constexpr int kGlowPeakAlpha = 17;
const juce::String kEllipsis("...");

int CountLines(const juce::GlyphArrangement& inGlyphs)
{
    std::set<std::int32_t> lineTops;
    for (const juce::PositionedGlyph& glyph : inGlyphs)
        lineTops.insert(Brevoni::TruncateToInt32(glyph.getTop()));
    return static_cast<int>(lineTops.size());
}

juce::Rectangle<float> GetGlyphsBounds(const juce::GlyphArrangement& inGlyphs)
{
    juce::Rectangle<float> bounds;
    bool first = true;
    for (const juce::PositionedGlyph& glyph : inGlyphs)
    {
        bounds = first ? glyph.getBounds() : bounds.getUnion(glyph.getBounds());
        first = false;
    }
    return bounds;
}

// How many glyphs stay when the text ends with an ellipsis before inOverflow, the first
// glyph that does not fit; 0 when it cannot be cut there.
int FindEllipsisCut(juce::GlyphArrangement& inGlyphs, int inOverflow, float inCutEdge)
{
    if (inGlyphs.getGlyph(inOverflow - 1).getRight() < inCutEdge)
        return inOverflow;
    for (int index = inOverflow - 1; index >= 0; --index)
    {
        const juce::PositionedGlyph& glyph = inGlyphs.getGlyph(index);
        if (glyph.isWhitespace() && glyph.getRight() < inCutEdge)
            return index;
    }
    return 0;
}

void CutWithEllipsis(juce::GlyphArrangement& ioGlyphs, const juce::Font& inFont, juce::Rectangle<int> inBox)
{
    const float limit = ioGlyphs.getGlyph(0).getTop() + static_cast<float>(inBox.getHeight());
    int overflow = 0;
    while (overflow < ioGlyphs.getNumGlyphs() && ioGlyphs.getGlyph(overflow).getBounds().getBottom() <= limit)
        ++overflow;
    if (overflow == ioGlyphs.getNumGlyphs() || overflow == 0)
        return;
    const int ellipsisWidth = static_cast<int>(std::ceil(inFont.getStringWidthFloat(kEllipsis)));
    const float cutEdge = static_cast<float>(inBox.getRight() - ellipsisWidth);
    const int kept = FindEllipsisCut(ioGlyphs, overflow, cutEdge);
    // An ellipsis after a single glyph says less than the glyph alone.
    if (kept <= 1)
        return;
    const juce::PositionedGlyph last = ioGlyphs.getGlyph(kept - 1);
    ioGlyphs.removeRangeOfGlyphs(kept, -1);
    ioGlyphs.addCurtailedLineOfText(inFont, kEllipsis, last.getRight(), last.getBaselineY(), 1.0e10f, false);
}
} // namespace

juce::Font ADrawable::GetPaintFont() const
{
    if (mResizeFont && mRelFontSize >= 0.0f)
        return mFont.withPointHeight(PixelHeight() * mRelFontSize);
    return mFont;
}

juce::Rectangle<int> ADrawable::GetTextBox() const
{
    const float parentWidth = static_cast<float>(mParentBounds.getWidth());
    const float parentHeight = static_cast<float>(mParentBounds.getHeight());
    const float x = (mRelBounds.getX() + mTextRelBounds.getX()) * parentWidth;
    const float y = (mRelBounds.getY() + mTextRelBounds.getY()) * parentHeight;
    const float width = mTextRelBounds.getWidth() > 0.0f ? PixelWidth() * mTextRelBounds.getWidth()
                                                         : PixelWidth() - parentWidth * mTextRelBounds.getX();
    const float height = mTextRelBounds.getHeight() > 0.0f ? PixelHeight() * mTextRelBounds.getHeight()
                                                           : PixelHeight() - parentHeight * mTextRelBounds.getY();
    return {Brevoni::TruncateToInt32(x), Brevoni::TruncateToInt32(y), Brevoni::TruncateToInt32(width),
            Brevoni::TruncateToInt32(height)};
}

std::string ADrawable::GetDisplayedText() const
{
    std::string text = mText;
    if (mUppercase)
    {
        // ASCII only: the bytes of other UTF-8 characters must stay as they are.
        for (char& character : text)
        {
            if (character >= 'a' && character <= 'z')
                character = static_cast<char>(character - 'a' + 'A');
        }
    }
    return text;
}

void ADrawable::DrawTextAndGlow(juce::Graphics& inGraphics, bool inUseEllipsis)
{
    if (mText.empty() || !mTextDisplay)
        return;
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    inGraphics.setColour(mTextColour);
    const juce::String text = juce::String::fromUTF8(GetDisplayedText().c_str());
    const juce::Rectangle<int> box = GetTextBox();
    const juce::Font font = GetReadableFont(GetPaintFont(), text, box);
    inGraphics.setFont(font);
    if (mTextRotation != 0.0f)
    {
        const int pivotX = box.getX() + (mTextRotateLeft ? 0 : box.getWidth() / 2);
        const int pivotY = box.getY() + (mTextRotateLeft ? 0 : box.getHeight() / 2);
        inGraphics.addTransform(juce::AffineTransform::rotation(mTextRotation, static_cast<float>(pivotX),
                                                                static_cast<float>(pivotY)));
    }
    if (mMultiline)
    {
        const MultilineLayout layout = LayoutMultilineText(text, box, inUseEllipsis);
        layout.mGlyphs.draw(inGraphics, juce::AffineTransform::translation(0.0f, layout.mVerticalOffset));
    }
    else if (mFitted)
    {
        DrawFittedText(inGraphics, font, text, box);
    }
    else if (mTextGlow && mTextColour.getAlpha() != 0)
    {
        DrawGlowingText(inGraphics, font, text, box);
    }
    else
    {
        inGraphics.drawText(text, box, juce::Justification(mJustification), inUseEllipsis);
    }
}

// A panel shrunk to fit a small room draws its text as high as its size does, as far
// as the text's box holds that height: small captions stay readable. A text that then
// runs wider than its box is squeezed, as fitted text is, and made lower only past the
// squeeze fitted text allows, so that it keeps within the box and nothing whole is cut.
// Texts of several lines or turned keep the shrunk font: their boxes were laid out for
// it.
juce::Font ADrawable::GetReadableFont(const juce::Font& inFont, const juce::String& inText,
                                      juce::Rectangle<int> inBox) const
{
    if (!(mRoomShrink > 0.0f && mRoomShrink < 1.0f) || mMultiline || mTextRotation != 0.0f
        || inText.containsAnyOf("\r\n"))
        return inFont;
    const float height = std::min(inFont.getHeight() / mRoomShrink, static_cast<float>(inBox.getHeight()));
    const float boxWidth = static_cast<float>(inBox.getWidth());
    if (!(height > inFont.getHeight()) || inFont.getStringWidthFloat(inText) > boxWidth)
        return inFont;
    juce::Font readable = inFont.withHeight(height);
    const float fill = boxWidth / readable.getStringWidthFloat(inText);
    if (fill < 1.0f)
    {
        const float squeeze = std::max(fill, juce::Font::getDefaultMinimumHorizontalScaleFactor());
        readable.setHeight(height * fill / squeeze);
        readable.setHorizontalScale(inFont.getHorizontalScale() * squeeze);
    }
    return readable;
}

void ADrawable::AddFittedText(juce::GlyphArrangement& ioGlyphs, const juce::Font& inFont, const juce::String& inText,
                              juce::Rectangle<int> inBox) const
{
    ioGlyphs.addFittedText(inFont, inText, static_cast<float>(inBox.getX()), static_cast<float>(inBox.getY()),
                           static_cast<float>(inBox.getWidth()), static_cast<float>(inBox.getHeight()),
                           juce::Justification(mJustification), mFittedMaxLines, mFittedMinHorizontalScale);
}

// The layout keeps the text's own line breaks whatever the line limit; a smaller font
// lets wrapped lines join until the text keeps to the limit.
void ADrawable::DrawFittedText(juce::Graphics& inGraphics, juce::Font inFont, const juce::String& inText,
                               juce::Rectangle<int> inBox) const
{
    juce::GlyphArrangement glyphs;
    AddFittedText(glyphs, inFont, inText, inBox);
    while (CountLines(glyphs) > mFittedMaxLines && inFont.getHeight() > kSmallestFittedFontHeight)
    {
        glyphs.clear();
        inFont.setHeight(inFont.getHeight() - kFittedFontStep);
        AddFittedText(glyphs, inFont, inText, inBox);
    }
    glyphs.draw(inGraphics);
}

void ADrawable::DrawGlowingText(juce::Graphics& inGraphics, const juce::Font& inFont, const juce::String& inText,
                                juce::Rectangle<int> inBox) const
{
    juce::GlyphArrangement glyphs;
    AddFittedText(glyphs, inFont, inText, inBox);
    juce::Path outlines;
    glyphs.createPath(outlines);
    // The glow fades out over half the box's height.
    StrokeGlowLayers(inGraphics, outlines, mTextColour, kGlowPeakAlpha, static_cast<float>(inBox.getHeight()) * 0.5f,
                     1.0f);
    inGraphics.setColour(mTextColour);
    inGraphics.fillPath(outlines);
}

ADrawable::MultilineLayout ADrawable::LayoutMultilineText(const juce::String& inText, juce::Rectangle<int> inBox,
                                                          bool inUseEllipsis) const
{
    const juce::Font font = GetPaintFont();
    MultilineLayout layout;
    layout.mGlyphs.addJustifiedText(font, inText, static_cast<float>(inBox.getX()), 0.0f,
                                    static_cast<float>(inBox.getWidth()), juce::Justification(mJustification));
    if (inUseEllipsis && layout.mGlyphs.getNumGlyphs() > 0)
        CutWithEllipsis(layout.mGlyphs, font, inBox);

    const juce::Rectangle<float> bounds = GetGlyphsBounds(layout.mGlyphs);
    const float toTop = static_cast<float>(inBox.getY()) - bounds.getY();
    const int spare = inBox.getHeight() - Brevoni::TruncateToInt32(bounds.getHeight());
    const juce::Justification justification(mJustification);
    if (justification.testFlags(juce::Justification::bottom))
        layout.mVerticalOffset = static_cast<float>(spare) + toTop;
    else if (justification.testFlags(juce::Justification::verticallyCentred))
        layout.mVerticalOffset = static_cast<float>(spare / 2) + toTop;
    else
        layout.mVerticalOffset = toTop;
    return layout;
}

juce::Rectangle<float> ADrawable::GetMultilineTextBounds() const
{
    const MultilineLayout layout
        = LayoutMultilineText(juce::String::fromUTF8(GetDisplayedText().c_str()), GetTextBox(), false);
    return GetGlyphsBounds(layout.mGlyphs).translated(0.0f, layout.mVerticalOffset);
}
} // namespace Brevoni::JuceBrevoniLib
