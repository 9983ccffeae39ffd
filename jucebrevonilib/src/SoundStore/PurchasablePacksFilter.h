#pragma once

#include "PresetBrowser/search/SmartFilledComponent.h"
#include "SoundStore/IPackGridView.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class CircularStatusBar;
class SoundStoreController;
class Spinner;
struct PurchasablePackInfo;

namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// A grid of pack cards of the sound store: a filter list whose items are packs of the
// catalogue. The description's item style draws a card ("Sound Bank Name", "Count",
// "Baseline", "Icon" and "Play" drawables); hidden templates below the grid, named
// after it, give every card an action button, a busy spinner, an install button, an
// installed marker and a progress bar, made once per card at its first layout.
// Selecting a card selects the pack; the buttons install it. Element
// "purchasablepacksfilter", slot "FilterBanks"; message thread only.
class PurchasablePacksFilter : public SmartFilledComponent, public IPackGridView
{
public:
    // A card's button, which knows the card it belongs to.
    class IndexedButton : public Button
    {
    public:
        enum class Kind
        {
            kAction,
            kInstall
        };

        IndexedButton(const std::string& inName, bool inToggle, std::int32_t inIndex, Kind inKind)
            : Button(inName, inToggle), mIndex(inIndex), mKind(inKind)
        {
        }

        std::int32_t GetIndex() const { return mIndex; }
        Kind GetKind() const { return mKind; }

    private:
        std::int32_t mIndex;
        Kind mKind;
    };

    // Suffixes of the card children's names, after the card's own name.
    static constexpr const char* kActionSuffix = " action";
    static constexpr const char* kBusySuffix = " busy";
    static constexpr const char* kInstallSuffix = " download";
    static constexpr const char* kInstalledSuffix = " downloaded";
    static constexpr const char* kProgressSuffix = " progress";
    // Named drawables of a card.
    static constexpr const char* kNameDrawable = "Sound Bank Name";
    static constexpr const char* kCountDrawable = "Sound Bank Count";
    static constexpr const char* kBaselineDrawable = "Sound Bank Baseline";
    static constexpr const char* kIconDrawable = "Sound Bank Icon";
    static constexpr const char* kPlayDrawable = "Sound Bank Play";
    static constexpr juce::uint32 kPlayShownColour = 0xFFFFFFFFu;
    static constexpr juce::uint32 kPlayHiddenColour = 0x00FFFFFFu;

    // Throws CException when the preset manager's browser controller is not the store's.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    PurchasablePacksFilter(const std::string& inName, const SmartFilledItemStyle& inStyle,
                           SoundStoreController& inStore);
    ~PurchasablePacksFilter() override;

    // IPackGridView: cards are found by their pack name; a name without a card changes
    // nothing.
    void BindList(PurchasablePacksController& inList) override;
    void SetPackProgress(const std::string& inName, float inValue) override;
    void SetPackActionState(const std::string& inName, int inState) override;
    void RefreshInstallButton(const std::string& inName) override;
    void ScrollToItem(std::int32_t inIndex) override { SmartFilledComponent::ScrollToItem(inIndex); }
    // The filter list's own answers, for both views the grid is.
    void FillWithNames(const std::vector<std::string>& inNames, bool inRemember, bool inForgetChanges) override
    {
        SmartFilledComponent::FillWithNames(inNames, inRemember, inForgetChanges);
    }
    void UpdateListenersColor() override { SmartFilledComponent::UpdateListenersColor(); }
    void RefreshItem(std::int32_t inIndex) override { SmartFilledComponent::RefreshItem(inIndex); }
    bool IsEnabledWithParents() const override { return SmartFilledComponent::IsEnabledWithParents(); }
    void SetVisibleFromValue(bool inVisible) override { SmartFilledComponent::SetVisibleFromValue(inVisible); }
    void SetVisible(bool inVisible) override { SmartFilledComponent::SetVisible(inVisible); }
    void SetExpandedState(bool inOnlySelected) override { SmartFilledComponent::SetExpandedState(inOnlySelected); }

    // The action button and busy spinner of a card for a pack state.
    void SetItemActionState(FilterItem& ioCard, int inState);
    // The install button and installed marker of a card, from what the store knows of
    // its pack.
    void UpdateInstallButton(FilterItem& ioCard);
    // The packs of this instrument whose name holds inText, newest first.
    void FilterBanks(const std::string& inText);
    // Null when no card in use shows that pack.
    FilterItem* FindCard(const std::string& inName) const;
    juce::Colour GetBaselineColour() const { return mBaselineColour; }
    PurchasablePacksController* GetPacksController() const { return mPacksController; }

    // SmartFilledComponent
    void UpdateAfterChildrenLoading() override;
    void OnItemPlaced(std::int32_t inIndex) override;
    void OnItemRefreshed(FilterItem& ioItem, const std::string& inName, bool inOn, bool inAvailable) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSource, const juce::MouseEvent& inEvent) override;

private:
    // The pointer over a card or any of its children, which its own listeners do not
    // all report.
    class CardHover : public juce::MouseListener
    {
    public:
        explicit CardHover(PurchasablePacksFilter& inGrid) : mGrid(inGrid) {}
        void mouseEnter(const juce::MouseEvent& inEvent) override { mGrid.OnCardHover(inEvent, true); }
        void mouseExit(const juce::MouseEvent& inEvent) override { mGrid.OnCardHover(inEvent, false); }

    private:
        PurchasablePacksFilter& mGrid;
    };

    // The children of a card, in the order they are made.
    enum class CardPart
    {
        kAction,
        kBusy,
        kInstall,
        kInstalled,
        kProgress
    };

    void BuildCardChild(FilterItem& ioCard, std::int32_t inIndex, const DeclarativeUI::SmartComponent& inTemplate,
                        CardPart inPart, const std::string& inName);
    std::unique_ptr<DeclarativeUI::SmartComponent> MakeClone(const std::string& inName, std::int32_t inIndex,
                                                             CardPart inPart) const;
    void FillIcon(FilterItem& ioCard, const PurchasablePackInfo& inPack) const;
    void OnCardButton(const IndexedButton& inButton);
    void OnCardHover(const juce::MouseEvent& inEvent, bool inEntered);
    FilterItem* FindCardOf(juce::Component* inComponent) const;
    void SetPlayColour(FilterItem& ioCard, juce::Colour inColour);
    void StopListeningToCards();

    SoundStoreController& mStore;
    PurchasablePacksController* mPacksController = nullptr;
    juce::Colour mBaselineColour{kUnsetColour};
    juce::Colour mActiveTextColour;
    Button* mActionTemplate = nullptr;
    Spinner* mBusyTemplate = nullptr;
    Button* mInstallTemplate = nullptr;
    DeclarativeUI::SmartComponent* mInstalledTemplate = nullptr;
    CircularStatusBar* mProgressTemplate = nullptr;
    CardHover mHover{*this};
};
} // namespace Brevoni::JuceBrevoniLib
