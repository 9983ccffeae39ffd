#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The column header above a result list: per column a sort button (direction) and a
// selection button (which value the column shows: type, designer, ...). Like the
// list, it acts on nothing itself and reports to its listeners, kept in a set
// ordered by address and not owned.
class ResultListHeader : public DeclarativeUI::SmartComponent
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption) = 0;
        virtual void OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending) = 0;
    };

    struct Column
    {
        std::unique_ptr<juce::TextButton> mSortButton;
        std::unique_ptr<juce::TextButton> mSelectionButton;
        bool mAscending = true;
        uint64_t mSelectedOption = 0;
        std::string mSelectedOptionText;
        std::vector<std::string> mOptionNames;
    };

    // Icon-font carets of the sort button.
    static constexpr juce::juce_wchar kUpCaret = 0xF0D8;
    static constexpr juce::juce_wchar kDownCaret = 0xF0D7;

    ResultListHeader(const std::string& inName, std::size_t inColumnCount);
    ~ResultListHeader() override;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    std::size_t GetListenerCount() const { return mListeners.size(); }

    // Gives the column its options and selects the first; an empty list keeps the
    // selected option. Neither repaints nor notifies.
    void SetColumns(Column& ioColumn, const std::vector<std::string>& inOptionNames);
    // Ignored for a column that does not exist; no notification.
    void SetColumnOption(uint64_t inColumn, uint64_t inOption);
    // No notification.
    void SetActiveColumn(uint64_t inColumn);

    std::size_t GetColumnCount() const { return mColumns.size(); }
    Column& GetColumn(uint64_t inColumn) { return mColumns.at(inColumn); }
    uint64_t GetActiveColumn() const { return mActiveColumn; }

    // What the buttons do. The option menu's answer: item numbers from 1, 0 when it
    // was dismissed.
    void OnSortButtonClicked(uint64_t inColumn);
    void ShowOptionMenu(uint64_t inColumn);
    void OnOptionMenuResult(uint64_t inColumn, int inItem);

    void resized() override;

protected:
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    void CreateButtons(uint64_t inColumn);

    std::set<IListener*> mListeners;
    std::vector<Column> mColumns;
    uint64_t mActiveColumn = 0;
};
} // namespace Brevoni::JuceBrevoniLib
