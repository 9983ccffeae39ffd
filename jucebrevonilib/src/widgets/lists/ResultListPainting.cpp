// How a result list draws its rows.
#include "widgets/lists/ResultList.h"

#include "look/AFont.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kSeparatorAlpha = 0.1f;
constexpr float kIconScale = 1.5f;
const char* const kIconFont = "fontawesome-webfont.ttf";

juce::Colour HalfAlpha(juce::Colour inColour)
{
    return inColour.withAlpha(static_cast<juce::uint8>(inColour.getAlpha() / 2));
}

juce::Colour SeparatorColour(juce::Colour inText)
{
    const int alpha = std::min(255, juce::roundToInt(inText.getAlpha() * kSeparatorAlpha));
    return inText.withAlpha(static_cast<juce::uint8>(alpha));
}
} // namespace

juce::Font ResultList::GetRowFont() const
{
    return mRowFont.withPointHeight(static_cast<float>(getWidth()) * mAttributes.mFontSize);
}

void ResultList::LoadFonts()
{
    mRowFont = AFont::GetInstance()->GetFont(mAttributes.mFontName);
    if (!mAttributes.mNonClickableIcon.empty())
        mIconFont = AFont::GetInstance()->GetFont(kIconFont);
}

void ResultList::PaintComponent(juce::Graphics& inGraphics)
{
    if (!mLoaded)
        return;
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(inGraphics.getClipBounds());
    const juce::Font font = GetRowFont();
    const int h = GetRowHeight();
    const int last = GetLastVisibleRow();
    for (int32_t row = GetFirstVisibleRow(); row < last; ++row)
        if (inGraphics.clipRegionIntersects({0, row * h, getWidth(), h}))
            PaintRow(inGraphics, row, font);
}

void ResultList::PaintRow(juce::Graphics& inGraphics, int32_t inRow, const juce::Font& inFont)
{
    const int h = GetRowHeight();
    const juce::Rectangle<int> area(GetPadding(), inRow * h, getWidth(), h);
    const bool selected = IsSelected(inRow);
    const bool highlighted = inRow == GetHoveredRow() || inRow == mActiveRow;
    if (selected || highlighted)
    {
        inGraphics.setColour(selected ? mAttributes.mBgActiveColour : mAttributes.mBgHoverColour);
        inGraphics.fillRect(area);
    }
    inGraphics.setColour(SeparatorColour(mTextColour));
    inGraphics.fillRect(area.getX(), area.getBottom() - 1, area.getWidth(), 1);

    juce::Colour first = selected ? mAttributes.mTextActiveColour
                         : highlighted ? mAttributes.mTextHoverColour
                                       : mTextColour;
    juce::Colour others = selected || highlighted ? first : mAttributes.mTextGreyColour;
    const float pointHeight = inFont.getHeightInPoints();
    inGraphics.setFont(inFont);
    if (!IsRowSelectable(inRow))
    {
        first = HalfAlpha(first);
        others = HalfAlpha(first);
        if (!mAttributes.mNonClickableIcon.empty() && !mColumns.empty())
            PaintNonClickableIcon(inGraphics, area, inFont.withPointHeight(pointHeight * kIconScale), first);
    }
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        const ColumnDesc& desc = mColumns[column];
        const int offset = inRow == mScrollingRow ? GetTextOffset(static_cast<int>(column)) : 0;
        inGraphics.setFont(inFont);
        inGraphics.setColour(column == 0 ? first : others);
        inGraphics.drawText(juce::String::fromUTF8(GetRowText(inRow, static_cast<int>(column)).c_str()),
                            desc.mTextX + offset, area.getY(), desc.mTextWidth - offset - h, h,
                            juce::Justification(desc.mJustification), true);
    }
}

void ResultList::PaintNonClickableIcon(juce::Graphics& inGraphics, juce::Rectangle<int> inRow,
                                       const juce::Font& inFont, juce::Colour inColour)
{
    const ColumnDesc& column = mColumns.front();
    const juce::Font icon = mIconFont.withPointHeight(inFont.getHeightInPoints());
    inGraphics.setFont(icon);
    inGraphics.setColour(inColour);
    inGraphics.drawText(juce::String::fromUTF8(mAttributes.mNonClickableIcon.c_str()), column.mTextX, inRow.getY(),
                        column.mTextWidth - inRow.getHeight(), inRow.getHeight(), juce::Justification::centredRight,
                        false);
}
} // namespace Brevoni::JuceBrevoniLib
