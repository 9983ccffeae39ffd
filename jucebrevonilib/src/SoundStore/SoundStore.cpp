#include "SoundStore/SoundStore.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/search/SmartSearchBar.h"
#include "SoundStore/IPackGridView.h"
#include "SoundStore/PackInfoViewer.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StoreControllerLookup.h"
#include "SoundStore/StoreResultList.h"
#include "SoundStore/StoreResultListHeader.h"
#include "SoundStore/StoreStatements.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cstdlib>
#include <exception>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPackCountQuery = "SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp";

DeclarativeUI::SmartComponent* CreateSoundStore(DeclarativeUI::ComponentCreation& ioCreation)
{
    SoundStoreController* store = FindStoreController(ioCreation.mBuilder.GetPresetManager());
    if (store == nullptr)
        BREVONI_THROW("Can't use the SoundStore if there's no SoundStoreController !");
    return new SoundStore(ioCreation.mTitle, *store);
}

template <typename Type>
Type* Find(const DeclarativeUI::SmartComponent& inRoot, const char* inName)
{
    return dynamic_cast<Type*>(inRoot.GetChild(inName, true));
}

DeclarativeUI::SmartComponent* FindIncludingViewed(const DeclarativeUI::SmartComponent& inParent,
                                                   const std::string& inName)
{
    for (const auto& entry : inParent.GetChildren())
        if (entry.mName == inName)
            return entry.mChild.get();
    for (const auto& entry : inParent.GetChildren())
    {
        if (DeclarativeUI::SmartComponent* found = FindIncludingViewed(*entry.mChild, inName))
            return found;
        // A scrolling view holds its content apart from its smart children.
        const auto* zoomable = dynamic_cast<const ZoomableComponent*>(entry.mChild.get());
        DeclarativeUI::SmartComponent* viewed = zoomable != nullptr ? zoomable->GetAttachedComponent() : nullptr;
        if (viewed == nullptr)
            continue;
        if (viewed->getName().toStdString() == inName)
            return viewed;
        if (DeclarativeUI::SmartComponent* found = FindIncludingViewed(*viewed, inName))
            return found;
    }
    return nullptr;
}

bool IsShown(const DeclarativeUI::SmartComponent* inPage)
{
    return inPage != nullptr && inPage->isVisible();
}

// Slots and list callbacks are where the store's database errors stop.
template <typename Action>
void Guarded(const char* inWhat, Action&& inAction)
{
    try
    {
        inAction();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "SoundStore: " << inWhat << " failed: " << inError.what());
    }
}
} // namespace

SoundStore::SoundStore(const std::string& inName, SoundStoreController& inStore)
    : SmartComponent(inName)
    , mStore(inStore)
{
    RegisterSignalsAndSlots();
}

SoundStore::~SoundStore()
{
    if (mPresetList != nullptr)
        mPresetList->RemoveListener(static_cast<ResultList::IListener*>(this));
    if (mPresetListHeader != nullptr)
        mPresetListHeader->RemoveListener(static_cast<ResultListHeader::IListener*>(this));
    // The controller outlives the interface: it must not drive views that are gone,
    // and the store of the next interface (an editor opened again) finds its own.
    if (mStore.GetStoreView() != this)
        return;
    mStore.AttachStoreViews(nullptr);
    mStore.SetPackInfoView(nullptr);
    mStore.SetStoreViewsFound(false);
}

void SoundStore::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("soundstore", CreateSoundStore);
}

