// The playlist editor: its element, its links to the playlist controller and the
// interface, the rows made from the live list, folding, layout, separators, the
// selection display and scrolling.
#include "PresetBrowser/playlists/PlaylistComponent.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/playlists/PlaylistDetailComponent.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetsDetailComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kDeleteGlyph = "\xEE\xA8\x8A";
constexpr const char* kEditGlyph = "\xEE\xA7\xBE";
constexpr const char* kFoldedGlyph = "\xEE\xA4\x86";
constexpr const char* kUnfoldedGlyph = "\xEE\xA4\x93";
constexpr const char* kNewPlaylistGlyph = "\xEE\xA7\xB0";
constexpr float kDeleteScale = 0.4f;
constexpr float kEditScale = 0.3f;
constexpr float kExpandScale = 0.4f;
constexpr float kPresetTextAlpha = 0.6f;
constexpr double kPresetInsetRatio = 1.6;
// The alpha hit test takes a side button only where its background shows: this one
// cannot be seen and still takes the clicks.
const juce::Colour kSideButtonBackground{0x01000000u};

bool IsPresetPlayer()
{
    return GetCurrentInstrumentIndex() == kPresetPlayerIndex;
}

PlaylistComponent::Attributes ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inElement, nullptr),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto colour = [&](const char* inName) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, style);
        return attribute != nullptr ? GetColourFromAttribute(attribute, inContext) : juce::Colour(0u);
    };
    PlaylistComponent::Attributes attributes;
    attributes.mHoverColour = colour("hover-color");
    attributes.mActiveTextColour = colour("text-color-active");
    attributes.mDraggingLineColour = colour("dragging-line-color");
    attributes.mSeparatorColour = colour("separator-color");
    attributes.mIcon = Button::GetIconAttribute(inElement, inContext);
    return attributes;
}

SmartComponent* CreatePlaylistComponent(DeclarativeUI::ComponentCreation& ioCreation)
{
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    auto* browser = manager != nullptr && manager->HasPresetBrowserController()
                        ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                        : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    auto editor = std::make_unique<PlaylistComponent>(ioCreation.mTitle, browser, context.mHosted);
    editor->ApplyAttributes(ReadAttributes(ioCreation.mElement, context));
    return editor.release();
}

template <typename Kind>
Kind* FindMandatory(SmartComponent& inRoot, const std::string& inName)
{
    auto* found = dynamic_cast<Kind*>(inRoot.GetChild(inName, true));
    if (found == nullptr)
        throw std::runtime_error("Mandatory component " + inName + " not found");
    return found;
}

} // namespace

PlaylistComponent::PlaylistComponent(const std::string& inName, PresetBrowserController* inBrowser, bool inHosted)
    : SCList(inName, false), mBrowser(inBrowser), mHosted(inHosted),
      mDraggingLine(std::make_unique<SmartComponent>(inName + "_DraggingLine"))
{
    SetFitOnChildResize(false);
    mResizeFont = false;
    mDraggingLine->setInterceptsMouseClicks(false, false);
    addChildComponent(mDraggingLine.get());
    RegisterSignal(kRenumberSignal, &mRenumberSignal);
    RegisterSlot<void()>("RenumberPlaylists", [this] { RenumberPlaylists(); });
    RegisterSlot<void(int)>("StartDraggingPresetList", [this](int inCount) { StartDraggingPresetList(inCount); });
}

PlaylistComponent::~PlaylistComponent()
{
    for (const int timer : {kFlashTimer, kRenameTimer, kRemovePresetTimer, kClickTimer})
        stopTimer(timer);
    SetPlaylistController(nullptr);
    StopListeningToSideButtons();
    removeChildComponent(mDraggingLine.get());
}

void PlaylistComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("playlistcomponent", CreatePlaylistComponent);
}

void PlaylistComponent::ApplyAttributes(const Attributes& inAttributes)
{
    mAttributes = inAttributes;
    mDraggingLine->SetBackgroundColour(mAttributes.mDraggingLineColour);
}

