#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/lists/ColumnDesc.h"
#include "widgets/lists/ResultListAttributes.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A scrollable list of rows (the preset browser's and the store's results). It keeps
// the selection, the keyboard-active row and the pointer position but acts on nothing
// itself: what the user does is reported to the registered listeners, which decide
// what a click means.
//
// Listeners are kept in a set ordered by address and are not owned. Everything runs
// on the message thread; a listener must not add or remove listeners of the list
// from inside a notification.
class ResultList : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        // inSingleClick is false for a double click.
        virtual void OnRowClicked(int32_t inRow, bool inSingleClick) = 0;
        virtual void OnDeleteKeyPressed(const std::vector<int32_t>& inSelectedRows) = 0;
        virtual void OnSelectionChanged(const std::vector<int32_t>&) {}
        // -1 for no row.
        virtual void OnHoveredRowChanged(int32_t) {}
    };

    // What the list shows; column 0 is the name column, whose empty text marks a row
    // that cannot be clicked. Whoever replaces the rows calls OnRowsChanged.
    class IRowSource
    {
    public:
        virtual ~IRowSource() = default;
        virtual int32_t GetRowCount() const = 0;
        virtual std::string GetRowText(int32_t inRow, int inColumn) const = 0;
    };

    enum class ClickKind
    {
        DoubleClick,
        SingleLeftClick,
        RightClick
    };

    static constexpr int kClickDelayMs = 400;
    static constexpr int kClickTimer = 0;
    static constexpr int kTextScrollTimer = 1;
    // The pointer below the last row.
    static constexpr int32_t kNoRow = -1;

    ResultList(const std::string& inName, const ResultListAttributes& inAttributes, const IRowSource* inRowSource);
    ~ResultList() override;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    std::size_t GetListenerCount() const { return mListeners.size(); }

    void SetRowSource(const IRowSource* inSource) { mRowSource = inSource; }
    int32_t GetRowCount() const;
    std::string GetRowText(int32_t inRow, int inColumn) const;
    // After the row source replaced its rows: forgets the hovered row, refits the
    // height and columns without scrolling, repaints and fires "ListChanged".
    void OnRowsChanged();

    // Row geometry: the row height follows the width the list has against its
    // declared width (never below one pixel).
    int GetRowHeight() const;
    int GetPadding() const;
    // kNoRow outside the rows and the blank rows below them.
    int32_t GetRowAt(int inY) const;
    // 0 outside the rows and the blank rows below them.
    int GetRowY(int32_t inRow) const;

    const std::vector<int32_t>& GetSelectedRows() const { return mSelection; }
    // Does not notify: the caller already knows.
    void SetSelectedRows(std::vector<int32_t> inRows, bool inScroll = false);
    void AddRowToSelection(int32_t inRow);
    void ToggleRowSelection(int32_t inRow);
    void SelectRangeTo(int32_t inRow);
    void ClearSelection();
    int32_t GetActiveRow() const { return mActiveRow; }
    void SetActiveRow(int32_t inRow);
    // The keyboard's next row: selected, scrolled to and clicked at once.
    void SelectNextRow();

    // Scrolling goes through the viewport that shows this list (the one of its
    // zoomable container); with none, the list does not scroll and every row is
    // painted. A list taken out of its viewport keeps using it while it lives.
    juce::Viewport* GetEnclosingViewport() const { return mViewport.getComponent(); }
    void ScrollToRow(int32_t inRow);
    void AutoScrollToRow(int32_t inRow, int inBorder, int inMaxStep);
    int32_t GetFirstVisibleRow() const;
    int32_t GetLastVisibleRow() const;

    std::vector<ColumnDesc>& GetColumns() { return mColumns; }
    const ResultListAttributes& GetAttributes() const { return mAttributes; }
    int32_t GetHoveredRow() const { return mHovered.value_or(kNoRow); }

    // Long texts of the hovered row slide left after a delay; off unless switched on.
    void SetTextScrolling(bool inOn) { mTextScrolling = inOn; }
    bool ScrollRowText(int32_t inRow, float inProgress);
    int GetTextOffset(int inColumn) const;

    // juce::Component and SmartComponent
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void parentHierarchyChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    // The input handling behind the JUCE callbacks, by row. A release within
    // kClickDelayMs of the one that started the click timer makes a double click.
    void HandleRelease(int32_t inRow, const juce::ModifierKeys& inModifiers, float inX, int64_t inTimeMs);
    // A row, or kNoRow for the space below the last one.
    void HandlePointerAt(int32_t inPosition);
    void HandlePointerLeft();
    // The click timer handles the remembered click, then forgets it; the text timer
    // slides the hovered row's texts.
    void timerCallback(int inTimerId) override;

    virtual void HandleClick(ClickKind inKind);
    virtual bool IsRowSelectable(int32_t inRow);
    virtual void NotifyDeleteKeyPressed(const std::vector<int32_t>& inSelectedRows);
    virtual void NotifyRowClicked(int32_t inRow, bool inSingleClick);
    virtual void NotifySelectionChanged(const std::vector<int32_t>& inSelectedRows);
    virtual void NotifyHoveredRowChanged(int32_t inRow);

    bool IsMultipleSelectionOn() const { return mMultipleSelection; }
    bool IsDeleteKeyOn() const { return mDeleteKey; }
    boost::signals2::signal<void()>& GetListDoubleClickedSignal() { return mListDoubleClicked; }
    boost::signals2::signal<void()>& GetListChangedSignal() { return mListChanged; }