void SoundStore::RegisterSignalsAndSlots()
{
    mIntSignals = {{"PackDownloading", &mPackDownloading},
                   {"StoreInitializing", &mStoreInitializing},
                   {"ShowLatest", &mShowLatest},
                   {"ShowCollection", &mShowCollection}};
    mVoidSignals = {{"ShowPackPage", &mShowPackPage},
                    {"ShowHomePage", &mShowHomePage},
                    {"ShowLibraryPage", &mShowLibraryPage}};
    for (const auto& [name, signal] : mIntSignals)
        RegisterSignal(name, signal);
    for (const auto& [name, signal] : mVoidSignals)
        RegisterSignal(name, signal);
    RegisterSignal("CollectionTitle", &mCollectionTitle);
    RegisterSlot<void(int)>("SoundStoreOpened", [this](int inOpened) { OnStoreOpened(inOpened); });
    RegisterSlot<void(const std::string&)>("FilterBanks", [this](const std::string& inText) { FilterBanks(inText); });
    RegisterSlot<void()>("GoBack", [this] { GoBack(); });
}

// ---------------------------------------------------------------- finding the parts

void SoundStore::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    if (inRoot == nullptr)
        return;
    FindStoreComponents(*inRoot);
    mMessagePopup = Find<MessagePopup>(*inRoot, "MessagePopup");
    if (mMessagePopup == nullptr)
        BREVONI_LOG("gui", CLog::kError, "SoundStore: message popup not found !");
}

DeclarativeUI::SmartComponent* SoundStore::FindPart(const std::string& inName) const
{
    return FindIncludingViewed(*this, inName);
}

// Once per controller: a store built again for the same controller keeps the views
// the controller already has.
void SoundStore::FindStoreComponents(DeclarativeUI::SmartComponent& inRoot)
{
    if (mStore.AreStoreViewsFound())
        return;
    mStore.SetStoreViewsFound();
    mPackInfoViewer = dynamic_cast<PackInfoViewer*>(FindPart("Pack Info Viewer"));
    mStore.SetPackInfoView(mPackInfoViewer);
    mHomePage = FindPart("Store Home Page");
    mBrowsePage = FindPart("Store Browse Page");
    mLibraryPage = FindPart("Store Library Page");
    mToolbarButton = Find<Button>(inRoot, "Toolbar_SoundStore");
    mNewPacksIcon = Find<Button>(inRoot, "Toolbar_SoundStore_New_Icon");
    ShowNewPacksIcon();
    mSearchBar = Find<SmartSearchBar>(inRoot, "SearchBar SoundStore");
    mCommentsContainer = FindPart("Sound Store Comments Container");
    mPresetComment = FindPart("Sound Store Preset Comments");
    mPresetList = dynamic_cast<StoreResultList*>(FindPart("Store PRL Body"));
    if (mPresetList != nullptr)
        mPresetList->AddListener(static_cast<ResultList::IListener*>(this));
    mPresetListHeader = dynamic_cast<StoreResultListHeader*>(FindPart("Store PRL Header"));
    if (mPresetListHeader != nullptr)
        mPresetListHeader->AddListener(static_cast<ResultListHeader::IListener*>(this));
    mPackViewport = dynamic_cast<ZoomableComponent*>(FindPart("Sound Banks Viewport"));
    if (mPackViewport == nullptr)
        BREVONI_LOG("browser", CLog::kWarning, "No ZoomableComponent named 'Sound Banks Viewport' found");
    mStore.AttachStoreViews(this);
}

// The icon tells that the catalogue grew since the store was last opened; a first
// start only records the catalogue as seen.
void SoundStore::ShowNewPacksIcon()
{
    unsigned long count = 0;
    try
    {
        count = std::strtoul(ReadLastStoreText(*mStore.GetDatabase(), kPackCountQuery).c_str(), nullptr, 10);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "SoundStore: the packs cannot be counted: " << inError.what());
        return;
    }
    IPresetManager* manager = mStore.GetPresetManager();
    if (manager == nullptr)
        return;
    float viewed = 0.0f;
    if (!manager->GetPreferenceValue(SoundStoreController::kPacksViewedPreference, viewed))
    {
        manager->SetPreferenceValue(SoundStoreController::kPacksViewedPreference, static_cast<float>(count));
        return;
    }
    if (mNewPacksIcon != nullptr && static_cast<unsigned long>(static_cast<long>(viewed)) < count)
        mNewPacksIcon->setVisible(true);
}