void PlaylistComponent::SetPlaylistController(PlaylistController* inController)
{
    if (mPlaylistController != nullptr && mPlaylistController->GetEditor() == this)
    {
        mPlaylistController->SetEditor(nullptr);
        mPlaylistController->SetMessageSink({});
    }
    mPlaylistController = inController;
    if (mPlaylistController == nullptr)
        return;
    mPlaylistController->SetEditor(this);
    mPlaylistController->SetMessageSink(
        [editor = juce::Component::SafePointer<PlaylistComponent>(this)](const std::string& inTitle,
                                                                         const std::string& inText) {
            if (editor != nullptr)
                editor->ShowMessage(inTitle, inText);
        });
}

void PlaylistComponent::OnPlaylistControllerDeleted()
{
    // The rows keep the controller too.
    ClearRows();
    mPlaylistController = nullptr;
}

// ---------------------------------------------------------------- after loading

void PlaylistComponent::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    mBaseTextSize = static_cast<int32_t>(GetScaledFont().getHeightInPoints());
}

void PlaylistComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    if (mHosted || inRoot == nullptr)
        return;
    SetFitOnChildResize(false);
    setVisible(true);
    SetActiveColour(GetHoverColour());
    mAttributes.mHoverColour = GetHoverColour();
    mBaseTextInset = static_cast<int32_t>((mRelBounds.getX() + mTextRelBounds.getX()) * PixelWidth());
    mMessagePopup = FindMandatory<MessagePopup>(*inRoot, "MessagePopup");
    mZoomable = FindMandatory<ZoomableComponent>(*inRoot, "Playlists Zoomable");
    mFoldButton = FindMandatory<Button>(*inRoot, "Fold Playlists Filter");
    mFoldButton->SetToggleState(false);
    mZoomable->setVisible(false);
}

// ---------------------------------------------------------------- rows

SmartComponent* PlaylistComponent::Row(int32_t inRow) const
{
    return inRow >= 0 && inRow < RowCount() ? GetItem(static_cast<size_t>(inRow)) : nullptr;
}

PlaylistDetailComponent* PlaylistComponent::GetHeaderRow(int32_t inRow) const
{
    return dynamic_cast<PlaylistDetailComponent*>(Row(inRow));
}

PresetsDetailComponent* PlaylistComponent::GetPresetRow(int32_t inRow) const
{
    return dynamic_cast<PresetsDetailComponent*>(Row(inRow));
}

int32_t PlaylistComponent::FindRow(const juce::Component* inComponent) const
{
    for (int32_t row = 0; row < RowCount(); ++row)
        if (Row(row) == inComponent)
            return row;
    return -1;
}

int32_t PlaylistComponent::HeaderRowOfPlaylist(int32_t inPosition) const
{
    for (int32_t row = 0; row < RowCount(); ++row)
        if (const PlaylistDetailComponent* header = GetHeaderRow(row))
            if (!header->IsNewRow() && header->GetPosition() == inPosition)
                return row;
    return -1;
}

std::string PlaylistComponent::NewRowText()
{
    return IsPresetPlayer() ? "New song" : "New playlist";
}

std::string PlaylistComponent::DisplayName(int32_t inPosition) const
{
    const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
    if (inPosition < 0 || static_cast<size_t>(inPosition) >= playlists.size())
        return {};
    const PlaylistRow& playlist = playlists[static_cast<size_t>(inPosition)];
    return IsPresetPlayer() ? "Song " + std::to_string(playlist.mIdx + 1) + " - " + playlist.mName : playlist.mName;
}

// 0 with no playlist; 128 when the highest index is taken.
int32_t PlaylistComponent::NewPlaylistIndex() const
{
    int32_t highest = -1;
    for (const PlaylistRow& playlist : mPlaylistController->GetCachedPlaylists())
        highest = std::max(highest, playlist.mIdx);
    return highest + 1;
}

void PlaylistComponent::ClearRows()
{
    ForgetPendingClick();
    StopListeningToSideButtons();
    Clear();
    mPendingRename = {};
    HideDraggingLine();
}

void PlaylistComponent::ShowLiveList()
{
    SetPendingDeletionNone();
    RebuildList();
    RestoreFoldState();
}

