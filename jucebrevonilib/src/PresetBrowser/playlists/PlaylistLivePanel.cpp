#include "PresetBrowser/playlists/PlaylistLivePanel.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/playlists/PlaylistLiveComponent.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kMaxScrollSpeed = 10000;
constexpr double kScrollBorderRatio = 0.2;

// A size of 0 or less would give empty cells and a scroll border divided by zero.
int ReadSize(const char* inName, const XMLNode& inElement, const XMLNode* inStyle, int inDefault,
             const UIBuildContext& inContext)
{
    const int value = GetIntAttribute(inName, &inElement, inStyle, inDefault, inContext,
                                      std::numeric_limits<int32_t>::max());
    if (value > 0)
        return value;
    BREVONI_LOG("gui", CLog::kError,
                "liveplaylistpanel: " << inName << " must be above 0, not " << value << "; " << inDefault << " kept");
    return inDefault;
}

PlaylistLivePanel::Attributes ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inElement, nullptr),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto colour = [&](const char* inName) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, style);
        return attribute != nullptr ? GetColourFromAttribute(attribute, inContext) : juce::Colour(0u);
    };
    PlaylistLivePanel::Attributes attributes;
    LiveLook& look = attributes.mLook;
    look.mPlaylistText = colour("playlist-text-color");
    look.mPresetTextOn = colour("preset-text-color-active");
    look.mPresetTextOff = colour("preset-text-color-inactive");
    look.mPresetBackgroundOn = colour("preset-bg-color-active");
    look.mPresetHover = colour("preset-hover-color");
    look.mSeparatorColour = colour("separator-color");
    look.mBand = ReadSize("playlist-height", inElement, style, PlaylistLivePanel::kDefaultBand, inContext);
    look.mRow = ReadSize("preset-height", inElement, style, PlaylistLivePanel::kDefaultRow, inContext);
    look.mMargin = GetIntAttribute("playlist-margin", &inElement, style, 0, inContext,
                                   std::numeric_limits<int32_t>::max());
    return attributes;
}

SmartComponent* CreateLivePanel(DeclarativeUI::ComponentCreation& ioCreation)
{
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    auto* browser = manager != nullptr && manager->HasPresetBrowserController()
                        ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                        : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto panel = std::make_unique<PlaylistLivePanel>(
        ioCreation.mTitle, dynamic_cast<PlaylistController*>(&browser->GetPlaylistController()));
    panel->ApplyAttributes(ReadAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext()));
    return panel.release();
}
} // namespace

PlaylistLivePanel::PlaylistLivePanel(const std::string& inName, PlaylistController* inController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(inController)
{
    RegisterSlot<void()>("UpdateLivePanel", [this] { Rebuild(); });
    setWantsKeyboardFocus(true);
}

PlaylistLivePanel::~PlaylistLivePanel()
{
    SetPlaylistController(nullptr);
    Clear();
}

void PlaylistLivePanel::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("liveplaylistpanel", CreateLivePanel);
}

void PlaylistLivePanel::SetPlaylistController(PlaylistController* inController)
{
    if (mController != nullptr && mController->GetLivePanel() == this)
        mController->SetLivePanel(nullptr);
    mController = inController;
    if (mController != nullptr)
        mController->SetLivePanel(this);
}

void PlaylistLivePanel::OnPlaylistControllerDeleted()
{
    Clear();
    mController = nullptr;
}

void PlaylistLivePanel::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    setVisible(true);
    mZoomable = inRoot != nullptr ? dynamic_cast<ZoomableComponent*>(inRoot->GetChild(kViewportName, true)) : nullptr;
    if (mZoomable != nullptr)
        return;
    BREVONI_LOG("gui", CLog::kError, "Cannot find zoomable parent of PlaylistLivePanel.");
    throw std::runtime_error("Cannot find zoomable parent of PlaylistLivePanel.");
}

void PlaylistLivePanel::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Rebuild();
}

// ---------------------------------------------------------------- cells

void PlaylistLivePanel::Clear()
{
    for (const auto& cell : mCells)
    {
        for (int32_t preset = 0; preset < cell->GetNbPresets(); ++preset)
            cell->GetRow(preset)->RemoveListener(this);
        removeChildComponent(cell.get());
    }
    mCells.clear();
}

LiveLook PlaylistLivePanel::ScaledLook() const
{
    const double scale = GetScale();
    LiveLook look = mAttributes.mLook;
    look.mBand = static_cast<int>(scale * look.mBand);
    look.mRow = static_cast<int>(scale * look.mRow);
    look.mMargin = static_cast<int>(scale * look.mMargin);
    look.mSeparator = std::max(1, static_cast<int>(scale));
    return look;
}

