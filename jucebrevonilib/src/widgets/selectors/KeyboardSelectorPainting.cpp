#include "widgets/selectors/KeyboardSelector.h"
#include "widgets/keyboards/KeyRegionFills.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// Each part is cut out of the clip once drawn, so that what lies under it (the white
// keys under the black ones and the marker) is never painted over it.
void KeyboardSelector::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (mWhiteCount == 0)
        return;
    if (mAttributes.mHideWhenAllAvailable && ShownLow() <= mAttributes.mFirstKey
        && ShownHigh() >= mAttributes.mFirstKey + mAttributes.mNbKeys)
        return;
    const juce::Graphics::ScopedSaveState state(inGraphics);
    PaintRootMarker(inGraphics);
    PaintBlackKeys(inGraphics);
    PaintZoneLines(inGraphics);
    PaintWhiteKeys(inGraphics);
}

juce::Colour KeyboardSelector::BlackColour(int inNote) const
{
    const bool zone = InZone(inNote);
    if (IsPressed(inNote))
        return zone ? mAttributes.mBlackPressedActive : mAttributes.mBlackPressedInactive;
    return zone ? mAttributes.mBlackActive : mAttributes.mBlackInactive;
}

juce::Colour KeyboardSelector::WhiteColour(int inNote) const
{
    const bool zone = InZone(inNote);
    if (IsPressed(inNote))
        return zone ? mAttributes.mWhitePressedActive : mAttributes.mWhitePressedInactive;
    return zone ? mAttributes.mWhiteActive : mAttributes.mWhiteInactive;
}

void KeyboardSelector::PaintRootMarker(juce::Graphics& inGraphics) const
{
    if (mRootMarker.isEmpty())
        return;
    // The marker can reach over the root's neighbours: each part takes the colour of
    // the key under it.
    for (int note = mRoot - 1; note <= mRoot + 1; ++note)
    {
        if (!OnKeyboard(note))
            continue;
        const juce::Rectangle<int> part = mRootMarker.getIntersection(mKeys[std::size_t(note)]);
        if (part.isEmpty())
            continue;
        inGraphics.setColour(InZone(note) ? mAttributes.mRootActive : mAttributes.mRootInactive);
        inGraphics.fillRect(part);
        inGraphics.excludeClipRegion(part);
    }
}

void KeyboardSelector::PaintBlackContour(juce::Graphics& inGraphics, int inNote) const
{
    const juce::Rectangle<int> key = mKeys[std::size_t(inNote)];
    juce::RectangleList<int> contour(key.expanded(1));
    contour.subtract(key);
    // The side towards the rest of the zone (or away from it) stays open.
    const int away = InZone(inNote) == (inNote <= (ShownLow() + ShownHigh()) / 2) ? inNote + 1 : inNote - 1;
    if (OnKeyboard(away))
        contour.subtract(mKeys[std::size_t(away)]);
    inGraphics.setColour(InZone(inNote) ? mAttributes.mWhiteActive : mAttributes.mWhiteInactive);
    inGraphics.fillRectList(contour);
}

void KeyboardSelector::PaintBlackKeys(juce::Graphics& inGraphics) const
{
    int firstInZone = -1;
    int lastInZone = -1;
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
        if (!IsWhite(note) && InZone(note))
        {
            firstInZone = firstInZone < 0 ? note : firstInZone;
            lastInZone = note;
        }
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
    {
        if (IsWhite(note))
            continue;
        const juce::Rectangle<int> key = mKeys[std::size_t(note)];
        const juce::Colour colour = BlackColour(note);
        if (mAttributes.mFillBlackNotes)
        {
            inGraphics.setColour(colour);
            inGraphics.fillRect(key);
        }
        else
        {
            inGraphics.setColour(InZone(note) ? mAttributes.mBlackActive : mAttributes.mBlackInactive);
            inGraphics.drawRect(key, 1);
            const juce::Colour inside = IsPressed(note) ? colour
                                        : InZone(note)  ? mAttributes.mWhiteActive
                                                        : mAttributes.mWhiteInactive;
            inGraphics.setColour(inside);
            inGraphics.fillRect(key.reduced(1, mAttributes.mBlackInset));
        }
        const bool edge = note == firstInZone || note == lastInZone || (note < ShownLow() && note + 2 >= ShownLow())
                          || (note > ShownHigh() && note - 2 <= ShownHigh());
        if (mAttributes.mBlackActiveContour && edge)
        {
            PaintBlackContour(inGraphics, note);
            inGraphics.excludeClipRegion(key.expanded(1));
        }
        inGraphics.excludeClipRegion(key);
    }
}