void PlaylistComponent::RebuildList()
{
    if (mPlaylistController == nullptr)
        return;
    ClearRows();
    const std::string prefix = getName().toStdString() + "_Item_";
    const int width = getWidth();
    int32_t playlist = -1;
    int32_t row = 0;
    for (const PlaylistItem& item : mPlaylistController->GetItems())
    {
        const std::string title = prefix + std::to_string(row++);
        if (item.mIsHeader)
        {
            playlist = item.mPlaylist.mIndex;
            if (static_cast<size_t>(playlist) >= mUnfolded.size())
                mUnfolded.resize(static_cast<size_t>(playlist) + 1, true);
            auto header = std::make_unique<PlaylistDetailComponent>(title, item.mPlaylist, this, false);
            header->setSize(width, kHeaderHeight);
            AddItem(header.release());
            continue;
        }
        auto preset = std::make_unique<PresetsDetailComponent>(title, item.mPreset, mPlaylistController, playlist);
        preset->setSize(width, kPresetHeight);
        AddItem(preset.release());
    }
    SPlaylistInfo newPlaylist;
    newPlaylist.mIndex = mPlaylistController->GetNbPlaylists();
    newPlaylist.mName = NewRowText();
    auto newRow = std::make_unique<PlaylistDetailComponent>(prefix + std::to_string(row), newPlaylist, this, true);
    newRow->setSize(width, kHeaderHeight);
    AddItem(newRow.release());
    for (int32_t index = 0; index + 1 < RowCount(); ++index)
    {
        if (PlaylistDetailComponent* header = GetHeaderRow(index))
            SetUpHeaderRow(*header);
        else if (PresetsDetailComponent* preset = GetPresetRow(index))
            SetUpPresetRow(*preset);
    }
    SetUpNewRow(*GetHeaderRow(RowCount() - 1));
    UpdateRenumberSignal();
    UpdateChildrenBounds();
    repaint();
}

juce::Colour PlaylistComponent::RowTextColour(bool inPreset) const
{
    return inPreset ? mTextColour.withMultipliedAlpha(kPresetTextAlpha) : mTextColour;
}

void PlaylistComponent::StyleRow(EditableButton& ioRow, bool inPreset)
{
    const float points = static_cast<float>(ViewScale() * mBaseTextSize);
    IconAttributes icon = mAttributes.mIcon;
    icon.mHasIcon = false;
    icon.mIconSize = points;
    icon.mDeclaredSize = points;
    ioRow.SetIconAttributes(icon);
    ioRow.SetFont(mFont.withPointHeight(std::max(1.0f, points)));
    ioRow.SetJustification(GetJustification());
    const juce::Colour text = RowTextColour(inPreset);
    ioRow.SetTextColour(text);
    ioRow.SetBackgroundColour(mBgColour);
    ioRow.UpdateAfterChildrenLoading();
    ioRow.SetTextColorInactive(text);
    ioRow.SetTextColorActive(mAttributes.mActiveTextColour);
    ioRow.SetBackgroundColours(mBgColour, mAttributes.mHoverColour);
    ioRow.SetHoverColour(mAttributes.mHoverColour);
    ioRow.setRepaintsOnMouseActivity(mAttributes.mHoverColour.getAlpha() != 0);
    ioRow.SetToggleState(false);
    ioRow.SetIconSize(ioRow.getHeight() / 3);
}

std::unique_ptr<Button> PlaylistComponent::MakeSideButton(EditableButton& ioRow, const std::string& inName,
                                                          const char* inGlyph, const char* inActiveGlyph, float inScale,
                                                          bool inToggle)
{
    auto button = std::make_unique<Button>(inName, inToggle);
    ioRow.SetupButton(button.get(), inGlyph, inActiveGlyph, inScale);
    button->UpdateAfterChildrenLoading();
    return button;
}

void PlaylistComponent::ListenToSideButton(Button* inButton)
{
    inButton->SetBackgroundColour(kSideButtonBackground);
    inButton->setVisible(false);
    inButton->AddListener(this);
    mSideButtons.push_back(inButton);
}

