#include "PresetBrowser/views/PresetsDetailComponent.h"

#include "PresetBrowser/playlists/PlaylistController.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"

#include <exception>

namespace Brevoni::JuceBrevoniLib
{
PresetsDetailComponent::PresetsDetailComponent(const std::string& inTitle, const SPresetInfo& inPreset,
                                               PlaylistController* inController, int32_t inPlaylistPosition)
    : EditableButton(inTitle, true), mPreset(inPreset), mDisplayName(inPreset.mName), mController(inController),
      mPlaylistPosition(inPlaylistPosition)
{
    SetDraggable(true, kDragDescription);
    SetInputRestrictions(kMaxNameLength, kNameCharacters);
    setVisible(true);
}

PresetsDetailComponent::~PresetsDetailComponent() = default;

int32_t PresetsDetailComponent::GetPlaylistIndex() const
{
    if (mController == nullptr || mPlaylistPosition < 0 || mPlaylistPosition >= mController->GetNbPlaylists())
        return -1;
    return mController->GetCachedPlaylists()[static_cast<size_t>(mPlaylistPosition)].mIdx;
}

void PresetsDetailComponent::SetTextInset(int inPixels)
{
    if (getWidth() > 0)
        mTextRelBounds.setX(static_cast<float>(inPixels) / static_cast<float>(getWidth()));
}

void PresetsDetailComponent::StartRenaming()
{
    StartEditing();
    GetTextBox()->SetTextBoxText(mPreset.mName);
    GetTextBox()->GetEditor().grabKeyboardFocus();
}

// An empty name is no name: the editor stays open for another try.
void PresetsDetailComponent::OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inBox)
{
    if (inBox != GetTextBox())
        return;
    const std::string name = GetTextBox()->GetText();
    if (name.empty())
    {
        GetTextBox()->OpenEditor(true);
        return;
    }
    mNewName = name;
    StopEditing();
    postMessage(new juce::Message());
}

void PresetsDetailComponent::handleMessage(const juce::Message&)
{
    if (mController == nullptr || mNewName.empty())
        return;
    const std::string name = std::move(mNewName);
    mNewName.clear();
    try
    {
        // Rebuilds the editor: this row is deleted before the call returns.
        mController->RenamePresetInPlaylist(mPlaylistPosition, mPreset.mIndex, name);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "The playlist preset " << mPreset.mPath << " keeps its name: " << inError.what());
    }
}

void PresetsDetailComponent::OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated)
{
    if (inBox == GetTextBox() && !inValidated && GetTextBox()->isVisible())
        EndEditing();
}

// The loss is reported after the fact: an editor that took the focus back since stays open.
void PresetsDetailComponent::textEditorFocusLost(juce::TextEditor& inEditor)
{
    if (GetTextBox() == nullptr || !GetTextBox()->isVisible() || inEditor.hasKeyboardFocus(true))
        return;
    EndEditing();
}

void PresetsDetailComponent::EndEditing()
{
    StopEditing();
    if (auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent()))
        parent->UpdateChildrenBounds();
}
} // namespace Brevoni::JuceBrevoniLib
