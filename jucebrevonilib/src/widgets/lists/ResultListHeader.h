#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/lists/ColumnDesc.h"
#include "widgets/lists/ResultListAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The column header above a result list: a title, a count, one label per column and
// a bar under them. Each column may have a sort button (direction) and a selection
// button (which value the column shows: type, designer, ...), found among the
// header's children when they are loaded. Like the list, it acts on nothing itself
// and reports to its listeners, kept in a set ordered by address and not owned.
class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption) = 0;
        virtual void OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending) = 0;
    };

    // Icon-font carets of the sort button.
    static constexpr juce::juce_wchar kUpCaret = 0xF0D8;
    static constexpr juce::juce_wchar kDownCaret = 0xF0D7;

    ResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes, std::size_t inColumnCount);
    ~ResultListHeader() override;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    std::size_t GetListenerCount() const { return mListeners.size(); }

    // Ignored for a column that does not exist; an option past the column's options
    // keeps its label. No notification.
    void SetColumnOption(uint64_t inColumn, uint64_t inOption);
    // Recolours the sort buttons; ignored for a column that does not exist. No
    // notification.
    void SetActiveColumn(uint64_t inColumn);

    std::size_t GetColumnCount() const { return mColumns.size(); }
    ColumnDesc& GetColumn(uint64_t inColumn) { return mColumns.at(inColumn); }
    std::vector<ColumnDesc>& GetColumns() { return mColumns; }
    uint64_t GetActiveColumn() const { return mActiveColumn; }
    const ResultListAttributes& GetAttributes() const { return mAttributes; }
    void SetTitle(const std::string& inTitle) { mTitle = inTitle; }
    const std::string& GetTitle() const { return mTitle; }
    void SetCountText(const std::string& inText) { mCountText = inText; }
    const std::string& GetCountText() const { return mCountText; }

    // What the buttons do. The option menu's answer: item numbers from 1, 0 when it
    // was dismissed.
    void OnSortButtonClicked(uint64_t inColumn);
    // Sorts by that column in that direction, as if the user had chosen it: the
    // listeners are told. Ignored for a column that does not exist.
    void SortBy(uint64_t inColumn, bool inAscending);
    void ShowOptionMenu(uint64_t inColumn);
    void OnOptionMenuResult(uint64_t inColumn, int inItem);

    // ISmartComponentListener: clicks on the column buttons.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

protected:
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    void RegisterColourSlot(const std::string& inName, juce::Colour& ioColour);
    void FindButtons();
    int GetPadding() const;
    void PaintTitleAndCount(juce::Graphics& inGraphics, int inLabelTop);
    void PaintColumns(juce::Graphics& inGraphics, int inLabelTop);

    ResultListAttributes mAttributes;
    std::set<IListener*> mListeners;
    std::vector<ColumnDesc> mColumns;
    uint64_t mActiveColumn = 0;
    std::string mTitle = "RESULTS";
    std::string mCountText;
    bool mLoaded = false;
    juce::Font mTitleFont;
    juce::Font mFont;
};
} // namespace Brevoni::JuceBrevoniLib