void PlaylistComponent::StopListeningToSideButtons()
{
    for (Button* button : mSideButtons)
        button->RemoveListener(this);
    mSideButtons.clear();
}

void PlaylistComponent::SetUpHeaderRow(PlaylistDetailComponent& ioRow)
{
    StyleRow(ioRow, false);
    ioRow.SetText(DisplayName(ioRow.GetPosition()));
    const std::string name = ioRow.getName().toStdString();
    ioRow.CreateDeleteButton(kDeleteGlyph);
    ioRow.SetEditButton(MakeSideButton(ioRow, name + " edit", kEditGlyph, "", kEditScale, false));
    auto expand = MakeSideButton(ioRow, name + " expand", kFoldedGlyph, kUnfoldedGlyph, kExpandScale, true);
    // The indicator only shows the state: a click on it is the row's.
    expand->setInterceptsMouseClicks(false, false);
    expand->SetTextColorInactive(mTextColour);
    expand->SetTextColorActive(mTextColour);
    expand->SetHoverTextColour(mTextColour);
    ioRow.SetExpandButton(std::move(expand));
    ListenToSideButton(ioRow.GetDeleteButton());
    ListenToSideButton(ioRow.GetEditButton());
}

void PlaylistComponent::SetUpPresetRow(PresetsDetailComponent& ioRow)
{
    StyleRow(ioRow, true);
    ioRow.SetText(std::to_string(ioRow.GetPresetInfo().mIndex + 1) + " - " + ioRow.GetDisplayName());
    ioRow.CreateDeleteButton(kDeleteGlyph);
    ListenToSideButton(ioRow.GetDeleteButton());
}

// The last row takes a name on a click; it shows only while an index is free. While
// the playlists are imported it says so and takes nothing.
void PlaylistComponent::SetUpNewRow(PlaylistDetailComponent& ioRow)
{
    StyleRow(ioRow, false);
    const bool importing = mPlaylistController != nullptr && mPlaylistController->IsImporting();
    ioRow.SetEditable(!importing);
    ioRow.SetText(importing ? kLoadingRowText : NewRowText());
    auto indicator = MakeSideButton(ioRow, ioRow.getName().toStdString() + " expand", kNewPlaylistGlyph, "",
                                    kExpandScale, false);
    indicator->setInterceptsMouseClicks(false, false);
    ioRow.SetExpandButton(std::move(indicator));
    ioRow.setVisible(NewPlaylistIndex() <= kHighestIndex);
}

// ---------------------------------------------------------------- folding

void PlaylistComponent::TogglePlaylistFold(int32_t inPosition)
{
    const int32_t header = HeaderRowOfPlaylist(inPosition);
    if (header < 0)
        return;
    for (int32_t row = header + 1; GetPresetRow(row) != nullptr; ++row)
        Row(row)->setVisible(!Row(row)->isVisible());
    if (static_cast<size_t>(inPosition) < mUnfolded.size())
        mUnfolded[static_cast<size_t>(inPosition)] = !mUnfolded[static_cast<size_t>(inPosition)];
    if (Button* indicator = GetHeaderRow(header)->GetExpandButton())
        indicator->SetToggleState(IsPlaylistUnfolded(inPosition));
    UpdateChildrenBounds();
}

void PlaylistComponent::UnfoldPlaylist(int32_t inPlaylist)
{
    if (!IsPlaylistUnfolded(inPlaylist))
        TogglePlaylistFold(inPlaylist);
}

// The rows' area opens and closes from outside too (the search bar closes it): the
// button is told what the area shows.
void PlaylistComponent::ShowFoldState()
{
    if (mFoldButton == nullptr || mZoomable == nullptr)
        return;
    const bool open = mZoomable->isVisible();
    mFoldButton->SetToggleState(open);
    mZoomable->setVisible(open);
}

bool PlaylistComponent::IsPlaylistUnfolded(int32_t inPosition) const
{
    return inPosition >= 0 && static_cast<size_t>(inPosition) < mUnfolded.size() &&
           mUnfolded[static_cast<size_t>(inPosition)];
}