Button* SoundStore::GetToolbarButton() const
{
    return mToolbarButton.getComponent();
}

Button* SoundStore::GetNewPacksIcon() const
{
    return mNewPacksIcon.getComponent();
}

SmartSearchBar* SoundStore::GetSearchBar() const
{
    return mSearchBar.getComponent();
}

MessagePopup* SoundStore::GetMessagePopup() const
{
    return mMessagePopup.getComponent();
}

IPackGridView* SoundStore::FindPackGrid(const std::string& inName)
{
    return dynamic_cast<IPackGridView*>(FindPart(inName));
}

// ---------------------------------------------------------------- signals and slots

void SoundStore::EmitStoreSignal(const std::string& inName)
{
    const auto found = mVoidSignals.find(inName);
    if (found != mVoidSignals.end())
        (*found->second)();
    else
        BREVONI_LOG("gui", CLog::kError, "SoundStore: no signal " << inName);
}

void SoundStore::EmitStoreSignal(const std::string& inName, int inValue)
{
    const auto found = mIntSignals.find(inName);
    if (found != mIntSignals.end())
        (*found->second)(inValue);
    else
        BREVONI_LOG("gui", CLog::kError, "SoundStore: no signal " << inName);
}

void SoundStore::OnStoreOpened(int inOpened)
{
    if (inOpened != 0 && mNewPacksIcon != nullptr && mNewPacksIcon->isVisible())
        mNewPacksIcon->setVisible(false);
    Guarded("opening", [&] { mStore.SetStoreOpened(inOpened != 0); });
}

void SoundStore::FilterBanks(const std::string& inText)
{
    mStore.SetSearchText(inText);
    Guarded("the pack search", [&] { mStore.RefreshPackLists(); });
}

// A pack page opened from the browse page has no page to go back to.
void SoundStore::GoBack()
{
    if (mPreviousPage == kHomePage)
        mShowHomePage();
    else if (mPreviousPage == kLibraryPage)
        mShowLibraryPage();
}

// ---------------------------------------------------------------- pages

DeclarativeUI::SmartComponent* SoundStore::CloseOverlays()
{
    if (isVisible() && GetCurrentPage() == kOtherPage)
        GoBack();
    switch (GetCurrentPage())
    {
    case kHomePage:
        return mHomePage;
    case kBrowsePage:
        return mBrowsePage;
    case kLibraryPage:
        return mLibraryPage;
    default:
        return nullptr;
    }
}

IStoreView::StorePage SoundStore::GetCurrentPage() const
{
    if (IsShown(mHomePage))
        return kHomePage;
    if (IsShown(mBrowsePage))
        return kBrowsePage;
    if (IsShown(mLibraryPage))
        return kLibraryPage;
    return kOtherPage;
}

void SoundStore::OpenPackPage()
{
    if (const StorePage page = GetCurrentPage(); page != kOtherPage)
        mPreviousPage = page;
    if (mPresetList != nullptr)
        mPresetList->SetSelectedRows({}, true);
    if (mPresetListHeader != nullptr)
        mPresetListHeader->SortBy(0, true);
    if (mPresetComment != nullptr)
        ShowPresetComment({});
    mShowPackPage();
}

void SoundStore::SetCollectionView(bool inShow, bool inSearching)
{
    mShowCollection(inShow ? 1 : 0);
    mCollectionTitle(inSearching ? kSearchTitle : kCollectionTitle);
}

void SoundStore::SelectFirstPreset()
{
    if (mPresetList == nullptr)
        return;
    // A list off the screen cannot take the focus; the keys go nowhere then.
    if (mPresetList->isShowing())
        mPresetList->grabKeyboardFocus();
    if (GetPresetRows().empty())
        return;
    mPresetList->SetSelectedRows({0}, true);
    OnRowClicked(0, true);
}

