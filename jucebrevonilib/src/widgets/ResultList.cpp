#include "widgets/ResultList.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
ResultList::ResultList(const std::string& inName) : SmartComponent(inName)
{
    RegisterSignal("ListDoubleClicked", &mListDoubleClicked);
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList()
{
    stopTimer();
}

int32_t ResultList::GetRowCount() const
{
    return mRowSource != nullptr ? mRowSource->GetRowCount() : 0;
}

std::string ResultList::GetRowText(int32_t inRow, int inColumn) const
{
    if (mRowSource == nullptr || inRow < 0 || inRow >= GetRowCount())
        return {};
    return mRowSource->GetRowText(inRow, inColumn);
}

void ResultList::SetSelectedRows(std::vector<int32_t> inRows)
{
    mSelection = std::move(inRows);
    repaint();
}

// ---------------------------------------------------------------- input

void ResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    const int32_t row = PositionAt(inEvent.position.y);
    if (row != kNoRow)
        HandleRelease(row, inEvent.mods, inEvent.position.x, inEvent.eventTime.toMilliseconds());
}

void ResultList::mouseMove(const juce::MouseEvent& inEvent)
{
    HandlePointerAt(PositionAt(inEvent.position.y));
}

void ResultList::mouseExit(const juce::MouseEvent&)
{
    HandlePointerLeft();
}

bool ResultList::keyPressed(const juce::KeyPress& inKey)
{
    if (inKey == juce::KeyPress::deleteKey && mDeleteKey)
    {
        NotifyDeleteKeyPressed(mSelection);
        return true;
    }
    if ((inKey == juce::KeyPress::upKey || inKey == juce::KeyPress::downKey) && GetRowCount() > 0)
    {
        MoveSelection(inKey == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    return false;
}

void ResultList::HandleRelease(int32_t inRow, const juce::ModifierKeys& inModifiers, float inX, int64_t inTimeMs)
{
    if (isTimerRunning() && inTimeMs - mTimerStartMs < kClickDelayMs)
    {
        mPending.mDoubleClick = true;
        return;
    }
    mPending = PendingClick{inRow, inModifiers.isRightButtonDown() || inModifiers.isPopupMenu(), false, inX,
                            inModifiers};
    mTimerStartMs = inTimeMs;
    startTimer(kClickDelayMs);
}

void ResultList::HandlePointerAt(int32_t inPosition)
{
    if (mHovered == inPosition)
        return;
    mHovered = inPosition;
    repaint();
    NotifyHoveredRowChanged(inPosition);
}

void ResultList::HandlePointerLeft()
{
    if (!mHovered.has_value())
        return;
    mHovered.reset();
    repaint();
    NotifyHoveredRowChanged(kNoRow);
}

void ResultList::timerCallback()
{
    stopTimer();
    const ClickKind kind = mPending.mDoubleClick   ? ClickKind::DoubleClick
                           : mPending.mRightButton ? ClickKind::RightClick
                                                   : ClickKind::SingleLeftClick;
    HandleClick(kind);
    if (kind == ClickKind::DoubleClick)
        mListDoubleClicked();
    mPending = PendingClick{};
}

void ResultList::HandleClick(ClickKind inKind)
{
    const int32_t row = mPending.mRow;
    if (inKind == ClickKind::RightClick || row == kNoRow)
        return;
    if (inKind == ClickKind::SingleLeftClick && mMultipleSelection)
    {
        if (mPending.mModifiers.isCtrlDown())
        {
            ToggleInSelection(row);
            NotifySelectionChanged(mSelection);
            return;
        }
        if (mPending.mModifiers.isShiftDown() && !mSelection.empty())
        {
            SelectRangeTo(row);
            NotifySelectionChanged(mSelection);
            return;
        }
    }
    if (!IsClickable(row))
        return;
    SelectOnly(row);
    NotifySelectionChanged(mSelection);
    NotifyRowClicked(row, inKind == ClickKind::SingleLeftClick);
}

bool ResultList::IsRowSelectable(int32_t)
{
    return true;
}

// ---------------------------------------------------------------- notifications

void ResultList::NotifyDeleteKeyPressed(const std::vector<int32_t>& inSelectedRows)
{
    for (IListener* listener : mListeners)
        listener->OnDeleteKeyPressed(inSelectedRows);
}

void ResultList::NotifyRowClicked(int32_t inRow, bool inSingleClick)
{
    for (IListener* listener : mListeners)
        listener->OnRowClicked(inRow, inSingleClick);
}

void ResultList::NotifySelectionChanged(const std::vector<int32_t>& inSelectedRows)
{
    for (IListener* listener : mListeners)
        listener->OnSelectionChanged(inSelectedRows);
}

void ResultList::NotifyHoveredRowChanged(int32_t inRow)
{
    for (IListener* listener : mListeners)
        listener->OnHoveredRowChanged(inRow);
}

// ---------------------------------------------------------------- painting

void ResultList::PaintComponent(juce::Graphics& inGraphics)
{
    const int32_t count = GetRowCount();
    for (int32_t row = 0; row < count && row * mRowHeight < getHeight(); ++row)
    {
        const juce::Rectangle<int> area(0, row * mRowHeight, getWidth(), mRowHeight);
        const bool selected = std::find(mSelection.begin(), mSelection.end(), row) != mSelection.end();
        if (selected || mHovered == row)
        {
            inGraphics.setColour(juce::Colours::white.withAlpha(selected ? 0.25f : 0.1f));
            inGraphics.fillRect(area);
        }
        inGraphics.setColour(juce::Colours::white);
        inGraphics.drawText(GetRowText(row, 0), area.withTrimmedLeft(4).withWidth(getWidth() / 2),
                            juce::Justification::centredLeft, true);
        inGraphics.drawText(GetRowText(row, 1), area.withTrimmedLeft(getWidth() / 2), juce::Justification::centredLeft,
                            true);
    }
}

// ---------------------------------------------------------------- helpers

int32_t ResultList::PositionAt(float inY) const
{
    const int32_t row = static_cast<int32_t>(inY) / mRowHeight;
    return inY >= 0.0f && row < GetRowCount() ? row : kNoRow;
}

bool ResultList::IsClickable(int32_t inRow)
{
    return IsRowSelectable(inRow) && !GetRowText(inRow, 0).empty();
}

void ResultList::SelectOnly(int32_t inRow)
{
    mSelection.assign(1, inRow);
    repaint();
}

void ResultList::ToggleInSelection(int32_t inRow)
{
    const auto found = std::find(mSelection.begin(), mSelection.end(), inRow);
    if (found != mSelection.end())
        mSelection.erase(found);
    else
        mSelection.push_back(inRow);
    repaint();
}

void ResultList::SelectRangeTo(int32_t inRow)
{
    const int32_t from = std::min(mSelection.back(), inRow);
    const int32_t to = std::max(mSelection.back(), inRow);
    mSelection.clear();
    for (int32_t row = from; row <= to; ++row)
        mSelection.push_back(row);
    repaint();
}

void ResultList::MoveSelection(int inStep)
{
    const int32_t count = GetRowCount();
    int32_t row = 0;
    if (!mSelection.empty())
        row = ((mSelection.back() + inStep) % count + count) % count;
    SelectOnly(row);
    // The key acts like a single click on the new row once the click delay has passed.
    mPending = PendingClick{row, false, false, 0.0f, juce::ModifierKeys()};
    mTimerStartMs = juce::Time::currentTimeMillis();
    startTimer(kClickDelayMs);
}
} // namespace Brevoni::JuceBrevoniLib