void PlaylistComponent::RestoreFoldState()
{
    for (int32_t position = 0; static_cast<size_t>(position) < mUnfolded.size(); ++position)
    {
        const int32_t header = HeaderRowOfPlaylist(position);
        if (header < 0)
            continue;
        if (!mUnfolded[static_cast<size_t>(position)])
            for (int32_t row = header + 1; GetPresetRow(row) != nullptr; ++row)
                Row(row)->setVisible(!Row(row)->isVisible());
        if (Button* indicator = GetHeaderRow(header)->GetExpandButton())
            indicator->SetToggleState(mUnfolded[static_cast<size_t>(position)]);
    }
    UpdateChildrenBounds();
}

// ---------------------------------------------------------------- layout and painting

// Stacking the rows sets the editor's height, which lays it out again: that nested
// pass only fits the editor's own look.
void PlaylistComponent::UpdateChildrenBounds()
{
    SCList::UpdateChildrenBounds();
    if (mLayingOut)
        return;
    mLayingOut = true;
    const double scale = ViewScale();
    const int headerHeight = static_cast<int>(kHeaderHeight * scale);
    const int headerButtons = static_cast<int>(kHeaderHeight * scale * kSideButtonRatio);
    const int presetHeight = static_cast<int>(kPresetHeight * scale);
    const float points = static_cast<float>(scale * mBaseTextSize);
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        SmartComponent* item = Row(row);
        if (PlaylistDetailComponent* header = GetHeaderRow(row))
        {
            header->setBounds(header->getX(), header->getY(), getWidth(), headerHeight);
            header->SetIconSize(headerButtons);
            header->SetTextInset(static_cast<int>(scale * mBaseTextInset));
            header->SetFont(mFont.withPointHeight(std::max(1.0f, points)));
        }
        else if (PresetsDetailComponent* preset = GetPresetRow(row))
        {
            preset->setBounds(preset->getX(), preset->getY(), getWidth(), presetHeight);
            preset->SetIconSize(presetHeight);
            preset->SetTextInset(static_cast<int>(kPresetInsetRatio * scale * mBaseTextInset));
        }
        item->UpdateChildrenBounds();
    }
    if (RowCount() > 0)
        ReorganizeToFit(0);
    mLayingOut = false;
    repaint();
}

void PlaylistComponent::DrawOverlay(juce::Graphics& inGraphics)
{
    SCList::DrawOverlay(inGraphics);
    const int thickness = std::max(1, static_cast<int>(ViewScale()));
    inGraphics.setColour(mAttributes.mSeparatorColour);
    for (int32_t row = 0; row < RowCount(); ++row)
        if (Row(row)->isVisible())
            inGraphics.fillRect(0, Row(row)->getBottom() - thickness, getWidth(), thickness);
}

void PlaylistComponent::visibilityChanged()
{
    SCList::visibilityChanged();
    UpdateRenumberSignal();
}

// The renumber control shows while an index differs from its playlist's position.
void PlaylistComponent::UpdateRenumberSignal()
{
    bool gaps = false;
    if (isVisible() && mPlaylistController != nullptr)
    {
        const std::vector<PlaylistRow> playlists = mPlaylistController->GetCachedPlaylists();
        for (size_t position = 0; position < playlists.size(); ++position)
            gaps = gaps || playlists[position].mIdx != static_cast<int32_t>(position);
    }
    mRenumberSignal(gaps ? 1 : 0);
}

// The built-in signal exists only when the description connects it.
void PlaylistComponent::FireTooltipText(const std::string& inText)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (GetSignal("NewTooltipMessage", entry) && entry.mType == DeclarativeUI::SignalType::VoidString)
        (*boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue))(inText);
}

// ---------------------------------------------------------------- selection, highlight, scrolling

