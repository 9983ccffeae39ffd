#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using namespace TestSupport;

namespace
{
using DrawableText = DrawableTest;

// Runs of inked rows: one for each line of capital letters.
int CountInkBands(const juce::Image& inImage)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < inImage.getHeight(); ++y)
    {
        bool inked = false;
        for (int x = 0; x < inImage.getWidth() && !inked; ++x)
            inked = IsInked(inImage, x, y);
        bands += inked && !inBand ? 1 : 0;
        inBand = inked;
    }
    return bands;
}

juce::Rectangle<int> InkBounds(const juce::Image& inImage)
{
    juce::Rectangle<int> bounds;
    bool first = true;
    for (int y = 0; y < inImage.getHeight(); ++y)
    {
        for (int x = 0; x < inImage.getWidth(); ++x)
        {
            if (!IsInked(inImage, x, y))
                continue;
            bounds = first ? juce::Rectangle<int>(x, y, 1, 1) : bounds.getUnion({x, y, 1, 1});
            first = false;
        }
    }
    return bounds;
}

std::string GlyphText(const juce::GlyphArrangement& inGlyphs)
{
    juce::String text;
    for (const juce::PositionedGlyph& glyph : inGlyphs)
        text += juce::String::charToString(glyph.getCharacter());
    return text.toStdString();
}

TEST_F(DrawableText, FittedTextShrinksUntilItKeepsToItsLines)
{
    // At 30 points the first line wraps, which makes three lines of two.
    const std::string text = "AAAA BBBB\nCCCC";
    LookComponent twoLines(100, 120);
    Read(twoLines.mLook, "fitted-text", true);
    twoLines.mLook.SetText(text);
    EXPECT_EQ(CountInkBands(twoLines.Snapshot()), 2);

    LookComponent threeLines(100, 120);
    Read(threeLines.mLook, "fitted-three", true);
    threeLines.mLook.SetText(text);
    EXPECT_EQ(CountInkBands(threeLines.Snapshot()), 3);

    // Lines the text itself breaks cannot be joined: the font stops shrinking at 8 pixels.
    twoLines.mLook.SetText("A\nB\nC");
    const juce::Image snapshot = twoLines.Snapshot();
    EXPECT_EQ(CountInkBands(snapshot), 3);
    EXPECT_LE(InkBounds(snapshot).getHeight(), 3 * 8);
}

TEST_F(DrawableText, GlowingTextStrokesOnceForEveryPixelOfHalfItsBox)
{
    InspectableDrawable drawable("glow");
    drawable.SetParentBounds(100, 20);
    Read(drawable, "glowing-text", true);
    juce::Image canvas = Canvas(100, 20);
    FillRecorder recorder(canvas);
    {
        juce::Graphics graphics(recorder);
        drawable.DrawTextAndGlow(graphics, false);
    }
    // Eleven glow strokes (widths 11 down to 1), then the glyphs themselves.
    ASSERT_EQ(recorder.mFillAlphas.size(), 12u);
    for (std::size_t stroke = 0; stroke < 11; ++stroke)
        EXPECT_LE(recorder.mFillAlphas[stroke], 17) << "stroke " << stroke;
    EXPECT_EQ(recorder.mFillAlphas.back(), 255);

    // A clear text colour draws the plain text, which is clear too.
    drawable.SetTextColour(juce::Colours::transparentBlack);
    FillRecorder clear(Canvas(100, 20));
    {
        juce::Graphics graphics(clear);
        drawable.DrawTextAndGlow(graphics, false);
    }
    EXPECT_LE(clear.mFillAlphas.size(), 1u);
}

TEST_F(DrawableText, NothingIsDrawnWithoutTextOrDisplay)
{
    InspectableDrawable drawable("none");
    drawable.SetParentBounds(100, 20);
    for (const bool display : {true, false})
    {
        drawable.SetText(display ? "" : "hidden");
        drawable.mTextDisplay = display;
        juce::Image canvas = Canvas(100, 20);
        FillRecorder recorder(canvas);
        juce::Graphics graphics(recorder);
        graphics.setColour(juce::Colours::red);
        drawable.DrawTextAndGlow(graphics, false);
        EXPECT_TRUE(recorder.mFillAlphas.empty());
        EXPECT_EQ(recorder.getFont(), juce::Font());
    }
}