bool SoundStore::OpenFromToolbarButton()
{
    if (mToolbarButton == nullptr)
        return false;
    mToolbarButton->SetToggleState(true);
    return true;
}

void SoundStore::CloseStore()
{
    if (mToolbarButton != nullptr)
        mToolbarButton->SetToggleState(false);
    else
        mStore.startTimer(SoundStoreController::kStoreClosedTimer, SoundStoreController::kStoreClosedDelayMs);
}

void SoundStore::ClearSearchBar()
{
    if (mSearchBar != nullptr)
        mSearchBar->ClearText();
}

// ---------------------------------------------------------------- the preset list

void SoundStore::SetPresetRows(const std::vector<StoreResultListRow>& inRows)
{
    if (mPresetList != nullptr)
        mPresetList->SetRows(inRows);
}

const std::vector<StoreResultListRow>& SoundStore::GetPresetRows() const
{
    static const std::vector<StoreResultListRow> sNone;
    return mPresetList != nullptr ? mPresetList->GetRows() : sNone;
}

int SoundStore::GetActiveRow() const
{
    return mPresetList != nullptr ? mPresetList->GetActiveRow() : ResultList::kNoRow;
}

int SoundStore::GetFirstSelectedRow() const
{
    if (mPresetList == nullptr || mPresetList->GetSelectedRows().empty())
        return ResultList::kNoRow;
    return mPresetList->GetSelectedRows().front();
}

void SoundStore::SetActiveRow(int inRow)
{
    if (mPresetList != nullptr)
        mPresetList->SetActiveRow(inRow);
}

void SoundStore::SelectPresetRow(int inRow)
{
    if (mPresetList != nullptr)
        mPresetList->SetSelectedRows({inRow}, true);
}

juce::Viewport* SoundStore::GetPresetListViewport() const
{
    return mPresetList != nullptr ? mPresetList->GetEnclosingViewport() : nullptr;
}

void SoundStore::OnRowClicked(int32_t inRow, bool)
{
    const std::vector<StoreResultListRow>& rows = GetPresetRows();
    if (inRow < 0 || static_cast<size_t>(inRow) >= rows.size())
        return;
    const StoreResultListRow row = rows[static_cast<size_t>(inRow)];
    Guarded("the preview", [&] {
        if (row.mAllowed)
            mStore.LoadPresetFromFile(0, row.mFilePath, false);
        if (mPresetComment != nullptr)
            ShowPresetComment(mStore.GetPresetComment(row.mFilePath));
    });
}

void SoundStore::OnHoveredRowChanged(int32_t inRow)
{
    if (mPresetComment == nullptr)
        return;
    if (inRow >= 0)
        ShowCommentOfRow(inRow);
    else if (GetFirstSelectedRow() >= 0)
        ShowCommentOfRow(GetFirstSelectedRow());
    else
        ShowPresetComment({});
}

void SoundStore::ShowCommentOfRow(int32_t inRow)
{
    const std::vector<StoreResultListRow>& rows = GetPresetRows();
    if (static_cast<size_t>(inRow) >= rows.size())
        return;
    const std::string path = rows[static_cast<size_t>(inRow)].mFilePath;
    Guarded("the comment", [&] { ShowPresetComment(mStore.GetPresetComment(path)); });
}

void SoundStore::ShowPresetComment(const std::string& inText)
{
    mPresetComment->SetText(inText);
    mPresetComment->repaint();
    if (mCommentsContainer != nullptr)
        mCommentsContainer->setVisible(!inText.empty());
}

void SoundStore::OnSortRequested(uint64_t inColumn, uint64_t, bool inAscending)
{
    Guarded("sorting", [&] { mStore.SetSort(static_cast<int>(inColumn), inAscending); });
}
} // namespace Brevoni::JuceBrevoniLib