void PlaylistComponent::SetLastActive(int32_t inRow, bool inNotify)
{
    if (inRow == -1 || mPlaylistController == nullptr)
    {
        ResetSelection();
        return;
    }
    if (PresetsDetailComponent* preset = GetPresetRow(inRow))
    {
        ResetSelection();
        SCList::SetLastActive(inRow, inNotify);
        preset->SetToggleState(true);
        preset->SetTextColorInactive(mAttributes.mActiveTextColour);
        preset->SetTextColorActive(mAttributes.mActiveTextColour);
        preset->SetHoverTextColour(mAttributes.mActiveTextColour);
        preset->repaint();
    }
    else if (GetHeaderRow(inRow) != nullptr)
    {
        const int32_t highlighted = mPlaylistController->GetHighlightedItem();
        if (mPlaylistController->GetPlaylistOfHeaderItem(highlighted) >= 0)
            TogglePlaylistFold(mPlaylistController->GetPlaylistOfHeaderItem(highlighted));
    }
    ShowHeaderTextColours();
}

void PlaylistComponent::ShowHeaderTextColours()
{
    const int32_t selected = mPlaylistController != nullptr
                                 ? mPlaylistController->GetPlaylistIdxOfItem(GetLastActiveIndex())
                                 : -1;
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        PlaylistDetailComponent* header = GetHeaderRow(row);
        if (header == nullptr || header->IsNewRow())
            continue;
        const juce::Colour colour
            = GetLastActiveIndex() >= 0 && header->GetPosition() == selected ? mAttributes.mActiveTextColour : mTextColour;
        header->SetTextColorInactive(colour);
        if (Button* indicator = header->GetExpandButton())
        {
            indicator->SetTextColorInactive(colour);
            indicator->SetTextColorActive(colour);
        }
        header->repaint();
    }
    repaint();
}

void PlaylistComponent::ResetSelection()
{
    if (PresetsDetailComponent* preset = GetPresetRow(GetLastActiveIndex()))
    {
        preset->SetToggleState(false);
        preset->repaint();
    }
    for (int32_t row = 0; row < RowCount(); ++row)
    {
        auto* item = dynamic_cast<EditableButton*>(Row(row));
        const bool isPreset = GetPresetRow(row) != nullptr;
        const juce::Colour text = RowTextColour(isPreset);
        item->SetTextColorInactive(text);
        item->SetTextColorActive(isPreset ? mAttributes.mActiveTextColour : text);
        item->SetHoverTextColour(text);
        if (Button* indicator = item->GetExpandButton())
        {
            indicator->SetTextColorInactive(mTextColour);
            indicator->SetTextColorActive(mTextColour);
        }
    }
    SCList::ResetSelection();
}

void PlaylistComponent::ShowHighlightedItem(int32_t inPosition)
{
    if (mHighlightedRow != -1)
        ResetItemColour(mHighlightedRow);
    mHighlightedRow = inPosition;
    if (mHighlightedRow != -1)
        SetItemActiveColour(mHighlightedRow);
}

bool PlaylistComponent::IsRowShown(int32_t inPosition) const
{
    const SmartComponent* row = Row(inPosition);
    return row != nullptr && row->isVisible();
}

juce::Rectangle<int> PlaylistComponent::GetRowBounds(int32_t inPosition) const
{
    const SmartComponent* row = Row(inPosition);
    return row != nullptr ? row->getBounds() : juce::Rectangle<int>();
}

std::string PlaylistComponent::GetRowText(int32_t inPosition) const
{
    const SmartComponent* row = Row(inPosition);
    return row != nullptr ? row->GetText() : std::string();
}

SmartComponent* PlaylistComponent::GetHighlightedRow() const
{
    return Row(mHighlightedRow);
}

// The row's corner, taken as a pointer for the viewport's edge scrolling, brings it into view.
void PlaylistComponent::ScrollToItem(int32_t inRow)
{
    SmartComponent* row = Row(inRow);
    if (row == nullptr || mZoomable == nullptr || row->getHeight() <= 0)
        return;
    juce::Viewport& viewport = mZoomable->GetViewport();
    const juce::Point<int> corner = viewport.getLocalPoint(row, juce::Point<int>());
    viewport.autoScroll(corner.x, corner.y, 5 * getHeight() / row->getHeight(), 10000);
}
} // namespace Brevoni::JuceBrevoniLib
