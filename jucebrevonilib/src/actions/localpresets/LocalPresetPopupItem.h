#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class LocalPresetPopupItem;

// The menu of a local-preset browser while it is shown: the menu, the entries it
// shows (owned here, as the menu only refers to them) and their look.
struct LocalPresetMenu
{
    static constexpr int kNoId = 2147483647;

    std::vector<std::unique_ptr<LocalPresetPopupItem>> mEntries;
    juce::PopupMenu mMenu;
    juce::Font mFont{15.0f};
    juce::Colour mHoverColour;
    juce::Colour mTextColour;
    juce::Colour mHighlightTextColour;
    int mItemHeight = 0;
    // A click on an entry's delete glyph.
    bool mDeleteRequested = false;
    int mSaveId = kNoId;
    int mSaveAsId = kNoId;
    int mCustomId = kNoId;
};

// One preset of a local-preset browser's menu: its name, in the highlight colour while
// hovered or when it is the current preset, and for a user preset a delete glyph at
// its right end; a press on the glyph asks for the preset's removal instead of its
// loading. Message thread only.
class LocalPresetPopupItem : public DeclarativeUI::SmartComponent
{
public:
    // The delete glyph of the icon font.
    static constexpr juce::juce_wchar kDeleteGlyph = 0xE905;

    LocalPresetPopupItem(const std::string& inText, LocalPresetMenu& ioMenu, bool inDeletable, bool inCurrent);

    int GetIdealWidth() const;
    bool IsDeletable() const { return mDeletable; }
    bool IsCurrent() const { return mCurrent; }

    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

private:
    bool IsHighlightedByMenu() const;

    LocalPresetMenu& mMenu;
    std::string mText;
    juce::Font mIconFont;
    bool mDeletable;
    bool mCurrent;
};
} // namespace Brevoni::JuceBrevoniLib