int KeyboardSelector::WhiteIndex(int inNote) const
{
    int index = 0;
    for (int note = mAttributes.mFirstKey; note < inNote; ++note)
        index += IsWhite(note) ? 1 : 0;
    return index;
}

void KeyboardSelector::PaintZoneLines(juce::Graphics& inGraphics) const
{
    const int low = ShownLow();
    const int high = ShownHigh();
    if (high < mAttributes.mFirstKey || low < mAttributes.mFirstKey || low > high)
        return;
    int firstWhite = low;
    while (firstWhite <= LastKey() && !IsWhite(firstWhite))
        ++firstWhite;
    int lastWhite = std::min<int>(high, LastKey());
    while (lastWhite >= mAttributes.mFirstKey && !IsWhite(lastWhite))
        --lastWhite;
    if (firstWhite > LastKey() || lastWhite < firstWhite)
        return;
    const int left = static_cast<int>(std::floor(static_cast<float>(WhiteIndex(firstWhite)) * mWhiteWidth));
    const int right = static_cast<int>(std::ceil(static_cast<float>(WhiteIndex(lastWhite) + 1) * mWhiteWidth));
    inGraphics.setColour(mAttributes.mBlackActive);
    for (const int y : {0, getHeight() - 1})
    {
        const juce::Rectangle<int> line(left, y, right - left, 1);
        inGraphics.fillRect(line);
        inGraphics.excludeClipRegion(line);
    }
}

// The keys out of the zone and those in it fill as two regions (the black keys are
// clipped out by now); pressed keys and the key borders paint over them.
void KeyboardSelector::PaintWhiteKeys(juce::Graphics& inGraphics) const
{
    const auto first = static_cast<std::uint8_t>(mAttributes.mFirstKey);
    const auto last = static_cast<std::uint8_t>(LastKey());
    const auto low = static_cast<std::uint8_t>(ShownLow());
    const auto high = static_cast<std::uint8_t>(ShownHigh());
    inGraphics.setColour(mAttributes.mWhiteInactive);
    FillKeysOutsideRange(inGraphics, first, last, mKeys, low, high);
    inGraphics.setColour(mAttributes.mWhiteActive);
    FillKeysInsideRange(inGraphics, first, last, mKeys, low, high);
    int previous = -1;
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
    {
        if (!IsWhite(note))
            continue;
        const juce::Rectangle<int> key = mKeys[std::size_t(note)];
        if (IsPressed(note))
        {
            inGraphics.setColour(WhiteColour(note));
            inGraphics.fillRect(key.withTrimmedLeft(1));
        }
        const bool cBorder = note % 12 == 0 && !mAttributes.mCBorder.isTransparent();
        const bool zone = InZone(note) || (previous >= 0 && InZone(previous));
        inGraphics.setColour(cBorder ? mAttributes.mCBorder
                             : zone  ? mAttributes.mBlackActive
                                     : mAttributes.mBlackInactive);
        inGraphics.fillRect(key.withWidth(1));
        previous = note;
    }
    inGraphics.setColour(InZone(LastKey()) ? mAttributes.mBlackActive : mAttributes.mBlackInactive);
    inGraphics.fillRect(getWidth() - 1, 0, 1, getHeight());
    inGraphics.setColour(mAttributes.mBlackInactive);
    inGraphics.fillRect(0, 0, getWidth(), 1);
    inGraphics.fillRect(0, getHeight() - 1, getWidth(), 1);
}
} // namespace Brevoni::JuceBrevoniLib
