#pragma once

#include "DeclarativeUI/SmartComponent.h"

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
// the selection and the pointer position but acts on nothing itself: what the user
// does is reported to the registered listeners, which decide what a click means.
//
// Listeners are kept in a set ordered by address and are not owned. Everything runs
// on the message thread; a listener must not add or remove listeners of the list
// from inside a notification.
class ResultList : public DeclarativeUI::SmartComponent, public juce::Timer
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
    // that cannot be clicked.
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
    // The pointer below the last row.
    static constexpr int32_t kNoRow = -1;

    explicit ResultList(const std::string& inName);
    ~ResultList() override;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    std::size_t GetListenerCount() const { return mListeners.size(); }

    void SetRowSource(const IRowSource* inSource) { mRowSource = inSource; }
    int32_t GetRowCount() const;
    std::string GetRowText(int32_t inRow, int inColumn) const;
    void SetRowHeight(int inHeight) { mRowHeight = inHeight > 0 ? inHeight : mRowHeight; }

    const std::vector<int32_t>& GetSelectedRows() const { return mSelection; }
    // Does not notify: the caller already knows.
    void SetSelectedRows(std::vector<int32_t> inRows);

    // juce::Component
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    // The input handling behind the JUCE callbacks, by row. A release within
    // kClickDelayMs of the one that started the click timer makes a double click.
    void HandleRelease(int32_t inRow, const juce::ModifierKeys& inModifiers, float inX, int64_t inTimeMs);
    // A row, or kNoRow for the space below the last one.
    void HandlePointerAt(int32_t inPosition);
    void HandlePointerLeft();
    // The click timer: handles the remembered click, then forgets it.
    void timerCallback() override;

    virtual void HandleClick(ClickKind inKind);
    virtual bool IsRowSelectable(int32_t inRow);
    virtual void NotifyDeleteKeyPressed(const std::vector<int32_t>& inSelectedRows);
    virtual void NotifyRowClicked(int32_t inRow, bool inSingleClick);
    virtual void NotifySelectionChanged(const std::vector<int32_t>& inSelectedRows);
    virtual void NotifyHoveredRowChanged(int32_t inRow);

    bool IsMultipleSelectionOn() const { return mMultipleSelection; }
    bool IsDeleteKeyOn() const { return mDeleteKey; }
    boost::signals2::signal<void()>& GetListDoubleClickedSignal() { return mListDoubleClicked; }

protected:
    void SetMultipleSelection(bool inOn) { mMultipleSelection = inOn; }
    void SetDeleteKey(bool inOn) { mDeleteKey = inOn; }
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    struct PendingClick
    {
        int32_t mRow = kNoRow;
        bool mRightButton = false;
        bool mDoubleClick = false;
        float mX = 0.0f;
        juce::ModifierKeys mModifiers;
    };

    int32_t PositionAt(float inY) const;
    bool IsClickable(int32_t inRow);
    void SelectOnly(int32_t inRow);
    void ToggleInSelection(int32_t inRow);
    void SelectRangeTo(int32_t inRow);
    void MoveSelection(int inStep);

    std::set<IListener*> mListeners;
    const IRowSource* mRowSource = nullptr;
    std::vector<int32_t> mSelection;
    std::optional<int32_t> mHovered;
    PendingClick mPending;
    int64_t mTimerStartMs = 0;
    int mRowHeight = 20;
    bool mMultipleSelection = true;
    bool mDeleteKey = true;
    boost::signals2::signal<void()> mListDoubleClicked;
};
} // namespace Brevoni::JuceBrevoniLib