TEST_F(DrawableText, TheFontKeepsItsShareOfTheDrawableHeight)
{
    for (const bool resize : {true, false})
    {
        InspectableDrawable drawable("font");
        drawable.SetParentBounds(100, 30);
        drawable.SetFont(juce::Font().withPointHeight(15.0f));
        drawable.mResizeFont = resize;
        drawable.SetParentBounds(100, 60);
        EXPECT_NEAR(drawable.GetPaintFont().getHeightInPoints(), resize ? 30.0f : 15.0f, 0.01f);
    }
}

TEST_F(DrawableText, UpperCaseTouchesAsciiLettersOnly)
{
    InspectableDrawable drawable("upper");
    drawable.SetText("abc \xC3\xA9t\xC3\xA9 z");
    drawable.mUppercase = true;
    EXPECT_EQ(drawable.GetDisplayedText(), "ABC \xC3\xA9T\xC3\xA9 Z");
}

TEST_F(DrawableText, RotationTurnsAboutTheBoxCentreOrItsCorner)
{
    LookComponent centred(200, 200);
    Read(centred.mLook, "rotated", true);
    const juce::Rectangle<int> turned = InkBounds(centred.Snapshot());
    // Upright now, and still about the box's centre (150, 150).
    EXPECT_GT(turned.getHeight(), turned.getWidth());
    EXPECT_NEAR(turned.getCentreX(), 150, 8);
    EXPECT_NEAR(turned.getCentreY(), 150, 8);

    LookComponent cornered(200, 200);
    Read(cornered.mLook, "rotated-about-corner", true);
    const juce::Rectangle<int> aboutCorner = InkBounds(cornered.Snapshot());
    EXPECT_GT(aboutCorner.getHeight(), aboutCorner.getWidth());
    EXPECT_LE(aboutCorner.getRight(), 100);
    EXPECT_GE(aboutCorner.getY(), 100);
}

TEST_F(DrawableText, MultilineTextEndsWithAnEllipsisWhereItOverflows)
{
    InspectableDrawable drawable("lines");
    drawable.SetParentBounds(70, 40);
    Read(drawable, "multiline", true);
    const juce::Font font = drawable.GetPaintFont();
    // Two lines' room.
    const juce::Rectangle<int> box(0, 0, 70, static_cast<int>(font.getHeight() * 2.5f));
    const juce::String text(drawable.GetText());

    const ADrawable::MultilineLayout whole = drawable.LayoutMultilineText(text, box, false);
    const ADrawable::MultilineLayout cut = drawable.LayoutMultilineText(text, box, true);
    const std::string cutText = GlyphText(cut.mGlyphs);
    ASSERT_GT(cutText.size(), 3u);
    EXPECT_EQ(cutText.substr(cutText.size() - 3), "...");
    EXPECT_LT(cut.mGlyphs.getNumGlyphs(), whole.mGlyphs.getNumGlyphs());
    // Cut at a word: what stays before the ellipsis is whole words of the text.
    const std::string kept = juce::String(cutText.substr(0, cutText.size() - 3)).trimEnd().toStdString();
    EXPECT_EQ(std::string(drawable.GetText()).rfind(kept, 0), 0u);
    EXPECT_EQ(std::string(drawable.GetText())[kept.size()], ' ');
    for (const juce::PositionedGlyph& glyph : cut.mGlyphs)
        EXPECT_LE(glyph.getBounds().getBottom() + cut.mVerticalOffset, static_cast<float>(box.getBottom()) + 0.01f);
}

TEST_F(DrawableText, MultilineTextSitsOnTheBottomOrInTheMiddle)
{
    InspectableDrawable drawable("lines");
    drawable.SetParentBounds(200, 101);
    drawable.SetFont(juce::Font(20.0f));
    drawable.SetText("two\nlines");
    drawable.mMultiline = true;

    drawable.mJustification = juce::Justification::bottomLeft;
    const juce::Rectangle<float> bottom = drawable.GetMultilineTextBounds();
    EXPECT_EQ(static_cast<int>(bottom.getHeight()), 40);
    EXPECT_NEAR(bottom.getBottom(), 101.0f, 1.0f);

    drawable.mJustification = juce::Justification::centredLeft;
    const juce::Rectangle<float> middle = drawable.GetMultilineTextBounds();
    // 61 spare pixels: 30 above, the odd one below.
    EXPECT_FLOAT_EQ(middle.getY(), 30.0f);

    drawable.mJustification = juce::Justification::topLeft;
    EXPECT_FLOAT_EQ(drawable.GetMultilineTextBounds().getY(), 0.0f);
}
} // namespace