// Setting the panel's own height resizes it, which would rebuild it once more.
void PlaylistLivePanel::Rebuild()
{
    if (mRebuilding)
        return;
    mRebuilding = true;
    Clear();
    const LiveLook look = ScaledLook();
    const int x = static_cast<int>(getWidth() * kCellInset);
    const int width = getWidth() - 2 * x;
    int y = 0;
    const std::vector<PlaylistRow> playlists =
        mController != nullptr ? mController->GetCachedPlaylists() : std::vector<PlaylistRow>{};
    for (const PlaylistRow& playlist : playlists)
    {
        auto cell = std::make_unique<PlaylistLiveComponent>(
            playlist.mName, mController->GetPlaylistPresets(playlist.mIdx), playlist.mIdx);
        cell->setBounds(x, y, width, look.mBand + look.mRow * cell->GetNbPresets());
        cell->SetBackgroundColours(mBgColour, mBgColour);
        cell->SetBandText(width > 0 ? static_cast<float>(look.mMargin) / static_cast<float>(width) : 0.0f,
                          cell->getHeight() > 0 ? static_cast<float>(look.mBand) / cell->getHeight() : 0.0f);
        cell->SetFont(mFont.withHeight(std::max(1.0f, static_cast<float>(look.mBand) * 2.0f / 3.0f)));
        cell->BuildRows(look);
        for (int32_t preset = 0; preset < cell->GetNbPresets(); ++preset)
            cell->GetRow(preset)->AddListener(this);
        addAndMakeVisible(cell.get());
        y = cell->getBottom();
        mCells.push_back(std::move(cell));
    }
    if (PlaylistLiveComponent* selected = GetCell(mSelectedCell))
        selected->SelectPreset(mSelectedPreset);
    if (y > 0)
    {
        setBounds(0, 0, getWidth(), y);
        setVisible(true);
    }
    else
    {
        setBounds(0, 0, getParentComponent() != nullptr ? getParentWidth() : getWidth(), 1);
        setVisible(false);
    }
    repaint();
    mRebuilding = false;
}

PlaylistLiveComponent* PlaylistLivePanel::GetCell(int32_t inCell) const
{
    return inCell >= 0 && static_cast<size_t>(inCell) < mCells.size() ? mCells[static_cast<size_t>(inCell)].get()
                                                                       : nullptr;
}

// ---------------------------------------------------------------- items

std::pair<int32_t, int32_t> PlaylistLivePanel::MapItem(int32_t inPosition) const
{
    if (mCells.empty())
        return {-1, 0};
    int32_t last = -1;
    for (size_t cell = 0; cell < mCells.size(); ++cell)
    {
        const int32_t presets = mCells[cell]->GetNbPresets();
        last += presets + 1;
        if (last >= inPosition)
            return {static_cast<int32_t>(cell), inPosition - (last - presets) - 1};
    }
    return {static_cast<int32_t>(mCells.size()) - 1, 0};
}

int32_t PlaylistLivePanel::HeaderItemOfCell(int32_t inCell) const
{
    int32_t header = 0;
    for (int32_t cell = 0; cell < inCell; ++cell)
        header += mCells[static_cast<size_t>(cell)]->GetNbPresets() + 1;
    return header;
}

void PlaylistLivePanel::ShowSelectedItem(int32_t inPosition)
{
    if (PlaylistLiveComponent* previous = GetCell(mSelectedCell))
        previous->SelectPreset(-1);
    if (inPosition < 0 || mCells.empty())
    {
        mSelectedCell = -1;
        mSelectedPreset = -1;
        return;
    }
    std::tie(mSelectedCell, mSelectedPreset) = MapItem(inPosition);
    if (PlaylistLiveComponent* cell = GetCell(mSelectedCell))
        cell->SelectPreset(mSelectedPreset);
}

void PlaylistLivePanel::ClearHighlight()
{
    PlaylistLiveComponent* cell = GetCell(mHighlightedCell);
    if (cell == nullptr)
        return;
    for (int32_t preset = 0; preset < cell->GetNbPresets(); ++preset)
        cell->GetRow(preset)->SetBackgroundColour(cell->GetRow(preset)->GetStateBackground());
    cell->SetHighlightedPreset(-1);
    cell->repaint();
}

void PlaylistLivePanel::SetHighlightedItem(int32_t inPosition)
{
    if (mCells.empty())
        return;
    ClearHighlight();
    std::tie(mHighlightedCell, mHighlightedPreset) =
        inPosition < 0 ? std::pair<int32_t, int32_t>{-1, -1} : MapItem(inPosition);
    PlaylistLiveComponent* cell = GetCell(mHighlightedCell);
    if (cell == nullptr)
        return;
    cell->repaint();
    if (PresetLiveComponent* row = cell->GetRow(mHighlightedPreset))
    {
        cell->SetHighlightedPreset(mHighlightedPreset);
        row->SetBackgroundColour(row->GetHighlightBackground());
    }
}

void PlaylistLivePanel::ScrollToItem(int32_t inPosition)
{
    if (mZoomable == nullptr)
        return;
    const auto [cellIndex, preset] = MapItem(inPosition);
    PlaylistLiveComponent* cell = GetCell(cellIndex);
    if (cell == nullptr)
        return;
    const juce::Component* target = cell;
    if (const PresetLiveComponent* row = cell->GetRow(preset))
        target = row;
    juce::Viewport& viewport = mZoomable->GetViewport();
    const juce::Point<int> corner = getLocalPoint(target, juce::Point<int>()) - viewport.getViewPosition();
    const double row = mAttributes.mLook.mRow * GetScale() * kScrollBorderRatio;
    viewport.autoScroll(corner.x, corner.y, static_cast<int>(getHeight() / std::max(1.0, row)), kMaxScrollSpeed);
}

// ---------------------------------------------------------------- user

// The row's own place among its cell's rows: the live list holds the same presets,
// while slot numbers skip the empty slots between them.
void PlaylistLivePanel::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mController == nullptr || inComponent == nullptr)
        return;
    for (int32_t cell = 0; cell < GetNbCells(); ++cell)
    {
        const int32_t row = mCells[static_cast<size_t>(cell)]->FindRow(inComponent);
        if (row >= 0)
        {
            mController->SelectItem(HeaderItemOfCell(cell) + 1 + row, false);
            return;
        }
    }
}

bool PlaylistLivePanel::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;
    const int code = inKey.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    if (mController != nullptr)
    {
        if (code == juce::KeyPress::upKey)
            mController->SelectPreviousPreset();
        else
            mController->SelectNextPreset();
    }
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
