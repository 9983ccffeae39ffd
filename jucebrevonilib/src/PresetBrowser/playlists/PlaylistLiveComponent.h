#pragma once

#include "Preset/SPlaylists.h"
#include "PresetBrowser/views/PresetLiveComponent.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One playlist's cell of the live panel: its name in a band at the top, then one row
// per preset with separators between them. It keeps which row is loaded and which is
// highlighted; the panel decides both.
class PlaylistLiveComponent : public Button
{
public:
    // Presets without file or name get no row and are not kept.
    PlaylistLiveComponent(const std::string& inName, const std::vector<SPresetInfo>& inPresets, int32_t inIndex);
    ~PlaylistLiveComponent() override;

    // The rows and separators for the cell's current width and the look.
    void BuildRows(const LiveLook& inLook);
    // Switches the previous row off and the given one on; false, with no row on, for a
    // preset out of range.
    bool SelectPreset(int32_t inPreset);

    const std::string& GetPlaylistName() const { return mName; }
    int32_t GetIndex() const { return mIndex; }
    int32_t GetNbPresets() const { return static_cast<int32_t>(mPresets.size()); }
    int32_t GetSelectedPreset() const { return mSelectedPreset; }
    int32_t GetHighlightedPreset() const { return mHighlightedPreset; }
    void SetHighlightedPreset(int32_t inPreset) { mHighlightedPreset = inPreset; }
    // Null out of range.
    PresetLiveComponent* GetRow(int32_t inPreset) const;
    // -1 when the component is none of its rows.
    int32_t FindRow(const juce::Component* inComponent) const;
    const std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>>& GetSeparators() const { return mSeparators; }

    // The name in the band of inBandRatio of the cell's height, inset by inTextX of its
    // width, at a fixed font size and without border.
    void SetBandText(float inTextX, float inBandRatio);

    void UpdateChildrenBounds() override;

private:
    void AddSeparator(const std::string& inName, int inY, const LiveLook& inLook);

    std::string mName;
    std::vector<SPresetInfo> mPresets;
    int32_t mIndex;
    std::vector<std::unique_ptr<PresetLiveComponent>> mRows;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mSeparators;
    int32_t mSelectedPreset = -1;
    int32_t mHighlightedPreset = -1;
};
} // namespace Brevoni::JuceBrevoniLib
