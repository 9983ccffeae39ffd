#pragma once

#include "DeclarativeUI/smart/IShortcutTargets.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "SoundStore/IStoreView.h"
#include "widgets/lists/ResultList.h"
#include "widgets/lists/ResultListHeader.h"

#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class MessagePopup;
class PackInfoViewer;
class SmartSearchBar;
class SoundStoreController;
class StoreResultList;
class StoreResultListHeader;
class ZoomableComponent;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The root of the sound store's interface, element "soundstore". It offers the
// store's signals and slots to the description, finds the store's named parts once
// the interface is built and hands them to the store controller, carries out what
// the controller asks of the pages (which the description switches through the page
// signals), and turns clicks, hovering and sorting in the store's preset list into
// previews, comments and new queries. A missing part only disables what needs it.
// Message thread only.
class SoundStore : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::IOverlayOwner,
                   public IStoreView,
                   public ResultList::IListener,
                   public ResultListHeader::IListener
{
public:
    static constexpr const char* kSearchTitle = "SEARCH RESULTS";
    static constexpr const char* kCollectionTitle = "COLLECTION";

    SoundStore(const std::string& inName, SoundStoreController& inStore);
    ~SoundStore() override;

    // Throws CException without a store controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // ---- SmartComponent
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    // ---- IOverlayOwner: Escape over the store steps back from an open pack page to
    // the page it was opened from.
    DeclarativeUI::SmartComponent* CloseOverlays() override;

    // ---- IStoreView
    void EmitStoreSignal(const std::string& inName) override;
    void EmitStoreSignal(const std::string& inName, int inValue) override;
    StorePage GetCurrentPage() const override;
    void OpenPackPage() override;
    void SetCollectionView(bool inShow, bool inSearching) override;
    void SelectFirstPreset() override;
    bool OpenFromToolbarButton() override;
    void ClearSearchBar() override;
    IPackGridView* FindPackGrid(const std::string& inName) override;
    bool HasPresetList() const override { return mPresetList != nullptr; }
    void SetPresetRows(const std::vector<StoreResultListRow>& inRows) override;
    const std::vector<StoreResultListRow>& GetPresetRows() const override;
    int GetActiveRow() const override;
    int GetFirstSelectedRow() const override;
    void SetActiveRow(int inRow) override;
    void SelectPresetRow(int inRow) override;
    void ShowRowComment(int inRow) override { OnHoveredRowChanged(inRow); }
    juce::Viewport* GetPresetListViewport() const override;

    // Switches the toolbar's store button off, which closes the store through the
    // description; without the button the controller closes it after its delay.
    void CloseStore();

    // ---- ResultList::IListener
    void OnRowClicked(int32_t inRow, bool inSingleClick) override;
    void OnDeleteKeyPressed(const std::vector<int32_t>&) override {}
    void OnHoveredRowChanged(int32_t inRow) override;
    // ---- ResultListHeader::IListener
    void OnColumnOptionChosen(uint64_t, uint64_t) override {}
    void OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending) override;

    StoreResultList* GetPresetList() const { return mPresetList; }
    StoreResultListHeader* GetPresetListHeader() const { return mPresetListHeader; }
    Button* GetToolbarButton() const;
    Button* GetNewPacksIcon() const;
    ZoomableComponent* GetPackViewport() const { return mPackViewport; }
    SmartSearchBar* GetSearchBar() const;
    MessagePopup* GetMessagePopup() const;
    StorePage GetPreviousPage() const { return mPreviousPage; }

private:
    void RegisterSignalsAndSlots();
    void FindStoreComponents(DeclarativeUI::SmartComponent& inRoot);
    void ShowNewPacksIcon();
    void ShowPresetComment(const std::string& inText);
    void ShowCommentOfRow(int32_t inRow);
    // Below the store, also inside the content its scrolling views show.
    DeclarativeUI::SmartComponent* FindPart(const std::string& inName) const;
    void OnStoreOpened(int inOpened);
    void FilterBanks(const std::string& inText);
    void GoBack();

    SoundStoreController& mStore;
    StorePage mPreviousPage = kHomePage;
    DeclarativeUI::SmartComponent* mHomePage = nullptr;
    DeclarativeUI::SmartComponent* mBrowsePage = nullptr;
    DeclarativeUI::SmartComponent* mLibraryPage = nullptr;
    PackInfoViewer* mPackInfoViewer = nullptr;
    DeclarativeUI::SmartComponent* mCommentsContainer = nullptr;
    DeclarativeUI::SmartComponent* mPresetComment = nullptr;
    StoreResultList* mPresetList = nullptr;
    StoreResultListHeader* mPresetListHeader = nullptr;
    ZoomableComponent* mPackViewport = nullptr;
    // Parts outside the store, which the interface may destroy first.
    juce::Component::SafePointer<Button> mToolbarButton;
    juce::Component::SafePointer<Button> mNewPacksIcon;
    juce::Component::SafePointer<SmartSearchBar> mSearchBar;
    juce::Component::SafePointer<MessagePopup> mMessagePopup;

    boost::signals2::signal<void(int)> mPackDownloading;
    boost::signals2::signal<void(int)> mStoreInitializing;
    boost::signals2::signal<void()> mShowPackPage;
    boost::signals2::signal<void()> mShowHomePage;
    boost::signals2::signal<void()> mShowLibraryPage;
    boost::signals2::signal<void(int)> mShowLatest;
    boost::signals2::signal<void(int)> mShowCollection;
    boost::signals2::signal<void(const std::string&)> mCollectionTitle;
    std::map<std::string, boost::signals2::signal<void()>*> mVoidSignals;
    std::map<std::string, boost::signals2::signal<void(int)>*> mIntSignals;
};
} // namespace Brevoni::JuceBrevoniLib