protected:
    void SetMultipleSelection(bool inOn) { mMultipleSelection = inOn; }
    void SetDeleteKey(bool inOn) { mDeleteKey = inOn; }
    const std::set<IListener*>& GetListeners() const { return mListeners; }
    float GetPendingClickX() const { return mPending.mX; }
    int32_t GetPendingClickRow() const { return mPending.mRow; }
    bool IsLoaded() const { return mLoaded; }
    // The list font at its loaded size, before the row height is applied.
    const juce::Font& GetListFont() const { return mRowFont; }
    // The row under a pointer height; kNoRow below the last row.
    int32_t RowUnder(float inY) const { return PositionAt(inY); }

private:
    struct PendingClick
    {
        int32_t mRow = kNoRow;
        bool mRightButton = false;
        bool mDoubleClick = false;
        float mX = 0.0f;
        juce::ModifierKeys mModifiers;
    };

    void RegisterColourSlot(const std::string& inName, juce::Colour& ioColour);
    int32_t PositionAt(float inY) const;
    int32_t GetRowSpan() const;
    bool IsClickable(int32_t inRow);
    bool IsSelected(int32_t inRow) const;
    void SelectOnly(int32_t inRow);
    void MoveSelection(int inStep);
    void StartClickTimer(const PendingClick& inClick, int64_t inTimeMs);
    void FitHeight();
    void FindEnclosingViewport();
    void RepaintRow(int32_t inRow);
    void StopTextScrolling();
    void AdvanceTextScrolling();
    void LoadFonts();
    juce::Font GetRowFont() const;
    void PaintRow(juce::Graphics& inGraphics, int32_t inRow, const juce::Font& inFont);
    void PaintNonClickableIcon(juce::Graphics& inGraphics, juce::Rectangle<int> inRow, const juce::Font& inFont,
                               juce::Colour inColour);

    ResultListAttributes mAttributes;
    std::set<IListener*> mListeners;
    const IRowSource* mRowSource = nullptr;
    std::vector<int32_t> mSelection;
    std::optional<int32_t> mHovered;
    int32_t mActiveRow = kNoRow;
    int32_t mExtraRows = 1;
    PendingClick mPending;
    int64_t mTimerStartMs = 0;
    bool mLoaded = false;
    bool mUpdatingRows = false;
    bool mMultipleSelection = true;
    bool mDeleteKey = true;
    std::vector<ColumnDesc> mColumns;
    juce::Component::SafePointer<juce::Viewport> mViewport;
    juce::Font mRowFont;
    juce::Font mIconFont;
    bool mTextScrolling = false;
    int32_t mScrollingRow = kNoRow;
    int mScrollElapsedMs = 0;
    std::vector<int> mTextOffsets;
    boost::signals2::signal<void()> mListChanged;
    boost::signals2::signal<void()> mListDoubleClicked;
};
} // namespace Brevoni::JuceBrevoniLib
