// What the pointer, the keys and the timers do to a result list.
#include "widgets/lists/ResultList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kTextScrollDelayMs = 500;
constexpr int kTextScrollDurationMs = 2000;
constexpr int kTextScrollTickMs = 100;
} // namespace

void ResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    // A release below the rows (or outside the list) clicks nothing, not row 0.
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
    if (isTimerRunning(kClickTimer) && inTimeMs - mTimerStartMs < kClickDelayMs)
    {
        mPending.mDoubleClick = true;
        return;
    }
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    StartClickTimer(
        PendingClick{inRow, inModifiers.isRightButtonDown() || inModifiers.isPopupMenu(), false, inX, inModifiers},
        inTimeMs);
}

void ResultList::HandlePointerAt(int32_t inPosition)
{
    if (mHovered == inPosition)
        return;
    StopTextScrolling();
    mScrollingRow = inPosition;
    if (mHovered.has_value())
        RepaintRow(*mHovered);
    RepaintRow(inPosition);
    mHovered = inPosition;
    mScrollElapsedMs = 0;
    startTimer(kTextScrollTimer, kTextScrollTickMs);
    NotifyHoveredRowChanged(inPosition);
}

void ResultList::HandlePointerLeft()
{
    if (!mHovered.has_value())
        return;
    StopTextScrolling();
    RepaintRow(*mHovered);
    mHovered.reset();
    NotifyHoveredRowChanged(kNoRow);
}

void ResultList::timerCallback(int inTimerId)
{
    if (inTimerId == kTextScrollTimer)
        return AdvanceTextScrolling();
    if (inTimerId != kClickTimer)
        return;
    stopTimer(kClickTimer);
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
    if (inKind == ClickKind::RightClick || row < 0 || row >= GetRowCount())
        return;
    if (inKind == ClickKind::SingleLeftClick && mMultipleSelection)
    {
        if (mPending.mModifiers.isCtrlDown() || mPending.mModifiers.isCommandDown())
        {
            ToggleRowSelection(row);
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
    ClearSelection();
    ToggleRowSelection(row);
    NotifySelectionChanged(mSelection);
    if (inKind == ClickKind::SingleLeftClick)
        mScrollElapsedMs = 0;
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

// ---------------------------------------------------------------- helpers

int32_t ResultList::PositionAt(float inY) const
{
    const int32_t row = GetRowAt(static_cast<int>(std::floor(inY)));
    return inY >= 0.0f && row < GetRowCount() ? row : kNoRow;
}

bool ResultList::IsClickable(int32_t inRow)
{
    return IsRowSelectable(inRow) && !GetRowText(inRow, 0).empty();
}

void ResultList::MoveSelection(int inStep)
{
    const int32_t count = GetRowCount();
    const bool hadSelection = !mSelection.empty();
    int32_t row = 0;
    int32_t wanted = 0;
    if (hadSelection)
    {
        wanted = mSelection.back() + inStep;
        row = wanted < 0 ? count + wanted : wanted >= count ? wanted - count : wanted;
        // A stale selection far past the rows still lands on a row.
        row = std::clamp(row, 0, count - 1);
    }
    SelectOnly(row);
    if (hadSelection)
    {
        const int distance = std::max(std::abs(wanted - row), 1);
        const float steps = std::max(static_cast<float>(distance), 1.5f);
        AutoScrollToRow(row, 3 * GetRowHeight(), static_cast<int>(static_cast<float>(GetRowHeight()) * steps));
    }
    // The key acts like a single click on the new row once the click delay has passed.
    StartClickTimer(PendingClick{row, false, false, 0.0f, juce::ModifierKeys()}, juce::Time::currentTimeMillis());
}

void ResultList::StartClickTimer(const PendingClick& inClick, int64_t inTimeMs)
{
    mPending = inClick;
    mTimerStartMs = inTimeMs;
    startTimer(kClickTimer, kClickDelayMs);
}

void ResultList::RepaintRow(int32_t inRow)
{
    if (inRow >= 0)
        repaint(0, inRow * GetRowHeight(), getWidth(), GetRowHeight());
}

// ---------------------------------------------------------------- text scrolling

void ResultList::StopTextScrolling()
{
    stopTimer(kTextScrollTimer);
    ScrollRowText(mScrollingRow, 0.0f);
}

void ResultList::AdvanceTextScrolling()
{
    const float progress
        = std::clamp(static_cast<float>(mScrollElapsedMs - kTextScrollDelayMs) / kTextScrollDurationMs, 0.0f, 1.0f);
    if (!ScrollRowText(mScrollingRow, progress))
        stopTimer(kTextScrollTimer);
    mScrollElapsedMs += kTextScrollTickMs;
    if (mScrollElapsedMs > 2 * kTextScrollDelayMs + kTextScrollDurationMs)
        mScrollElapsedMs = 0;
}

bool ResultList::ScrollRowText(int32_t inRow, float inProgress)
{
    if (!mTextScrolling || inRow < 0 || inRow >= GetRowCount())
        return false;
    const juce::Font font = GetRowFont();
    mTextOffsets.assign(mColumns.size(), 0);
    bool scrolled = false;
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        const juce::String text = juce::String::fromUTF8(GetRowText(inRow, static_cast<int>(column)).c_str());
        const int textWidth = static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
        const int room = mColumns[column].mTextWidth - textWidth;
        if (room < 1)
        {
            mTextOffsets[column] = static_cast<int>(static_cast<float>(room) * inProgress);
            scrolled = true;
        }
    }
    RepaintRow(inRow);
    return scrolled;
}

int ResultList::GetTextOffset(int inColumn) const
{
    return inColumn >= 0 && static_cast<std::size_t>(inColumn) < mTextOffsets.size() ? mTextOffsets[inColumn] : 0;
}
} // namespace Brevoni::JuceBrevoniLib
