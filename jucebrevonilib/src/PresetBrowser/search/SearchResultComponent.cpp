#include "PresetBrowser/search/SearchResultComponent.h"

#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"

namespace Brevoni::JuceBrevoniLib
{
SearchResultComponent::SearchResultComponent(const SearchChoice& inChoice, int32_t inIndex,
                                             SmartSearchBarPresetBrowser* inSearchBar)
    : SmartComponent(EntryName(inChoice.mFilterType, inChoice.mValueName))
    , mChoice(inChoice)
    , mIndex(inIndex)
    , mSearchBar(inSearchBar)
{
    SetText(inChoice.mValueName);
    SetJustification(juce::Justification::centred);
    setWantsKeyboardFocus(false);
}

std::string SearchResultComponent::EntryName(FilterType inType, const std::string& inValueName)
{
    return FilterTypeName(inType) + " " + inValueName + " Filter Result";
}

void SearchResultComponent::SetBorderColour(juce::Colour inColour)
{
    mBorder = true;
    mBorderColour = inColour;
}

void SearchResultComponent::SetShape(float inRadius, juce::Colour inOutline)
{
    mCornerFlags = 1 | 2 | 4 | 8;
    mCornerSize = CanHoldRelativeLengths() && mLengthsRelative ? ToRelativeLength(inRadius) : inRadius;
    mGradOutlineColour = inOutline;
}

void SearchResultComponent::mouseDown(const juce::MouseEvent&)
{
    if (mSearchBar == nullptr || mSearchBar->GetDialog() == nullptr)
        return;
    if (mIndex >= 0 && static_cast<size_t>(mIndex) < mSearchBar->GetDialog()->GetEntries().size())
        mSearchBar->ChooseResult(this);
}
} // namespace Brevoni::JuceBrevoniLib
