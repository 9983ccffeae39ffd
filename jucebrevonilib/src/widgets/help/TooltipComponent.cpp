#include "widgets/help/TooltipComponent.h"

#include "look/AColour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kGapToTarget = 5;
// A value too long for its cell is drawn smaller, down to this share of the tag's
// font, and elided beyond: smaller than that it would no longer read.
constexpr float kSmallestTextScale = 0.75f;
} // namespace

TooltipComponent::TooltipComponent(const std::string& inName) : SmartComponent(inName)
{
    setInterceptsMouseClicks(false, true);
}

void TooltipComponent::ShowItems(const DeclarativeUI::ParamDisplayInfos& inRecords)
{
    if (inRecords.empty())
        return;
    const auto preferred = std::find_if(inRecords.begin(), inRecords.end(),
                                        [](const DeclarativeUI::ParamDisplayInfo& inRecord) { return inRecord.mPreferred; });
    const DeclarativeUI::ParamDisplayInfo& chosen = preferred != inRecords.end() ? *preferred : inRecords.front();
    const juce::Colour colour(chosen.mColour);
    SetTextColour(colour == juce::Colour(kUnsetColour) ? mDefaultTextColour : colour);
    if (chosen.mText.empty())
        return;
    mHeight = static_cast<float>(getHeight());
    const juce::String text = juce::String::fromUTF8(chosen.mText.c_str());
    const float padding = 0.7f * mHeight + ArrowInset();
    const float widest = WidestInCell();
    const float textWidth = std::ceil(mPopupFont.getStringWidthFloat(text));
    mTextFont = mPopupFont;
    if (textWidth + padding > widest && textWidth > 0.0f)
        mTextFont = mPopupFont.withHeight(mPopupFont.getHeight()
                                          * std::max(kSmallestTextScale, (widest - padding) / textWidth));
    // A text too long for the cell even at the smallest size widens the tag past the
    // cell rather than lose its end: "16050.0..." reads as no value at all.
    const float needed = std::ceil(mTextFont.getStringWidthFloat(text)) + padding;
    const float width = needed > widest ? needed : std::min(std::max(needed, 2.0f * mHeight + ArrowInset()), widest);
    setBounds(getX(), getY(), static_cast<int>(width), getHeight());
    if (mResetFlip)
        mFlipped = false;
    Place();
    mCornerRadius = 0.15f * mHeight;
    SetText(chosen.mText);
    // The tag's window bears what the tag reads, as a window's title names what it
    // holds: what reads the screen's windows, a reader or a test, learns the value
    // without reading pixels.
    if (juce::ComponentPeer* peer = getPeer())
        peer->setTitle(GetShownText());
    repaint();
}

// A tag at an offset left of its control lies in the control's cell, which has that
// margin on both sides of the control; a tag beside its control may take any width.
float TooltipComponent::WidestInCell() const
{
    if (mPopupPosition.x == INT_MAX || mPopupPosition.x > 0)
        return std::numeric_limits<float>::max();
    const int margin = -static_cast<int>(mPopupPosition.x * GetScale());
    return static_cast<float>(std::max(1, mTarget.getWidth() + 2 * margin));
}

void TooltipComponent::Place()
{
    const int width = getWidth();
    const int height = getHeight();
    if (mPopupPosition.x != INT_MAX || mPopupPosition.y != INT_MAX)
    {
        const double scale = GetScale();
        juce::Rectangle<int> bounds(mTarget.getX() + static_cast<int>(mPopupPosition.x * scale),
                                    mTarget.getY() + static_cast<int>(mPopupPosition.y * scale), width, height);
        // A tag wider than its cell stands out of it evenly on both sides.
        const int cellWidth = static_cast<int>(std::min(WidestInCell(), static_cast<float>(width)));
        bounds.translate(-(width - cellWidth) / 2, 0);
        // A tag is a window of its own: under the pointer it takes the pointer from its
        // control, whose leaving hides it. Where the pointer rests on the tag's place
        // over the control, the tag lies just below it, still in the control's cell.
        const juce::Point<int> pointer =
            juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        if (bounds.contains(pointer))
            bounds.translate(0, height);
        setBounds(bounds);
        return;
    }
    int anchorX = mTarget.getRight() + kGapToTarget;
    const int anchorY = mTarget.getY() + mTarget.getHeight() / 2;
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint({anchorX, anchorY});
    if (mFlipped || (display != nullptr && display->userArea.getRight() < anchorX + width))
    {
        mFlipped = true;
        anchorX = mTarget.getX() - kGapToTarget;
    }
    setBounds(mFlipped ? anchorX - width : anchorX, anchorY - height / 2, width, height);
}

juce::Rectangle<float> TooltipComponent::Body() const
{
    const float inset = ArrowInset();
    return {mFlipped ? 0.0f : inset, 0.0f, static_cast<float>(getWidth()) - inset, mHeight};
}

// The text laid out as the tag draws it, on one line centred in the body.
juce::GlyphArrangement TooltipComponent::ArrangeText() const
{
    const juce::Rectangle<float> body = Body().toNearestInt().toFloat();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(mTextFont, juce::String::fromUTF8(GetText().c_str()), body.getX(), body.getY(),
                         body.getWidth(), body.getHeight(), juce::Justification::centred, 1, 1.0f);
    return glyphs;
}

juce::String TooltipComponent::GetShownText() const
{
    juce::GlyphArrangement glyphs = ArrangeText();
    juce::String shown;
    for (int index = 0; index < glyphs.getNumGlyphs(); ++index)
        shown += juce::String::charToString(glyphs.getGlyph(index).getCharacter());
    return shown;
}

void TooltipComponent::PaintComponent(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float inset = ArrowInset();
    const juce::Rectangle<float> body = Body();
    const float arrowBase = mFlipped ? width - inset : inset;
    juce::Path shape;
    if (inset > 0.0f)
        shape.addTriangle(mFlipped ? width : 0.0f, mHeight / 2.0f, arrowBase, mHeight / 3.0f, arrowBase,
                          2.0f * mHeight / 3.0f);
    shape.addRoundedRectangle(body, mCornerRadius);
    // A window of its own is opaque where no compositor blends it: what the bubble
    // leaves of it (the arrow's strip, the corners) would show black.
    if (isOnDesktop() && !juce::Desktop::canUseSemiTransparentWindows())
        inGraphics.fillAll(GetBackgroundColour());
    if (!GetBackgroundColour().isTransparent())
    {
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillPath(shape);
    }
    inGraphics.setColour(GetTextColour());
    ArrangeText().draw(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib
