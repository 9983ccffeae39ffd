// The items of a filter list: how each is made, and how they are laid out in columns
// or flowing rows as the list is rescaled.
#include "PresetBrowser/SmartFilledComponent.h"

#include "DeclarativeUI/OnDemandSignal.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Room for the label's margins, and for an icon glyph beside it.
constexpr int kTextMargin = 10;
constexpr int kIconMargin = 18;
} // namespace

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
    item->setRepaintsOnMouseActivity(mStyle.mHoverColour.getAlpha() != 0);
    item->SetJustification(GetJustification());
    item->SetDisplayLimit(mStyle.mLabelLimit);
    if (mRenameLength > 0)
        item->SetInputRestrictions(mRenameLength, mRenameCharacters);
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
