#include "PresetBrowser/views/PresetBrowserResultList.h"

#include "look/AFont.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/playlists/IPlaylistPresetRow.h"
#include "PresetBrowser/browser/PresetBrowserController.h"

#include "basictools/CException.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMarkFont = "Brevoni.ttf";
constexpr float kFeaturedScale = 1.3f;
constexpr float kFavouriteScale = 2.3f;
constexpr float kDragImageMargin = 0.05f;
constexpr float kDragFillOpacity = 0.5f;
constexpr float kDragTextOpacity = 0.6f;
constexpr int kDragTextIndent = 10;

void ConfigureColumn(ColumnDesc& ioColumn, float inWidth)
{
    ioColumn.mWidthFraction = inWidth;
    ioColumn.mPaddingFraction = 0.02f;
    ioColumn.mJustification = juce::Justification::centredLeft;
}

// A mark is larger than its square at the usual sizes. Drawn as text in the square
// it would be left out, since text drops every glyph that does not fit its box; it is
// placed in the square by the justification and drawn whole instead.
void DrawMark(juce::Graphics& ioGraphics, juce::juce_wchar inCodePoint, const juce::Font& inFont,
              juce::Rectangle<int> inSquare, juce::Justification inJustification)
{
    juce::GlyphArrangement mark;
    mark.addLineOfText(inFont, juce::String::charToString(inCodePoint), 0.0f, 0.0f);
    const juce::Rectangle<float> square = inSquare.toFloat();
    mark.justifyGlyphs(0, mark.getNumGlyphs(), square.getX(), square.getY(), square.getWidth(), square.getHeight(),
                       inJustification);
    mark.draw(ioGraphics);
}
} // namespace

PresetBrowserResultList::PresetBrowserResultList(const std::string& inName, const ResultListAttributes& inAttributes,
                                                 PresetBrowserController* inController)
    : ResultList(inName, inAttributes, this), mController(inController)
{
    GetColumns().resize(2);
    ConfigureColumn(GetColumns()[0], 0.5f);
    ConfigureColumn(GetColumns()[1], 0.38f);
    mRows.emplace_back();
    RegisterSignal("StartDraggingPreset", &mStartDraggingPreset);
    RegisterSignal("StartDraggingPresetList", &mStartDraggingPresetList);
    RegisterSignal("PresetDropped", &mPresetDropped);
    RegisterSignal("OpenRecommendation", &mOpenRecommendation);
}

PresetBrowserResultList::~PresetBrowserResultList() = default;

void PresetBrowserResultList::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("presetbrowserresultlist",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
                            auto* controller = manager != nullptr ? dynamic_cast<PresetBrowserController*>(
                                                                        &manager->GetPresetBrowserController())
                                                                  : nullptr;
                            if (controller == nullptr)
                                throw std::runtime_error("The preset Browser Controller hasn't been created yet");
                            const ResultListAttributes look = ReadResultListAttributes(
                                ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
                            return new PresetBrowserResultList(ioCreation.mTitle, look, controller);
                        });
}

void PresetBrowserResultList::SetRows(std::vector<SBrowserRow> inRows)
{
    mRows = std::move(inRows);
    OnRowsChanged();
}

bool PresetBrowserResultList::IsRowSelectable(int32_t inRow)
{
    return inRow >= 0 && inRow < GetRowCount() && mRows[static_cast<std::size_t>(inRow)].mAllowed != 0;
}

void PresetBrowserResultList::ToggleFavourite(int32_t inRow)
{
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    SBrowserRow& row = mRows[static_cast<std::size_t>(inRow)];
    row.mFavourite = row.mFavourite != 0 ? 0 : 1;
    const SBrowserRow record = row;
    for (ResultList::IListener* listener : GetListeners())
        if (auto* extended = dynamic_cast<IListener*>(listener))
            extended->OnFavouriteToggled(inRow, record);
    repaint();
}

void PresetBrowserResultList::ClearDragInfo(SBrowserRow& ioRow)
{
    ioRow = SBrowserRow{};
}

void PresetBrowserResultList::SetStoreMode(bool inOn)
{
    if (inOn == mStoreMode)
        return;
    mStoreMode = inOn;
    repaint();
}

std::string PresetBrowserResultList::GetRowText(int32_t inRow, int inColumn) const
{
    const SBrowserRow& row = mRows[static_cast<std::size_t>(inRow)];
    return inColumn == 0 ? row.mFirstColumnText : row.mSecondColumnText;
}

// ---------------------------------------------------------------- clicks and keys

bool PresetBrowserResultList::IsInFavouriteSquare(float inX) const
{
    const auto width = static_cast<float>(getWidth());
    return inX > width - static_cast<float>(GetRowHeight()) && inX < width;
}

// A click on the favourite mark only flips it, whatever kind of click it was.
void PresetBrowserResultList::HandleClick(ClickKind inKind)
{
    if (IsInFavouriteSquare(GetPendingClickX()))
        return ToggleFavourite(GetPendingClickRow());
    ResultList::HandleClick(inKind);
}

void PresetBrowserResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!mDraggingRows)
        return ResultList::mouseUp(inEvent);
    mDraggingRows = false;
    mPresetDropped();
}

bool PresetBrowserResultList::keyPressed(const juce::KeyPress& inKey)
{
    const int modifiers = inKey.getModifiers().withoutMouseButtons().getRawFlags();
    const bool plainOrShift = modifiers == 0 || modifiers == juce::ModifierKeys::shiftModifier;
    if (inKey.getKeyCode() == juce::KeyPress::tabKey && plainOrShift && mSearchBar != nullptr)
    {
        mSearchBar->grabKeyboardFocus();
        return true;
    }
    if (mController != nullptr && mController->IsLiveMode() && mLivePanel != nullptr)
        return mLivePanel->keyPressed(inKey);
    if (mController != nullptr && mController->GetPlaylistController().HasCurrentItem())
    {
        if (inKey.isKeyCode(juce::KeyPress::downKey))
        {
            mController->GetPlaylistController().SelectNextPreset();
            return true;
        }
        if (inKey.isKeyCode(juce::KeyPress::upKey))
        {
            mController->GetPlaylistController().SelectPreviousPreset();
            return true;
        }
    }
    return ResultList::keyPressed(inKey);
}

void PresetBrowserResultList::UpdateAfterChildrenLoading()
{
    ResultList::UpdateAfterChildrenLoading();
    mMarkFont = AFont::GetInstance()->GetFont(kMarkFont);
}

void PresetBrowserResultList::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    ResultList::InitAfterAllGUILoaded(inRoot);
    mSearchBar = inRoot != nullptr ? inRoot->GetChild("searchbar", true) : nullptr;
    if (mSearchBar == nullptr)
        throw CException("[PresetBrowserResultList] cannot find searchbar",
                         "Brevoni::JuceBrevoniLib::PresetBrowserResultList::InitAfterAllGUILoaded", __LINE__);
    mStoreBody = inRoot->GetChild("Store PRL Body", true);
    mPreviewBody = inRoot->GetChild("PRV Body", true);
}

// ---------------------------------------------------------------- dragging rows

void PresetBrowserResultList::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mDraggingRows || inEvent.getDistanceFromDragStart() < kDragThreshold
        || GetSelectedRows().size() > kMaxDraggedRows)
        return;
    // The pressed row is dragged, not the one the pointer has reached.
    const int32_t row = RowUnder(inEvent.mouseDownPosition.y);
    if (row == kNoRow || juce::DragAndDropContainer::findParentDragContainerFor(this) == nullptr)
        return;
    StartRowDrag(inEvent, row);
}

// The visible selection stays as it was: only the drag takes the adjusted one.
bool PresetBrowserResultList::StartRowDrag(const juce::MouseEvent& inEvent, int32_t inRow)
{
    mDraggingRows = true;
    const std::vector<int32_t> saved = GetSelectedRows();
    AdjustSelectionForDrag(inRow, inEvent.mods);
    mDraggedRows = GetSelectedRows();
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    juce::Point<int> offset;
    const juce::Image image = CreateDragImage(mDraggedRows, inRow, inEvent.position.x, offset);
    SetSelectedRows(saved);
    // No drag began: the release that follows is a click again.
    if (mDraggedRows.empty() || GetRowText(mDraggedRows.front(), 0).empty())
    {
        mDraggingRows = false;
        mDraggedRows.clear();
        return false;
    }
    juce::DragAndDropContainer::findParentDragContainerFor(this)->startDragging(
        kRowDragDescription, this, juce::ScaledImage(image), false, &offset, &inEvent.source);
    mStartDraggingPresetList(static_cast<int>(mDraggedRows.size()));
    if (mDraggedRows.size() == 1)
        mStartDraggingPreset(mRows[static_cast<std::size_t>(mDraggedRows.front())].mPlayerMulti != 0 ? 1 : 0);
    return true;
}

void PresetBrowserResultList::AdjustSelectionForDrag(int32_t inRow, const juce::ModifierKeys& inModifiers)
{
    const std::vector<int32_t>& selection = GetSelectedRows();
    if (inModifiers.isCtrlDown() || inModifiers.isCommandDown())
        ToggleRowSelection(inRow);
    else if (inModifiers.isShiftDown() && !selection.empty())
        SelectRangeTo(inRow);
    else if (std::find(selection.begin(), selection.end(), inRow) == selection.end())
        SetSelectedRows({inRow});
}

