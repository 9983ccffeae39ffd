#include "widgets/lists/ResultListHeader.h"
#include "basictools/CallGuard.h"

#include "look/AFont.h"
#include "widgets/buttons/Button.h"

namespace Brevoni::JuceBrevoniLib
{
ResultListHeader::ResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes,
                                   std::size_t inColumnCount)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mAttributes(inAttributes)
    , mColumns(inColumnCount)
{
    RegisterColourSlot("SetTitleColor", mAttributes.mTitleColour);
    RegisterColourSlot("SetTextActiveColor", mAttributes.mTextActiveColour);
}

ResultListHeader::~ResultListHeader()
{
    for (ColumnDesc& column : mColumns)
        for (Button* button : {column.mSortButton, column.mSelectionButton})
            if (button != nullptr)
                button->RemoveListener(this);
}

void ResultListHeader::RegisterColourSlot(const std::string& inName, juce::Colour& ioColour)
{
    RegisterSlot<void(const std::string&)>(inName, [this, &ioColour](const std::string& inText) {
        const juce::Colour colour = GetColourFromHexString(inText);
        // A slot text that is not a hexadecimal colour draws nothing.
        ioColour = IsUnsetColour(colour) ? juce::Colour() : colour;
        repaint();
    });
}

void ResultListHeader::SetColumnOption(uint64_t inColumn, uint64_t inOption)
{
    if (inColumn >= mColumns.size())
        return;
    ColumnDesc& column = mColumns[inColumn];
    column.mSelectedOption = inOption;
    if (inOption < column.mOptions.size())
        column.mCurrentOptionText = column.mOptions[inOption];
}

void ResultListHeader::SetActiveColumn(uint64_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    mActiveColumn = inColumn;
    for (uint64_t index = 0; index < mColumns.size(); ++index)
    {
        Button* button = mColumns[index].mSortButton;
        if (button == nullptr)
            continue;
        const juce::Colour colour = index == inColumn ? mTextColour : mAttributes.mTextGreyColour;
        button->SetTextColorInactive(colour);
        button->SetTextColorActive(colour);
        button->repaint();
    }
}

void ResultListHeader::OnSortButtonClicked(uint64_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    ColumnDesc& column = mColumns[inColumn];
    // A first click on another column sorts it the way it was sorted last.
    if (inColumn == mActiveColumn)
        column.mUp = !column.mUp;
    if (column.mSortButton != nullptr)
        column.mSortButton->SetIconText(juce::String::charToString(column.mUp ? kUpCaret : kDownCaret).toStdString());
    for (IListener* listener : mListeners)
        listener->OnSortRequested(inColumn, column.mSelectedOption, column.mUp);
    SetActiveColumn(inColumn);
}

void ResultListHeader::SortBy(uint64_t inColumn, bool inAscending)
{
    if (inColumn >= mColumns.size())
        return;
    // The click toggles the active column's direction: start from the other one.
    SetActiveColumn(inColumn);
    mColumns[inColumn].mUp = !inAscending;
    OnSortButtonClicked(inColumn);
}

void ResultListHeader::ShowOptionMenu(uint64_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    const ColumnDesc& column = mColumns[inColumn];
    juce::PopupMenu menu;
    for (std::size_t option = 0; option < column.mOptions.size(); ++option)
        menu.addItem(static_cast<int>(option) + 1, column.mOptions[option], true, option == column.mSelectedOption);
    juce::Component::SafePointer<ResultListHeader> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(column.mSelectionButton),
                       CallGuard::Wrap(getName().toStdString(), "Menu choice", [self, inColumn](int inItem) {
                           if (self != nullptr)
                               self->OnOptionMenuResult(inColumn, inItem);
                       }));
}

void ResultListHeader::OnOptionMenuResult(uint64_t inColumn, int inItem)
{
    if (inItem <= 0 || inColumn >= mColumns.size())
        return;
    const uint64_t option = static_cast<uint64_t>(inItem - 1);
    SetColumnOption(inColumn, option);
    for (IListener* listener : mListeners)
        listener->OnColumnOptionChosen(inColumn, option);
    repaint();
}

void ResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (uint64_t index = 0; index < mColumns.size(); ++index)
    {
        if (inComponent == mColumns[index].mSortButton)
            OnSortButtonClicked(index);
        else if (inComponent == mColumns[index].mSelectionButton)
            ShowOptionMenu(index);
    }
}

// ---------------------------------------------------------------- loading and layout

