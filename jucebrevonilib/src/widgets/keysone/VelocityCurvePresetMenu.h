#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class VelocityCurvePopupItem;

// The "Velocity Curve Presets" popup: one item per preset with ids from 1, then
// "Save As". The items stay reachable through the menu so that a deletion can drop
// one and show the rest again.
class VelocityCurvePresetMenu : public juce::PopupMenu
{
public:
    static constexpr const char* kHeader = "Velocity Curve Presets";
    static constexpr const char* kSaveAs = "Save As";

    struct Look
    {
        juce::Font mFont;
        juce::Colour mTextColour;
        juce::Colour mHighlightTextColour;
        juce::Colour mHoverColour;
        int mItemWidth = 200;
        int mItemHeight = 52;
    };

    explicit VelocityCurvePresetMenu(const Look& inLook);

    // Replaces an item already at that id.
    void AddPresetItem(int inId, const std::string& inName, bool inIsUser, bool inSelected);
    // The header, the items with ids from 1 in order, a separator and "Save As".
    void Rebuild();
    void RemovePresetItem(std::size_t inIndex);

    int GetSaveAsId() const { return int(mItems.size()) + 1; }
    std::size_t GetItemCount() const { return mItems.size(); }
    VelocityCurvePopupItem& GetItem(std::size_t inIndex) const { return *mItems.at(inIndex); }

    void RequestDelete() { mDeleteRequested = true; }
    bool IsDeleteRequested() const { return mDeleteRequested; }
    void ClearDeleteRequest() { mDeleteRequested = false; }

private:
    void AddEntries();

    Look mLook;
    std::vector<juce::ReferenceCountedObjectPtr<VelocityCurvePopupItem>> mItems;
    bool mDeleteRequested = false;
};
} // namespace Brevoni::JuceBrevoniLib
