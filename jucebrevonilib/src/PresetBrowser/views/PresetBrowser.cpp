#include "PresetBrowser/views/PresetBrowser.h"

#include "PresetBrowser/browser/DescendantLookup.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "PresetBrowser/playlists/PlaylistLivePanel.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/search/SearchChoiceList.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CLog.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kNameKind = 1;
constexpr int32_t kTypeKind = 2;
constexpr int32_t kDesignerKind = 3;
constexpr int32_t kInstrumentKind = 4;
constexpr int32_t kBankKind = 5;
constexpr int32_t kFeaturedKind = 6;
constexpr uint32_t kInstrumentTableSize = 45;

juce::Colour sHighlightColour{PresetBrowser::kDefaultHighlightColour};

template <typename Type>
Type* Find(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName)
{
    return dynamic_cast<Type*>(FindDescendant(inRoot, inName));
}

// The header option showing a column kind.
uint64_t ColumnOption(int32_t inKind)
{
    switch (inKind)
    {
    case kNameKind:
    case kDesignerKind:
        return 1;
    case kInstrumentKind:
        return 3;
    case kBankKind:
        return 2;
    default:
        return 0;
    }
}

bool Either(int32_t inFirst, int32_t inSecond, int32_t inKind)
{
    return inFirst == inKind || inSecond == inKind;
}

DeclarativeUI::SmartComponent* CreatePresetBrowser(DeclarativeUI::ComponentCreation& ioCreation)
{
    DeclarativeUI::UIBuilder& builder = ioCreation.mBuilder;
    const int32_t slot = builder.GetContext().mSlotIndex;
    if (slot != 0)
        return new DeclarativeUI::SmartComponent(ioCreation.mTitle);
    IPresetManager* manager = builder.GetPresetManager();
    auto* controller = manager != nullptr && manager->HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto panel = std::make_unique<PresetBrowser>(ioCreation.mTitle, *manager, *controller, slot);
    juce::Colour highlight{PresetBrowser::kDefaultHighlightColour};
    float darker = PresetBrowser::kDefaultDarkerCoefficient;
    if (const XMLAttribute* attribute = ioCreation.mElement.first_attribute("highlight-color"))
        highlight = GetColourFromAttribute(attribute, builder.GetContext());
    if (const XMLAttribute* attribute = ioCreation.mElement.first_attribute("darker-color-coef"))
        darker = std::strtof(attribute->value(), nullptr);
    panel->SetColours(highlight, darker);
    return panel.release();
}
} // namespace

PresetBrowser::PresetBrowser(const std::string& inName, IPresetManager& inPresetManager,
                             PresetBrowserController& inController, int32_t inViewSlot)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mPresetManager(inPresetManager)
    , mController(inController)
    , mViewSlot(inViewSlot)
{
    RegisterSignalsAndSlots();
}

PresetBrowser::~PresetBrowser()
{
    if (mClearSearchButton != nullptr)
        mClearSearchButton->RemoveListener(this);
    if (mResultList != nullptr)
        mResultList->RemoveListener(static_cast<ResultList::IListener*>(&mController));
    if (mHeader != nullptr)
        mHeader->RemoveListener(static_cast<ResultListHeader::IListener*>(&mController));
    mController.DetachBrowserView(this);
}

void PresetBrowser::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("presetbrowser", CreatePresetBrowser);
}

juce::Colour PresetBrowser::GetHighlightColour()
{
    return sHighlightColour;
}

void PresetBrowser::SetColours(juce::Colour inHighlight, float inDarkerCoefficient)
{
    mHighlightColour = inHighlight;
    mDarkerCoefficient = inDarkerCoefficient;
    sHighlightColour = inHighlight;
}

