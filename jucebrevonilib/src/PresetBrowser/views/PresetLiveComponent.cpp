#include "PresetBrowser/views/PresetLiveComponent.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
PresetLiveComponent::PresetLiveComponent(const std::string& inPlaylistName, const SPresetInfo& inPreset)
    : Button(inPlaylistName + "_" + inPreset.mName, false), mPreset(inPreset)
{
    // On stage a row is aimed at from a distance: all of it answers, also where its
    // background is transparent.
    mAlphaHitTestOff = true;
    SetText(std::to_string(mPreset.mIndex + 1) + " - " + mPreset.mName);
}

void PresetLiveComponent::ApplyLook(const LiveLook& inLook, juce::Colour inCellBackground,
                                    const juce::Font& inCellFont)
{
    SetFont(inCellFont.withHeight(static_cast<float>(std::max(1, inLook.mRow * 2 / 3))));
    mResizeFont = false;
    SetJustification(juce::Justification::centredLeft);
    const int width = getWidth();
    mTextRelBounds = {width > 0 ? 2.0f * static_cast<float>(inLook.mMargin) / static_cast<float>(width) : 0.0f, 0.0f,
                      0.0f, 0.0f};
    mBorderThickness = 0.0f;
    SetTextColour(inLook.mPresetTextOff);
    SetBackgroundColour(inCellBackground);
    UpdateAfterChildrenLoading();
    SetTextColorInactive(inLook.mPresetTextOff);
    SetTextColorActive(inLook.mPresetTextOn);
    // The state colours keep the hover colour they find as the one of the off state.
    SetHoverColour(inLook.mPresetHover);
    SetBackgroundColours(inCellBackground, inLook.mPresetBackgroundOn);
    setRepaintsOnMouseActivity(inLook.mPresetHover.getAlpha() != 0);
    SetToggleState(false);
}

juce::Colour PresetLiveComponent::GetStateBackground() const
{
    return GetToggleState() ? GetActiveBackgroundColour() : GetInactiveBackgroundColour();
}

juce::Colour PresetLiveComponent::GetHighlightBackground() const
{
    return GetToggleState() ? GetActiveBackgroundColour() : GetSavedHoverColour();
}
} // namespace Brevoni::JuceBrevoniLib
