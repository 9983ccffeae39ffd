#include "widgets/lists/ResultList.h"

#include "look/AFont.h"
#include "widgets/windows/ZoomableComponent.h"

#include <algorithm>
#include <climits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// A slot text that is not a hexadecimal colour draws nothing.
juce::Colour ColourFromSlotText(const std::string& inText)
{
    const juce::Colour colour = GetColourFromHexString(inText);
    return IsUnsetColour(colour) ? juce::Colour() : colour;
}
} // namespace

ResultList::ResultList(const std::string& inName, const ResultListAttributes& inAttributes,
                       const IRowSource* inRowSource)
    : SmartComponent(inName), mAttributes(inAttributes), mRowSource(inRowSource)
{
    RegisterSignal("ListChanged", &mListChanged);
    RegisterSignal("ListDoubleClicked", &mListDoubleClicked);
    RegisterColourSlot("SetTextHoverColor", mAttributes.mTextHoverColour);
    RegisterColourSlot("SetTextActiveColor", mAttributes.mTextActiveColour);
    RegisterColourSlot("SetBgActiveColor", mAttributes.mBgActiveColour);
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList()
{
    stopTimer(kClickTimer);
    stopTimer(kTextScrollTimer);
}

void ResultList::RegisterColourSlot(const std::string& inName, juce::Colour& ioColour)
{
    RegisterSlot<void(const std::string&)>(inName, [this, &ioColour](const std::string& inText) {
        ioColour = ColourFromSlotText(inText);
        repaint();
    });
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

void ResultList::OnRowsChanged()
{
    mHovered.reset();
    mUpdatingRows = true;
    FitHeight();
    SmartComponent::UpdateChildrenBounds();
    LayoutColumns(mColumns, getWidth() - 2 * GetPadding(), GetPadding());
    mUpdatingRows = false;
    repaint();
    mListChanged();
}

// ---------------------------------------------------------------- geometry

int ResultList::GetRowHeight() const
{
    const int declaredWidth = GetDescribedBounds().getWidth();
    const float scale = declaredWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(declaredWidth) : 1.0f;
    // A list shrunk to nothing keeps rows of one pixel rather than dividing by zero.
    return std::max(1, static_cast<int>(mAttributes.mRowHeight * scale));
}

int ResultList::GetPadding() const
{
    return static_cast<int>(static_cast<float>(getWidth()) * mAttributes.mPaddingX);
}

int32_t ResultList::GetRowSpan() const
{
    return GetRowCount() + mExtraRows;
}

int32_t ResultList::GetRowAt(int inY) const
{
    const int32_t row = inY / GetRowHeight();
    return row < 0 || row >= GetRowSpan() ? kNoRow : row;
}

int ResultList::GetRowY(int32_t inRow) const
{
    return inRow < 0 || inRow >= GetRowSpan() ? 0 : inRow * GetRowHeight();
}

void ResultList::FitHeight()
{
    setBounds(getX(), getY(), getWidth(), std::max(1, GetRowSpan()) * GetRowHeight());
}

// ---------------------------------------------------------------- selection

void ResultList::SetSelectedRows(std::vector<int32_t> inRows, bool inScroll)
{
    if (inScroll)
    {
        if (inRows.empty())
            AutoScrollToRow(0, 3 * GetRowHeight(), INT_MAX);
        else if (inRows.size() == 1 && mSelection != inRows)
            ScrollToRow(inRows.front());
    }
    mSelection = std::move(inRows);
    if (!mSelection.empty())
        mActiveRow = kNoRow;
    repaint();
}

void ResultList::AddRowToSelection(int32_t inRow)
{
    if (inRow < 0 || inRow >= GetRowCount() || IsSelected(inRow))
        return;
    mSelection.push_back(inRow);
    repaint();
}

void ResultList::ToggleRowSelection(int32_t inRow)
{
    const auto found = std::find(mSelection.begin(), mSelection.end(), inRow);
    if (found == mSelection.end())
        return AddRowToSelection(inRow);
    mSelection.erase(found);
    repaint();
}

void ResultList::SelectRangeTo(int32_t inRow)
{
    if (mSelection.empty())
        return;
    const int32_t last = mSelection.back();
    mSelection.clear();
    for (int32_t row = std::min(last, inRow); row <= std::max(last, inRow); ++row)
        AddRowToSelection(row);
    repaint();
}

void ResultList::ClearSelection()
{
    mSelection.clear();
    mActiveRow = kNoRow;
    repaint();
}

void ResultList::SetActiveRow(int32_t inRow)
{
    mActiveRow = inRow;
    if (inRow >= 0)
        AutoScrollToRow(inRow, 3 * GetRowHeight(), INT_MAX);
    repaint();
}

void ResultList::SelectNextRow()
{
    std::optional<int32_t> current;
    if (mActiveRow >= 0)
        current = mActiveRow;
    else if (!mSelection.empty())
        current = mSelection.front();
    if (!current.has_value())
    {
        mActiveRow = 0;
        AutoScrollToRow(0, 3 * GetRowHeight(), INT_MAX);
        repaint();
        SetSelectedRows({0}, true);
        return;
    }
    const int32_t next = *current + 1;
    if (next >= GetRowCount())
        return;
    SetActiveRow(next);
    SetSelectedRows({next}, true);
    mPending = PendingClick{next, false, false, 0.0f, juce::ModifierKeys()};
    HandleClick(ClickKind::SingleLeftClick);
    mPending = PendingClick{};
}

bool ResultList::IsSelected(int32_t inRow) const
{
    return std::find(mSelection.begin(), mSelection.end(), inRow) != mSelection.end();
}

void ResultList::SelectOnly(int32_t inRow)
{
    mSelection.assign(1, inRow);
    repaint();
}

// ---------------------------------------------------------------- scrolling

void ResultList::ScrollToRow(int32_t inRow)
{
    AutoScrollToRow(inRow, 3 * GetRowHeight(), INT_MAX);
}

void ResultList::AutoScrollToRow(int32_t inRow, int inBorder, int inMaxStep)
{
    if (mViewport == nullptr)
        return;
    const juce::Rectangle<int> visible = mViewport->getViewArea();
    mViewport->autoScroll(-visible.getX(), GetRowY(inRow) - visible.getY(), inBorder, inMaxStep);
}

int32_t ResultList::GetFirstVisibleRow() const
{
    if (mViewport == nullptr)
        return 0;
    return std::clamp(GetRowAt(mViewport->getViewArea().getY()) - 1, 0, GetRowCount());
}

int32_t ResultList::GetLastVisibleRow() const
{
    if (mViewport == nullptr)
        return GetRowCount();
    const int32_t row = GetRowAt(mViewport->getViewArea().getBottom() - 1);
    return row == kNoRow ? 0 : std::clamp(row + 1, 0, GetRowCount());
}

// ---------------------------------------------------------------- loading and layout

void ResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    FindEnclosingViewport();
}

void ResultList::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    SmartComponent::InitAfterAllGUILoaded(inRoot);
    FindEnclosingViewport();
}