void PresetBrowser::RegisterSignalsAndSlots()
{
    RegisterSignal("NewPresetToDisplay", &mNewPresetToDisplay);
    RegisterSignal("SetInstrumentCategories", &mSetInstrumentCategories);
    RegisterSignal("Hotswap", &mHotswap);
    RegisterSignal("OpenLiveView", &mOpenLiveView);
    RegisterSignal("CloseLiveView", &mCloseLiveView);
    RegisterSlot<void(const std::string&, int)>(
        "SetSelectedPreset", [this](const std::string&, int inRow) { mController.LoadPresetFromResultList(inRow); });
    RegisterSlot<void(int)>("SwitchInstrumentCategories", [this](int inMode) { mController.SetFilterMode(inMode); });
    RegisterSlot<void()>("ClearAllFilters",
                         [this]
                         {
                             mController.ClearAllFilters(true);
                             if (mResultList != nullptr)
                                 mResultList->AutoScrollToRow(0, 0, INT_MAX);
                             ExpandPlaylists(false);
                         });
    // One lambda per list: a lambda made by another and capturing this ran on its maker's
    // closure instead of the panel.
    RegisterSlot<void(int)>("ExpandFilterTypes", [this](int inValue) { mController.GetTypes().SetExpanded(inValue > 0); });
    RegisterSlot<void(int)>("ExpandFilterVariations",
                            [this](int inValue) { mController.GetVariations().SetExpanded(inValue > 0); });
    RegisterSlot<void(int)>("ExpandFilterCharacteristics",
                            [this](int inValue) { mController.GetCharacteristics().SetExpanded(inValue > 0); });
    RegisterSlot<void(int)>("ExpandFilterPacks",
                            [this](int inValue) { mController.GetPacks().SetExpanded(inValue > 0); });
    RegisterSlot<void(int)>("ExpandFilterPlaylists", [this](int inValue) { ExpandPlaylists(inValue > 0); });
    RegisterSlot<void()>("UpdateSearchBar", [this] { ApplySearchTexts(); });
    RegisterSlot<void()>("ScrollToCurrentPresetOnResultList",
                         [this] { SelectResultRow(mController.GetModel().GetCurrentRow(), true); });
    RegisterSlot<void(int)>("SetRandomPresetMode",
                            [this](int inValue)
                            {
                                mController.SetShuffleResults(inValue > 0);
                                mController.filterResultList(true, true);
                            });
    RegisterSlot<void()>("SetLiveModeOff", [this] { mController.SetLiveMode(false); });
    RegisterSlot<void()>("SetLiveModeOn", [this] { ConfirmGoOnStage(); });
    RegisterSlot<void()>("InitProjectAndPlaylists", [this] { mController.InitProjectAndPlaylists(); });
}

// ---------------------------------------------------------------- after loading

void PresetBrowser::UpdateAfterChildrenLoading()
{
    if (mViewSlot != 0)
        return;
    for (const char* name : {"filter_button", "sort_button"})
        if (DeclarativeUI::SmartComponent* child = GetChild(name, true))
            child->AddListener(this);
    AttachChildren();
    if (auto* viewport = Find<ZoomableComponent>(*this, "Filter Viewport"))
        if (DeclarativeUI::SmartComponent* column = viewport->GetAttachedComponent())
            mFilterStack.Attach(*column);
    ShowColumnOptions();
    if (mHeader != nullptr && mHeader->GetFavouritesButton() != nullptr)
        mHeader->GetFavouritesButton()->SetToggleState(mController.IsFavoritesFirst());
    if (DeclarativeUI::SmartComponent* shadower = GetChild("PRL Header Random Preset Button Shadower", true))
        shadower->SwitchToVisible("");
}

void PresetBrowser::ShowColumnOptions()
{
    if (mHeader == nullptr)
        return;
    mHeader->SetColumnOption(0, ColumnOption(mController.GetColumn1Kind()));
    mHeader->SetColumnOption(1, ColumnOption(mController.GetColumn2Kind()));
}

