// The items of a filter list: how each is made, with the look the list describes for
// them, and how they are laid out in columns or flowing rows as the list is rescaled.
#include "PresetBrowser/search/SmartFilledComponent.h"

#include "DeclarativeUI/signals/OnDemandSignal.h"
#include "look/DrawableImage.h"
#include "look/DrawableLine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Room for the label's margins, and for an icon glyph beside it.
constexpr int kTextMargin = 10;
constexpr int kIconMargin = 18;

// A copy of a drawn look that can move itself onto a parent of another size, keeping
// its place and size in pixels. Lengths and font sizes are relative to the look's own
// size, which stays.
template <typename Look>
class RebasedLook : public Look
{
public:
    RebasedLook(const Look& inLook, int inWidth, int inHeight) : Look(inLook)
    {
        const float x = static_cast<float>(this->mParentBounds.getWidth()) / static_cast<float>(inWidth);
        const float y = static_cast<float>(this->mParentBounds.getHeight()) / static_cast<float>(inHeight);
        const juce::Rectangle<float> place = this->mRelBounds;
        this->mRelBounds = {place.getX() * x, place.getY() * y, place.getWidth() * x, place.getHeight() * y};
        this->mTextRelBounds.setPosition(this->mTextRelBounds.getX() * x, this->mTextRelBounds.getY() * y);
        this->SetParentBounds(inWidth, inHeight);
    }
};

class RebasedLine : public DrawableLine
{
public:
    RebasedLine(const DrawableLine& inLine, int inWidth, int inHeight) : DrawableLine(inLine)
    {
        const float x = static_cast<float>(mParentBounds.getWidth()) / static_cast<float>(inWidth);
        const float y = static_cast<float>(mParentBounds.getHeight()) / static_cast<float>(inHeight);
        mRelPoints = {mRelPoints.mX1 * x, mRelPoints.mX2 * x, mRelPoints.mY1 * y, mRelPoints.mY2 * y};
        mArrowWidth *= x;
        mArrowLength *= y;
        SetParentBounds(inWidth, inHeight);
    }
};

std::unique_ptr<IDrawable> RebasedOnCell(const IDrawable& inDecoration, int inWidth, int inHeight)
{
    if (inWidth <= 0 || inHeight <= 0 || inDecoration.GetParentBounds().isEmpty())
        return DeclarativeUI::SmartComponent::CopyDrawable(&inDecoration);
    if (const auto* image = dynamic_cast<const DrawableImage*>(&inDecoration))
        return std::make_unique<RebasedLook<DrawableImage>>(*image, inWidth, inHeight);
    if (const auto* look = dynamic_cast<const ADrawable*>(&inDecoration))
        return std::make_unique<RebasedLook<ADrawable>>(*look, inWidth, inHeight);
    if (const auto* line = dynamic_cast<const DrawableLine*>(&inDecoration))
        return std::make_unique<RebasedLine>(*line, inWidth, inHeight);
    return DeclarativeUI::SmartComponent::CopyDrawable(&inDecoration);
}
} // namespace

// In columns a decoration's place in the description is its place in the first cell:
// it keeps that place on a parent of one cell's size, which is what every item is.
void SmartFilledComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mDecorations = std::move(mExtraDrawables);
    mExtraDrawables.clear();
    const int columns = mStyle.mElementsPerRow;
    if (columns <= 0)
        return;
    const int cell = static_cast<int>((getWidth() - (columns - 1) * mStyle.mPadding * mScale) / columns);
    for (auto& decoration : mDecorations)
        decoration = RebasedOnCell(*decoration, cell, mStyle.mItemHeight);
}

std::unique_ptr<FilterItem> SmartFilledComponent::CreateItem(std::size_t inPosition)
{
    auto item = std::make_unique<FilterItem>(getName().toStdString() + " filters button " + std::to_string(inPosition),
                                             false);
    const int height = static_cast<int>(static_cast<float>(mStyle.mItemHeight) * mScale);
    item->setSize(height, height);
    // The list's declared font: its painted one follows its own, not the items', height.
    item->SetFont(mFont.withHeight(mFont.getHeight() * mScale));
    item->SetTextColour(mTextColour);
    item->UpdateAfterChildrenLoading();
    if (mStyle.mIcon.mHasIcon)
        item->SetIconAttributes(mStyle.mIcon);
    ToggleAttributes toggle;
    toggle.mImageOn = mStyle.mImageOn;
    toggle.mImageOff = mStyle.mImageOff;
    toggle.mImageHoverOn = mStyle.mImageOnHover.empty() ? mStyle.mImageOn : mStyle.mImageOnHover;
    toggle.mImageHoverOff = mStyle.mImageOffHover.empty() ? mStyle.mImageOff : mStyle.mImageOffHover;
    toggle.mImageDisable = mStyle.mImageDisabled;
    toggle.mTextActive = IsUnsetColour(mStyle.mActiveTextColour) ? mTextColour : mStyle.mActiveTextColour;
    toggle.mTextHover = mStyle.mHoverTextColour;
    toggle.mBackgroundActive = mStyle.mActiveColour;
    toggle.mBorderActive = mStyle.mActiveTextColour;
    item->SetToggleAttributes(toggle);
    item->SetTextColorInactive(mTextColour);
    item->SetTextColorActive(toggle.mTextActive);
    item->SetBackgroundColours(mStyle.mBackgroundColour, mStyle.mActiveColour);
    item->SetHoverColour(mStyle.mHoverColour);
    item->SetDisabledColour(mStyle.mDisabledColour);
    item->setRepaintsOnMouseActivity(mStyle.mHoverColour.getAlpha() != 0);
    item->SetJustification(GetJustification());
    item->SetDisplayLimit(mStyle.mLabelLimit);
    if (mRenameLength > 0)
        item->SetInputRestrictions(mRenameLength, mRenameCharacters);
    for (const auto& decoration : mDecorations)
        item->AddDrawable(CopyDrawable(decoration.get()));
    item->ResizeDrawables();
    item->AddListener(this);
    addAndMakeVisible(item.get());
    return item;
}

void SmartFilledComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (!mInitialised || mLayingOut)
        return;
    mScale = static_cast<float>(getWidth()) / mInitialWidth;
    const int height = static_cast<int>(static_cast<float>(mStyle.mItemHeight) * mScale);
    for (const auto& item : mItems)
    {
        item->setSize(height, height);
        item->UpdateIconLayout();
    }
    Relayout();
}

void SmartFilledComponent::Relayout()
{
    const bool wasLayingOut = mLayingOut;
    mLayingOut = true;
    mRowCount = mStyle.mElementsPerRow > 0 ? LayoutInColumns(mStyle.mElementsPerRow) : LayoutFlow();
    const float rows = static_cast<float>(mRowCount);
    const int height
        = mRowCount > 0
              ? static_cast<int>((static_cast<float>(mStyle.mPadding) * (rows + 1.0f) + rows * mStyle.mItemHeight) * mScale)
              : static_cast<int>(mScale);
    setBounds(getX(), getY(), getWidth(), height);
    DeclarativeUI::Emit(mReorganized);
    mLayingOut = wasLayingOut;
}

int SmartFilledComponent::LayoutInColumns(int inColumns)
{
    const double width = getWidth();
    double gap = std::max(mStyle.mPadding * static_cast<double>(mScale), 1.0);
    const int column = static_cast<int>((width - (inColumns - 1) * gap) / inColumns);
    if (inColumns > 1)
        gap = (width - inColumns * column) / (inColumns - 1);
    const double itemHeight = mStyle.mItemHeight * static_cast<double>(mScale);
    int placed = 0;
    for (std::size_t index = 0; index < mShownCount; ++index)
    {
        FilterItem& item = *mItems[index];
        if (!item.isVisible())
            continue;
        const int x = placed % inColumns;
        const int row = placed / inColumns;
        item.setBounds(static_cast<int>((column + gap) * x), static_cast<int>(row * itemHeight + row * gap), column,
                       static_cast<int>(itemHeight));
        OnItemPlaced(static_cast<std::int32_t>(index));
        ++placed;
    }
    return (placed + inColumns - 1) / inColumns;
}

int SmartFilledComponent::FlowWidth(const FilterItem& inItem) const
{
    const juce::Font font = inItem.GetScaledFont();
    int width = static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(inItem.GetText().c_str()))))
                + kTextMargin;
    const IconAttributes& icon = inItem.GetIcon();
    if (icon.mHasIcon && !icon.mIconText.empty())
        width += static_cast<int>(
                     std::ceil(icon.mIconFont.getStringWidthFloat(juce::String::fromUTF8(icon.mIconText.c_str()))))
                 + kIconMargin;
    if (inItem.GetText() == GetAddItemText() && width < inItem.getWidth())
        width = inItem.getWidth();
    return width;
}

int SmartFilledComponent::LayoutFlow()
{
    const double width = getWidth();
    const double gap = std::max(mStyle.mPadding * static_cast<double>(mScale), 1.0);
    const double itemHeight = mStyle.mItemHeight * static_cast<double>(mScale);
    double x = 0.0;
    int row = 0;
    int placed = 0;
    for (std::size_t index = 0; index < mShownCount; ++index)
    {
        FilterItem& item = *mItems[index];
        item.setSize(item.getWidth(), static_cast<int>(itemHeight));
        if (item.GetText().empty() || !item.isVisible())
            continue;
        const int itemWidth = std::max(FlowWidth(item), 2 * item.getHeight());
        if (x > 0.0 && x + itemWidth + gap > width)
        {
            x = 0.0;
            ++row;
        }
        item.setBounds(static_cast<int>(x), static_cast<int>((itemHeight + gap) * row), itemWidth,
                       static_cast<int>(itemHeight));
        OnItemPlaced(static_cast<std::int32_t>(index));
        x += itemWidth + static_cast<int>(gap);
        ++placed;
    }
    return placed == 0 ? 0 : row + 1;
}
} // namespace Brevoni::JuceBrevoniLib
