#pragma once

#include "Preset/SPlaylists.h"
#include "widgets/buttons/Button.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// How the live panel dresses its cells and rows, in pixels of the current view scale.
struct LiveLook
{
    int mBand = 0;
    int mRow = 0;
    int mMargin = 0;
    int mSeparator = 1;
    juce::Colour mPlaylistText{0u};
    juce::Colour mPresetTextOn{0u};
    juce::Colour mPresetTextOff{0u};
    juce::Colour mPresetBackgroundOn{0u};
    juce::Colour mPresetHover{0u};
    juce::Colour mSeparatorColour{0u};
};

// One preset of a playlist in the live panel: "<slot + 1> - <name>", switched on while
// it is the loaded preset. The whole row takes clicks, whatever its background.
class PresetLiveComponent : public Button
{
public:
    PresetLiveComponent(const std::string& inPlaylistName, const SPresetInfo& inPreset);
    ~PresetLiveComponent() override = default;

    // Off, over the cell's background, with the font of its height.
    void ApplyLook(const LiveLook& inLook, juce::Colour inCellBackground, const juce::Font& inCellFont);
    const SPresetInfo& GetPreset() const { return mPreset; }
    // The background of its state, as the highlight leaves it.
    juce::Colour GetStateBackground() const;
    juce::Colour GetHighlightBackground() const;

private:
    SPresetInfo mPreset;
};
} // namespace Brevoni::JuceBrevoniLib