void ResultListHeader::UpdateAfterChildrenLoading()
{
    // A missing font fails the build of the panel here rather than every paint.
    mTitleFont = AFont::GetInstance()->GetFont(mAttributes.mTitleFontName);
    mFont = AFont::GetInstance()->GetFont(mAttributes.mFontName);
    if (getWidth() > 0)
    {
        mAttributes.mTitleFontSize /= static_cast<float>(getWidth());
        mAttributes.mFontSize /= static_cast<float>(getWidth());
    }
    FindButtons();
    SetActiveColumn(0);
    mLoaded = true;
}

void ResultListHeader::FindButtons()
{
    const std::string name = getName().toStdString();
    for (std::size_t index = 0; index < mColumns.size(); ++index)
    {
        const std::string number = std::to_string(index + 1);
        ColumnDesc& column = mColumns[index];
        column.mSortButton = dynamic_cast<Button*>(GetChild(name + " Sort Button " + number, true));
        column.mSelectionButton = dynamic_cast<Button*>(GetChild(name + " Sel Button " + number, true));
        for (Button* button : {column.mSortButton, column.mSelectionButton})
            if (button != nullptr)
                button->AddListener(this);
    }
}

int ResultListHeader::GetPadding() const
{
    return static_cast<int>(static_cast<float>(getWidth()) * mAttributes.mPaddingX);
}

void ResultListHeader::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    for (ColumnDesc& column : mColumns)
        for (Button* button : {column.mSortButton, column.mSelectionButton})
            if (button != nullptr)
                button->UpdateChildrenBounds();
    LayoutColumns(mColumns, getWidth() - 2 * GetPadding(), GetPadding());
}

// ---------------------------------------------------------------- painting

void ResultListHeader::PaintComponent(juce::Graphics& inGraphics)
{
    if (!mLoaded)
        return;
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(inGraphics.getClipBounds());
    const int quarter = getHeight() / 4;
    const int labelTop = mTitle.empty() ? quarter : 2 * quarter;
    PaintTitleAndCount(inGraphics, labelTop);
    PaintColumns(inGraphics, labelTop);
    const int padding = GetPadding();
    if (padding < getWidth() - padding)
    {
        inGraphics.setColour(mAttributes.mBarColour);
        inGraphics.fillRect(padding, static_cast<int>(getHeight() - 4.0 * GetScale()), getWidth() - 2 * padding, 1);
    }
}

void ResultListHeader::PaintTitleAndCount(juce::Graphics& inGraphics, int inLabelTop)
{
    const int padding = GetPadding();
    const int available = getWidth() - 2 * padding;
    const int quarter = getHeight() / 4;
    const float titleHeight = static_cast<float>(getWidth()) * mAttributes.mTitleFontSize;
    if (!mTitle.empty())
    {
        inGraphics.setFont(mTitleFont.withPointHeight(titleHeight));
        inGraphics.setColour(mAttributes.mTitleColour);
        inGraphics.drawText(juce::String::fromUTF8(mTitle.c_str()), padding, quarter, available, inLabelTop - quarter,
                            juce::Justification::centredLeft, false);
    }
    if (!mCountText.empty())
    {
        const int countX = static_cast<int>(available * 0.25);
        inGraphics.setFont(mFont.withPointHeight(titleHeight));
        inGraphics.setColour(mAttributes.mTextActiveColour);
        inGraphics.drawText(juce::String::fromUTF8(mCountText.c_str()), countX, quarter, available - countX,
                            inLabelTop - quarter, juce::Justification::centredLeft, false);
    }
}

void ResultListHeader::PaintColumns(juce::Graphics& inGraphics, int inLabelTop)
{
    inGraphics.setFont(mFont.withPointHeight(static_cast<float>(getWidth()) * mAttributes.mFontSize));
    inGraphics.setColour(mAttributes.mHeaderColour);
    for (const ColumnDesc& column : mColumns)
        inGraphics.drawText(juce::String::fromUTF8(column.mCurrentOptionText.c_str()), column.mTextX, inLabelTop,
                            column.mTextWidth, getHeight() - inLabelTop, juce::Justification(column.mJustification),
                            false);
    if (inLabelTop >= getHeight())
        return;
    inGraphics.setColour(mBgColour);
    for (std::size_t index = 1; index < mColumns.size(); ++index)
        inGraphics.fillRect(mColumns[index].mX, inLabelTop, 1, getHeight() - inLabelTop);
}
} // namespace Brevoni::JuceBrevoniLib
