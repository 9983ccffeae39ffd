#include "PresetBrowser/browser/BrowseEntry.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/search/FilterItem.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/browser/QuickFilter.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "PresetBrowser/browser/SmartFilledController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The look every smart component has for being pointed at from elsewhere.
void SetHighlightLook(juce::Component* ioButton, bool inOn)
{
    auto* button = dynamic_cast<DeclarativeUI::SmartComponent*>(ioButton);
    if (button == nullptr)
        return;
    button->SetHighlighted(inOn);
    button->repaint();
}

bool IsButtonOn(const juce::Component* inButton)
{
    const auto* button = dynamic_cast<const juce::Button*>(inButton);
    return button != nullptr && button->getToggleState();
}

const juce::Component* ListItem(const SmartFilledController* inList, int32_t inIndex)
{
    const auto* component = dynamic_cast<const SmartFilledComponent*>(inList->GetView());
    if (component == nullptr || inIndex < 0 || static_cast<size_t>(inIndex) >= component->GetItemCount())
        return nullptr;
    return &component->GetItem(static_cast<size_t>(inIndex));
}

const IPlaylistEditor* EditorOf(const PlaylistController* inPlaylists)
{
    return inPlaylists != nullptr ? inPlaylists->GetEditor() : nullptr;
}
} // namespace

void BrowseEntry::Highlight() const
{
    if (mPlaylists != nullptr)
    {
        mPlaylists->SetHighlightedItem(mIndex, false);
        mPlaylists->NotifyItemSelected(mIndex);
    }
    else if (mList != nullptr)
        mList->SetHighlightedIndex(mIndex);
    else if (mQuickFilter != nullptr)
    {
        mQuickFilter->mHighlighted = true;
        SetHighlightLook(mQuickFilter->mButton, true);
    }
}

void BrowseEntry::Unhighlight() const
{
    if (mPlaylists != nullptr)
        mPlaylists->SetHighlightedItem(-1, false);
    else if (mList != nullptr)
        mList->SetHighlightedIndex(-1);
    else if (mQuickFilter != nullptr)
    {
        mQuickFilter->mHighlighted = false;
        SetHighlightLook(mQuickFilter->mButton, false);
    }
}

void BrowseEntry::Toggle() const
{
    if (mPlaylists != nullptr)
    {
        mPlaylists->SelectItem(mIndex, false);
        return;
    }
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

int BrowseEntry::GetY() const
{
    if (const IPlaylistEditor* editor = EditorOf(mPlaylists))
        return editor->GetRowBounds(mIndex).getY();
    if (mList != nullptr)
    {
        const juce::Component* item = ListItem(mList, mIndex);
        return item != nullptr ? item->getY() : 0;
    }
    return mQuickFilter != nullptr && mQuickFilter->mButton != nullptr ? mQuickFilter->mButton->getY() : 0;
}

int BrowseEntry::GetHeight() const
{
    if (const IPlaylistEditor* editor = EditorOf(mPlaylists))
        return editor->GetRowBounds(mIndex).getHeight();
    if (mList != nullptr)
    {
        const juce::Component* item = ListItem(mList, mIndex);
        return item != nullptr ? item->getHeight() : 0;
    }
    return mQuickFilter != nullptr && mQuickFilter->mButton != nullptr ? mQuickFilter->mButton->getHeight() : 0;
}

const juce::Component* BrowseEntry::GetComponent() const
{
    if (const IPlaylistEditor* editor = EditorOf(mPlaylists))
        return dynamic_cast<const juce::Component*>(editor);
    if (mList != nullptr)
        return dynamic_cast<const juce::Component*>(mList->GetView());
    return mQuickFilter != nullptr && mQuickFilter->mButton != nullptr ? mQuickFilter->mButton->getParentComponent()
                                                                       : nullptr;
}

BrowseInfo BrowseEntry::GetBrowseInfo() const
{
    BrowseInfo info;
    if (mPlaylists != nullptr)
    {
        const int32_t highlighted = mPlaylists->GetHighlightedItem();
        const bool onHeader = mPlaylists->GetPlaylistOfHeaderItem(highlighted) >= 0;
        info.mGroup = onHeader ? "Playlist" : mPlaylists->GetHighlightedPlaylistName();
        info.mValue = onHeader ? mPlaylists->GetHighlightedPlaylistName() : mPlaylists->GetHighlightedRowText();
        info.mSelected = highlighted >= 0 && mPlaylists->GetCurrentItem() == highlighted;
    }
    else if (mList != nullptr)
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
