#include "PresetBrowser/playlists/PlaylistLiveComponent.h"

#include "PresetBrowser/views/PresetLiveComponent.h"

#include <algorithm>
#include <iterator>

namespace Brevoni::JuceBrevoniLib
{
PlaylistLiveComponent::PlaylistLiveComponent(const std::string& inName, const std::vector<SPresetInfo>& inPresets,
                                             int32_t inIndex)
    : Button(inName, false), mName(inName), mIndex(inIndex)
{
    // The live list holds the same presets: a row's place in the cell is its place
    // among the playlist's items.
    std::copy_if(inPresets.begin(), inPresets.end(), std::back_inserter(mPresets),
                 [](const SPresetInfo& inPreset) { return !inPreset.mPath.empty() && !inPreset.mName.empty(); });
    SetText(inName);
}

PlaylistLiveComponent::~PlaylistLiveComponent()
{
    for (const auto& row : mRows)
        removeChildComponent(row.get());
    for (const auto& separator : mSeparators)
        removeChildComponent(separator.get());
}

void PlaylistLiveComponent::BuildRows(const LiveLook& inLook)
{
    SetTextColorInactive(inLook.mPlaylistText);
    SetTextColorActive(inLook.mPlaylistText);
    const int width = getWidth();
    int y = inLook.mBand;
    for (const SPresetInfo& preset : mPresets)
    {
        auto row = std::make_unique<PresetLiveComponent>(mName, preset);
        row->setBounds(0, y, width, inLook.mRow);
        row->ApplyLook(inLook, mBgColour, mFont);
        addAndMakeVisible(row.get());
        y = row->getBottom();
        mRows.push_back(std::move(row));
    }
    for (const auto& row : mRows)
        AddSeparator(row->getName().toStdString() + "_Sep", row->getBottom() - inLook.mSeparator, inLook);
    if (!mRows.empty())
        AddSeparator(mRows.front()->getName().toStdString() + "_SepUp", mRows.front()->getY() - inLook.mSeparator,
                     inLook);
    repaint();
}

void PlaylistLiveComponent::AddSeparator(const std::string& inName, int inY, const LiveLook& inLook)
{
    auto separator = std::make_unique<DeclarativeUI::SmartComponent>(inName);
    separator->setBounds(0, inY, getWidth(), inLook.mSeparator);
    separator->SetBackgroundColour(inLook.mSeparatorColour);
    separator->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(separator.get());
    mSeparators.push_back(std::move(separator));
}

void PlaylistLiveComponent::SetBandText(float inTextX, float inBandRatio)
{
    mTextRelBounds = {inTextX, 0.0f, 0.0f, inBandRatio};
    mResizeFont = false;
    mBorderThickness = 0.0f;
    SetJustification(juce::Justification::centredLeft);
}

bool PlaylistLiveComponent::SelectPreset(int32_t inPreset)
{
    if (mRows.empty())
        return false;
    if (PresetLiveComponent* previous = GetRow(mSelectedPreset))
        previous->SetToggleState(false);
    PresetLiveComponent* row = GetRow(inPreset);
    mSelectedPreset = row != nullptr ? inPreset : -1;
    if (row == nullptr)
        return false;
    row->SetToggleState(true);
    return true;
}

PresetLiveComponent* PlaylistLiveComponent::GetRow(int32_t inPreset) const
{
    return inPreset >= 0 && static_cast<size_t>(inPreset) < mRows.size() ? mRows[static_cast<size_t>(inPreset)].get()
                                                                          : nullptr;
}

int32_t PlaylistLiveComponent::FindRow(const juce::Component* inComponent) const
{
    for (size_t row = 0; row < mRows.size(); ++row)
        if (mRows[row].get() == inComponent)
            return static_cast<int32_t>(row);
    return -1;
}

void PlaylistLiveComponent::UpdateChildrenBounds()
{
    for (const auto& row : mRows)
        row->UpdateChildrenBounds();
    for (const auto& separator : mSeparators)
        separator->UpdateChildrenBounds();
    Button::UpdateChildrenBounds();
}
} // namespace Brevoni::JuceBrevoniLib
