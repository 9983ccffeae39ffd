#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/search/SearchChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class SmartSearchBarPresetBrowser;

// One entry of the search-result dialog: a filter value that a press applies through
// the search field. Named "<type name> <value> Filter Result"; shows the value.
class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    SearchResultComponent(const SearchChoice& inChoice, int32_t inIndex, SmartSearchBarPresetBrowser* inSearchBar);

    static std::string EntryName(FilterType inType, const std::string& inValueName);

    const SearchChoice& GetChoice() const { return mChoice; }
    int32_t GetIndex() const { return mIndex; }
    void SetBorderColour(juce::Colour inColour);
    juce::Colour GetBorderColour() const { return mBorderColour; }
    // Rounded corners of inRadius pixels and the outline colour of the dialog.
    void SetShape(float inRadius, juce::Colour inOutline);

    // Only the choice: no SmartComponent press signals.
    void mouseDown(const juce::MouseEvent& inEvent) override;

private:
    SearchChoice mChoice;
    int32_t mIndex;
    juce::Component::SafePointer<SmartSearchBarPresetBrowser> mSearchBar;
};
} // namespace Brevoni::JuceBrevoniLib
