#include "PresetBrowser/BrowseEntry.h"

#include "PresetBrowser/QuickFilter.h"
#include "PresetBrowser/SmartFilledController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kHighlightProperty = "highlighted";

void SetHighlightLook(juce::Component* ioButton, bool inOn)
{
    if (ioButton == nullptr)
        return;
    ioButton->getProperties().set(kHighlightProperty, inOn);
    ioButton->repaint();
}

bool IsButtonOn(const juce::Component* inButton)
{
    const auto* button = dynamic_cast<const juce::Button*>(inButton);
    return button != nullptr && button->getToggleState();
}
} // namespace

void BrowseEntry::Highlight() const
{
    if (mList != nullptr)
        mList->SetHighlightedIndex(mIndex);
    else if (mQuickFilter != nullptr)
    {
        mQuickFilter->mHighlighted = true;
        SetHighlightLook(mQuickFilter->mButton, true);
    }
}

void BrowseEntry::Unhighlight() const
{
    if (mList != nullptr)
        mList->SetHighlightedIndex(-1);
    else if (mQuickFilter != nullptr)
    {
        mQuickFilter->mHighlighted = false;
        SetHighlightLook(mQuickFilter->mButton, false);
    }
}

void BrowseEntry::Toggle() const
{
    if (mList != nullptr)
    {
        mList->SetHighlightedIndex(mIndex);
        mList->ToggleHighlighted();
        return;
    }
    if (!IsAllSounds())
        return;
    if (auto* button = dynamic_cast<juce::Button*>(mQuickFilter->mButton))
    {
        button->setToggleState(false, juce::sendNotificationSync);
        button->setToggleState(true, juce::sendNotificationSync);
    }
    SetHighlightLook(mQuickFilter->mButton, false);
}

BrowseInfo BrowseEntry::GetBrowseInfo() const
{
    BrowseInfo info;
    if (mList != nullptr)
    {
        info.mGroup = mList->GetConfig().mTitle;
        const int32_t index = mList->GetHighlightedIndex();
        const auto& values = mList->GetValues();
        if (index >= 0 && static_cast<size_t>(index) < values.size())
            info.mValue = values[static_cast<size_t>(index)];
        info.mSelected = mList->GetSelection().count(info.mValue) != 0;
    }
    else if (mQuickFilter != nullptr)
    {
        info.mGroup = mQuickFilter->mGroupLabel;
        info.mValue = mQuickFilter->mValueLabel;
        info.mSelected = IsButtonOn(mQuickFilter->mButton);
    }
    return info;
}
} // namespace Brevoni::JuceBrevoniLib