// Once per controller: a second panel, or this one rebuilt, finds it attached.
void PresetBrowser::AttachChildren()
{
    if (mAttached || mController.GetBrowserView() != nullptr)
        return;
    mClearSearchButton = Find<Button>(*this, "clear_searchbar_button");
    if (mClearSearchButton != nullptr)
        mClearSearchButton->AddListener(this);
    mResultList = Find<PresetBrowserResultList>(*this, "PRL Body");
    if (mResultList == nullptr)
        throw std::runtime_error("Failed to load mandatory component PRL Body");
    mResultList->AddListener(static_cast<ResultList::IListener*>(&mController));
    mHeader = Find<PresetBrowserResultListHeader>(*this, "PRL Header");
    if (mHeader == nullptr)
        throw std::runtime_error("Failed to load mandatory component PRL Header");
    mHeader->AddListener(static_cast<ResultListHeader::IListener*>(&mController));
    mSearchBar = Find<SmartSearchBarPresetBrowser>(*this, "searchbar");
    mSoundDesignSearchBar = Find<TextBox>(*this, "searchbarSD");
    mFilterViewport = Find<ZoomableComponent>(*this, "Filter Viewport");
    if (mFilterViewport == nullptr)
        BREVONI_LOG("browser", CLog::kWarning, "No ZoomableComponent named 'Filter Viewport' found");
    mAttached = true;
    mController.AttachBrowserView(this);
    mController.GetPlaylistController().LoadFromFile();
    SelectCurrentPresetInResults(false);
    ExpandPlaylists(false);
}

void PresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    if (inRoot == nullptr)
        return;
    mMessagePopup = Find<MessagePopup>(*inRoot, "MessagePopup");
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found  in PresetBrowser");
    if (auto* editor = Find<PlaylistComponent>(*inRoot, "Playlists Filter"))
    {
        editor->SetPlaylistController(dynamic_cast<PlaylistController*>(&mController.GetPlaylistController()));
        editor->SetLastActive(-1, false);
        editor->RebuildList();
        editor->RestoreFoldState();
    }
    if (auto* livePanel = Find<PlaylistLivePanel>(*inRoot, "Live Playlist Panel"))
    {
        livePanel->SetPlaylistController(dynamic_cast<PlaylistController*>(&mController.GetPlaylistController()));
        if (mResultList != nullptr)
            mResultList->SetLivePanel(livePanel);
    }
    mSecondResultList = Find<ResultList>(*inRoot, "PRV Body");
    mPresetManager.SetReservedInternalParameter(0.0f);
}

void PresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == nullptr)
        return;
    if (inComponent == GetChild("filter_button", true))
        return mController.filterResultList(true, true);
    if (inComponent != mClearSearchButton)
        return;
    ClearSearchBar();
    mController.filterResultList(true, true);
    if (mResultList == nullptr)
        return;
    if (mSearchBar != nullptr)
    {
        mSearchBar->OpenEditor(false);
        mSearchBar->MoveCaretToEnd();
    }
    mResultList->setWantsKeyboardFocus(true);
    mResultList->grabKeyboardFocus();
}

// ---------------------------------------------------------------- rows and selection

std::string PresetBrowser::SecondText(const PresetResultRow& inRow, int32_t inKind) const
{
    switch (inKind)
    {
    case kDesignerKind:
        return inRow.mId.mSoundDesigner;
    case kInstrumentKind:
    {
        const auto instrument = static_cast<uint32_t>(inRow.mId.mInstrumentId);
        if (instrument >= kInstrumentTableSize)
            return {};
        const InstrumentVariationTable& variations = GetInstrumentVariationTable();
        const auto found = variations.find(static_cast<int>(instrument));
        if (found != variations.end() && found->second.mHasVariations && inRow.mId.mVariation >= 0 &&
            static_cast<size_t>(inRow.mId.mVariation) < found->second.mNames.size())
            return found->second.mNames[static_cast<size_t>(inRow.mId.mVariation)];
        return GetInstrumentFullName(instrument);
    }
    case kBankKind:
        return inRow.mId.mPack;
    default:
        return inRow.mId.mType;
    }
}

// A column pair naming none of the four kinds still lists its presets, with their
// types: an empty list would hide presets that match.
void PresetBrowser::BuildResultRows(std::vector<SBrowserRow>& outRows) const
{
    const std::vector<PresetResultRow>& rows = mController.GetModel().GetResultRows();
    outRows.reserve(rows.size());
    const int32_t first = mController.GetColumn1Kind();
    const int32_t second = mController.GetColumn2Kind();
    int32_t kind = kTypeKind;
    for (const int32_t candidate : {kDesignerKind, kTypeKind, kInstrumentKind, kBankKind})
        if (Either(first, second, candidate))
        {
            kind = candidate;
            break;
        }
    for (const PresetResultRow& row : rows)
    {
        SBrowserRow display;
        display.mFirstColumnText = row.mId.mName;
        display.mSecondColumnText = SecondText(row, kind);
        display.mPlayerMulti = row.mId.mMode == 1 && row.mId.mInstrumentId == 1 ? 1 : 0;
        display.mFavourite = row.mId.mIsFavorite ? 1 : 0;
        display.mFeatured = row.mFeatured ? 1 : 0;
        outRows.push_back(display);
    }
}

