#include "widgets/ResultListHeader.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const juce::Colour kActiveColour = juce::Colours::white;
const juce::Colour kInactiveColour = juce::Colours::grey;
} // namespace

ResultListHeader::ResultListHeader(const std::string& inName, std::size_t inColumnCount)
    : SmartComponent(inName), mColumns(inColumnCount)
{
    for (uint64_t column = 0; column < mColumns.size(); ++column)
        CreateButtons(column);
    SetActiveColumn(0);
}

ResultListHeader::~ResultListHeader() = default;

void ResultListHeader::SetColumns(Column& ioColumn, const std::vector<std::string>& inOptionNames)
{
    if (&inOptionNames != &ioColumn.mOptionNames)
        ioColumn.mOptionNames = inOptionNames;
    if (ioColumn.mOptionNames.empty())
        return;
    ioColumn.mSelectedOption = 0;
    ioColumn.mSelectedOptionText = ioColumn.mOptionNames.front();
}

void ResultListHeader::SetColumnOption(uint64_t inColumn, uint64_t inOption)
{
    if (inColumn >= mColumns.size())
        return;
    Column& column = mColumns[inColumn];
    column.mSelectedOption = inOption;
    if (inOption < column.mOptionNames.size())
    {
        column.mSelectedOptionText = column.mOptionNames[inOption];
        column.mSelectionButton->setButtonText(column.mSelectedOptionText);
    }
}

void ResultListHeader::SetActiveColumn(uint64_t inColumn)
{
    mActiveColumn = inColumn;
    for (uint64_t index = 0; index < mColumns.size(); ++index)
    {
        const juce::Colour colour = index == inColumn ? kActiveColour : kInactiveColour;
        for (juce::TextButton* button : {mColumns[index].mSortButton.get(), mColumns[index].mSelectionButton.get()})
            button->setColour(juce::TextButton::textColourOffId, colour);
    }
}

void ResultListHeader::OnSortButtonClicked(uint64_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    Column& column = mColumns[inColumn];
    // A first click on another column sorts it the way it was sorted last.
    if (inColumn == mActiveColumn)
        column.mAscending = !column.mAscending;
    column.mSortButton->setButtonText(juce::String::charToString(column.mAscending ? kUpCaret : kDownCaret));
    for (IListener* listener : mListeners)
        listener->OnSortRequested(inColumn, column.mSelectedOption, column.mAscending);
    SetActiveColumn(inColumn);
}

void ResultListHeader::ShowOptionMenu(uint64_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    const Column& column = mColumns[inColumn];
    juce::PopupMenu menu;
    for (std::size_t option = 0; option < column.mOptionNames.size(); ++option)
        menu.addItem(static_cast<int>(option) + 1, column.mOptionNames[option], true, option == column.mSelectedOption);
    juce::Component::SafePointer<ResultListHeader> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(column.mSelectionButton.get()),
                       [self, inColumn](int inItem) {
                           if (self != nullptr)
                               self->OnOptionMenuResult(inColumn, inItem);
                       });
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

void ResultListHeader::resized()
{
    if (mColumns.empty())
        return;
    const int width = getWidth() / static_cast<int>(mColumns.size());
    for (std::size_t index = 0; index < mColumns.size(); ++index)
    {
        juce::Rectangle<int> area(static_cast<int>(index) * width, 0, width, getHeight());
        mColumns[index].mSortButton->setBounds(area.removeFromLeft(getHeight()));
        mColumns[index].mSelectionButton->setBounds(area);
    }
}

void ResultListHeader::CreateButtons(uint64_t inColumn)
{
    Column& column = mColumns[inColumn];
    column.mSortButton = std::make_unique<juce::TextButton>(juce::String::charToString(kUpCaret));
    column.mSelectionButton = std::make_unique<juce::TextButton>();
    column.mSortButton->onClick = [this, inColumn] { OnSortButtonClicked(inColumn); };
    column.mSelectionButton->onClick = [this, inColumn] { ShowOptionMenu(inColumn); };
    addAndMakeVisible(*column.mSortButton);
    addAndMakeVisible(*column.mSelectionButton);
}
} // namespace Brevoni::JuceBrevoniLib
