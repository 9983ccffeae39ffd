#include "PresetBrowser/playlists/PlaylistDetailComponent.h"

#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "widgets/text/TextBox.h"

namespace Brevoni::JuceBrevoniLib
{
PlaylistDetailComponent::PlaylistDetailComponent(const std::string& inTitle, const SPlaylistInfo& inPlaylist,
                                                 PlaylistComponent* inOwner, bool inNewRow)
    : EditableButton(inTitle, false), mPlaylist(inPlaylist), mOwner(inOwner), mNewRow(inNewRow)
{
    SetEditable(false);
    SetDraggable(!inNewRow, kDragDescription);
    SetInputRestrictions(kMaxNameLength, kNameCharacters);
    setVisible(true);
}

void PlaylistDetailComponent::SetTextInset(int inPixels)
{
    if (getWidth() > 0)
        mTextRelBounds.setX(static_cast<float>(inPixels) / static_cast<float>(getWidth()));
}

// The owner only records the name here: the rename runs from its timer, after this
// row's key handling, because the rebuild that follows deletes the row.
void PlaylistDetailComponent::OnEditValidated()
{
    if (mOwner != nullptr)
        mOwner->PlaylistButtonTextValidated(GetPosition());
    if (!mNewRow)
        SetEditable(false);
}

void PlaylistDetailComponent::OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated)
{
    const bool cancelled = inBox == GetTextBox() && !inValidated && GetTextBox()->isVisible();
    EditableButton::OnTextEditionEnded(inBox, inValidated);
    if (cancelled && !mNewRow)
        SetEditable(false);
}
} // namespace Brevoni::JuceBrevoniLib
