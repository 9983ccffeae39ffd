#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/views/FilterColumnStack.h"
#include "PresetBrowser/views/IPresetBrowserView.h"
#include "PresetBrowser/views/SBrowserRow.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class IPresetManager;
class MessagePopup;
class PlaylistComponent;
class PresetBrowserController;
class PresetBrowserResultList;
class PresetBrowserResultListHeader;
class ResultList;
class SmartSearchBarPresetBrowser;
class TextBox;
class ZoomableComponent;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The root of the preset browser's components: it finds the result list, its header,
// the search fields and the filter lists by name, hands them to the browser controller,
// builds the result rows and selects the current preset among them, and offers the
// description the signals and slots that drive the browser. Element "presetbrowser",
// built only in view slot 0; message thread only.
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public IPresetBrowserView
{
public:
    static constexpr juce::uint32 kDefaultHighlightColour = 0xff808080;
    static constexpr float kDefaultDarkerCoefficient = 0.5f;
    static constexpr const char* kGoOnStageTitle = "Go On Stage";
    static constexpr const char* kGoOnStageMessage =
        "This will load the first preset of your concert, and erase your current modified preset.";

    PresetBrowser(const std::string& inName, IPresetManager& inPresetManager, PresetBrowserController& inController,
                  int32_t inViewSlot);
    ~PresetBrowser() override;

    // "presetbrowser": std::runtime_error without a browser controller; a plain smart
    // component outside view slot 0.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The highlight colour of the last panel built.
    static juce::Colour GetHighlightColour();
    void SetColours(juce::Colour inHighlight, float inDarkerCoefficient);

    void BuildResultRows(std::vector<SBrowserRow>& outRows) const;
    void SelectCurrentPresetInResults(bool inUseFirstPart);
    void ShowCurrentPreset();
    // -1 selects none.
    void SelectResultRow(int32_t inRow, bool inScroll) override;
    void ApplySearchTexts();
    void ConfirmGoOnStage();

    PresetBrowserResultList* GetResultList() const { return mResultList; }
    PresetBrowserResultListHeader* GetHeader() const { return mHeader; }
    ResultList* GetSecondResultList() const { return mSecondResultList; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }
    TextBox* GetSoundDesignSearchBar() const { return mSoundDesignSearchBar; }
    ZoomableComponent* GetFilterViewport() const { return mFilterViewport; }

    // ---- SmartComponent
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error when the interface has no "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // ---- IPresetBrowserView
    void ShowResultRows(const std::vector<PresetResultRow>& inRows, bool inStoreOpen) override;
    void SelectCurrentPresetInResults(int32_t inUseFirstPart) override;
    void ClearSearchAndFavourites() override;
    void RefreshSearchResultGroups(const std::vector<SearchResultGroup>& inGroups, int32_t inCategoryFilter) override;
    void EmitBrowserSignal(const std::string& inName, int32_t inValue) override;
    void SetActiveResultRow(int32_t inRow) override;
    void OnCurrentPresetChanged() override { ShowCurrentPreset(); }
    void ShowResultCounts(size_t inResults, size_t inSelected) override;
    void SetDisplayedFavourite(const std::string& inPresetName, bool inFavourite) override;
    void ScrollResultsToRow(int32_t inRow) override;
    void ResetSearchAndColumns() override;
    juce::Viewport* GetFilterScrollArea() const override;

private:
    void RegisterSignalsAndSlots();
    void AttachChildren();
    void ShowColumnOptions();
    void ExpandPlaylists(bool inExpand);
    PlaylistComponent* GetPlaylistEditor() const;
    void ClearSearchBar();
    std::string SecondText(const PresetResultRow& inRow, int32_t inKind) const;

    IPresetManager& mPresetManager;
    PresetBrowserController& mController;
    PresetBrowserResultList* mResultList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    ResultList* mSecondResultList = nullptr;
    int32_t mViewSlot;
    Button* mClearSearchButton = nullptr;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    TextBox* mSoundDesignSearchBar = nullptr;
    ZoomableComponent* mFilterViewport = nullptr;
    FilterColumnStack mFilterStack;
    MessagePopup* mMessagePopup = nullptr;
    juce::Colour mHighlightColour{kDefaultHighlightColour};
    float mDarkerCoefficient = kDefaultDarkerCoefficient;
    bool mAttached = false;
    boost::signals2::signal<void(const std::string&, int)> mNewPresetToDisplay;
    boost::signals2::signal<void(int)> mSetInstrumentCategories;
    boost::signals2::signal<void(int)> mHotswap;
    boost::signals2::signal<void()> mOpenLiveView;
    boost::signals2::signal<void()> mCloseLiveView;
};
} // namespace Brevoni::JuceBrevoniLib