void ResultList::FindEnclosingViewport()
{
    // A zoomable container that attached the list scrolls it through its own viewport;
    // a plain viewport scrolls it when the list is what it shows.
    if (auto* zoomable = findParentComponentOfClass<ZoomableComponent>();
        zoomable != nullptr && zoomable->GetAttachedComponent() == this)
    {
        mViewport = &zoomable->GetViewport();
        return;
    }
    auto* viewport = findParentComponentOfClass<juce::Viewport>();
    if (viewport != nullptr && viewport->getViewedComponent() == this)
        mViewport = viewport;
}

void ResultList::UpdateAfterChildrenLoading()
{
    // A missing font fails the build of the panel here rather than every paint.
    LoadFonts();
    mLoaded = true;
    if (getWidth() > 0)
        mAttributes.mFontSize /= static_cast<float>(getWidth());
}

void ResultList::UpdateChildrenBounds()
{
    FitHeight();
    SmartComponent::UpdateChildrenBounds();
    if (!mUpdatingRows)
        AutoScrollToRow(mSelection.empty() ? 0 : mSelection.front(), 3 * GetRowHeight(), INT_MAX);
    LayoutColumns(mColumns, getWidth() - 2 * GetPadding(), GetPadding());
}
} // namespace Brevoni::JuceBrevoniLib