juce::Image PresetBrowserResultList::CreateDragImage(const std::vector<int32_t>& inRows, int32_t inPointerRow,
                                                     float inPointerX, juce::Point<int>& outOffset) const
{
    const int w = getWidth();
    const int d = static_cast<int>(kDragImageMargin * static_cast<float>(w));
    const int h = GetRowHeight();
    const int count = static_cast<int>(inRows.size());
    juce::Image image(juce::Image::ARGB, std::max(1, w - 2 * d), std::max(1, h * count), true);
    juce::Graphics graphics(image);
    graphics.setColour(GetAttributes().mBgActiveColour.withMultipliedAlpha(kDragFillOpacity));
    graphics.fillAll();
    graphics.setColour(GetAttributes().mBarColour);
    graphics.fillRect((w - 2 * d) / 2, 0, 1, image.getHeight());
    graphics.setFont(GetListFont().withPointHeight(static_cast<float>(w) * GetAttributes().mFontSize));
    graphics.setColour(GetAttributes().mTextActiveColour.withMultipliedAlpha(kDragTextOpacity));
    for (int k = 0; k < count; ++k)
    {
        const int32_t row = inRows[static_cast<std::size_t>(k)];
        if (row < 0 || row >= GetRowCount())
            continue;
        const SBrowserRow& record = mRows[static_cast<std::size_t>(row)];
        graphics.drawText(juce::String::fromUTF8(record.mFirstColumnText.c_str()), d + kDragTextIndent, k * h,
                          w / 2 - d, h, juce::Justification::centredLeft, true);
        graphics.drawText(juce::String::fromUTF8(record.mSecondColumnText.c_str()), w / 2 + d, k * h, w / 2 - d, h,
                          juce::Justification::centredLeft, true);
    }
    const auto found = std::find(inRows.begin(), inRows.end(), inPointerRow);
    const int position = found != inRows.end() ? static_cast<int>(found - inRows.begin()) + 1 : count;
    outOffset = {-static_cast<int>(inPointerX), h / 2 - h * position};
    return image;
}

// ---------------------------------------------------------------- a playlist's preset dropped here

bool PresetBrowserResultList::isInterestedInDragSource(const SourceDetails& inDetails)
{
    return inDetails.description.toString() == kPlaylistDragDescription;
}

void PresetBrowserResultList::itemDragEnter(const SourceDetails&)
{
    mDropEntered = true;
}

void PresetBrowserResultList::itemDropped(const SourceDetails& inDetails)
{
    if (inDetails.description.toString() != kPlaylistDragDescription || mDraggingRows || !mDropEntered)
        return;
    auto* row = dynamic_cast<IPlaylistPresetRow*>(inDetails.sourceComponent.get());
    if (row != nullptr && mController != nullptr)
        mController->GetPlaylistController().RemovePresetFromPlaylist(row->GetPresetInfo().mPath,
                                                                      row->GetPlaylistIndex());
    mDropEntered = false;
}

// ---------------------------------------------------------------- painting

void PresetBrowserResultList::PaintComponent(juce::Graphics& inGraphics)
{
    ResultList::PaintComponent(inGraphics);
    if (!IsLoaded())
        return;
    const juce::Font font = mMarkFont.withPointHeight(static_cast<float>(getWidth()) * GetAttributes().mFontSize);
    const int32_t last = GetLastVisibleRow();
    for (int32_t row = GetFirstVisibleRow(); row < last; ++row)
        PaintMarks(inGraphics, row, font);
}

juce::Colour PresetBrowserResultList::GetMarkColour(int32_t inRow) const
{
    const std::vector<int32_t>& selection = GetSelectedRows();
    if (std::find(selection.begin(), selection.end(), inRow) != selection.end())
        return GetAttributes().mTextActiveColour;
    if (inRow == GetHoveredRow() || inRow == GetActiveRow())
        return GetAttributes().mTextHoverColour;
    return mTextColour;
}

void PresetBrowserResultList::PaintMarks(juce::Graphics& inGraphics, int32_t inRow, const juce::Font& inFont)
{
    const SBrowserRow& row = mRows[static_cast<std::size_t>(inRow)];
    const int h = GetRowHeight();
    const float pointHeight = inFont.getHeightInPoints();
    const juce::Colour colour = GetMarkColour(inRow);
    if (row.mFeatured != 0)
    {
        inGraphics.setColour(colour);
        DrawMark(inGraphics, kFeaturedGlyph, inFont.withPointHeight(pointHeight * kFeaturedScale),
                 {getWidth() / 2 - h, inRow * h, h, h}, juce::Justification::centredLeft);
    }
    if (mStoreMode)
        return;
    const bool favourite = row.mFavourite != 0;
    if (!favourite && inRow != GetHoveredRow())
        return;
    inGraphics.setColour(favourite ? colour : GetAttributes().mTextHoverColour.withAlpha(kFavouriteHoverAlpha));
    DrawMark(inGraphics, favourite ? kFavouriteGlyph : kFavouriteHoverGlyph,
             inFont.withPointHeight(pointHeight * kFavouriteScale), {getWidth() - h, inRow * h, h, h},
             juce::Justification::centred);
}
} // namespace Brevoni::JuceBrevoniLib