void PresetBrowser::ShowResultRows(const std::vector<PresetResultRow>&, bool inStoreOpen)
{
    if (mResultList == nullptr)
        return;
    std::vector<SBrowserRow> rows;
    BuildResultRows(rows);
    mResultList->SetRows(std::move(rows));
    mResultList->SetStoreMode(inStoreOpen);
    if (mHeader != nullptr && mHeader->GetFavouritesButton() != nullptr)
        mHeader->GetFavouritesButton()->setVisible(!inStoreOpen);
}

void PresetBrowser::SelectCurrentPresetInResults(int32_t inUseFirstPart)
{
    SelectCurrentPresetInResults(inUseFirstPart != 0);
}

// The path is compared byte for byte: a preset whose path differs only in case is
// another file on the systems that tell them apart.
void PresetBrowser::SelectCurrentPresetInResults(bool inUseFirstPart)
{
    if (!mPresetManager.HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    const int32_t hotswap = mController.GetHotswapSlot();
    const PresetData& current = mPresetManager.GetCurrentPreset();
    PresetDataId id = current.mId;
    if (!current.mParts.empty())
    {
        if (hotswap > 0 && static_cast<size_t>(hotswap) <= current.mParts.size())
            id = current.mParts[static_cast<size_t>(hotswap - 1)];
        if (inUseFirstPart)
            id = current.mParts.front();
    }
    const std::string path = mController.GetPresetFilePath(id);
    const std::vector<PresetResultRow>& rows = mController.GetModel().GetResultRows();
    int32_t found = -1;
    for (size_t row = 0; row < rows.size() && found < 0 && !path.empty(); ++row)
        if (rows[row].mFilePath == path)
            found = static_cast<int32_t>(row);
    if (mHeader != nullptr)
        mHeader->SetPresetCountText(0, static_cast<int32_t>(rows.size()));
    SelectResultRow(found, id.mPlaylistPreset == 0);
    if (mResultList != nullptr)
        mResultList->SetActiveRow(-1);
    if (found >= 0 && id.mInstrumentId != 0 && !path.empty())
    {
        mController.GetModel().SetCurrentPreset(id, path, found);
        mController.GetModel().ClearHighlightedRow();
    }
}

void PresetBrowser::SelectResultRow(int32_t inRow, bool inScroll)
{
    const auto results = static_cast<int32_t>(mController.GetModel().GetResultRows().size());
    if (inRow < 0)
    {
        if (mResultList != nullptr)
            mResultList->SetSelectedRows({}, inScroll);
        if (mHeader != nullptr)
            mHeader->SetPresetCountText(0, results);
        return;
    }
    if (mResultList != nullptr)
        mResultList->SetSelectedRows({inRow}, inScroll);
    if (mHeader != nullptr)
        mHeader->SetPresetCountText(1, results);
    mController.GetPlaylistController().SelectItem(-1, false);
}

void PresetBrowser::ShowCurrentPreset()
{
    SelectCurrentPresetInResults(false);
    mNewPresetToDisplay("", 0);
}

// ---------------------------------------------------------------- search, live mode, playlists

void PresetBrowser::ApplySearchTexts()
{
    const std::string text = mSearchBar != nullptr ? mSearchBar->GetText() : std::string();
    const std::string soundDesignText = mSoundDesignSearchBar != nullptr ? mSoundDesignSearchBar->GetText()
                                                                         : std::string();
    mController.SetSearchTexts(text, soundDesignText);
    mController.filterResultList(true, true);
    if (mResultList != nullptr)
        mResultList->SetActiveRow(0);
}

void PresetBrowser::ConfirmGoOnStage()
{
    if (mPresetManager.GetCurrentPreset().mId.mPlaylistPreset != 0 || !mPresetManager.IsCurrentPresetModified() ||
        mMessagePopup == nullptr)
        return mController.SetLiveMode(true);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(kGoOnStageTitle);
    mMessagePopup->SetMessage(kGoOnStageMessage);
    mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    mMessagePopup->SetButton(0, kGoOnStageTitle, [this] { mController.SetLiveMode(true); }, true);
    mMessagePopup->SwitchToVisible("");
}

PlaylistComponent* PresetBrowser::GetPlaylistEditor() const
{
    auto* playlists = dynamic_cast<PlaylistController*>(&mController.GetPlaylistController());
    return playlists != nullptr ? dynamic_cast<PlaylistComponent*>(playlists->GetEditor()) : nullptr;
}

void PresetBrowser::ExpandPlaylists(bool inExpand)
{
    PlaylistComponent* editor = GetPlaylistEditor();
    if (editor == nullptr || editor->GetFoldButton() == nullptr)
        return;
    editor->GetFoldButton()->SetToggleState(inExpand);
    if (editor->GetListBody() != nullptr)
        editor->GetListBody()->setVisible(inExpand);
}

void PresetBrowser::ClearSearchBar()
{
    if (mSearchBar != nullptr)
    {
        mSearchBar->ClearText();
        if (SearchChoiceList* choices = mSearchBar->GetSearchChoices())
            choices->Clear();
    }
    if (mSoundDesignSearchBar != nullptr)
        mSoundDesignSearchBar->ApplyText("");
}

// ---------------------------------------------------------------- what the controller tells

// The favourites button is left as it is: the controller keeps its favourites-first
// choice when the filters are cleared.
void PresetBrowser::ClearSearchAndFavourites()
{
    ClearSearchBar();
}

void PresetBrowser::RefreshSearchResultGroups(const std::vector<SearchResultGroup>& inGroups,
                                              int32_t inCategoryFilter)
{
    if (mSearchBar == nullptr || mSearchBar->GetDialog() == nullptr || mSearchBar->GetSearchChoices() == nullptr)
        return;
    SearchChoiceList& choices = *mSearchBar->GetSearchChoices();
    for (const SearchResultGroup& group : inGroups)
        if (group.mList != nullptr)
            mSearchBar->GetDialog()->RefreshGroup(choices, *group.mList, static_cast<FilterType>(group.mKind));
    choices.SetFilterModeStamp(inCategoryFilter);
}

void PresetBrowser::EmitBrowserSignal(const std::string& inName, int32_t inValue)
{
    if (inName == "SetInstrumentCategories")
        mSetInstrumentCategories(inValue);
    else if (inName == "Hotswap")
        mHotswap(inValue);
    else if (inName == "OpenLiveView")
        mOpenLiveView();
    else if (inName == "CloseLiveView")
        mCloseLiveView();
    else if (inName == "NewPresetToDisplay")
        mNewPresetToDisplay("", inValue);
}

void PresetBrowser::SetActiveResultRow(int32_t inRow)
{
    if (mResultList != nullptr)
        mResultList->SetActiveRow(inRow);
}

void PresetBrowser::ShowResultCounts(size_t inResults, size_t inSelected)
{
    if (mHeader != nullptr)
        mHeader->SetPresetCountText(static_cast<int32_t>(inSelected), static_cast<int32_t>(inResults));
}

void PresetBrowser::SetDisplayedFavourite(const std::string& inPresetName, bool inFavourite)
{
    if (mResultList == nullptr)
        return;
    std::vector<SBrowserRow> rows = mResultList->GetRows();
    for (SBrowserRow& row : rows)
        if (row.mFirstColumnText == inPresetName)
        {
            row.mFavourite = inFavourite ? 1 : 0;
            mResultList->SetRows(std::move(rows));
            return;
        }
}

void PresetBrowser::ScrollResultsToRow(int32_t inRow)
{
    if (mResultList != nullptr && inRow >= 0)
        mResultList->AutoScrollToRow(inRow, 0, INT_MAX);
}

void PresetBrowser::ResetSearchAndColumns()
{
    ClearSearchBar();
    ShowColumnOptions();
}

juce::Viewport* PresetBrowser::GetFilterScrollArea() const
{
    return mFilterViewport != nullptr ? &mFilterViewport->GetViewport() : nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
